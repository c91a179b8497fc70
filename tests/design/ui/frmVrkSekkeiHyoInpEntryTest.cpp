#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

// What the user types into 表入力's cells is stored as shown or refused with
// a word naming the cell; no total leaves a sheet out, and every exit asks
// before a change is dropped. Driven with the mouse and the keys, the way a
// user types.

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace hyoinpentry {

using namespace SekkeiHyoInp;

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);

QString stored(const QString& path, const QString& sql)
{
    db::Database database = jobfixture::open(path);
    auto query = database.prepare(sql);
    if (!query || !query->next())
        return QStringLiteral("(no row)");
    return query->text(0);
}

// The table-input editor on a job, with the windows it opens recorded
// rather than shown.
class HyoInpEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        VrkDec::gKit.zeiritu = 10;
        folder = state.folders().workDir();
        windows.add(SekkeiWindows::Id::PrintHyoInp, [this](QWidget*, SekkeiWindows::Call& call) {
            printed = call.rows;
            opened << QStringLiteral("設計書印刷");
            return 0;
        });
        windows.add(SekkeiWindows::Id::PrintSekkeisyoCover, [this](QWidget*, SekkeiWindows::Call&) {
            opened << QStringLiteral("表紙印刷");
            return 0;
        });
        windows.add(SekkeiWindows::Id::frmVrkKeihiKeisan1, [this](QWidget*, SekkeiWindows::Call&) {
            opened << QStringLiteral("経費計算");
            return 0;
        });
        windows.add(SekkeiWindows::Id::frmVrkKeihiKeisan2, [this](QWidget*, SekkeiWindows::Call&) {
            opened << QStringLiteral("金額修正");
            return 0;
        });
    }

    [[nodiscard]] QString jobPath() const { return folder + u'/' + job + QStringLiteral(".qe5"); }

    frmVrkSekkeiHyoInp& open()
    {
        window = std::make_unique<frmVrkSekkeiHyoInp>(nullptr, windows);
        EXPECT_TRUE(window->Open(folder, job));
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    [[nodiscard]] int rowOf(const QString& meisyo) const
    {
        return findRow(window->table(), 4, meisyo);
    }
    [[nodiscard]] Grid& grid() const { return *window->ss; }
    static QWidget* focused() { return QApplication::focusWidget(); }

    void click(int col, int row)
    {
        const QModelIndex index = grid().gridModel()->index(row - 1, col - 1);
        grid().scrollTo(index);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(index).center());
    }
    // Each character goes where the user's keys go: the grid, then the
    // editor the first key opened.
    static void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(focused(), k, modifiers);
    }
    // Clicks the cell, types over what it holds and leaves it with Tab.
    void enter(int col, int row, const QString& text)
    {
        click(col, row);
        type(text);
        key(Qt::Key_Tab);
    }
    // Clicks the cell and empties it: F2, the whole text selected, deleted.
    void empty(int col, int row)
    {
        click(col, row);
        key(Qt::Key_F2);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        key(Qt::Key_Tab);
    }
    void save()
    {
        messages.answer(vbOK);
        window->mnuHozon->trigger();
    }

    // The commands that take every figure and total of the grid, each by
    // its button or menu.
    struct Use
    {
        const char* name;
        std::function<void()> act;
    };
    [[nodiscard]] QList<Use> usesOfTheFigures()
    {
        frmVrkSekkeiHyoInp& w = *window;
        const auto click = [](QPushButton* button) {
            return [button] {
                QTest::mouseClick(button, Qt::LeftButton);
            };
        };
        return {{"ﾃﾞｰﾀ保存",
                 [this] {
                     save();
                 }},
                {"再計算", click(w.cmdKeisanDisp)},
                {"設計書印刷", click(w.cmdPrt)},
                {"表紙印刷",
                 [&w] {
                     w.mnuPrtHyosi->trigger();
                 }},
                {"計算", click(w.cmdKeihiKeisan)},
                {"金額修正", click(w.cmdKinUdt)}};
    }

    ProgramState state;
    ScriptedMessages messages;
    SekkeiWindows windows;
    QString folder;
    QString job;
    std::unique_ptr<frmVrkSekkeiHyoInp> window;
    QStringList opened;
    QList<QStringList> printed;
};

// The shipped sample1 (河川改修工事, both design sides) made a table-input
// job: every sheet 作成区分 5. Its 工事価格 is the sum of the sheets'
// 当初金額, 25,718,278, of which 1,145,000 lie in the overhead groups.
class HyoInpSampleTest : public HyoInpEntryTest
{
protected:
    void SetUp() override
    {
        HyoInpEntryTest::SetUp();
        job = QStringLiteral("sample1");
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, job, folder), QString());
        const QString list = folder + QStringLiteral("/VrkKoji.lst");
        ASSERT_TRUE(QFile::copy(ProgramFolder + QStringLiteral("/Sample/VrkKoji.lst"), list));
        QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 作成区分 = 5"));
    }

    [[nodiscard]] QString sheet(const QString& field, const QString& meisyo) const
    {
        return stored(jobPath(),
                      QStringLiteral("SELECT %1 FROM \"1位の単価ヘッダ\" WHERE 名称 = '%2'")
                          .arg(field, meisyo));
    }
    [[nodiscard]] QString titlePrices() const
    {
        return stored(
            jobPath(),
            QStringLiteral("SELECT 工事価格 || '|' || 消費税 || '|' || 工事費 FROM タイトル"));
    }
    [[nodiscard]] QString listPrice() const
    {
        return stored(folder + QStringLiteral("/VrkKoji.lst"),
                      QStringLiteral("SELECT 工事価格 FROM 工事一覧 WHERE 保存名 = 'sample1'"));
    }

    const QString nama = QStringLiteral("生コンクリート");
    const QString dasetu = QStringLiteral("コンクリート打設");
};

