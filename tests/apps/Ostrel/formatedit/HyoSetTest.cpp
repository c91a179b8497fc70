/*
 * Exercises the settings of a table's eight columns at two levels: the rules in HyoSetModel
 * without a window, and frmHyoSet, the dialog that shows them in a grid beside the row count, line
 * widths and total options. The tests start from the record built by columns(), and order() turns
 * a model into one line of text for comparison. The dialog works on the record it is given and the
 * results are read from that same record, so tests that need the old values copy it first. Grid
 * calls take column before row and count from 1, while model indexes take row before column and
 * count from 0.
 */
#include "CutTexts.h"
#include "EditorFixture.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "apps/Ostrel/formatedit/HyoSetModel.h"
#include "apps/Ostrel/formatedit/frmHyoSet.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using formtesting::child;
using formtesting::click;

namespace {

// The eight usual columns, none a lower line, widths 10 … 17.
FmtRecord columns()
{
    FmtRecord f;
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    // The array counts from 0 but the orders and the model's rows count from 1, so HyoSet1[1] is
    // row 2, 規格.
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[std::size_t(i)];
        c.HyoujiJun = i + 1;
        c.KihonMeisyo = QString::fromUtf8(names[i]);
        c.HyoujiMeisyo = c.KihonMeisyo;
        c.TName = c.dName = QStringLiteral("ＭＳ 明朝");
        c.TSize = c.dSize = 9;
        // Each column has its own width, so a width taken over from a neighbour shows: row 2
        // starts at 11 and must read 10 once it is the lower line of row 1.
        c.KoumokuHaba = 10 + i;
    }
    // The values are matched by position. The dialog tests lean on the bottom edge 200, the 12
    // rows and the total style 4, so an added or moved member has to be followed here.
    f.HyoSet2 = {15, 30, 195, 200, 12, 3, 2, 2, 1, false, 0xE0E0E0, true, 4, false, 1};
    return f;
}

// Writes name, order number and a trailing "_" for a lower line, row by row, so 規格 under 名称 reads
// "規格1_". One comparison thus covers sequence, numbering and flags together.
QString order(const HyoSetModel& m)
{
    QString s;
    for (int b = 1; b <= HyoSetModel::kRows; ++b)
        s += QStringLiteral("%1%2%3 ")
                 .arg(m.row(b).systemName)
                 .arg(m.row(b).order)
                 .arg(m.row(b).lower ? QStringLiteral("_") : QString());
    return s.trimmed();
}

TEST(HyoSetRules, LowerLinesTakeTheItemAboveAndRenumber)
{
    HyoSetModel m(columns());
    // A lower line shares the number of the row above it, so the rows after it drop by one: 単位
    // goes from 3 to 2 and メモ from 8 to 7.
    ASSERT_EQ(m.setLower(2, true), HyoSetModel::Refusal::None);
    EXPECT_EQ(order(m), QStringLiteral("名称1 規格1_ 単位2 数量3 単価4 金額5 摘要6 メモ7"));
    EXPECT_EQ(m.row(2).width, 10);

    // Refused: the first row, right under a lower line, right above one.
    for (int b : {1, 3}) {
        EXPECT_EQ(m.setLower(b, true), HyoSetModel::Refusal::LowerNotHere) << b;
        EXPECT_FALSE(m.row(b).lower) << b;
    }
    // 単価 becomes a lower line as well, which makes row 4 the one right above a lower line for the
    // next refusal.
    ASSERT_EQ(m.setLower(5, true), HyoSetModel::Refusal::None);
    EXPECT_EQ(m.setLower(4, true), HyoSetModel::Refusal::LowerNotHere);
    EXPECT_EQ(order(m), QStringLiteral("名称1 規格1_ 単位2 数量3 単価3_ 金額4 摘要5 メモ6"));

    // A lower line's width is the one above it; the upper one carries it along.
    EXPECT_EQ(m.setWidth(2, 99), HyoSetModel::Refusal::WidthOfLower);
    EXPECT_EQ(m.row(2).width, 10);
    EXPECT_EQ(m.setWidth(1, 40), HyoSetModel::Refusal::None);
    EXPECT_EQ(m.row(2).width, 40);

    // Rows 2 and 5 are lower lines at this point. Their usual widths, 50 and 30, equal those of
    // rows 1 and 4, so the reset keeps each pair equally wide.
    m.resetWidths();
    const int usual[] = {50, 50, 15, 30, 30, 35, 55, 0};
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(m.row(b).width, b == 5 ? 30 : usual[b - 1]) << b;

    // Clearing the flag gives 規格 a number of its own and pushes the rest up by one, while 単価 goes
    // on sharing the number of 数量, now 4.
    EXPECT_EQ(m.setLower(2, false), HyoSetModel::Refusal::None);
    EXPECT_EQ(order(m), QStringLiteral("名称1 規格2 単位3 数量4 単価4_ 金額5 摘要6 メモ7"));
}

