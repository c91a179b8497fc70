/*
 * Drives the price-book import window through its own widgets and checks labels, message boxes and
 * the rows left in the target database. The fixture builds three database files from SQL scripts
 * in a work folder, and open() hands their paths and the loaded class tree to a window before
 * showing it. A test then supplies a price-book file through the scripted picker or chooseFile(),
 * clicks buttons, and compares codes() taken before and after. Picker and message answers, like
 * handlers for modal dialogs, must be queued before the click that needs them. The import options
 * are shared by the whole process, so SetUp resets them for every test.
 */
#include "pricelib/ui/frmImportKB.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedPickers.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/KbImport.h"
#include "pricelib/core/KbPriceBook.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;
using formtesting::whenModal;

// The same password creates the databases, opens them in codes() and is passed to the window and
// the class tree, so these uses must stay in step.
const QString kPassword = QStringLiteral("dozoruz");

// Builds the bytes of a price-book file: a header record, three fixed items and then extra filler
// items, each ended by CR LF. The header values are the ones the window later shows as 06年04月号 and
// 東京.
QByteArray book(int extra = 0)
{
    QByteArray bytes = kb::headerRecord(QStringLiteral("06"), QStringLiteral("04"),
                                        QStringLiteral("13100"))
        + "\r\n";
    // The name is decoded as UTF-8 because it holds Japanese text; code, unit and price are plain
    // ASCII.
    const auto add = [&bytes](const char* code, const char* name, const char* unit,
                              const char* price) {
        bytes += kb::itemRecord(QString::fromLatin1(code), QString::fromUtf8(name), {},
                                QString::fromLatin1(unit), QString::fromLatin1(price))
            + "\r\n";
    };
    // The three items start with 11, 12 and 81. Other tests depend on this: choosing classes 11
    // and 81 must count two items, and a full import must add three rows.
    add("1101000010", "ポルトランドセメント", "04", "14500");
    add("1201010110", "生コンクリート", "03", "18000");
    add("8101000030", "普通作業員", "09", "24400");
    // The index is padded to eight digits behind 13, so i = 42 gives 1300000042. Filler codes are
    // therefore ten digits long like the fixed ones and do not repeat.
    for (int i = 0; i < extra; ++i)
        add(qPrintable(QStringLiteral("13%1").arg(i, 8, 10, QChar(u'0'))), "砕石", "03", "4300");
    return bytes;
}

class ImportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These options outlive a window, so a switch set by one test would otherwise change the
        // import in the next.
        kbImportOptions() = {};
        QString error;
        importDb = makeDatabase(QStringLiteral("Kbimport.inf"),
                                {QStringLiteral("kbimport/schema.sql"),
                                 QStringLiteral("kbimport/data.sql")});
        target = makeDatabase(QStringLiteral("Tan.ktd"),
                              {QStringLiteral("unitprice/Tan.ktd.sql"),
                               QStringLiteral("unitprice/Tan.ktd.sample.sql")});
        const QString bunruiPath = folders.workDir() + QStringLiteral("/Bunrui.tb");
        (void)makeDatabase(QStringLiteral("Bunrui.tb"),
                           {QStringLiteral("bunrui/schema.sql"), QStringLiteral("bunrui/data.sql")});
        // Path and password have to be set before Read(). If reading fails, the fatal assertion
        // keeps the test body from running with an unloaded tree.
        bunrui.Filename(bunruiPath);
        bunrui.pass(kPassword);
        ASSERT_TRUE(bunrui.Read().ok());
    }

    // Creates a database file in the work folder and runs the scripts in the order given, so the
    // schema has to come before the data. Returns the full path. The checks are EXPECT because
    // ASSERT can only be used in a function returning void.
    QString makeDatabase(const QString& name, const QStringList& scripts)
    {
        const QString path = folders.workDir() + u'/' + name;
        auto created = db::Database::create(path, kPassword);
        EXPECT_TRUE(created.ok());
        for (const QString& script : scripts) {
            QFile file(shippedData(script));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
            EXPECT_TRUE(created->executeScript(QString::fromUtf8(file.readAll())).ok());
        }
        return path;
    }

    // Returns a shown window on the fixture's databases. It points at the fixture's class tree, so
    // it must not outlive the fixture. Tests may still change the public fields before clicking.
    std::unique_ptr<frmImportKB> open()
    {
        auto window = std::make_unique<frmImportKB>();
        window->pImportDBName = importDb;
        window->KisotanDBName = target;
        window->pass = kPassword;
        window->Bunrui = &bunrui;
        window->show();
        return window;
    }

    // Returns the target's rows with 単価管理番号 0 as code:price text, such as U000000010:18,000. The
    // file is opened afresh for each call, so the result shows what is stored rather than what the
    // window holds. The fixed order lets two snapshots be compared directly.
    QStringList codes()
    {
        QStringList out;
        // Opening takes the password behind a ;pwd= prefix, while create() above takes it bare.
        auto opened = db::Database::openReadOnly(target, QStringLiteral(";pwd=") + kPassword);
        auto q = opened->prepare(QStringLiteral(
            "SELECT コード || ':' || 単価 FROM D_基礎単価 WHERE 単価管理番号 = 0 ORDER BY コード"));
        while (q->next())
            out.append(q->text(0));
        return out;
    }

    // Declared first and so destroyed last, after the class tree that was read from a file in this
    // folder.
    TestFolders folders;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    CVrkBunrui bunrui;
    QString importDb;
    QString target;
};

} // namespace