QString named(int row, const QString& meisyo, const QString& field, const char* why)
{
    return sekkeinum::sheetPlace(meisyo) + QStringLiteral("（%1 行目）の").arg(row) + field +
           QString::fromUtf8(why);
}

// 生コンクリート's 金額 211,200: a cell refused where it is left holds its text
// for the user to mend, its sheet is never left out of 直接工事費計 or
// 工事価格 (which show none while it is unread), and ﾃﾞｰﾀ保存 refuses it
// naming the cell, storing nothing: not the sheet, not the job's price, tax
// and 工事費, not the job list's price.
TEST_F(HyoInpSampleTest, ARefusedFigureLeavesNoSheetOutAndIsNeverStored)
{
    const QString price = titlePrices();
    const QString listed = listPrice();
    const struct
    {
        int col;
        const char* typed;
        const char* field;
    } cases[] = {
        {ColKingaku, "abc", "金額"}, {ColKingaku, "1/2", "金額"}, {ColKingaku, "1.2.3", "金額"},
        {ColSuryo, "abc", "数量"},   {ColSuryo, "1.2.3", "数量"}, {ColTanka, "abc", "単価"},
        {ColTanka, "1/2", "単価"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ' ' + c.typed);
        auto& w = open();
        const int row = rowOf(nama);
        ASSERT_GT(row, 0);
        ASSERT_EQ(w.lblKojiKin->text(), QStringLiteral("25,718,278"));
        ASSERT_EQ(w.lblTyokuKin->text(), QStringLiteral("24,573,278"));
        const QString typed = QString::fromLatin1(c.typed);
        const QString refusal =
            named(row, nama, QString::fromUtf8(c.field), "が数値ではありません");
        messages.clear();
        enter(c.col, row, typed);
        EXPECT_EQ(messages.lastPrompt(), refusal);
        EXPECT_EQ(grid().text(c.col, row), typed);
        EXPECT_EQ(grid().activeCol(), c.col);
        EXPECT_EQ(grid().activeRow(), row);
        // The 金額 stays as it was beside a 数量 or 単価 refused; a 金額
        // refused leaves the totals nothing to show but never a short sum.
        const QString koji = c.col == ColKingaku ? Unheld : QStringLiteral("25,718,278");
        const QString tyoku = c.col == ColKingaku ? Unheld : QStringLiteral("24,573,278");
        EXPECT_EQ(w.lblKojiKin->text(), koji);
        EXPECT_EQ(w.lblTyokuKin->text(), tyoku);

        save();
        EXPECT_EQ(messages.lastPrompt(), refusal);
        EXPECT_FALSE(w.isSaved());
        EXPECT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額"), nama),
                  QStringLiteral("12|17600|211200"));
        EXPECT_EQ(titlePrices(), price);
        EXPECT_EQ(listPrice(), listed);

        // 閉じる → はい refuses it too and keeps the window; いいえ leaves it.
        messages.answer(vbYes);
        w.close();
        EXPECT_EQ(messages.lastPrompt(), refusal);
        EXPECT_TRUE(w.isVisible());
        messages.answer(vbNo);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額"), nama),
                  QStringLiteral("12|17600|211200"));
    }
}

// A job stored with a 金額 no cell takes (an earlier version kept `abc` as
// typed) is named as it opens, and every command that takes the figures
// names it again and does nothing: ﾃﾞｰﾀ保存, 再計算, both prints, 計算 and
// 金額修正. Mended, the job saves its whole price.
TEST_F(HyoInpSampleTest, AStoredFigureNoCellTakesIsNamedAtOpeningAndAtEveryUse)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初金額 = 'abc' "
                                               "WHERE 名称 = '生コンクリート'"));
    auto& w = open();
    const int row = rowOf(nama);
    const QString refusal = named(row, nama, QStringLiteral("金額"), "が数値ではありません");
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_EQ(grid().activeRow(), row);
    EXPECT_EQ(grid().activeCol(), ColKingaku);
    EXPECT_EQ(w.lblKojiKin->text(), Unheld);

    for (const Use& use : usesOfTheFigures()) {
        SCOPED_TRACE(use.name);
        messages.clear();
        use.act();
        EXPECT_EQ(messages.lastPrompt(), refusal);
        EXPECT_EQ(grid().activeRow(), row);
        EXPECT_EQ(grid().activeCol(), ColKingaku);
    }
    EXPECT_EQ(opened, QStringList());
    EXPECT_FALSE(w.isSaved());
    EXPECT_EQ(sheet(QStringLiteral("当初金額"), nama), QStringLiteral("abc"));

    enter(ColKingaku, row, QStringLiteral("211200"));
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("25,718,278"));
    messages.clear();
    save();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(sheet(QStringLiteral("当初金額"), nama), QStringLiteral("211,200"));
    EXPECT_EQ(titlePrices(), QStringLiteral("257182780000|25718270000|282901050000"));
}

