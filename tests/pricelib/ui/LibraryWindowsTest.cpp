/*
 * Drives the library's dialogs the way a user would and checks what reaches the ini file, the
 * record, the list or the screen. A modal call blocks, so each test first queues its message
 * answers and hands whenModal the steps to run while the dialog is open; the results are checked
 * once the call returns. The fixtures give each test its own ini file or database, so that a saved
 * change can be told from one held only in memory.
 */
#include "pricelib/ui/frmDebug.h"
#include "pricelib/ui/frmItemEditEx.h"
#include "pricelib/ui/frmVrkKitei.h"
#include "pricelib/ui/frmVrkTitle.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp932.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/CVrkKouji.h"
#include "pricelib/core/LibraryWindows.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;
using formtesting::whenModal;

// ---- 既定値２入力 ---------------------------------------------------------------

class KiteiDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The save test enters something different from each of these digits, rounding and depth
        // values, for example 数量桁 3 becomes 2 and 階層深さ 10 becomes 8, so a value left unwritten
        // shows up. The text is converted to CP932 before it is written.
        ini = folders.writeFile(
            QStringLiteral("vrk5cli.ini"),
            text::toCp932(QStringLiteral("[既定値2]\r\n年号=令和\r\n数量桁=3\r\n単価桁=0\r\n"
                                         "金額桁=0\r\n端数処理ﾀｲﾌﾟ=2\r\n階層深さ=10\r\n税率=10\r\n"
                                         "数量丸め=True\r\n単価丸め=False\r\nTemplete=Templete\r\n"
                                         "金なし数量非表示単位=h, 人\r\n")));
        kit.Filename = ini;
        ASSERT_TRUE(kit.Read());
    }

    // Reads the file itself rather than kit, whose fields may differ from what was saved. The
    // member ini does not hide the namespace here, since a name before :: is looked up among
    // namespaces and types only.
    QString stored(const char* key) { return ini::readValue(ini, QStringLiteral("既定値2"), QString::fromUtf8(key)); }

    static void setText(QDialog* form, const char* name, const QString& text)
    {
        child<QLineEdit>(form, name)->setText(text);
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString ini;
    CVrkKitei kit;
};