TEST(HyoSetRules, ItemsMoveWithTheirLowerLines)
{
    HyoSetModel m(columns());
    ASSERT_EQ(m.setLower(2, true), HyoSetModel::Refusal::None);
    // from and to are grid rows, not order numbers. With the pair in rows 1 and 2, moving row 1
    // down puts 単位 in row 1 and the pair in rows 2 and 3, so to is 2.
    struct Step
    {
        bool down;
        int from;
        int to;
        const char* after;
    } steps[] = {
        // The 名称/規格 pair moves below 単位 and back.
        {true, 1, 2, "単位1 名称2 規格2_ 数量3 単価4 金額5 摘要6 メモ7"},
        {false, 2, 1, "名称1 規格1_ 単位2 数量3 単価4 金額5 摘要6 メモ7"},
        // 単位 moves up past the whole pair.
        {false, 3, 1, "単位1 名称2 規格2_ 数量3 単価4 金額5 摘要6 メモ7"},
        // Nothing past the ends.
        {false, 1, 1, "単位1 名称2 規格2_ 数量3 単価4 金額5 摘要6 メモ7"},
        {true, 8, 8, "単位1 名称2 規格2_ 数量3 単価4 金額5 摘要6 メモ7"},
        // A single item moves down past the pair.
        {true, 1, 3, "名称1 規格1_ 単位2 数量3 単価4 金額5 摘要6 メモ7"},
    };
    // The steps run on one model and each starts from the arrangement the previous one left, so
    // they cannot be reordered or dropped singly.
    for (const Step& s : steps) {
        const int to = s.down ? m.moveDown(s.from) : m.moveUp(s.from);
        EXPECT_EQ(to, s.to) << s.after;
        EXPECT_EQ(order(m), QString::fromUtf8(s.after));
    }
    // After the last step 規格 is again the lower line in row 2. It cannot be moved by itself: the
    // row comes back unchanged and the reason arrives through the optional pointer.
    HyoSetModel::Refusal refusal = HyoSetModel::Refusal::None;
    EXPECT_EQ(m.moveDown(2, &refusal), 2);
    EXPECT_EQ(refusal, HyoSetModel::Refusal::MoveOfLower);
}

TEST(HyoSetRules, TableBottomIsFittedToWholeTenthsOfRows)
{
    // The four results agree with 8 being set aside at the top and the rest split into rows of one
    // decimal. For 11 rows, (200 - 30 - 8) / 11 is 14.727, taken as 14.7, and 30 + 8 + 11 × 14.7
    // gives 199.7. For 12 rows the height is exactly 13.5, so the bottom stays at 200.
    const std::tuple<float, float, int, float> cases[] = {
        {30, 200, 12, 200}, {30, 200, 11, 199.7f}, {30, 200, 10, 200}, {35, 280, 14, 279.6f}};
    for (const auto& [top, bottom, rows, fitted] : cases)
        EXPECT_NEAR(HyoSetModel::fittedBottom(top, bottom, rows), fitted, 1e-4) << rows;
}

// GoogleTest builds a new fixture for each test, so fmt starts from columns() every time and no
// message carries over from another test.
class HyoSetDialog : public ::testing::Test
{
protected:
    FmtRecord fmt = columns();
    FormatEditorSession session;
    ScriptedMessages messages;
};