// ﾃﾞｰﾀ保存, 表紙印刷, 計算 and 金額修正 take the grid's totals: a faulty
// structure is refused, in the programs' own box, naming the cell to mend,
// with the keyboard in it, and nothing is stored or opens; the title typed
// next mends it and 計算 goes on. They named no place, and but for the save
// left the keyboard where it was.
TEST_F(HyoInpSampleTest, TheTotalsCommandsGiveTheKeyboardToTheCellTheStructureNames)
{
    ModalMessages modal;
    auto& w = open();
    const QString kosyu = grid().text(2, 2);
    ASSERT_FALSE(kosyu.isEmpty());
    empty(2, 2);
    ModalMessages::settle();
    const int elsewhere = rowOf(nama);
    for (const Use& use : usesOfTheFigures()) {
        // 再計算 and 設計書印刷 show a faulty structure's totals as asterisks.
        if (use.name == std::string_view("再計算") || use.name == std::string_view("設計書印刷"))
            continue;
        SCOPED_TRACE(use.name);
        click(ColTekiyo, elsewhere);
        ModalMessages::settle();
        modal.clear();
        const bool asks = use.name == std::string_view("ﾃﾞｰﾀ保存");
        if (asks)
            modal.answer(vbOK);
        use.act();
        ModalMessages::settle();
        ASSERT_EQ(modal.count(), asks ? 2 : 1);
        EXPECT_EQ(modal.lastPrompt(), QStringLiteral("データに誤りがあります\r\n（2 行目の工種）"));
        EXPECT_EQ(grid().activeCol(), 2);
        EXPECT_EQ(grid().activeRow(), 2);
        EXPECT_TRUE(focused() == &grid() || grid().isAncestorOf(focused()))
            << "the keyboard is in " << keyboardHolder().toStdString();
    }
    EXPECT_EQ(opened, QStringList());
    EXPECT_FALSE(w.isSaved());

    type(kosyu);
    key(Qt::Key_Tab);
    ModalMessages::settle();
    QTest::mouseClick(w.cmdKeihiKeisan, Qt::LeftButton);
    EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
    EXPECT_EQ(opened, QStringList{QStringLiteral("経費計算")});
    EXPECT_EQ(grid().text(2, 2), kosyu);
}

// 上へ移動 and 下へ移動 by their keys with 1500 typed into 掘削's 数量, not
// left: the row moves with the figure typed, priced as leaving the cell
// prices it, and the keyboard goes with it. The cell's editor took Ctrl+U as
// its own, erasing the typing and the cell's 1,250, and moved no row.
TEST_F(HyoInpSampleTest, MoveKeysReachTheWindowFromACellBeingTypedWithTheKeyboard)
{
    ModalMessages modal;
    const struct
    {
        const char* name;
        Qt::Key key;
        int moved;
    } moves[] = {{"Ctrl+U", Qt::Key_U, -1}, {"Ctrl+D", Qt::Key_D, 1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        auto& w = open();
        const int row = rowOf(QStringLiteral("掘削"));
        ASSERT_GT(row, 1);
        ASSERT_EQ(grid().text(ColSuryo, row), QStringLiteral("1,250"));
        click(ColSuryo, row);
        type(QStringLiteral("1500"));
        ASSERT_TRUE(grid().isEditing());
        modal.clear();
        key(move.key, Qt::ControlModifier);
        ModalMessages::settle();
        EXPECT_EQ(modal.count(), 0) << modal.lastPrompt().toStdString();
        const int now = rowOf(QStringLiteral("掘削"));
        EXPECT_EQ(now, row + move.moved);
        EXPECT_EQ(grid().text(ColSuryo, now), QStringLiteral("1,500"));
        // 1,500 × 371.4.
        EXPECT_EQ(grid().text(ColKingaku, now), QStringLiteral("557,100"));
        EXPECT_EQ(grid().activeRow(), now);
        EXPECT_EQ(grid().activeCol(), ColSuryo);
        EXPECT_TRUE(focused() == &grid() || grid().isAncestorOf(focused()))
            << "the keyboard is in " << keyboardHolder().toStdString();
        modal.answer(vbNo);
        w.close();
    }
}

// ﾃﾞｰﾀ保存 and 項目幅初期値 by their letters with abc typed into 掘削's 数量,
// not left: the cell refuses once, ﾃﾞｰﾀ保存 asks nothing and stores
// nothing, the widths the user set stay, and the keyboard stays in the cell;
// mended, the save asks and stores, the widths go back, and the keyboard is
// in the grid, where the save by the menu's letters left it on the menu bar.
// ﾃﾞｰﾀ保存 asked 「設計書作成データを保存しますか」 before it refused, and
// 項目幅初期値 acted with the refusal pending.
TEST_F(HyoInpSampleTest, FileAndOptionLettersLeaveARefusedCellFirstAndGiveTheKeyboardBack)
{
    ModalMessages modal;
    const struct
    {
        const char* name;
        Qt::Key menu;
        Qt::Key item;
        bool saves;
    } commands[] = {{"ﾃﾞｰﾀ保存", Qt::Key_F, Qt::Key_S, true},
                    {"項目幅初期値", Qt::Key_O, Qt::Key_K, false}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        auto& w = open();
        QHeaderView* header = grid().horizontalHeader();
        const int widened = header->sectionSize(ColTekiyo - 1) + 37;
        header->resizeSection(ColTekiyo - 1, widened);
        const int row = rowOf(QStringLiteral("掘削"));
        const auto give = [&command] {
            key(command.menu, Qt::AltModifier);
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr) << "the menu did not open";
            QTest::keyClick(menu, command.item);
            ModalMessages::settle();
        };
        click(ColSuryo, row);
        type(QStringLiteral("abc"));
        modal.clear();
        ASSERT_NO_FATAL_FAILURE(give());
        ASSERT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
        EXPECT_EQ(modal.lastPrompt(), named(row, QStringLiteral("掘削"), QStringLiteral("数量"),
                                            "が数値ではありません"));
        EXPECT_FALSE(w.isSaved());
        EXPECT_EQ(header->sectionSize(ColTekiyo - 1), widened);
        EXPECT_EQ(grid().activeRow(), row);
        EXPECT_EQ(grid().activeCol(), ColSuryo);
        EXPECT_TRUE(focused() == &grid() || grid().isAncestorOf(focused()))
            << "the keyboard is in " << keyboardHolder().toStdString();

        type(QStringLiteral("1300"));
        if (command.saves)
            modal.answer(vbOK);
        ASSERT_NO_FATAL_FAILURE(give());
        EXPECT_EQ(modal.count(), command.saves ? 2 : 1) << modal.lastPrompt().toStdString();
        EXPECT_EQ(w.isSaved(), command.saves);
        EXPECT_EQ(grid().text(ColSuryo, row), QStringLiteral("1,300"));
        if (!command.saves) {
            EXPECT_LT(header->sectionSize(ColTekiyo - 1), widened);
        }
        // The window's keyboard, which it has whenever it is the active one.
        const QWidget* holder = w.focusWidget();
        EXPECT_TRUE(holder == &grid() || grid().isAncestorOf(holder))
            << (holder ? holder->metaObject()->className() : "nowhere");
        modal.answer(vbNo);
        w.close();
    }
}