TEST_F(ImportWindowTest, ChoosingAFileShowsItsEditionAndCity)
{
    auto window = open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("建設物価データの取込"));
    for (const char* name : {"cmdOK", "cmdSearch", "cmdOpt"})
        EXPECT_FALSE(child(window.get(), name)->isEnabled()) << name;
    EXPECT_FALSE(child(window.get(), "fraSearch")->isEnabled());
    // The major classes of the price-book tree.
    auto* list = child<QListWidget>(window.get(), "lstBunrui");
    // Fatal, because item(0) of an empty list would be a null pointer in the next check.
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("11:セメント"));

    pickers.answer(folders.writeFile(QStringLiteral("kb.txt"), book()));
    click(window.get(), "cmdBrose");
    EXPECT_EQ(pickers.lastRequest().title, QStringLiteral("建設物価ﾌｧｲﾙを開く"));
    EXPECT_EQ(child<QLabel>(window.get(), "lblYYMM")->text(), QStringLiteral("06年04月号"));
    EXPECT_EQ(child<QLabel>(window.get(), "lblToshi")->text(), QStringLiteral("東京"));
    // cmdOpt is left out: a chosen file is not enough for it, as it also depends on the import
    // type.
    for (const char* name : {"cmdOK", "cmdSearch", "fraSearch"})
        EXPECT_TRUE(child(window.get(), name)->isEnabled()) << name;

    // A cancelled picker changes nothing.
    click(window.get(), "cmdBrose");
    EXPECT_EQ(child<QLabel>(window.get(), "lblToshi")->text(), QStringLiteral("東京"));

    // A file that is not a price-book file.
    pickers.answer(folders.writeFile(QStringLiteral("other.txt"), "not a price book\r\n"));
    click(window.get(), "cmdBrose");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("建設物価ﾌｧｲﾙではありません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("エラー"));
    // A rejected file also discards the good one chosen before, so the labels cannot go on
    // describing an edition that is no longer selected.
    for (const char* name : {"lblFile", "lblYYMM", "lblToshi"})
        EXPECT_TRUE(child<QLabel>(window.get(), name)->text().isEmpty()) << name;
    EXPECT_FALSE(child(window.get(), "cmdOK")->isEnabled());
    EXPECT_FALSE(child(window.get(), "cmdSearch")->isEnabled());
}