TEST_F(HyoSetDialog, RowsOutsideTenToTwentyAndNoWidthAreRefused)
{
    // Declared ahead of the dialogs that are handed it, so it is destroyed after them.
    frmPropertySet properties(session);
    // Both limits belong to the allowed range: 10 and 20 pass, 9 and 21 do not.
    for (const char* rows : {"9", "21", "10", "20"}) {
        FmtRecord f = fmt;
        frmHyoSet dialog(f, properties);
        dialog.show();
        child<QLineEdit>(&dialog, "txtRows")->setText(QString::fromLatin1(rows));
        click(&dialog, "cmdOK");
        // OK gives no return value here, so acceptance is read from the window: it closes when the
        // input is taken and stays open when it is refused.
        const bool accepted = !dialog.isVisible();
        EXPECT_EQ(accepted, QByteArray(rows) == "10" || QByteArray(rows) == "20") << rows;
        EXPECT_EQ(f.HyoSet2.Gyosu, accepted ? QString::fromLatin1(rows).toInt() : 12) << rows;
    }
    // Two refusals out of four rounds, which also shows that the accepted rounds raised no
    // message.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("行数が正しくないです"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral(" 表設定"));

    FmtRecord f = fmt;
    for (FmtHyoSet1& c : f.HyoSet1)
        c.KoumokuHaba = 0;
    frmHyoSet dialog(f, properties);
    dialog.show();
    click(&dialog, "cmdOK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("項目幅を指定してください"));
}

TEST_F(HyoSetDialog, OkStoresGridAndOptionsAndFitsTheBottom)
{
    frmPropertySet properties(session);
    frmHyoSet dialog(fmt, properties);
    dialog.show();
    Grid* grid = dialog.grid();
    EXPECT_EQ(grid->activeRow(), 1);
    EXPECT_EQ(grid->activeCol(), 3);
    // 合計と単価, second spacing option: style 4, as loaded.
    EXPECT_TRUE(child<QRadioButton>(&dialog, "optTotal2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "optSpacing1")->isChecked());

    // 規格 as the lower line of 名称, by its check box.
    grid->setActiveCell(9, 2);
    // index(1, 8) is row 2, column 9, the box that isChecked(9, 2) would read. Writing through the
    // model takes the same path as an edit in the cell, so the renumbering follows: 単位 in row 3
    // drops from 3 to 2.
    grid->gridModel()->setData(grid->gridModel()->index(1, 8), QStringLiteral("1"), Qt::EditRole);
    EXPECT_EQ(grid->text(1, 3), QStringLiteral("2"));
    // Refused on the first row: the check goes away again.
    grid->gridModel()->setData(grid->gridModel()->index(0, 8), QStringLiteral("1"), Qt::EditRole);
    EXPECT_FALSE(grid->isChecked(9, 1));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ここには下段表示を設定できません。"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価表詳細設定"));

    child<QLineEdit>(&dialog, "txtRows")->setText(QStringLiteral("11"));
    // The kind of total comes before the spacing, because changing the kind puts the spacing back
    // to its first option and would discard one chosen earlier.
    child<QRadioButton>(&dialog, "optTotal1")->click();
    EXPECT_TRUE(child<QRadioButton>(&dialog, "optSpacing0")->isChecked());
    child<QRadioButton>(&dialog, "optSpacing2")->click();
    child<QRadioButton>(&dialog, "optTwoLine1")->click();
    click(&dialog, "cmdOK");
    // Stops here if OK was refused, since the record would then still hold the old values and the
    // checks below would mislead.
    ASSERT_FALSE(dialog.isVisible());
    EXPECT_EQ(fmt.HyoSet2.Gyosu, 11);
    // The loaded bottom of 200 does not divide evenly into 11 rows, so OK stores the fitted edge
    // instead.
    EXPECT_NEAR(fmt.HyoSet2.TY2, 199.7, 1e-4);
    EXPECT_TRUE(fmt.HyoSet2.GoukeiGyoHyouji);
    // Total kind 1 with spacing option 2 gives style 2; the loaded style 4 was kind 2 with option
    // 1.
    EXPECT_EQ(fmt.HyoSet2.GoukeiGyoStyle, 2);
    EXPECT_TRUE(fmt.HyoSet2.NidanHyouji);
    EXPECT_TRUE(fmt.HyoSet1[1].GedanHyouji);
    EXPECT_EQ(fmt.HyoSet1[1].HyoujiJun, 1);
    EXPECT_EQ(fmt.HyoSet1[2].HyoujiJun, 2);
}

TEST_F(HyoSetDialog, RowsAndLineWidthsAreReadAsTypedOrRefusedNamingTheBox)
{
    frmPropertySet properties(session);
    struct Case
    {
        const char* box;
        const char* typed;
        const char* refusal; // nullptr: stored
    } cases[] = {
        // Full-width digits were 0 to the old reading, so 12 rows were refused
        // as out of range and a width of ３ was stored as no line.
        {"txtRows", "１２", nullptr},
        {"txtOuter", "３", nullptr},
        {"txtOuter", "x", "線幅（外枠）が数値ではありません"},
        {"txtOtherLine", "", "線幅（その他）を入力して下さい"},
        {"txtRows", "1x", "１頁データ行数が数値ではありません"},
    };
    // One box is overwritten per round and the others keep their loaded values, so a refusal can
    // come only from the box named in the case.
    for (const Case& c : cases) {
        FmtRecord f = fmt;
        frmHyoSet dialog(f, properties);
        dialog.show();
        // messages lives through all rounds, so it is emptied for the count of 0 to speak for this
        // case alone.
        messages.clear();
        // Typed and not left: OK reads the box as it stands.
        child<QLineEdit>(&dialog, c.box)->setText(QString::fromUtf8(c.typed));
        click(&dialog, "cmdOK");
        if (!c.refusal) {
            EXPECT_FALSE(dialog.isVisible()) << c.typed;
            EXPECT_EQ(messages.count(), 0) << c.typed;
            continue;
        }
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.refusal)) << c.typed;
        // One bad box holds back the whole record: the valid values are not stored either.
        EXPECT_EQ(f.HyoSet2.SotowakuSenHaba, fmt.HyoSet2.SotowakuSenHaba);
        EXPECT_EQ(f.HyoSet2.TaSenHaba, fmt.HyoSet2.TaSenHaba);
        EXPECT_EQ(f.HyoSet2.Gyosu, fmt.HyoSet2.Gyosu);
    }
    FmtRecord f = fmt;
    frmHyoSet dialog(f, properties);
    dialog.show();
    child<QLineEdit>(&dialog, "txtRows")->setText(QStringLiteral("１２"));
    child<QLineEdit>(&dialog, "txtOuter")->setText(QStringLiteral("３"));
    click(&dialog, "cmdOK");
    EXPECT_EQ(f.HyoSet2.Gyosu, 12);
    EXPECT_EQ(f.HyoSet2.SotowakuSenHaba, 3);
}