// Every command 表入力 gives by keys, its menus' letters and its shortcuts,
// with abc typed into a 数量 and not left: the cell refuses once and nothing
// else happens, no window opening, the keyboard staying in the cell. 閉じる
// asks its question about what was typed.
TEST_F(HyoInpSampleTest, EveryKeyCommandKeepsTheKeyboardInARefusedCell)
{
    ModalMessages modal;
    for (const auto id : {SekkeiWindows::Id::frmVrkKosyuYogo, SekkeiWindows::Id::frmVrkTaniSel}) {
        windows.add(id, [this](QWidget*, SekkeiWindows::Call&) {
            opened << QStringLiteral("picker");
            return 0;
        });
    }
    auto& w = open();
    const int row = rowOf(QStringLiteral("掘削"));
    click(ColSuryo, row);
    type(QStringLiteral("abc"));
    const QStringList keys = keysleaving::expectEveryKeyLeavesFirst(
        w, grid(), QStringLiteral("abc"),
        named(row, QStringLiteral("掘削"), QStringLiteral("数量"), "が数値ではありません"),
        {QStringLiteral("閉じる(&C)")}, modal);
    EXPECT_EQ(keys, (QStringList{
                        QStringLiteral("Alt+F,P 設計書印刷(&P)"),
                        QStringLiteral("Alt+F,H 表紙印刷(&H)"),
                        QStringLiteral("Alt+F,S ﾃﾞｰﾀ保存(&S)"),
                        QStringLiteral("Alt+E,A 行追加(&A)"),
                        QStringLiteral("Alt+E,I 行挿入(&I)"),
                        QStringLiteral("Alt+E,L 行削除(&L)"),
                        QStringLiteral("Alt+E,U 上へ移動(&U)"),
                        QStringLiteral("Alt+E,D 下へ移動(&D)"),
                        QStringLiteral("Alt+E,K 工事区分(&K)"),
                        QStringLiteral("Alt+E,Y 工種用語(&Y)"),
                        QStringLiteral("Alt+E,T 単位(&T)"),
                        QStringLiteral("Alt+E,S 市場単価(&S)"),
                        QStringLiteral("Alt+E,C 再計算(&C)"),
                        QStringLiteral("Alt+O,C,G 当初設計のみ(&G)"),
                        QStringLiteral("Alt+O,C,H 当初設計／変更・予算(&H)"),
                        QStringLiteral("Alt+O,K 項目幅初期値(&K)"),
                        QStringLiteral("Ctrl+U 上へ移動(&U)"),
                        QStringLiteral("Ctrl+D 下へ移動(&D)"),
                    }));
    EXPECT_EQ(opened, QStringList());
    EXPECT_FALSE(w.isSaved());
    modal.answer(vbNo);
    w.close();
}

// The side not shown is read as well: in a document of both sides it is
// shown to be mended where it is, and named as its cell names it there.
TEST_F(HyoInpSampleTest, AFigureOfTheSideNotShownIsShownOnItsSide)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 変更数量 = '1.2.3' "
                                               "WHERE 名称 = '生コンクリート'"));
    auto& w = open();
    const int row = rowOf(nama);
    const QString refusal = named(row, nama, QStringLiteral("数量"), "が数値ではありません");
    EXPECT_EQ(messages.lastPrompt(), refusal);
    ASSERT_EQ(w.shownSide(), 1);
    save();
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_FALSE(w.isSaved());

    EXPECT_EQ(grid().activeCol(), ColSuryo);
    EXPECT_EQ(grid().activeRow(), row);
    EXPECT_EQ(grid().text(ColSuryo, row), QStringLiteral("1.2.3"));
    enter(ColSuryo, row, QStringLiteral("13"));
    EXPECT_EQ(grid().text(ColKingaku, row), QStringLiteral("228,800"));
    messages.clear();
    save();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(sheet(QStringLiteral("変更数量 || '|' || 変更金額 || '|' || 当初金額"), nama),
              QStringLiteral("13|228,800|211200"));
}

