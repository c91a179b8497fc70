#include "CraftedDatabase.h"
#include "Deadline.h"
#include "ExplorerFixture.h"
#include "FormTesting.h"
#include "MouseTesting.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/ScriptedPickers.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/CGdi.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmImportKB.h"
#include "pricelib/ui/frmKTList.h"
#include "pricelib/ui/frmVrkExplore.h"
#include "pricelib/ui/frmVrkExploreMg.h"
#include "pricelib/ui/frmVrkPrtItiran.h"
#include "pricelib/ui/frmVrkPrtSekoTan.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

constexpr qint32 EditFlags = 1 + 16 + 32; // edit, basic and construction prices

void whenShown(std::function<void(frmVrkExplore&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<frmVrkExplore*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(*window);
        if (window->isVisible())
            window->close();
    });
    timer->start();
}

void showList(frmVrkExplore& window, const QString& key, QList<int> rows)
{
    QTreeWidgetItem* node = window.tree()->node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    window.tree()->selectNode(node);
    window.grid()->clearSelection();
    window.grid()->setActiveCell(1, rows.value(0, 1));
    for (int row : rows) {
        const QModelIndex index = window.grid()->model()->index(row - 1, 0);
        window.grid()->selectionModel()->select(
            index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// A construction unit price A3 made as the shipped A000000020 is, with
// `labour` 人 of T2 at 30,700 in its row 2.
void storeConcrete(const QString& file, const QString& labour)
{
    db::Database database = ExplorerFixture::open(file);
    ASSERT_TRUE(database
                    .executeScript(UnitPriceFixture::concretePriceSql(QStringLiteral("A3"),
                                                                      QStringLiteral("T2"), labour,
                                                                      QStringLiteral("30,700")))
                    .ok());
}

// What the construction unit-price window shows of its price and of row.
struct SekouShown
{
    QString tanka;
    QString total;
    QString quantity;
    QString amount;

    static SekouShown of(QDialog* window, int row)
    {
        auto* grid = formtesting::child<Grid>(window, "grdGyo");
        return {formtesting::child<QLabel>(window, "lblTanka")->text(),
                formtesting::child<QLabel>(window, "lblTotal")->text(), grid->text(7, row),
                grid->text(9, row)};
    }
    bool operator==(const SekouShown&) const = default;
};

void PrintTo(const SekouShown& s, std::ostream* out)
{
    *out << s.tanka.toStdString() << " / " << s.total.toStdString() << ", "
         << s.quantity.toStdString() << " → " << s.amount.toStdString();
}

// The merge window on the destination, for the mode's header table.
void mergeInto(frmVrkExploreMg& window, db::Database& destination, qint32 TanMode,
               const QString& table)
{
    window.KSTanDB = &destination;
    window.TanMode = TanMode;
    window.TbName = table;
    window.DBPass = ExplorerFixture::Password;
}

QStringList column(const QString& file, const QString& sql)
{
    db::Database database = ExplorerFixture::open(file, true);
    QStringList out;
    auto query = database.prepare(sql);
    EXPECT_TRUE(query.ok()) << sql.toStdString();
    while (query && query->next())
        out.append(query->text(0));
    return out;
}

// Stand-ins for the library's editors: each call takes the next scripted
// answer, which gets the object the explorer handed over and what it was
// opened with, and returns what the editor hands back.
struct FakeEditors
{
    using KisoAnswer = std::function<Melwick::KisotanEditResult(const Melwick::EditorOpening&,
                                                                const CKisotan&)>;
    using SekouAnswer =
        std::function<Melwick::SekouEditResult(const Melwick::EditorOpening&, const CSekou&)>;

    FakeEditors()
    {
        frmVrkExplore::setKisotanEditor([this](QWidget*, const Melwick::EditorHandOver& handOver,
                                               const Melwick::EditorOpening& opening,
                                               const CKisotan& dat) {
            captions.append(handOver.caption);
            if (kiso.empty())
                return Melwick::KisotanEditResult{};
            KisoAnswer next = kiso.front();
            kiso.pop_front();
            return next(opening, dat);
        });
        frmVrkExplore::setSekouEditor([this](QWidget*, const Melwick::EditorHandOver& handOver,
                                             const Melwick::EditorOpening& opening,
                                             const CSekou& dat) {
            captions.append(handOver.caption);
            if (sekou.empty())
                return Melwick::SekouEditResult{};
            SekouAnswer next = sekou.front();
            sekou.pop_front();
            return next(opening, dat);
        });
    }
    ~FakeEditors()
    {
        frmVrkExplore::setKisotanEditor({});
        frmVrkExplore::setSekouEditor({});
    }

    std::deque<KisoAnswer> kiso;
    std::deque<SekouAnswer> sekou;
    QStringList captions;
};

class EditCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        object.Sini = fixture.sini();
        object.CIni = fixture.cini();
        object.Tinf = fixture.tinf();
        object.TbPathA = fixture.path("Sys");
        object.TbPathC = fixture.path("Cli");
        object.pass0 = object.pass1 = object.pass2 = ExplorerFixture::Password;
        auto db1 = ExplorerFixture::open(fixture.std_());
        ASSERT_TRUE(db1.executeScript(QStringLiteral(
                            "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES (1, 'A1', '旧');"
                            "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) VALUES"
                            " (1, 1, 'A1', 'T1');"))
                        .ok());
    }

    bool explore(qint32 mode, qint32 flags = EditFlags)
    {
        return object.ExploreDoModal(&kit, fixture.ktd(), fixture.std_(), QString(), fixture.jkd(),
                                     mode, flags);
    }

    ScriptedMessages messages;
    ExplorerFixture fixture;
    Interface object;
    CVrkKitei kit;
    FakeEditors editors;
};

} // namespace