TEST_F(HyoSetDialog, CancelChangesNothing)
{
    // The dialog is given fmt itself, so the old values have to be set aside for the comparison.
    const FmtRecord before = fmt;
    frmPropertySet properties(session);
    frmHyoSet dialog(fmt, properties);
    dialog.show();
    child<QLineEdit>(&dialog, "txtRows")->setText(QStringLiteral("20"));
    click(&dialog, "cmdReset");
    child<QRadioButton>(&dialog, "optTotal0")->click();
    click(&dialog, "cmdCancel");
    EXPECT_EQ(fmt.HyoSet2.Gyosu, before.HyoSet2.Gyosu);
    EXPECT_EQ(fmt.HyoSet2.GoukeiGyoStyle, before.HyoSet2.GoukeiGyoStyle);
    // The reset would have made this width 50, so 10 shows that it stayed inside the dialog.
    EXPECT_EQ(fmt.HyoSet1[0].KoumokuHaba, 10);
}

// The width of a lower line is refused where it is typed, however the cell
// is left: the caret and the keyboard stay in the cell, showing the width it
// takes from the line above, and the click that left it does nothing else.
// OK closed the dialog after the message, 項目幅初期設定 reset every width,
// and Tab went on to the next cell.
TEST_F(HyoSetDialog, AWidthRefusedOnALowerLineStopsTheClickThatLeftIt)
{
    ModalMessages modal;
    // 規格 under 名称, as wide as it.
    fmt.HyoSet1[1].GedanHyouji = true;
    fmt.HyoSet1[1].HyoujiJun = 1;
    fmt.HyoSet1[1].KoumokuHaba = 10;
    // Completes by hand the state setLower(2, true) would produce: 規格 shares order 1, and the
    // items from 単位 to メモ take 2 to 7.
    for (std::size_t i = 2; i < 8; ++i)
        fmt.HyoSet1[i].HyoujiJun = int(i);
    const FmtRecord stored = fmt;
    frmPropertySet properties(session);
    frmHyoSet dialog(fmt, properties);
    // The keys below go to QApplication::focusWidget(), which is null unless a window of the
    // application is active.
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(dialog));
    Grid& grid = *dialog.grid();
    constexpr int Width = 8;
    ASSERT_TRUE(grid.isChecked(9, 2));
    ASSERT_EQ(grid.text(Width, 2), u"10");
    const struct
    {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Tab",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
        {"OK",
         [&] {
             QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
         }},
        {"項目幅初期設定",
         [&] {
             QTest::mouseClick(child<QPushButton>(&dialog, "cmdReset"), Qt::LeftButton);
         }},
        {"↓",
         [&] {
             QTest::mouseClick(child<QPushButton>(&dialog, "cmdDown"), Qt::LeftButton);
         }},
    };
    // All ways run on the same open dialog. That works because a refused width leaves the grid as
    // it was, so the next round finds the same state.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const QModelIndex cell = grid.gridModel()->index(1, Width - 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        ModalMessages::settle();
        // The focus widget is looked up again for each character, as the first one may open a cell
        // editor that takes over the keyboard.
        for (const QChar c : QStringLiteral("30"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        // Emptied just before leaving the cell, so the single message counted below comes from the
        // leaving and not from the typing.
        modal.clear();
        way.leave();
        ModalMessages::settle();
        EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
        EXPECT_EQ(modal.lastPrompt(), u"幅の変更はできません。");
        EXPECT_TRUE(dialog.isVisible());
        // All eight widths are compared, since a reset that slipped through would change other
        // rows too, 名称 from 10 to 50 for one.
        for (int b = 1; b <= HyoSetModel::kRows; ++b)
            EXPECT_EQ(grid.text(Width, b),
                      QString::number(stored.HyoSet1[std::size_t(b - 1)].KoumokuHaba))
                << b;
        EXPECT_EQ(grid.text(2, 2), u"規格") << "no line moved";
        EXPECT_EQ(grid.activeRow(), 2);
        EXPECT_EQ(grid.activeCol(), Width);
        // The keyboard may be held by the grid or by an editor inside it; both count as staying in
        // the cell.
        const QWidget* holder = QApplication::focusWidget();
        EXPECT_TRUE(holder && (holder == &grid || grid.isAncestorOf(holder)))
            << "the keyboard is in " << keyboardHolder().toStdString();
    }
    click(&dialog, "cmdCancel");
}