// Full-width and exponent forms read as every stored figure is read and are
// shown with the cell's own pattern at their value: コンクリート打設 at
// 23,610 takes １２．５ as 12.5 (295,125, where it became 13 and 306,930),
// 1.23456e3 as 1,234.56 and 2.5E+2 as 250, and stores them as shown.
TEST_F(HyoInpSampleTest, FullWidthAndExponentFiguresKeepTheirValue)
{
    auto& w = open();
    const int row = rowOf(dasetu);
    const struct
    {
        QString typed;
        const char* shown;
        const char* amount;
        const char* koji;
    } cases[] = {
        {QStringLiteral("１２．５"), "12.5", "295,125", "25,682,863"},
        {QStringLiteral("1.23456e3"), "1,234.56", "29,147,961", "54,535,699"},
        {QStringLiteral("2.5E+2"), "250", "5,902,500", "31,290,238"},
        {QStringLiteral("１，０００"), "1,000", "23,610,000", "48,997,738"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        messages.clear();
        enter(ColSuryo, row, c.typed);
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(grid().text(ColSuryo, row), QString::fromLatin1(c.shown));
        EXPECT_EQ(grid().text(ColKingaku, row), QString::fromLatin1(c.amount));
        EXPECT_EQ(w.lblKojiKin->text(), QString::fromLatin1(c.koji));
        save();
        ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
        EXPECT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初金額"), dasetu),
                  QString::fromLatin1(c.shown) + u'|' + QString::fromLatin1(c.amount));
    }
}

// An emptied cell: 数量 beside a 単価 is a figure the amount needs and is
// refused; 単価 may be empty (the price of a sheet priced by its amount
// alone), and an empty 金額 is 0 in the totals.
TEST_F(HyoInpSampleTest, AnEmptiedCellIsRefusedWhereItsFigureIsNeeded)
{
    auto& w = open();
    const int row = rowOf(dasetu);
    messages.clear();
    empty(ColSuryo, row);
    EXPECT_EQ(messages.lastPrompt(),
              named(row, dasetu, QStringLiteral("数量"), "を入力して下さい"));
    EXPECT_EQ(grid().activeCol(), ColSuryo);
    EXPECT_EQ(grid().text(ColKingaku, row), QStringLiteral("330,540"));
    save();
    EXPECT_EQ(messages.lastPrompt(),
              named(row, dasetu, QStringLiteral("数量"), "を入力して下さい"));
    EXPECT_FALSE(w.isSaved());

    // Typed back, then the price emptied: the amount stays.
    type(QStringLiteral("14"));
    key(Qt::Key_Tab);
    messages.clear();
    empty(ColTanka, row);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(grid().text(ColKingaku, row), QStringLiteral("330,540"));
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("25,718,278"));
    empty(ColKingaku, row);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("25,387,738"));
    save();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額"), dasetu),
              QStringLiteral("14||"));
}

// ｵﾌﾟｼｮﾝ → 設計対象 → 当初設計のみ while a cell of 変更・予算 is being typed
// with a figure it refuses: the refusal is all. 変更・予算 stays shown, both
// sides stay designed with their check, and the keyboard is in the cell to
// mend it.
TEST_F(HyoInpSampleTest, OriginalOnlyRefusedByACellKeepsTheChangedSideShown)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象 = 1, 設計区分 = 0"));
    ModalMessages modal;
    auto& w = open();
    QTest::mouseClick(w.optS[1], Qt::LeftButton);
    ASSERT_EQ(w.shownSide(), 1);
    modal.answer(vbOK);
    w.mnuHozon->trigger();
    ModalMessages::settle();
    ASSERT_TRUE(w.isSaved()) << modal.lastPrompt().toStdString();
    const int row = rowOf(nama);
    click(ColSuryo, row);
    type(QStringLiteral("abc"));
    modal.clear();
    w.mnuSekkeiItem[0]->trigger();
    ModalMessages::settle();
    EXPECT_EQ(modal.lastPrompt(), named(row, nama, QStringLiteral("数量"), "が数値ではありません"));
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(w.shownSide(), 1);
    EXPECT_EQ(w.sekkeitaisyo(), 1);
    EXPECT_TRUE(w.mnuSekkeiItem[1]->isChecked());
    EXPECT_FALSE(w.mnuSekkeiItem[0]->isChecked());
    EXPECT_TRUE(w.optS[1]->isChecked());
    EXPECT_TRUE(w.optS[1]->isVisible());
    EXPECT_EQ(grid().text(ColSuryo, row), QStringLiteral("abc"));
    EXPECT_EQ(grid().activeCol(), ColSuryo);
    EXPECT_EQ(grid().activeRow(), row);
    EXPECT_TRUE(focused() && (focused() == &grid() || grid().isAncestorOf(focused())))
        << keyboardHolder().toStdString();
    w.close();
    EXPECT_EQ(
        stored(jobPath(), QStringLiteral("SELECT 設計対象 || '|' || 設計区分 FROM 設計書ヘッダ")),
        QStringLiteral("1|1"));
}