TEST_F(KiteiDialogTest, SavesWhatWasEnteredEvenWithAStoredTemplateLackingTheBackslash)
{
    messages.answer(vbYes);
    whenModal([](QDialog* form) {
        setText(form, "txtSketa", QStringLiteral("2"));
        click(form, "optTketa1");
        setText(form, "txtTketa", QStringLiteral("1"));
        setText(form, "txtKketa", QStringLiteral("3"));
        child<QComboBox>(form, "cboHstype")->setCurrentIndex(0);
        // The position is not what gets stored: index 3 ends up as depth 8, while index 0 of
        // cboHstype above is stored as 0.
        child<QComboBox>(form, "cboDep")->setCurrentIndex(3);
        // An estimate type has to be chosen, or cmdClose refuses the entries and the dialog stays
        // open.
        child<QComboBox>(form, "cboGou")->setCurrentIndex(1);
        click(form, "cmdClose");
    });
    ASSERT_TRUE(kit.DoModal(QStringLiteral("既定値")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("既定値情報入力終了"));
    EXPECT_EQ(stored("数量桁"), QStringLiteral("2"));
    EXPECT_EQ(stored("単価桁"), QStringLiteral("1"));
    EXPECT_EQ(stored("金額桁"), QStringLiteral("3"));
    EXPECT_EQ(stored("端数処理ﾀｲﾌﾟ"), QStringLiteral("0"));
    EXPECT_EQ(stored("単価丸め"), QStringLiteral("True"));
    EXPECT_EQ(stored("階層深さ"), QStringLiteral("8"));
    EXPECT_EQ(stored("Templete"), QStringLiteral("Templete"));
    // Afterwards the object reads the file again and resets its formats.
    EXPECT_EQ(kit.dep, 8);
    // The file now holds 2, yet sketa is 3, so this field cannot show what was saved; the stored()
    // checks above do that.
    EXPECT_EQ(kit.sketa, 3);
    EXPECT_TRUE(kit.TketaFlag);
}

// Each round closes twice: the bad entry brings the refusal, answered OK, and leaves the dialog
// open; with the old text back, the second close asks its question and No ends the dialog.
TEST_F(KiteiDialogTest, RefusesBadEntriesAndNoWritesNothing)
{
    const QByteArray before = TestFolders::readFile(ini);
    struct Case
    {
        const char* box;
        QString text;
    };
    // The 4 lies just past the 3 that the save test enters in the same box, and 101 is one above a
    // hundred; the others are empty or not a number.
    const Case cases[] = {{"txtKketa", QStringLiteral("4")},  {"txtKketa", QString()},
                          {"txtSketa", QStringLiteral("x")},  {"txtZei", QStringLiteral("101")},
                          {"txtNengou", QString()}};
    for (const Case& c : cases) {
        // Drops the messages of the round before, so that the count of 2 below belongs to this
        // case alone.
        messages.clear();
        messages.answer(vbOK);
        messages.answer(vbNo);
        frmVrkKitei dialog;
        dialog.kit = &kit;
        whenModal([&](QDialog* form) {
            // Chosen first, so that the refusal can come only from the box under test.
            child<QComboBox>(form, "cboGou")->setCurrentIndex(0);
            const QString kept = child<QLineEdit>(form, c.box)->text();
            setText(form, c.box, c.text);
            click(form, "cmdClose");
            EXPECT_TRUE(form->isVisible()) << c.box;
            setText(form, c.box, kept);
            click(form, "cmdClose");
        });
        dialog.exec();
        ASSERT_EQ(messages.count(), 2) << c.box;
        EXPECT_EQ(messages.shown().at(0).prompt, QStringLiteral("データが不正です"));
        EXPECT_EQ(dialog.RtStatus, 0);
    }
    // Compared byte by byte after all the cases, so a rewrite that kept the values but changed the
    // layout would fail too.
    EXPECT_EQ(TestFolders::readFile(ini), before);
}

TEST_F(KiteiDialogTest, NoChosenEstimateTypeIsRefused)
{
    // OK answers the refusal and No the question at the second close, which is reached only after
    // a type is chosen.
    messages.answer(vbOK);
    messages.answer(vbNo);
    frmVrkKitei dialog;
    dialog.kit = &kit;
    whenModal([](QDialog* form) {
        click(form, "cmdClose");
        EXPECT_TRUE(form->isVisible());
        child<QComboBox>(form, "cboGou")->setCurrentIndex(0);
        click(form, "cmdClose");
    });
    dialog.exec();
    EXPECT_EQ(messages.shown().at(0).prompt, QStringLiteral("データが不正です"));
}

// ---- タイトル ------------------------------------------------------------------

class TitleDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        job.db = &std;
        ASSERT_EQ(job.OpenTable(), 0);
        job.KanriNo = 1;
        job.Koujimei = QStringLiteral("工事A");
        job.KoujiGaiyou(2, QStringLiteral("概要"));
        ASSERT_EQ(job.Add(), 0);
    }

    TestFolders folders;
    ScriptedMessages messages;
    // Declared before job, which keeps a pointer to it, so the database is destroyed after the
    // record.
    db::Database std;
    CVrkKouji job;
};

TEST_F(TitleDialogTest, ClosingUntouchedChangesNothing)
{
    frmVrkTitle dialog;
    dialog.DatObj = &job;
    whenModal([](QDialog* form) { form->close(); });
    dialog.exec();
    EXPECT_FALSE(dialog.Update);
    EXPECT_EQ(job.Koujimei, QStringLiteral("工事A"));
    EXPECT_EQ(job.KoujiGaiyou(2), QStringLiteral("概要"));
}