TEST(HyoSetStyle, OptionsMapToTheTotalStyle)
{
    // Kind 0 has no total style and gives -1. The other kinds follow (kind - 1) × 3 + spacing, so
    // kind 2 with spacing 1 gives 4.
    EXPECT_EQ(frmHyoSet::totalStyle(0, 2), -1);
    const int expected[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (int kind = 1; kind <= 2; ++kind)
        for (int spacing = 0; spacing < 3; ++spacing)
            EXPECT_EQ(frmHyoSet::totalStyle(kind, spacing), expected[kind - 1][spacing]);
}

} // namespace

namespace {

// Shown names at the 20 bytes their cell takes: the orders, system names,
// font samples, widths and lower-line boxes stay whole and in view in the
// fixed dialog, the shown names giving way.
TEST_F(HyoSetDialog, AtTheFieldsLimitsTheOrdersAndWidthsStayWholeInView)
{
    // Ten full-width characters make the 20 bytes, and 999 fills the width cells with three
    // digits, in all eight rows at once.
    for (FmtHyoSet1& c : fmt.HyoSet1) {
        c.HyoujiMeisyo = fieldlimits::fullWidth(10, u"設計内訳書の表示名称");
        c.KoumokuHaba = 999;
    }
    frmPropertySet properties(session);
    frmHyoSet dialog(fmt, properties);
    dialog.show();
    // Lets pending layout work finish before the cells are measured.
    QApplication::processEvents();
    auto* grid = child<Grid>(&dialog, "grdItem");
    ASSERT_EQ(grid->text(3, 1), fieldlimits::fullWidth(10, u"設計内訳書の表示名称"));
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    // Columns 1, 2 and 8 hold the orders, system names and widths. Column 3 is left out because
    // the shown names are the ones allowed to be cut.
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 2, 8}), QStringList());
    click(&dialog, "cmdCancel");
}

} // namespace