// ｵﾌﾟｼｮﾝ → 設計対象 and the side shown are stored with the document: each
// marks the job changed, so every exit of the window asks, キャンセル keeps
// it open, はい stores the change and いいえ drops it as the user chose.
// A job whose stored figures its rows no longer give (生コンクリート's 数量
// stored with four decimals, its 単価 with one, its 金額 and its 変更金額 not
// 数量 × 単価, as another program or an edit outside leaves them): 表入力
// shows each with every digit it holds and sums the amounts as shown, and
// ﾃﾞｰﾀ保存 with nothing typed stores every figure as it was and the job's
// price as the 工事価格 shown, asking nothing more. 設計書構成, which shows no figure,
// moves the sheets and stores none of their figures.
TEST_F(HyoInpSampleTest, StoredFiguresTheRowsNoLongerGiveAreStoredAsShown)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初数量 = '12.0009', "
                                    "当初単価 = '17600.5', 当初金額 = '211000', 変更金額 = '999' "
                                    "WHERE 名称 = '生コンクリート'"));
    const QString figures = QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額 || '|' "
                                           "|| 変更数量 || '|' || 変更単価 || '|' || 変更金額");
    const QString before = sheet(figures, nama);
    ASSERT_EQ(before, QStringLiteral("12.0009|17600.5|211000|12|17600|999"));
    auto& w = open();
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    const int row = rowOf(nama);
    EXPECT_EQ(grid().text(ColSuryo, row), QStringLiteral("12.0009"));
    EXPECT_EQ(grid().text(ColTanka, row), QStringLiteral("17,600.5"));
    EXPECT_EQ(grid().text(ColKingaku, row), QStringLiteral("211,000"));
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("25,718,078"));

    save();
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(w.isSaved());
    EXPECT_EQ(sheet(figures, nama), before);
    EXPECT_EQ(titlePrices().section(u'|', 0, 0), QStringLiteral("257180780000"));
    w.close();

    frmVrkSekkeisyoKosei kosei(nullptr, {});
    ASSERT_TRUE(kosei.Open(folder, job));
    kosei.show();
    // A new 種別 above 掘削工 takes none of the sheets' figures along.
    int at = 0;
    for (int r = 1; r <= kosei.ss->maxRows() && at == 0; ++r) {
        if (kosei.ss->text(3, r) == QStringLiteral("掘削工"))
            at = r;
    }
    ASSERT_GT(at, 0);
    kosei.ss->setActiveCell(3, at);
    kosei.cmdIns->click();
    kosei.ss->setActiveCell(3, at);
    kosei.ss->setEditMode(true);
    qobject_cast<QLineEdit*>(kosei.ss->activeEditor())->insert(QStringLiteral("付帯工"));
    kosei.ss->setEditMode(false);
    messages.answer(vbYes);
    kosei.close();
    ASSERT_TRUE(kosei.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(sheet(figures, nama), before);
}

// The figures the job holds are shown as a typed one is (with thousands
// separators) wherever they stand, where they showed as stored: 掘削's
// 1,250, 371.4 and 464,250 on the side shown and its 1,380 and 512,532 on
// the other, beside 生コンクリート's 228,800 typed (13 × 17,600) and the
// group totals; a figure pasted into a cell no edit opened is formed as well
// (a new row's 1,250 m3). ﾃﾞｰﾀ保存 stores every sheet the user left as it
// was byte for byte ("1250", "464250"), and a typed figure as shown.
TEST_F(HyoInpSampleTest, StoredFiguresShowAsTypedOnesAndAreStoredAsTheyWere)
{
    const QString figures =
        QStringLiteral("SELECT group_concat(f, ';') FROM (SELECT 名称 || ':' || 当初数量 || '|' "
                       "|| 当初単価 || '|' || 当初金額 || '|' || 変更数量 || '|' || 変更単価 || "
                       "'|' || 変更金額 || '|' || 変更フラグ AS f FROM \"1位の単価ヘッダ\" WHERE "
                       "名称 NOT IN ('%1', '') ORDER BY f)")
            .arg(nama);
    const QString before = stored(jobPath(), figures);
    ASSERT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額"),
                    QStringLiteral("掘削")),
              QStringLiteral("1250|371.4|464250"));
    auto& w = open();
    const int row = rowOf(QStringLiteral("掘削"));
    ASSERT_GT(row, 0);
    const std::pair<int, const char*> shown[] = {
        {ColSuryo, "1,250"}, {ColTanka, "371.4"}, {ColKingaku, "464,250"},
        {11, "1,380"},       {12, "371.4"},       {13, "512,532"},
    };
    for (const auto& [col, text] : shown)
        EXPECT_EQ(grid().text(col, row), QString::fromLatin1(text)) << col;
    // The 掘削工 row above sums it with the same separators.
    EXPECT_EQ(grid().text(ColKingaku, row - 1), QStringLiteral("464,250"));
    // Walking through its cells changes nothing: each shows as leaving it
    // forms it.
    click(ColSuryo, row);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_FALSE(w.isChanged());
    EXPECT_EQ(grid().text(ColKingaku, row), QStringLiteral("464,250"));

    const int namaRow = rowOf(nama);
    enter(ColSuryo, namaRow, QStringLiteral("13"));
    EXPECT_EQ(grid().text(ColKingaku, namaRow), QStringLiteral("228,800"));
    EXPECT_EQ(grid().text(ColTanka, namaRow), QStringLiteral("17,600"));

    // A row added under 掘削 takes a 数量 and its unit from the clipboard.
    click(4, row);
    messages.answer(vbOK);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(grid().activeRow(), row + 1);
    click(ColSuryo, row + 1);
    QApplication::clipboard()->setText(QStringLiteral("1250\tm3"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().text(ColSuryo, row + 1), QStringLiteral("1,250"));
    EXPECT_EQ(grid().text(ColTani, row + 1), QStringLiteral("m3"));

    messages.clear();
    save();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(stored(jobPath(), figures), before);
    EXPECT_EQ(sheet(QStringLiteral("当初数量 || '|' || 当初単価 || '|' || 当初金額"), nama),
              QStringLiteral("13|17600|228,800"));
    EXPECT_EQ(stored(jobPath(), QStringLiteral("SELECT 当初数量 || '|' || 単位 FROM "
                                               "\"1位の単価ヘッダ\" WHERE 名称 = ''")),
              QStringLiteral("1,250|m3"));
}