TEST_F(EditCommandsTest, AnOpenedPriceIsSavedOverGenerationZeroAndShownSelected)
{
    editors.kiso.push_back([](const Melwick::EditorOpening& opening, const CKisotan& dat) {
        EXPECT_EQ(opening.EditFlag, 1);
        EXPECT_EQ(opening.FukusyaFlag, 0);
        Melwick::KisotanEditResult result{1, dat};
        result.dat.tanka = "25000";
        return result;
    });
    editors.sekou.push_back([](const Melwick::EditorOpening& opening, const CSekou& dat) {
        EXPECT_EQ(opening.FukusyaFlag, 0);
        Melwick::SekouEditResult result{1, dat};
        result.dat.CODE = "A9";
        result.dat.gyo[0].Kubun = "0888";
        return result;
    });
    object.PropertyName = "詳細";
    whenShown([](frmVrkExplore& window) {
        showList(window, "$T", {1});
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        EXPECT_EQ(window.grid()->activeRow(), 1);
        EXPECT_EQ(window.controller.cell(1, 7), "25000");

        // The grid menu's property entry opens the row in its editor.
        showList(window, "$A", {1});
        window.action("mnuGridProperty")->trigger();
        // The construction branch is rebuilt and the renamed code selected.
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$A"));
        const int row = window.grid()->activeRow();
        ASSERT_GT(row, 0);
        EXPECT_EQ(window.controller.cell(row, 2), "A9");
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(editors.captions, QStringList({"基礎単価 編集", "詳細(施工単価)"}));
    EXPECT_EQ(column(fixture.ktd(), "SELECT 単価管理番号 || ':' || 単価 || ':' || 分類 FROM D_基礎単価 "
                                    "WHERE コード='T1' ORDER BY 1"),
              QStringList({"0:25000:0888", "1:1:0101"}));
    EXPECT_EQ(column(fixture.std_(), "SELECT 単価管理番号 || 親コード FROM D_施工単価G WHERE "
                                     "親コード IN ('A1','A9') AND 行番号=1 ORDER BY 1"),
              QStringList({"0A9", "1A1"}));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

TEST_F(EditCommandsTest, ACopyUnderATakenCodeIsRefusedAndTheCopyModeEnds)
{
    // The copy keeps the source's code: refused, the editor comes back with
    // what was typed, and is then closed without saving.
    editors.kiso.push_back([](const Melwick::EditorOpening& opening, const CKisotan& dat) {
        EXPECT_EQ(opening.FukusyaFlag, -1);
        Melwick::KisotanEditResult result{1, dat};
        result.dat.Name = "複写";
        return result;
    });
    editors.kiso.push_back([](const Melwick::EditorOpening&, const CKisotan& dat) {
        EXPECT_EQ(dat.Name, "複写");
        return Melwick::KisotanEditResult{0, dat};
    });
    // 修正 afterwards updates in place.
    editors.kiso.push_back([](const Melwick::EditorOpening& opening, const CKisotan& dat) {
        EXPECT_EQ(opening.FukusyaFlag, 0);
        Melwick::KisotanEditResult result{1, dat};
        result.dat.Name = "修正";
        return result;
    });
    // A copy under a free code is added.
    editors.kiso.push_back([](const Melwick::EditorOpening&, const CKisotan& dat) {
        Melwick::KisotanEditResult result{1, dat};
        result.dat.CODE = "T3";
        return result;
    });
    whenShown([](frmVrkExplore& window) {
        showList(window, "$T", {1});
        QTest::mouseClick(window.button("cmdCopy"), Qt::LeftButton);
        EXPECT_FALSE(window.copyMode());
        showList(window, "$T", {2});
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        showList(window, "$T", {1});
        window.action("mnuCopy")->trigger();
        EXPECT_FALSE(window.copyMode());
        EXPECT_EQ(window.controller.cell(window.grid()->activeRow(), 2), "T3");
    });
    ASSERT_TRUE(explore(1));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().front().title, "基礎単価");
    EXPECT_EQ(column(fixture.ktd(), "SELECT コード || 名称 FROM D_基礎単価 WHERE 単価管理番号=0 AND "
                                    "コード LIKE 'T%' ORDER BY 1"),
              QStringList({"T1普通作業員", "T2修正", "T3普通作業員"}));
}

// 再計算 in the library's own editor stores the unit price at once. Closed
// with ｷｬﾝｾﾙ after it, the editor says that this stays stored, and the list
// shows what is stored, not what it showed before.
TEST_F(EditCommandsTest, APriceTheEditorsRecalculationStoredIsListedAfterCancel)
{
    frmVrkExplore::setSekouEditor({});
    QString listedBefore;
    QString listedAfter;
    whenShown([&](frmVrkExplore& window) {
        showList(window, "$A", {1});
        ASSERT_EQ(window.controller.cell(1, 2), "A1");
        listedBefore = window.controller.cell(1, 8);
        formtesting::whenModal([](QDialog* d) {
            // The row 雑材料 goes, the rest is recalculated and stored.
            formtesting::child<Grid>(d, "grdGyo")->setActiveCell(1, 4);
            formtesting::click(d, "cmdDel");
            formtesting::click(d, "cmdSaiKeisan");
            formtesting::click(d, "cmdClose");
        });
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        const int row = window.grid()->activeRow();
        ASSERT_GT(row, 0);
        EXPECT_EQ(window.controller.cell(row, 2), "A1");
        listedAfter = window.controller.cell(row, 8);
    });
    ASSERT_TRUE(explore(1, EditFlags | 4));
    EXPECT_EQ(messages.lastPrompt(), "再計算した内容は保存されています\n閉じます よろしいですか？");
    EXPECT_EQ(
        column(fixture.std_(), "SELECT 単価 FROM D_施工単価H WHERE 単価管理番号=0 AND コード='A1'"),
        QStringList({listedAfter}));
    EXPECT_NE(listedAfter, listedBefore);
    // 24,400 of T1, 35,200 of U1 and half of A2's 35,240 over 100 m3.
    EXPECT_EQ(listedAfter, "772.2");
    EXPECT_EQ(column(fixture.std_(),
                     "SELECT count(*) FROM D_施工単価G WHERE 単価管理番号=0 AND 親コード='A1'"),
              QStringList({"3"}));
}

TEST_F(EditCommandsTest, NewPricesTakeTheLetterOfTheNode)
{
    editors.kiso.push_back([](const Melwick::EditorOpening& opening, const CKisotan& dat) {
        EXPECT_EQ(opening.EditMode, 1);
        EXPECT_EQ(opening.CodeHdr, "U");
        Melwick::KisotanEditResult result{1, dat};
        result.dat.CODE = "U5";
        result.dat.Name = "新規資材";
        return result;
    });
    editors.sekou.push_back([](const Melwick::EditorOpening& opening, const CSekou& dat) {
        EXPECT_EQ(opening.CodeHdr, "A");
        Melwick::SekouEditResult result{1, dat};
        result.dat.CODE = "A5";
        result.dat.gyo.append(CGyo());
        result.dat.gyo.back().CODE = "T1";
        result.dat.gyo.back().Kubun = "0555";
        return result;
    });
    whenShown([](frmVrkExplore& window) {
        showList(window, "$U", {1});
        QTest::mouseClick(window.button("cmdNew"), Qt::LeftButton);
        showList(window, "$SEKOU_ALL", {1});
        window.action("mnuNew")->trigger();
        EXPECT_EQ(window.controller.cell(window.grid()->activeRow(), 2), "A5");
    });
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(column(fixture.ktd(), "SELECT 名称 FROM D_基礎単価 WHERE コード='U5'"),
              QStringList({"新規資材"}));
    EXPECT_EQ(column(fixture.std_(), "SELECT 行番号 || コード FROM D_施工単価G WHERE 親コード='A5'"),
              QStringList({"1T1"}));
    // A new price writes no 区分 into the prices its rows name.
    EXPECT_EQ(column(fixture.ktd(), "SELECT 分類 FROM D_基礎単価 WHERE 単価管理番号=0 AND コード='T1'"),
              QStringList({"0101"}));
}

TEST_F(EditCommandsTest, DeletingChecksEverySelectedRowAndTakesConstructionRows)
{
    whenShown([this](frmVrkExplore& window) {
        // S1 is free, but T1 among the selection is used by A1.
        showList(window, "$KISOTAN_ALL", {1});
        const int s1 = window.controller.findCode("S1");
        const int t1 = window.controller.findCode("T1");
        showList(window, "$KISOTAN_ALL", {s1, t1});
        EXPECT_EQ(window.grid()->selectedRows().size(), 2);
        window.action("mnuDelete")->trigger();
        EXPECT_EQ(messages.lastPrompt(), "T1条件単価または施工単価で使用しているため削除できません");

        // B1 is used by nothing here: asked, then its header and rows go.
        messages.answer(vbOK);
        showList(window, "$B", {1});
        window.action("mnuDelete")->trigger();
        EXPECT_EQ(messages.lastPrompt(), "B1（コンクリート打設）施工単価を削除します");
        EXPECT_TRUE(window.tree()->node("$SEKOU")->isExpanded());
        EXPECT_EQ(window.controller.ListCnt(), 0);

        // キャンセル deletes nothing.
        messages.answer(vbCancel);
        showList(window, "$S", {1});
        window.action("mnuDelete")->trigger();
        EXPECT_EQ(messages.lastPrompt(), "S1（建設物価の単価）基礎単価を削除します");
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(column(fixture.ktd(), "SELECT count(*) FROM D_基礎単価 WHERE コード IN ('S1','T1')"),
              QStringList({"3"}));
    EXPECT_EQ(column(fixture.std_(), "SELECT count(*) FROM D_施工単価H WHERE コード='B1'"),
              QStringList({"0"}));
    EXPECT_EQ(column(fixture.std_(), "SELECT count(*) FROM D_施工単価G WHERE 親コード='B1'"),
              QStringList({"0"}));
}

TEST_F(EditCommandsTest, ThePriceBookImportOpensOnTheExplorersBasicDatabase)
{
    object.KbImpTb = fixture.path("Sys/Kbimport.inf");
    whenShown([this](frmVrkExplore& window) {
        QAction* import = window.action("mnuImport");
        ASSERT_TRUE(import->isEnabled());
        EXPECT_NE(import->toolTip(), "この機能はまだ使用できません。");
        formtesting::whenModal([this](QDialog* dialog) {
            auto* kb = qobject_cast<frmImportKB*>(dialog);
            ASSERT_NE(kb, nullptr);
            EXPECT_EQ(kb->KisotanDBName, fixture.ktd());
            EXPECT_EQ(kb->pImportDBName, fixture.path("Sys/Kbimport.inf"));
            EXPECT_EQ(kb->pass, ExplorerFixture::Password);
            EXPECT_NE(kb->Bunrui, nullptr);
            dialog->close();
        });
        import->trigger();
    });
    ASSERT_TRUE(explore(0));
}

TEST_F(EditCommandsTest, ListPrintTakesTheSelectedRowsInListOrder)
{
    whenShown([this](frmVrkExplore& window) {
        ASSERT_TRUE(window.action("mnuPrint")->isEnabled());
        EXPECT_NE(window.action("mnuPrint")->toolTip(), "この機能はまだ使用できません。");
        // Rows picked last to first still print in the list's order.
        showList(window, "$T", {2, 1});
        QStringList printed;
        int kind = 0;
        formtesting::whenModal([&printed, &kind](QDialog* dialog) {
            auto* form = qobject_cast<Melwick::frmVrkPrtItiran*>(dialog);
            ASSERT_NE(form, nullptr);
            printed = form->codes();
            kind = form->TanKbn;
            dialog->close();
        });
        QTest::mouseClick(window.button("cmdPrint"), Qt::LeftButton);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(printed.mid(1), QStringList({"T1", "T2"}));

        // Nothing selected: the estimator is told to pick prices first.
        window.grid()->clearSelection();
        window.action("mnuPrint")->trigger();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.shown().front().title, "単価一覧印刷");
    });
    ASSERT_TRUE(explore(1));
}

TEST_F(EditCommandsTest, BulkEntryWritesMarkedPricesAndRefusesBadOnes)
{
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    const auto typeInto = [](frmKTList& window, int row, const QString& text) {
        Grid* grid = window.grid();
        grid->setActiveCell(6, row);
        grid->setEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(grid->activeEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        formtesting::typeText(editor, text);
    };
    struct Case
    {
        int answer;
        QString t1;
    };
    // No leaves the prices; Yes writes the one still being typed.
    for (const Case& c : {Case{vbNo, "24400"}, Case{vbYes, "26,000"}}) {
        frmKTList window;
        window.db0 = &db0;
        window.Sini = fixture.sini();
        window.startLetter = 1;
        messages.clear();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The busy spells of the loading let timers run: the prices must
            // be shown before the script types into them.
            if (!window.isVisible() || window.letters()->count() == 0 ||
                window.grid()->maxRows() == 0)
                return;
            poll.stop();
            EXPECT_EQ(window.letters()->currentText(), "T(労務)");
            EXPECT_EQ(window.letters()->itemText(0), "S(建設物価)");
            EXPECT_EQ(window.grid()->maxRows(), 2);
            EXPECT_TRUE(window.grid()->isLocked(5, 1));
            EXPECT_FALSE(window.grid()->isLocked(6, 1));
            typeInto(window, 2, "abc");
            window.grid()->setActiveCell(6, 1);
            EXPECT_EQ(messages.lastPrompt(), "T2の単価が数値ではありません");
            EXPECT_EQ(window.grid()->text(6, 2), "30700");
            // A price the currency cannot hold is refused as the basic-price
            // editor refuses it, where it was stored as typed.
            for (const char* typed : {"922337203685478", "9999999999999999", "1e15"}) {
                typeInto(window, 2, typed);
                window.grid()->setActiveCell(6, 1);
                EXPECT_TRUE(messages.lastPrompt().startsWith("T2の単価が大きすぎます")) << typed;
                EXPECT_EQ(window.grid()->text(6, 2), "30700");
            }
            // Still being typed as the window is closed by its menu: refused,
            // and the window stays for it to be mended rather than close
            // without it.
            typeInto(window, 2, "1e15");
            messages.clear();
            window.close();
            ASSERT_TRUE(window.isVisible());
            EXPECT_TRUE(messages.lastPrompt().startsWith("T2の単価が大きすぎます"));
            typeInto(window, 1, "26,000");
            messages.answer(vbCancel);
            formtesting::click(&window, "cmdClose");
            ASSERT_TRUE(window.isVisible());
            messages.answer(c.answer);
            formtesting::click(&window, "cmdClose");
            if (window.isVisible()) {
                ADD_FAILURE() << "left open";
                window.done(0);
            }
        });
        poll.start();
        window.exec();
        EXPECT_EQ(column(fixture.ktd(), "SELECT 単価 FROM D_基礎単価 WHERE 単価管理番号=0 AND "
                                        "コード IN ('T1','T2') ORDER BY コード"),
                  QStringList({c.t1, "30700"}));
        EXPECT_EQ(column(fixture.ktd(), "SELECT 単価 FROM D_基礎単価 WHERE 単価管理番号=1"),
                  QStringList({"1"}));
    }
}

// 単価一括入力 opens in the middle of the screen, wherever the explorer that
// opens it stands.
TEST_F(EditCommandsTest, BulkEntryOpensCentred)
{
    whenShown([](frmVrkExplore& window) {
        window.move(window.screen()->availableGeometry().topLeft());
        window.resize(window.minimumSize());
        showList(window, "$T", {1});
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            auto* bulk = qobject_cast<frmKTList*>(QApplication::activeModalWidget());
            if (!bulk || !bulk->isVisible() || bulk->grid()->maxRows() == 0)
                return;
            poll.stop();
            onscreen::expectCentredAtFinalSize(bulk);
            formtesting::click(bulk, "cmdClose");
            if (bulk->isVisible()) {
                ADD_FAILURE() << "left open";
                bulk->done(0);
            }
        });
        poll.start();
        window.action("mnuKTList")->trigger();
        EXPECT_FALSE(poll.isActive()) << "単価一括入力 did not open";
    });
    ASSERT_TRUE(explore(1));
}