TEST_F(ImportWindowTest, CountsChosenClasses)
{
    auto window = open();
    window->chooseFile(folders.writeFile(QStringLiteral("kb.txt"), book()));
    click(window.get(), "optSearch1");
    EXPECT_TRUE(child(window.get(), "lblCaution")->isVisible());
    EXPECT_TRUE(child(window.get(), "lstBunrui")->isEnabled());

    // With no class selected the search asks for one instead of reporting a count.
    click(window.get(), "cmdSearch");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("検索する分類を選択してください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("警　告"));

    auto* list = child<QListWidget>(window.get(), "lstBunrui");
    for (int i = 0; i < list->count(); ++i) {
        // The two digits before the colon are the leading digits of an item code. 11 takes in
        // 1101000010 and 81 takes in 8101000030, while 1201010110 stays out, hence the count of 2.
        if (list->item(i)->text().startsWith(u"11:") || list->item(i)->text().startsWith(u"81:"))
            list->item(i)->setSelected(true);
    }
    click(window.get(), "cmdSearch");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("2件のデータを認識しました！"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("データ件数の結果"));
    EXPECT_EQ(window->lastCount(), 2);

    // 指定全解除, answered Yes.
    messages.answer(vbYes);
    click(window.get(), "cmdBunruiReset");
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(ImportWindowTest, ImportReportsAndClosesOrStaysOpenOnFailure)
{
    const QStringList before = codes();
    {
        // A failure: the import database is missing. Nothing is written and
        // the window stays open for another try.
        auto window = open();
        // Replaces the path set by open(). The window picks the path up when the import starts,
        // which is why putting the right one back further down is enough for the second click to
        // succeed.
        window->pImportDBName = folders.workDir() + QStringLiteral("/missing.inf");
        window->chooseFile(folders.writeFile(QStringLiteral("kb.txt"), book()));
        click(window.get(), "cmdOK");
        // Compares the beginning only, so the text after it is left open.
        EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("建設物価の取込失敗しました")));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("建設物価取込み"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(codes(), before);

        window->pImportDBName = importDb;
        click(window.get(), "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("インポートが完了しました"));
        EXPECT_FALSE(window->isVisible());
    }
    const QStringList after = codes();
    EXPECT_EQ(after.size(), before.size() + 3);
    // The stored code is S followed by the item code in hexadecimal: 8101000030 is 1E2DB735E. The
    // price 24400 is stored with a thousands separator.
    EXPECT_TRUE(after.contains(QStringLiteral("S1E2DB735E:24,400")));
}

TEST_F(ImportWindowTest, CancelDuringARunWritesNothingAndCloses)
{
    const QStringList before = codes();
    auto window = open();
    // The 30,000 filler items make the run long enough to be interrupted.
    window->chooseFile(folders.writeFile(QStringLiteral("kb.txt"), book(30000)));
    bool checked = false;
    // The click on cmdOK below does not return until the run has ended, so this check is queued
    // first and fires when the import lets events through.
    QTimer::singleShot(0, [&] {
        // While the import runs only キャンセル is available.
        checked = true;
        EXPECT_TRUE(window->isRunning());
        for (const char* name : {"cmdOK", "cmdBrose", "fraSearch", "fraType"})
            EXPECT_FALSE(child(window.get(), name)->isEnabled()) << name;
        EXPECT_TRUE(child(window.get(), "cmdCancel")->isEnabled());
        EXPECT_TRUE(child<QProgressBar>(window.get(), "prgRun")->isVisible());
        click(window.get(), "cmdCancel");
    });
    click(window.get(), "cmdOK");
    // Proves that the queued check ran inside the click; without it the expectations in the lambda
    // could be skipped unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(window->isVisible());
    // Nothing from the interrupted run may remain, and neither a completion nor a failure message
    // appears.
    EXPECT_EQ(codes(), before);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ImportWindowTest, OptionsOutliveTheWindowAndDriveCompatibleMode)
{
    auto window = open();
    window->chooseFile(folders.writeFile(QStringLiteral("kb.txt"), book()));
    click(window.get(), "optType1");
    ASSERT_TRUE(child(window.get(), "cmdOpt")->isEnabled());
    // The dialog blocks inside the click on cmdOpt, so its handler has to be registered
    // beforehand.
    whenModal([](QDialog* options) {
        EXPECT_EQ(options->windowTitle(), QStringLiteral("ｵﾌﾟｼｮﾝ"));
        auto* list = child<QListWidget>(options, "lstUpdate");
        EXPECT_FALSE(list->isEnabled());
        click(options, "chkUpdFld");
        EXPECT_TRUE(list->isEnabled());
        list->item(2)->setSelected(true);  // 単位
        click(options, "cmdEnd");
    });
    click(window.get(), "cmdOpt");
    EXPECT_TRUE(kbImportOptions().UpdFld);
    // The row in lstUpdate is the index into fields: selecting row 2 sets the third flag.
    EXPECT_EQ(kbImportOptions().fields, (std::array<bool, 4>{false, false, true, false}));

    // Opened again, the window shows the switches chosen before.
    whenModal([](QDialog* options) {
        EXPECT_TRUE(child<QCheckBox>(options, "chkUpdFld")->isChecked());
        EXPECT_TRUE(child<QListWidget>(options, "lstUpdate")->item(2)->isSelected());
        QTest::keyClick(options, Qt::Key_Escape);
    });
    click(window.get(), "cmdOpt");
    EXPECT_TRUE(kbImportOptions().UpdFld);

    // 1201010110 is listed in 対照TB as the starter price U000000010: its price
    // and unit change; nothing is added.
    const int before = codes().size();
    click(window.get(), "cmdOK");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("インポートが完了しました"));
    EXPECT_EQ(codes().size(), before);
    EXPECT_TRUE(codes().contains(QStringLiteral("U000000010:18,000")));
}

TEST_F(ImportWindowTest, InterfaceOpensTheWindow)
{
    Interface object;
    object.pass1 = kPassword;
    // The handler closes the window; otherwise the modal call below would not return. A cancelled
    // window still makes ImportKBDoModal return true.
    whenModal([](QDialog* window) {
        EXPECT_EQ(window->objectName(), QStringLiteral("frmImportKB"));
        click(window, "cmdCancel");
    });
    EXPECT_TRUE(object.ImportKBDoModal({}, {}, importDb, target));
}