TEST_F(TitleDialogTest, EditedFieldsGoBackToTheRecordButNotToTheDatabase)
{
    frmVrkTitle dialog;
    dialog.DatObj = &job;
    whenModal([](QDialog* form) {
        child<QLineEdit>(form, "txtGaiyou2")->setText(QStringLiteral("新概要"));
        qobject_cast<frmVrkTitle*>(form)->selectTab(QStringLiteral("title2"));
        // setEditText has an effect only on an editable combo box, so this also needs the box to
        // accept names outside its list.
        child<QComboBox>(form, "cboTantousya")->setEditText(QStringLiteral("担当"));
        click(form, "cmdClose");
    });
    dialog.exec();
    EXPECT_TRUE(dialog.Update);
    EXPECT_EQ(job.KoujiGaiyou(2), QStringLiteral("新概要"));
    EXPECT_EQ(job.Tantousya, QStringLiteral("担当"));
    // A second object reads the row back from the database; job itself already carries the new
    // text.
    CVrkKouji stored;
    stored.db = &std;
    ASSERT_EQ(stored.OpenTable(), 0);
    ASSERT_EQ(stored.GetData(), 0);
    EXPECT_EQ(stored.KoujiGaiyou(2), QStringLiteral("概要"));
}

TEST_F(TitleDialogTest, ViewOnlyDisablesThePagesAndAPlaceOffScreenComesBack)
{
    frmVrkTitle dialog;
    dialog.DatObj = &job;
    dialog.EditFlag = false;
    dialog.adjustSize();
    // At 96 dpi a pixel is 15 twips, so this asks for about -26667, 60000, far to the left of and
    // below the screen.
    placeOnScreenTwips(&dialog, QPoint(-400000, 900000));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.pos())) << dialog.pos().x() << "," << dialog.pos().y();
    whenModal([](QDialog* form) {
        EXPECT_FALSE(child<QLineEdit>(form, "txtKoujimei")->isEnabled());
        form->close();
    });
    dialog.exec();
    // No steps are queued for this call, so it has to return false by itself; a dialog left open
    // would block the test.
    EXPECT_FALSE(job.DoModal(100.0, std::nullopt));
}

// ---- list editor and debug window --------------------------------------------

TEST(ItemEditEx, FillsFromTheListAndGivesBackAtMostMaxItems)
{
    ScriptedMessages messages;
    CSeqFile list;
    for (const char* item : {"m", "m2", "m3"})
        list.Add(QString::fromLatin1(item));
    frmItemEditEx dialog;
    dialog.dat = &list;
    dialog.AddItems();
    // The qualified call picks the base class version, which returns the strings; the one in
    // frmItemEditEx, called below, writes them back to the list.
    EXPECT_EQ(dialog.frmItemEdit::GetItems(),
              (QStringList{QStringLiteral("m"), QStringLiteral("m2"), QStringLiteral("m3")}));
    // Set after filling, so the dialog still holds three items and the cut to two happens when
    // they are given back.
    dialog.MaxItems(2);
    dialog.GetItems();
    ASSERT_EQ(list.GetCount(), 2);
    // List counts from 1: index 2 is the second item, m2, not m3.
    EXPECT_EQ(list.List(2), QStringLiteral("m2"));
}

TEST(DebugWindow, DumpAskedOnScreenShowsTheWindowThatNeverShrinksBelowItsLeast)
{
    // DebugPrint can show its window only if the library's windows are registered.
    ASSERT_NE(libraryWindows(), nullptr);
    CSekou sekou;
    sekou.CODE = QStringLiteral("A1");
    QString shown;
    whenModal([&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("デバッグ"));
        auto* text = child<QPlainTextEdit>(form, "Text1");
        // Copied while the window is open, as the text box may be gone once DebugPrint returns.
        shown = text->toPlainText();
        EXPECT_TRUE(text->isReadOnly());
        // Far below the least size: 1000 twips are about 67 pixels at 96 dpi, so the width must
        // stay near that or above.
        form->resize(10, 10);
        EXPECT_GE(form->width(), ui::twipsToPixels(QSize(1000, 1000), form).width());
        form->close();
    });
    EXPECT_EQ(sekou.DebugPrint(1), QString());
    EXPECT_TRUE(shown.contains(QStringLiteral("A1")));
}

} // namespace