TEST_F(EditCommandsTest, TheMergeWindowListsTheSourceAndMergesOnlyOnOK)
{
    TestFolders other;
    ExplorerFixture source(other.workDir());
    {
        auto writable = ExplorerFixture::open(source.std_());
        ASSERT_TRUE(writable.executeScript(QStringLiteral(
                                "UPDATE D_施工単価H SET 名称='他' WHERE コード='A1';"
                                "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES (0, 'C1', '新');"
                                "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) VALUES"
                                " (0, 1, 'C1', 'T1');"))
                        .ok());
    }
    const QByteArray sourceBefore = TestFolders::readFile(source.std_());
    ui::ScriptedPickers pickers;
    db::Database destination = ExplorerFixture::open(fixture.std_());
    frmVrkExploreMg window;
    window.KSTanDB = &destination;
    window.TanMode = 3;
    window.TbName = "D_施工単価H";
    window.DBPass = "wrong";

    // Esc cancels whatever is selected.
    formtesting::whenModal([&](QDialog*) {
        EXPECT_EQ(window.windowTitle(), "併合単価選択(施工単価)");
        EXPECT_FALSE(formtesting::child<QPushButton>(&window, "cmdOK")->isEnabled());
        // The destination itself is refused, through a link too.
        QFile::link(fixture.std_(), other.workDir() + "/link.std");
        window.chooseSource(other.workDir() + "/link.std");
        EXPECT_EQ(messages.lastPrompt(), "表示中の単価は併合元に指定できません");
        // A wrong password: its message, then the password dialog once.
        formtesting::whenModal([](QDialog* password) {
            formtesting::typeText(formtesting::child<QLineEdit>(password, "txtName"),
                                  ExplorerFixture::Password);
            formtesting::click(password, "cmdOK");
        });
        pickers.answer(source.std_());
        formtesting::click(&window, "cmdBrowse");
        EXPECT_EQ(pickers.lastRequest().title, "併合対象ﾌｧｲﾙを開く");
        EXPECT_TRUE(formtesting::child<QPushButton>(&window, "cmdOK")->isEnabled());
        window.tree()->selectNode(window.tree()->node("$SEKOU_ALL"));
        EXPECT_EQ(window.list().ListCnt(), 4);
        formtesting::click(&window, "cmdAllSel");
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    window.exec();
    EXPECT_EQ(window.RtStatus, 0);
    EXPECT_EQ(column(fixture.std_(), "SELECT count(*) FROM D_施工単価H WHERE コード='C1'"),
              QStringList({"0"}));

    // 上書きしない: A1 stays, C1 comes with its row.
    formtesting::whenModal([&](QDialog*) {
        pickers.answer(source.std_());
        formtesting::click(&window, "cmdBrowse");
        window.tree()->selectNode(window.tree()->node("$SEKOU_ALL"));
        formtesting::child<QRadioButton>(&window, "optType1")->setChecked(true);
        formtesting::click(&window, "cmdAllSel");
        formtesting::click(&window, "cmdOK");
    });
    window.exec();
    EXPECT_EQ(window.RtStatus, 1);
    EXPECT_EQ(window.DefCode, "A1");
    EXPECT_EQ(messages.lastPrompt(), "4件 併合完了しました");
    EXPECT_EQ(column(fixture.std_(), "SELECT 名称 FROM D_施工単価H WHERE 単価管理番号=0 AND "
                                     "コード IN ('A1','C1') ORDER BY コード"),
              QStringList({"掘削", "新"}));
    EXPECT_EQ(column(fixture.std_(), "SELECT count(*) FROM D_施工単価G WHERE 単価管理番号=0 AND "
                                     "親コード='A1'"),
              QStringList({"4"}));
    EXPECT_EQ(TestFolders::readFile(source.std_()), sourceBefore);
}

// A source whose prices cannot be listed says so under the merge window's own
// titles; a cancelled file choice leaves nothing to merge until a file is
// chosen again.
TEST_F(EditCommandsTest, TheMergeWindowNamesAListingFailureAndACancelledChoiceStopsIt)
{
    struct Case
    {
        qint32 TanMode;
        QString table;
        QString allNode;
        QString title;
    };
    const Case cases[] = {
        {0, "D_基礎単価", "$KISOTAN_ALL", "基礎単価の表示失敗しました"},
        {3, "D_施工単価H", "$SEKOU_ALL", "失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        TestFolders other;
        ExplorerFixture source(other.workDir());
        const QString path = c.TanMode == 0 ? source.ktd() : source.std_();
        ui::ScriptedPickers pickers;
        db::Database destination =
            ExplorerFixture::open(c.TanMode == 0 ? fixture.ktd() : fixture.std_());
        frmVrkExploreMg window;
        mergeInto(window, destination, c.TanMode, c.table);
        formtesting::whenModal([&](QDialog*) {
            pickers.answer(path);
            formtesting::click(&window, "cmdBrowse");
            ASSERT_TRUE(formtesting::child<QPushButton>(&window, "cmdOK")->isEnabled());
            // The file is replaced by one that is no database once chosen.
            {
                QFile file(path);
                const qint64 size = file.size();
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
            }
            messages.clear();
            window.tree()->selectNode(window.tree()->node(c.allNode));
            EXPECT_EQ(messages.lastTitle(), c.title);
            EXPECT_FALSE(messages.lastPrompt().isEmpty());

            pickers.answer(QString());
            formtesting::click(&window, "cmdBrowse");
            EXPECT_FALSE(formtesting::child<QPushButton>(&window, "cmdOK")->isEnabled());
            EXPECT_FALSE(window.tree()->isEnabled());
            EXPECT_TRUE(formtesting::child<QLabel>(&window, "lblFile")->text().endsWith(path));
            formtesting::click(&window, "cmdCancel");
        });
        window.exec();
        EXPECT_EQ(window.RtStatus, 0);
    }
}

// A source crafted against the merge is refused as soon as it is chosen,
// naming the file, the table and the column: a view that never ends or a
// trigger anywhere in it, a column the list or the merge reads that it lacks
// (which SQLite would read as its own quoted name in every row), a value
// longer than its field holds. Nothing can be listed or merged from it and
// the destination stays as it was.
TEST_F(EditCommandsTest, TheMergeWindowRefusesACraftedSourceByName)
{
    struct Case
    {
        QString name;
        qint32 TanMode;
        QString header;
        std::function<QString(db::Database&)> craft;
        QString text; // after the source's file name
    };
    QList<Case> cases;
    const struct
    {
        qint32 TanMode;
        const char* header;
        const char* table;
    } tables[] = {{3, "D_施工単価H", "D_施工単価G"},
                  {3, "D_施工単価H", "D_施工単価H"},
                  {0, "D_基礎単価", "D_基礎単価"}};
    for (const auto& t : tables) {
        const QString table = QString::fromUtf8(t.table);
        cases.append({"endless view " + table, t.TanMode, QString::fromUtf8(t.header),
                      [table](db::Database& d) { return replaceByEndlessView(d, table); },
                      "' にはビュー '" + table + "' があるため使用できません。"});
        // Every column but 使用フラグ, which older files lack and which is
        // merged as 0 then.
        TestFolders shape;
        ExplorerFixture shipped(shape.workDir());
        db::Database database =
            ExplorerFixture::open(t.TanMode == 0 ? shipped.ktd() : shipped.std_());
        const auto fields = database.fields(table);
        ASSERT_TRUE(fields.ok());
        for (const db::Field& field : *fields) {
            const QString column = field.name;
            if (column == u"使用フラグ")
                continue;
            cases.append(
                {"no " + table + "." + column, t.TanMode, QString::fromUtf8(t.header),
                 [table, column](db::Database& d) { return dropColumn(d, table, column); },
                 "' のテーブル '" + table + "' にフィールド '" + column + "' がありません。"});
        }
    }
    cases.append({"trigger", 0, "D_基礎単価",
                  [](db::Database& d) { return addEmptyingTrigger(d, "D_基礎単価"); },
                  "' にはトリガー 'crafted_D_基礎単価_INSERT' があるため使用できません。"});
    cases.append({"huge 名称", 3, "D_施工単価H",
                  [](db::Database& d) { return fillColumn(d, "D_施工単価H", "名称", 3'000'000); },
                  "' のテーブル 'D_施工単価H' のフィールド '名称' に長すぎる値があります"
                  "（50バイトまで）。"});
    cases.append({"huge 分類", 0, "D_基礎単価",
                  [](db::Database& d) { return fillColumn(d, "D_基礎単価", "分類", 3'000'000); },
                  "' のテーブル 'D_基礎単価' のフィールド '分類' に長すぎる値があります"
                  "（10バイトまで）。"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TestFolders other;
        ExplorerFixture source(other.workDir());
        const QString path = c.TanMode == 0 ? source.ktd() : source.std_();
        const QString destinationPath = c.TanMode == 0 ? fixture.ktd() : fixture.std_();
        {
            auto writable = ExplorerFixture::open(path);
            ASSERT_EQ(c.craft(writable), QString());
        }
        const QByteArray destinationBefore = TestFolders::readFile(destinationPath);
        ui::ScriptedPickers pickers;
        db::Database destination = ExplorerFixture::open(destinationPath);
        frmVrkExploreMg window;
        mergeInto(window, destination, c.TanMode, c.header);
        formtesting::whenModal([&](QDialog*) {
            pickers.answer(path);
            {
                const Deadline deadline(std::chrono::seconds(60), "choosing a crafted source");
                formtesting::click(&window, "cmdBrowse");
            }
            EXPECT_EQ(messages.lastPrompt(),
                      "このファイルは単価データでは有りません\n\nデータベース '" + path + c.text);
            EXPECT_FALSE(formtesting::child<QPushButton>(&window, "cmdOK")->isEnabled());
            EXPECT_FALSE(window.tree()->isEnabled());
            formtesting::click(&window, "cmdCancel");
        });
        window.exec();
        EXPECT_EQ(window.RtStatus, 0);
        destination.close();
        EXPECT_TRUE(TestFolders::readFile(destinationPath) == destinationBefore);
    }
}

// A row whose 数量 is stored empty (A3's 0.6 人 of 特殊作業員 made empty)
// is priced as the 1.00 it becomes from the first 計算 on: the first 計算
// kept the row's stored 18,420 beside 1.00 × 30,700 and showed 23,610, the
// second showed 24,880, and OK without 計算 stored 23,610 with a row the
// next 計算 priced otherwise. Now every 計算 and OK give one price, and the
// window shows what OK stores.
TEST_F(EditCommandsTest, AnEmptyRowQuantityIsPricedAsOneFromTheFirstCalculation)
{
    storeConcrete(fixture.std_(), QString());
    frmVrkExplore::setSekouEditor({});
    QList<SekouShown> seen;
    QList<SekouShown> reopened;
    whenShown([&](frmVrkExplore& window) {
        showList(window, "$A", {3});
        ASSERT_EQ(window.controller.cell(3, 2), "A3");
        formtesting::whenModal([&](QDialog* d) {
            seen.append(SekouShown::of(d, 2));
            for (int n = 0; n < 2; ++n) {
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdKeisan"), Qt::LeftButton);
                seen.append(SekouShown::of(d, 2));
            }
            QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        showList(window, "$A", {3});
        formtesting::whenModal([&](QDialog* d) {
            reopened.append(SekouShown::of(d, 2));
            QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdClose"), Qt::LeftButton);
        });
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    // Opened as stored; 30,700 for the row and 諸雑費 2,019 of 67,300.
    const SekouShown priced{"24,880", "248,839", "1.00", "30,700"};
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], (SekouShown{"23,610", "236,190", "1.00", "18,420"}));
    EXPECT_EQ(seen[1], priced);
    EXPECT_EQ(seen[2], priced);
    EXPECT_EQ(reopened, QList<SekouShown>{priced});
    EXPECT_EQ(
        column(
            fixture.std_(),
            "SELECT 単価 || ' / ' || 総額 FROM D_施工単価H WHERE 単価管理番号=0 AND コード='A3'"),
        QStringList({"24,880 / 248,839"}));
    EXPECT_EQ(column(fixture.std_(),
                     "SELECT 数量 || ' | ' || 単価 || ' | ' || 総額 FROM D_施工単価G "
                     "WHERE 単価管理番号=0 AND 親コード='A3' ORDER BY 行番号"),
              QStringList({"10.2 | 17,600 | 179,520", "1.00 | 30,700 | 30,700",
                           "1.5 | 24,400 | 36,600", "1 | 2,019 | 2,019"}));
}

// The 単価 label cut the stored 単価 to four figures a second time: for a
// 基準数量 of 7, 236,190 ÷ 7 is stored and listed as 33,741.429, and the
// label showed 33,740 after 計算, on reopening and in what Ctrl+P prints.
TEST_F(EditCommandsTest, TheUnitPriceLabelShowsTheUnitPriceAsStoredAndListed)
{
    storeConcrete(fixture.std_(), QStringLiteral("0.6"));
    frmVrkExplore::setSekouEditor({});
    QStringList labels;
    QString listed;
    QString printed;
    whenShown([&](frmVrkExplore& window) {
        showList(window, "$A", {3});
        formtesting::whenModal([&](QDialog* d) {
            auto* label = formtesting::child<QLabel>(d, "lblTanka");
            formtesting::typeAndLeave(formtesting::child<QLineEdit>(d, "txtAmount"), "7");
            labels.append(label->text());
            QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdKeisan"), Qt::LeftButton);
            labels.append(label->text());
            QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        const int row = window.grid()->activeRow();
        ASSERT_EQ(window.controller.cell(row, 2), "A3");
        listed = CGdi::displayText(window.controller, 8, window.controller.cell(row, 8));
        formtesting::whenModal([&](QDialog* d) {
            labels.append(formtesting::child<QLabel>(d, "lblTanka")->text());
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* print =
                    qobject_cast<Melwick::frmVrkPrtSekoTan*>(QApplication::activeModalWidget());
                if (!print)
                    return;
                printed = print->dat ? print->dat->tanka : QString();
                print->close();
            });
            watch.start(10);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QTest::keySequence(d, QKeySequence(Qt::CTRL | Qt::Key_P));
            watch.stop();
            QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdClose"), Qt::LeftButton);
        });
        QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(
        column(fixture.std_(), "SELECT 単価 FROM D_施工単価H WHERE 単価管理番号=0 AND コード='A3'"),
        QStringList({"33,741.429"}));
    EXPECT_EQ(listed, "33,741.429");
    EXPECT_EQ(labels, QStringList({"33,741.429", "33,741.429", "33,741.429"}));
    EXPECT_EQ(printed, "33,741.429");
}

// ﾌﾟﾛﾊﾟﾃｨｰ(施工単価) shows a price as stored until 計算. Where its rows no
// longer give the stored figures (row 2's 数量 emptied, or stored as 1.00
// beside the 18,420 of 0.6 人 an earlier version left, or a 単価 of 20,000
// set outside), OK stored the figures the rows give and said nothing: 24,880
// / 248,839 where 23,610 / 236,190 was shown. OK now names the price and
// every figure as shown and as it will be stored, before anything is
// stored: いいえ leaves the window as it was and stores nothing, はい stores
// what was named, for the price opened by 修正 and for a copy.
TEST_F(EditCommandsTest, OkNamesEveryStoredFigureItWouldReplaceAndStoresOnlyOnYes)
{
    const QStringList rowsGiven = {"　単価　23,610 → 24,880", "　合計金額　236,190 → 248,839",
                                   "　行No.2の金額　18,420 → 30,700",
                                   "　行No.4の単価　1,650 → 2,019",
                                   "　行No.4の金額　1,650 → 2,019"};
    const struct
    {
        const char* name;
        const char* labour;
        const char* header;
        QStringList lines;
        const char* stored;
    } cases[] = {
        {"row 2's 数量 emptied", "", "23,610", rowsGiven, "24,880 / 248,839"},
        {"row 2's 数量 1.00 beside 18,420", "1.00", "23,610", rowsGiven, "24,880 / 248,839"},
        {"a 単価 set outside", "0.6", "20,000", {"　単価　20,000 → 23,610"}, "23,610 / 236,190"},
    };
    (void)Melwick::setCodeEntryDialog([](QWidget*, Melwick::CodeEntryCall& call) {
        call.RtStatus = 1;
        call.code = QStringLiteral("A4");
    });
    frmVrkExplore::setSekouEditor({});
    const QString header = "SELECT 単価 || ' / ' || 総額 FROM D_施工単価H WHERE 単価管理番号=0 "
                           "AND コード=";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            db::Database database = ExplorerFixture::open(fixture.std_());
            ASSERT_TRUE(database
                            .executeScript(QStringLiteral(
                                "DELETE FROM D_施工単価G WHERE 親コード IN ('A3', 'A4');"
                                "DELETE FROM D_施工単価H WHERE コード IN ('A3', 'A4');"))
                            .ok());
        }
        storeConcrete(fixture.std_(), QString::fromUtf8(c.labour));
        {
            db::Database database = ExplorerFixture::open(fixture.std_());
            ASSERT_TRUE(database
                            .execute(QStringLiteral("UPDATE D_施工単価H SET 単価 = ?1 "
                                                    "WHERE コード = 'A3'"),
                                     {QString::fromUtf8(c.header)})
                            .ok());
        }
        const QString shownFirst = QString::fromUtf8(c.header) + " / 236,190";
        messages.clear();
        QStringList stillShown;
        whenShown([&](frmVrkExplore& window) {
            // 修正, OK, いいえ: the window stays as it was; ｷｬﾝｾﾙ then.
            showList(window, "$A", {3});
            formtesting::whenModal([&](QDialog* d) {
                messages.answer(vbNo);
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
                stillShown << (d->isVisible() ? "open" : "closed")
                           << formtesting::child<QLabel>(d, "lblTanka")->text() + " / " +
                                  formtesting::child<QLabel>(d, "lblTotal")->text()
                           << formtesting::child<Grid>(d, "grdGyo")->text(9, 2);
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdClose"), Qt::LeftButton);
            });
            QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
            stillShown << column(fixture.std_(), header + "'A3'");
            // 複写後修正 under A4, OK, はい.
            showList(window, "$A", {3});
            formtesting::whenModal([&](QDialog* d) {
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdCodeChange"),
                                  Qt::LeftButton);
                messages.answer(vbYes);
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
            });
            QTest::mouseClick(window.button("cmdCopy"), Qt::LeftButton);
            // 修正, OK, はい.
            showList(window, "$A", {3});
            ASSERT_EQ(window.controller.cell(3, 2), "A3");
            formtesting::whenModal([&](QDialog* d) {
                messages.answer(vbYes);
                QTest::mouseClick(formtesting::child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
            });
            QTest::mouseClick(window.button("cmdEdit"), Qt::LeftButton);
        });
        ASSERT_TRUE(explore(1));
        EXPECT_EQ(stillShown, QStringList({"open", shownFirst, "18,420", shownFirst}));
        auto question = [&](const QString& code) {
            return "保存されている金額が、明細から計算した金額と異なります。\n"
                   "保存すると次のとおりになります。\n\n" +
                   code + " コンクリート打設\n" + c.lines.join('\n') + "\n\nこのまま保存しますか？";
        };
        QStringList asked;
        for (const msg::Message& m : messages.shown())
            asked << m.prompt;
        EXPECT_EQ(asked, QStringList({question("A3"), question("A4"), question("A3")}));
        EXPECT_EQ(messages.shown().value(0).buttons, msg::Buttons::YesNo);
        EXPECT_EQ(column(fixture.std_(), header + "'A4'"),
                  QStringList({QString::fromUtf8(c.stored)}));
        EXPECT_EQ(column(fixture.std_(), header + "'A3'"),
                  QStringList({QString::fromUtf8(c.stored)}));
    }
    (void)Melwick::setCodeEntryDialog({});
}

// The list of a price's rows shows a row's 単価 as its amount is priced on
// it (30700.5 as 30,701 beside 1,000 × 30,701), and a 数量 that is no figure
// (".") as it stands, where FormatS made it empty, as a row priced on 1.00.
TEST_F(EditCommandsTest, TheListOfAPricesRowsShowsWhatItsRowsArePricedOn)
{
    storeConcrete(fixture.std_(), ".");
    {
        db::Database database = ExplorerFixture::open(fixture.std_());
        ASSERT_TRUE(database
                        .executeScript(QStringLiteral(
                            "UPDATE D_施工単価G SET 単価 = '30700.5', 数量 = '1,000', "
                            "総額 = '30,701,000' WHERE 親コード = 'A3' AND 行番号 = 3;"))
                        .ok());
    }
    QStringList listed;
    whenShown([&](frmVrkExplore& window) {
        ASSERT_TRUE(window.controller.FillGyoList(QStringLiteral("A3")));
        for (int row : {2, 3}) {
            for (int col : {7, 8, 9})
                listed << CGdi::displayText(window.controller, col,
                                            window.controller.cell(row, col));
        }
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(listed, QStringList({".", "30,700", "18,420", "1,000", "30,701", "30,701,000"}));
}

// A basic price stored in an exponent form (3.07e4, as another program may
// write it) shows in 単価一括入力 as the figure it holds, 30,700, as the
// explorer's list shows it, where the grid showed what was stored; nothing
// is written for it unless a price is typed.
TEST_F(EditCommandsTest, BulkEntryShowsAPriceStoredInAnExponentFormAsItsFigure)
{
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    ASSERT_TRUE(db0.executeScript(QStringLiteral("UPDATE D_基礎単価 SET 単価 = '3.07e4' "
                                                 "WHERE コード = 'T2'"))
                    .ok());
    frmKTList window;
    window.db0 = &db0;
    window.Sini = fixture.sini();
    window.startLetter = 1;
    QStringList shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.isVisible() || window.grid()->maxRows() == 0)
            return;
        poll.stop();
        for (int row = 1; row <= window.grid()->maxRows(); ++row)
            shown << window.grid()->text(1, row) + " " + window.grid()->text(6, row);
        window.close();
    });
    poll.start();
    window.exec();
    EXPECT_EQ(shown, QStringList({"T1 24400", "T2 30,700"}));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(column(fixture.ktd(), "SELECT 単価 FROM D_基礎単価 WHERE コード = 'T2'"),
              QStringList({"3.07e4"}));
}

// The grid's menu acts on the row the user right-clicks: after a click on
// T1 and a right-click on S1, ﾌﾟﾛﾊﾟﾃｨｰ opened T1 and 削除 asked about T1 (and
// deleted it where nothing used it). The row under the pointer becomes the current one, alone
// selected, and the question names it; within rows selected together the right-click keeps them,
// and the question counts the others.
TEST_F(EditCommandsTest, TheGridMenuActsOnTheRowRightClicked)
{
    QStringList opened;
    editors.kiso.push_back([&](const Melwick::EditorOpening&, const CKisotan& dat) {
        opened.append(dat.CODE);
        return Melwick::KisotanEditResult{};
    });
    whenShown([this](frmVrkExplore& window) {
        // The tree's menu, likewise, is of the node right-clicked, whose list
        // then shows.
        ui::KeyedTree* tree = window.tree();
        QTreeWidgetItem* letter = tree->node(QStringLiteral("$S"));
        ASSERT_NE(letter, nullptr);
        tree->scrollToItem(letter);
        mousetesting::rightClick(tree->viewport(), tree->visualItemRect(letter).center());
        EXPECT_EQ(tree->selectedNode(), letter);
        EXPECT_EQ(window.controller.findCode("T1"), 0) << "the list is not of S";
        QMenu* treeMenu = mousetesting::openMenu();
        ASSERT_NE(treeMenu, nullptr);
        EXPECT_EQ(treeMenu->objectName(), QStringLiteral("mnuTree"));
        treeMenu->close();

        showList(window, "$KISOTAN_ALL", {1});
        Grid& grid = *window.grid();
        const int s1 = window.controller.findCode("S1");
        const int t1 = window.controller.findCode("T1");
        ASSERT_GT(s1, 0);
        ASSERT_GT(t1, 0);
        const auto at = [&](int row) {
            return grid.model()->index(row - 1, 3);
        };
        mousetesting::click(grid, at(t1));
        mousetesting::rightClick(grid, at(s1));
        EXPECT_EQ(grid.activeRow(), s1);
        EXPECT_EQ(grid.selectedRows(), QList<int>({s1}));
        ASSERT_NO_FATAL_FAILURE(mousetesting::choose(window.action("mnuGridProperty")));

        mousetesting::click(grid, at(t1));
        // Z1, like S1, is used by nothing.
        const int other = window.controller.findCode("Z1");
        ASSERT_GT(other, 0);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          mousetesting::pointOf(grid, at(other)));
        mousetesting::rightClick(grid, at(s1));
        EXPECT_EQ(grid.activeRow(), s1);
        messages.answer(vbCancel);
        ASSERT_NO_FATAL_FAILURE(mousetesting::choose(window.action("mnuGridDelete")));
        EXPECT_EQ(messages.lastPrompt(), "S1（建設物価の単価）基礎単価を削除します");

        // Two rows selected, the right-click on one of them.
        mousetesting::click(grid, at(s1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          mousetesting::pointOf(grid, at(other)));
        mousetesting::rightClick(grid, at(s1));
        EXPECT_EQ(grid.selectedRows().size(), 2);
        messages.answer(vbCancel);
        ASSERT_NO_FATAL_FAILURE(mousetesting::choose(window.action("mnuGridDelete")));
        EXPECT_EQ(messages.lastPrompt(), "S1（建設物価の単価）ほか 1 件の基礎単価を削除します");

        mousetesting::click(grid, at(t1));
        mousetesting::rightClick(grid, at(s1));
        messages.answer(vbOK);
        ASSERT_NO_FATAL_FAILURE(mousetesting::choose(window.action("mnuGridDelete")));
    });
    ASSERT_TRUE(explore(1));
    EXPECT_EQ(opened, QStringList({"S1"}));
    EXPECT_EQ(column(fixture.ktd(), "SELECT count(*) FROM D_基礎単価 WHERE コード='S1'"),
              QStringList({"0"}));
    EXPECT_NE(column(fixture.ktd(), "SELECT count(*) FROM D_基礎単価 WHERE コード='T1'"),
              QStringList({"0"}));
}