TEST_F(HyoInpSampleTest, EveryOptionMarksTheJobChangedAndEveryExitAsks)
{
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekkeiHyoInp&)> change;
        const char* stored; // 設計対象|設計区分 once saved
    } changes[] = {
        {"当初設計のみ", [](frmVrkSekkeiHyoInp& w) { w.mnuSekkeiItem[0]->trigger(); }, "0|0"},
        {"変更・予算", [](frmVrkSekkeiHyoInp& w) { QTest::mouseClick(w.optS[1], Qt::LeftButton); },
         "1|1"},
    };
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekkeiHyoInp&)> leave;
    } exits[] = {
        {"閉じる",
         [](frmVrkSekkeiHyoInp& w) {
             QTest::mouseClick(w.cmdClose, Qt::LeftButton);
         }},
        {"ﾌｧｲﾙ → 閉じる",
         [](frmVrkSekkeiHyoInp& w) {
             w.mnuClose->trigger();
         }},
        {"title bar",
         [](frmVrkSekkeiHyoInp& w) {
             w.close();
         }},
        {"Esc",
         [](frmVrkSekkeiHyoInp& w) {
             QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
         }},
    };
    const QString header = QStringLiteral("SELECT 設計対象 || '|' || 設計区分 FROM 設計書ヘッダ");
    const QString question = QStringLiteral("設計書作成データを保存しますか");
    for (const auto& change : changes) {
        for (const auto& exit : exits) {
            SCOPED_TRACE(std::string(change.name) + " / " + exit.name);
            jobfixture::exec(jobPath(), QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象 = 1, "
                                                       "設計区分 = 0"));
            auto& w = open();
            change.change(w);
            grid().setFocus();
            messages.clear();
            messages.answer(vbCancel);
            exit.leave(w);
            EXPECT_EQ(messages.lastPrompt(), question);
            EXPECT_TRUE(w.isVisible());
            messages.answer(vbYes);
            exit.leave(w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(w.isSaved());
            EXPECT_EQ(stored(jobPath(), header), QString::fromLatin1(change.stored));
        }
    }

    // いいえ drops the change; choosing the 設計対象 the job has is none.
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象 = 1, 設計区分 = 0"));
    auto& w = open();
    w.mnuSekkeiItem[1]->trigger();
    messages.clear();
    w.close();
    EXPECT_EQ(messages.count(), 0);
    auto& again = open();
    again.mnuSekkeiItem[0]->trigger();
    // ﾃﾞｰﾀ保存 → ｷｬﾝｾﾙ stores nothing and keeps the change to be asked about.
    messages.answer(vbCancel);
    again.mnuHozon->trigger();
    EXPECT_TRUE(again.isChanged());
    messages.answer(vbNo);
    again.close();
    EXPECT_EQ(messages.lastPrompt(), question);
    EXPECT_FALSE(again.isSaved());
    EXPECT_EQ(stored(jobPath(), header), QStringLiteral("1|0"));
}

// A new table-input job: 行追加 under 種別１, the row 舗装版切断 150.5 m at
// 420 (63,210). Its 数量 then typed 250 and either confirmed with Enter
// (the cursor stays on the cell) or still being typed: ﾃﾞｰﾀ保存, 再計算,
// 印刷 and 閉じる → はい each take the cell as shown, 250 × 420 = 105,000.
class HyoInpNewJobTest : public HyoInpEntryTest
{
protected:
    void makeJob(const QString& name)
    {
        job = name;
        ASSERT_EQ(jobfixture::makeJob(folder, job), QString());
        if (!QFile::exists(folder + QStringLiteral("/VrkKoji.lst"))) {
            ASSERT_EQ(jobfixture::makeList(folder), QString());
        }
        jobfixture::exec(
            folder + QStringLiteral("/VrkKoji.lst"),
            QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('%1', 0)").arg(job));
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = job;
        title.Kojimei = QStringLiteral("舗装補修工事");
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    }

    // The new row, 4 under the skeleton's 工事区分１, 工種１ and 種別１.
    void addRow()
    {
        auto& w = *window;
        ASSERT_EQ(grid().text(3, 3), QStringLiteral("種別１"));
        click(3, 3);
        messages.answer(vbOK);
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        ASSERT_EQ(grid().activeRow(), 4);
        enter(4, 4, QStringLiteral("舗装版切断"));
        key(Qt::Key_Tab);
        type(QStringLiteral("150.5"));
        key(Qt::Key_Tab);
        type(QStringLiteral("m"));
        key(Qt::Key_Tab);
        type(QStringLiteral("420"));
        key(Qt::Key_Tab);
        ASSERT_EQ(grid().text(ColKingaku, 4), QStringLiteral("63,210"));
    }
};

TEST_F(HyoInpNewJobTest, EveryCellIsTakenAsShownTheOneBeingEditedIncluded)
{
    const struct
    {
        const char* name;
        bool enter; // confirmed with Enter, or still being typed
    } entries[] = {{"Enter", true}, {"typed", false}};
    const QString sheetSql = QStringLiteral(
        "SELECT 当初数量 || '|' || 当初単価 || '|' || 当初金額 FROM \"1位の単価ヘッダ\"");
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekkeiHyoInp&)> take;
        std::function<void(frmVrkSekkeiHyoInp&)> check;
    } takers[] = {
        {"ﾃﾞｰﾀ保存", [&](frmVrkSekkeiHyoInp&) { save(); },
         [&](frmVrkSekkeiHyoInp& w) {
             EXPECT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
             EXPECT_EQ(stored(jobPath(), sheetSql), QStringLiteral("250|420|105,000"));
             EXPECT_EQ(stored(jobPath(), QStringLiteral("SELECT 工事価格 FROM タイトル")),
                       QStringLiteral("1050000000"));
         }},
        {"再計算",
         [](frmVrkSekkeiHyoInp& w) { QTest::mouseClick(w.cmdKeisanDisp, Qt::LeftButton); },
         [](frmVrkSekkeiHyoInp& w) {
             EXPECT_EQ(w.ss->text(ColKingaku, 4), QStringLiteral("105,000"));
             EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("105,000"));
         }},
        {"印刷", [](frmVrkSekkeiHyoInp& w) { QTest::mouseClick(w.cmdPrt, Qt::LeftButton); },
         [&](frmVrkSekkeiHyoInp&) {
             ASSERT_GE(printed.size(), 5);
             EXPECT_EQ(printed[3].mid(3, 6),
                       (QStringList{"舗装版切断", "", "250", "m", "420", "105,000"}));
             EXPECT_EQ(printed.last().value(ColKingaku - 1), QStringLiteral("105,000"));
         }},
        {"閉じる → はい",
         [&](frmVrkSekkeiHyoInp& w) {
             messages.answer(vbYes);
             QTest::mouseClick(w.cmdClose, Qt::LeftButton);
         },
         [&](frmVrkSekkeiHyoInp& w) {
             EXPECT_FALSE(w.isVisible());
             EXPECT_EQ(stored(jobPath(), sheetSql), QStringLiteral("250|420|105,000"));
         }},
    };
    int n = 0;
    for (const auto& entry : entries) {
        for (const auto& taker : takers) {
            SCOPED_TRACE(std::string(entry.name) + " / " + taker.name);
            makeJob(QStringLiteral("job%1").arg(++n));
            auto& w = open();
            addRow();
            click(ColSuryo, 4);
            type(QStringLiteral("250"));
            if (entry.enter) {
                key(Qt::Key_Return);
                ASSERT_FALSE(grid().isEditing());
            } else {
                ASSERT_TRUE(grid().isEditing());
            }
            ASSERT_EQ(grid().activeRow(), 4);
            ASSERT_EQ(grid().activeCol(), ColSuryo);
            messages.clear();
            taker.take(w);
            taker.check(w);
            if (w.isVisible()) {
                if (w.isChanged())
                    messages.answer(vbNo);
                w.close();
            }
        }
    }
}

// A row command right after Enter works on the grid as shown: the cell
// confirmed is taken first, so the sheet moved or pushed down by it is
// stored at 250 × 420 = 105,000; a figure the cell refuses stops the
// command, naming it.
TEST_F(HyoInpNewJobTest, ARowCommandTakesTheCellConfirmedWithEnterFirst)
{
    const QString sheetSql =
        QStringLiteral("SELECT 当初数量 || '|' || 当初単価 || '|' || 当初金額 FROM "
                       "\"1位の単価ヘッダ\" WHERE 名称 = '舗装版切断'");
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekkeiHyoInp&)> command;
        int rowAfter; // the sheet's row once the command has run
    } commands[] = {
        {"↑", [](frmVrkSekkeiHyoInp& w) { QTest::mouseClick(w.cmdUp, Qt::LeftButton); }, 3},
        {"行挿入", [](frmVrkSekkeiHyoInp& w) { QTest::mouseClick(w.cmdIns, Qt::LeftButton); }, 5},
        {"行追加",
         [&](frmVrkSekkeiHyoInp& w) {
             messages.answer(vbOK);
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
         },
         4},
    };
    int n = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        makeJob(QStringLiteral("row%1").arg(++n));
        auto& w = open();
        addRow();
        click(ColSuryo, 4);
        type(QStringLiteral("250"));
        key(Qt::Key_Return);
        ASSERT_FALSE(grid().isEditing());
        messages.clear();
        command.command(w);
        EXPECT_EQ(grid().text(ColKingaku, command.rowAfter), QStringLiteral("105,000"));
        EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("105,000"));
        save();
        EXPECT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
        EXPECT_EQ(stored(jobPath(), sheetSql), QStringLiteral("250|420|105,000"));
        w.close();
    }

    // Refused: the command does nothing and the cell is named.
    makeJob(QStringLiteral("row%1").arg(++n));
    auto& w = open();
    addRow();
    click(ColSuryo, 4);
    type(QStringLiteral("abc"));
    key(Qt::Key_Return);
    messages.clear();
    QTest::mouseClick(w.cmdUp, Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("一位単価「舗装版切断」（4 行目）の数量が数値ではありません"));
    EXPECT_EQ(grid().text(4, 4), QStringLiteral("舗装版切断"));
    EXPECT_EQ(grid().text(3, 3), QStringLiteral("種別１"));
    EXPECT_EQ(grid().activeRow(), 4);
    EXPECT_EQ(grid().activeCol(), ColSuryo);
    messages.answer(vbNo);
    w.close();
}

} // namespace hyoinpentry
