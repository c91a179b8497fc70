/*
 * Drives JktJokenGrid, which lays the conditions of a ClsJKT out as grid rows and reads the
 * answers back from them. A test builds a table from choiceRow and variable, calls fill, then sets
 * cells and emits the grid's signals as a user's action would. Defaults, restoring, checking and
 * collecting answers all work on the rows fill made, so fill has to come first. The last two tests
 * show the grid and send real key and input method events, since the refusal of single characters
 * happens while typing.
 */
#include "conditional/ui/JktJokenGrid.h"

#include "JktUiFixture.h"
#include "conditional/core/ClsJKT.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Grid columns, counted from 1 in the order they stand in the grid. Hyo is 1 for a row added with
// AddTanka and 2 for one added with AddHensu, and Index is the row's place in that list, also from
// 1.
enum { Name = 1, SelNo, ValName, Choice, Data, Button, Hyo, Index, Kubun };

// Each choice needs three texts, in the order code, name, specification, even where the
// specification is empty. The grid shows such a choice as name:specification, so an empty one
// still leaves the colon, as in "土砂:".
std::shared_ptr<ClsTGyo> choiceRow(const QString& name, const QString& selNo,
                                   const QList<QStringList>& choices, qint32 kubun = 2)
{
    auto row = std::make_shared<ClsTGyo>();
    row->Kubun = kubun;
    row->meisyo = name;
    row->SelNo = selNo;
    for (const QStringList& c : choices) {
        auto choice = std::make_shared<ClsTSel>();
        choice->TCode = c[0];
        choice->meisyo = c[1];
        choice->Kikaku = c[2];
        row->AddTanka(choice);
    }
    return row;
}

// Each formula is a pair of its name and its text. The limits and the number of decimals are left
// alone, so a test that needs them sets them on the result.
std::shared_ptr<ClsHGyo> variable(qint32 kubun, const QString& title, const QString& selNo,
                                  const QList<QStringList>& formulas = {})
{
    auto v = std::make_shared<ClsHGyo>();
    v->Kubun = kubun;
    v->Title = title;
    v->SelNo = selNo;
    v->ValName = title.left(1);
    for (const QStringList& f : formulas) {
        auto choice = std::make_shared<ClsSSel>();
        choice->SelectName = f[0];
        choice->Shiki = f[1];
        v->AddShiki(choice);
    }
    return v;
}

// The controller is made on grid_ and declared after it, so it is destroyed while the grid still
// exists.
class JokenGrid : public JktUiFixture
{
protected:
    void SetUp() override
    {
        JktUiFixture::SetUp();
        controller_ = std::make_unique<JktJokenGrid>(grid_);
    }

    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r <= grid_.maxRows(); ++r)
            out << grid_.text(col, r);
        return out;
    }

    Grid grid_;
    std::unique_ptr<JktJokenGrid> controller_;
    std::shared_ptr<ClsJKT> table_ = std::make_shared<ClsJKT>();
};

// 深さ and 延長 share the number A and keep their table order, 土質 follows with B, and the unnumbered
// 機械 and 幅 come last. 単価, of kind 1, gets no row but still counts in Index, which is why 機械 has 3
// and not 2.
TEST_F(JokenGrid, NumberedRowsComeFirstInTheirOrderThenTheRestInTableOrder)
{
    table_->AddTanka(choiceRow("土質", "B", {{"T1", "土砂", ""}}));
    table_->AddTanka(choiceRow("単価", "", {{"T2", "a", ""}}, 1));
    table_->AddTanka(choiceRow("機械", "", {{"T3", "BH", "0.8"}}, 6));
    table_->AddHensu(variable(102, "深さ", "A"));
    table_->AddHensu(variable(102, "幅", ""));
    table_->AddHensu(variable(102, "延長", "A"));
    controller_->fill(table_, path_);
    EXPECT_EQ(column(Name), QStringList({"深さ", "延長", "土質", "機械", "幅"}));
    EXPECT_EQ(column(Hyo), QStringList({"2", "2", "1", "1", "2"}));
    EXPECT_EQ(column(Index), QStringList({"1", "3", "1", "3", "2"}));
    EXPECT_EQ(column(Kubun), QStringList({"102", "102", "2", "6", "102"}));
}

TEST_F(JokenGrid, ANumericTableShowsItsComposedSelectionNumbers)
{
    // The row number is left empty on purpose: the parts 3, empty and 2 are joined as "3,2",
    // without a gap for the missing one.
    exec(
        "INSERT INTO 数値式タイトル (管理番号, 表タイトル, ヘッダ選択番号, 行選択番号, 列選択番号) "
        "VALUES (5, '係数表', '3', '', '2')");
    auto v = variable(103, "係数", "9");
    v->SuHyoKno = 5;
    v->SuHyoName = "係数表";
    table_->AddHensu(v);
    controller_->fill(table_, path_);
    EXPECT_EQ(grid_.text(SelNo, 1), "3,2");
    EXPECT_EQ(grid_.text(Choice, 1), "係数表");
    EXPECT_EQ(grid_.cellType(Button, 1).caption, "選択");
    // The variable came with its own number 9. Filling the grid clears it in the table object
    // itself, not just in the cell.
    EXPECT_TRUE(v->SelNo.isEmpty());

    // The callback stands in for the dialog that picks a value. It gets the number of the numeric
    // table, here 5, and the text it hands back with true goes into the data cell.
    controller_->setSusikiPick([](qint32 kno, QString& text) {
        text = QStringLiteral("picked%1").arg(kno);
        return true;
    });
    emit grid_.buttonClicked(Button, 1);
    EXPECT_EQ(grid_.text(Data, 1), "picked5");
}

// The first choice of each list is taken: T1 for 土質 and the formula 標準 for 係数. A first formula
// that is a number is rounded to the variable's decimals, so 1.256 becomes 1.26 with two. A plain
// number such as 深さ has no list and stays empty.
TEST_F(JokenGrid, DefaultsChooseTheFirstItemAndRoundNumbers)
{
    table_->AddTanka(choiceRow("土質", "", {{"T1", "土砂", "普通"}, {"T2", "岩", ""}}));
    auto v = variable(101, "係数", "", {{"標準", "1.256"}, {"式", "a*2"}});
    v->SyosuKeta = 2;
    table_->AddHensu(v);
    table_->AddHensu(variable(102, "深さ", ""));
    controller_->fill(table_, path_);
    controller_->setDefaults();
    EXPECT_EQ(column(Choice), QStringList({"土砂:普通", "標準", ""}));
    EXPECT_EQ(column(Data), QStringList({"T1", "1.26", ""}));
}

TEST_F(JokenGrid, NumbersAreHeldToTheLimitsAndRounded)
{
    auto v = variable(102, "深さ", "");
    v->Kagen = 1;
    v->Jogen = 100;
    v->SyosuKeta = 2;
    table_->AddHensu(v);
    controller_->fill(table_, path_);
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // The limits 1 to 100 are applied and two decimals shown: 120 falls to 100.00, 0.5 rises to
    // 1.00 and 12.346 rounds to 12.35. Full-width figures end up as the same half-width text.
    for (const Case& c : {Case{"120", "100.00"}, Case{"0.5", "1.00"}, Case{"12.346", "12.35"},
                          Case{"100", "100.00"}, Case{"１２．３４６", "12.35"}}) {
        grid_.setText(Data, 1, QString::fromUtf8(c.typed));
        // Setting the text does not stand for leaving the cell, so the signal is sent by hand to
        // have the value held to its limits.
        emit grid_.changed(Data, 1);
        EXPECT_EQ(grid_.text(Data, 1), c.shown) << c.typed;
    }
    EXPECT_EQ(messages_.count(), 0);
}

// An emptied number is no 0 raised to the lower limit, and what is no number
// or past Currency's range is no 0 either: each stays as it stands, is named
// where the cell is left and refused at the build.
TEST_F(JokenGrid, ANumberThatIsEmptyOrCannotBeHeldIsRefusedNamingTheCondition)
{
    auto limited = variable(102, "深さ", "");
    limited->Kagen = 1;
    limited->Jogen = 100;
    limited->SyosuKeta = 2;
    table_->AddHensu(limited);
    // This row has no limits set, so a value that is too large here is refused for Currency's
    // range and not pulled down to an upper limit.
    auto free = variable(102, "延長", "");
    free->SyosuKeta = 3;
    table_->AddHensu(free);
    controller_->fill(table_, path_);
    const struct
    {
        int row;
        // 999999999999999 has 15 digits, which the length allows, so only the range can refuse it.
        const char* typed;
        QString message;
    } cases[] = {
        {1, "",
         QStringLiteral("データが指定されていません\r\n\r\n"
                        "「深さ」には数値を入力してください（15文字まで）")},
        {1, "-", QStringLiteral("「深さ」が数値ではありません")},
        {2, "999999999999999", vb::TooLargeMessage(QStringLiteral("「延長」"))},
    };
    for (const auto& c : cases) {
        messages_.clear();
        // Both rows are given a good number first. Otherwise the value left by the case before
        // would stop the check at the wrong row.
        grid_.setText(Data, 1, QStringLiteral("5"));
        grid_.setText(Data, 2, QStringLiteral("5"));
        grid_.setText(Data, c.row, QString::fromUtf8(c.typed));
        emit grid_.changed(Data, c.row);
        EXPECT_EQ(grid_.text(Data, c.row), QString::fromUtf8(c.typed));
        // For the emptied cell only the message of the check is compared, not one given as the
        // cell is left.
        if (*c.typed) {
            EXPECT_EQ(messages_.lastPrompt(), c.message) << c.typed;
        }
        const JktJokenGrid::CheckResult refused = controller_->check();
        EXPECT_EQ(refused.message, c.message) << c.typed;
        EXPECT_EQ(refused.row, c.row);
        EXPECT_EQ(refused.col, Data);
    }
    // The edge of the range is held, every digit.
    grid_.setText(Data, 2, QStringLiteral("922337203685477"));
    emit grid_.changed(Data, 2);
    // Currency ends at 922337203685477.5807, so this whole number still fits and gets its three
    // decimals without losing a digit.
    EXPECT_EQ(grid_.text(Data, 2), QStringLiteral("922337203685477.000"));
}

// T2 is found by its exact label although T1 stands first and its name begins the same way. トラック
// is not in the list, so the row keeps the default U1. The formula b*3 replaces the default
// formula, and of the two lines for 深さ the later one, 4.5, wins.
TEST_F(JokenGrid, RestoringPrefersTheExactItemAndTheLaterLine)
{
    table_->AddTanka(choiceRow("土質", "", {{"T1", "土砂（岩塊混じり）", ""}, {"T2", "土砂", ""}}));
    table_->AddTanka(choiceRow("機械", "", {{"M1", QString(30, QChar(u'機')), "x"}}));
    table_->AddTanka(choiceRow("運搬", "", {{"U1", "ダンプ", ""}}));
    table_->AddHensu(variable(101, "係数", "", {{"標準", "1"}}));
    table_->AddHensu(variable(102, "深さ", ""));
    controller_->fill(table_, path_);
    controller_->setDefaults();
    using Line = JktJokenGrid::StoredLine;
    controller_->restore({
        Line{1, "土質", 2, "土砂:", ""},
        // Stored cut to 50 bytes: found by its first 50 bytes.
        Line{1, "機械", 2, QString(25, QChar(u'機')), ""},
        Line{1, "運搬", 2, "トラック:", ""},
        Line{2, "係数", 101, "", "b*3"},
        Line{2, "深さ", 102, "", "2"},
        Line{2, "深さ", 102, "", "4.5"},
    });
    EXPECT_EQ(column(Data), QStringList({"T2", "M1", "U1", "b*3", "4.5"}));
    EXPECT_EQ(grid_.text(Choice, 1), "土砂:");

    // An item no longer in the list leaves the row unchosen.
    controller_->fill(table_, path_);
    // No defaults are set after this fill, so the unknown item has nothing to fall back on: the
    // combo index is -1 and the data cell is empty.
    controller_->restore({Line{1, "運搬", 2, "トラック:", ""}});
    EXPECT_EQ(grid_.comboIndex(Choice, 3), -1);
    EXPECT_EQ(grid_.text(Data, 3), "");
}

TEST_F(JokenGrid, TheCheckStopsAtTheFirstFailingRow)
{
    // The selection numbers 0 to 3 fix the rows as 土質, 式, 数, 表, so the row numbers in the cases
    // below can be relied on.
    auto v101 = variable(101, "式", "1", {{"a", "1"}});
    auto v102 = variable(102, "数", "2");
    auto v103 = variable(103, "表", "3");
    table_->AddTanka(choiceRow("土質", "0", {{"T1", "土砂", ""}}));
    table_->AddHensu(v101);
    table_->AddHensu(v102);
    table_->AddHensu(v103);
    controller_->fill(table_, path_);
    struct Case
    {
        int row;
        const char* text;
        const char* message;
        // The column the check points to depends on the kind of row: Choice for a price or a
        // formula, Data for a number and Button for a value from a numeric table. It is 0 when all
        // rows pass.
        int col;
    };
    // Each step mends the row the check stopped at, or sets a cell that
    // fails afresh.
    for (const Case& c :
         {Case{0, "", "単価を選択してください", Choice},
          Case{1, "土砂:", "数量計算式が指定されていません", Choice},
          Case{2, "a",
               "データが指定されていません\r\n\r\n「数」には数値を入力してください（15文字まで）",
               Data},
          Case{3, "5", "データが指定されていません\r\n\r\n「表」の値を数値式表から選択してください",
               Button},
          Case{4, "ｘ１", "全角文字を指定しないでください", Button}, Case{4, "x1", "", 0},
          Case{2, "ａ", "全角文字を指定しないでください", Choice},
          // Blanks alone are no answer, as an empty cell is.
          Case{2, "\t", "数量計算式が指定されていません", Choice}, Case{2, "1", "", 0},
          Case{4, "\t",
               "データが指定されていません\r\n\r\n「表」の値を数値式表から選択してください",
               Button}}) {
        // The steps build on each other, and row 0 changes nothing, so the first check sees the
        // grid as filled. Row 1 is answered through its combo and needs the signal that a
        // selection sends. The other rows get their data without a changed signal, so the check
        // itself has to judge the text in the cell.
        if (c.row == 1) {
            grid_.setText(Choice, 1, QString::fromUtf8(c.text));
            emit grid_.comboSelectionChanged(Choice, 1);
        } else if (c.row > 1) {
            grid_.setText(Data, c.row, QString::fromUtf8(c.text));
        }
        const auto result = controller_->check();
        EXPECT_EQ(result.message, QString::fromUtf8(c.message)) << c.row;
        EXPECT_EQ(result.col, c.col) << c.row;
    }
}

// chosen counts from 0, so 岩, the second choice, gives 1, and the answer's text is its code T2
// rather than its label. The stored line keeps the label "岩:硬" instead, which is the form that
// restore looks up.
TEST_F(JokenGrid, AnswersAndStoredLinesFollowTheGrid)
{
    table_->AddTanka(choiceRow("土質", "", {{"T1", "土砂", ""}, {"T2", "岩", "硬"}}));
    table_->AddHensu(variable(102, "深さ", ""));
    controller_->fill(table_, path_);
    grid_.setText(Choice, 1, "岩:硬");
    emit grid_.comboSelectionChanged(Choice, 1);
    grid_.setText(Data, 2, "3");
    const JktBuild::Answers answers = controller_->answers();
    ASSERT_EQ(answers.lines.size(), 2);
    EXPECT_EQ(answers.lines[0].chosen, 1);
    EXPECT_EQ(answers.lines[0].text, "T2");
    EXPECT_EQ(answers.lines[1].lineKind, 2);
    EXPECT_EQ(answers.lines[1].text, "3");
    const auto lines = controller_->storedLines();
    EXPECT_EQ(lines[0].SelectChr, "岩:硬");
    EXPECT_EQ(lines[1].GyoKubun, 102);
}

// A character a numeric answer does not take is not dropped without a word:
// a tip where the user types names the condition and what it takes, and the
// typing goes on.
TEST_F(JokenGrid, ALetterTypedIntoANumberIsRefusedWithATipNamingTheCondition)
{
    table_->AddHensu(variable(102, "掘削深さ", ""));
    table_->AddHensu(variable(101, "係数", "", {{"標準", "1"}}));
    controller_->fill(table_, path_);
    grid_.resize(600, 200);
    grid_.show();
    // Keys go to the focus widget, so the window has to be active and the grid focused before any
    // are sent.
    QApplication::setActiveWindow(&grid_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    grid_.setFocus();
    grid_.setActiveCell(Data, 1);
    // A tip can stay visible for a moment after hideText, so this waits until it is gone. A tip
    // left over would make the next check for a new one pass for nothing.
    const auto tipGone = [] {
        QToolTip::hideText();
        return QTest::qWaitFor([] { return !QToolTip::isVisible(); });
    };
    ASSERT_TRUE(tipGone());
    // The focus widget is asked for anew at each key, since the focus may move once typing starts.
    // The x is refused and the 2 after it is still taken, which leaves 12.
    for (const QChar c : QStringLiteral("1x2"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("「掘削深さ」には数値を入力してください（15文字まで）"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid_.text(Data, 1), "12");

    // A formula is free text: nothing is refused there.
    ASSERT_TRUE(tipGone());
    // Row 2 is of kind 101, whose data cell holds a formula, so the letter and the asterisk are as
    // welcome as the figure.
    grid_.setActiveCell(Data, 2);
    for (const QChar c : QStringLiteral("a*2"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    EXPECT_FALSE(QToolTip::isVisible());
}

// An input method commits a conversion whole, and 「５０００円」 or 「３０ｍ３」
// holds a character a numeric answer does not take: the answer was left
// empty without a word. It is taken as its keys typed would be, after a
// composition as without one: the figures go in, and the character refused
// brings the tip naming the condition.
TEST_F(JokenGrid, AConversionIntoANumberIsTakenAsItsKeysWithATipForWhatItRefuses)
{
    table_->AddHensu(variable(102, "掘削深さ", ""));
    table_->AddHensu(variable(102, "延長", ""));
    controller_->fill(table_, path_);
    grid_.resize(600, 200);
    grid_.show();
    QApplication::setActiveWindow(&grid_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    grid_.setFocus();
    const struct
    {
        int row;
        bool composed;
        QString converted;
        // Refused characters are dropped one by one and do not end the input: ３０ｍ３ loses only the
        // ｍ, and the last ３ still counts, giving 303.
        QString taken;
        QString tip;
    } cases[] = {
        {1, true, QStringLiteral("５０００円"), QStringLiteral("5000"),
         QStringLiteral("「掘削深さ」には数値を入力してください（15文字まで）")},
        {2, false, QStringLiteral("３０ｍ３"), QStringLiteral("303"),
         QStringLiteral("「延長」には数値を入力してください（15文字まで）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converted.toStdString());
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        grid_.setActiveCell(Data, c.row);
        // A composition first shows the reading and then the converted text, both as preedit text
        // that is not yet part of the answer. The other case goes straight to the commit.
        if (c.composed) {
            QInputMethodEvent reading(QStringLiteral("ごせんえん"), {});
            QApplication::sendEvent(QApplication::focusWidget(), &reading);
            QInputMethodEvent converting(c.converted, {});
            QApplication::sendEvent(QApplication::focusWidget(), &converting);
        }
        // This event carries no preedit text, so it ends an open composition and hands over the
        // converted text in one piece.
        QInputMethodEvent commit;
        commit.setCommitString(c.converted);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        // Work that was queued by the commit is carried out here, before the tip is looked at.
        QApplication::processEvents();
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), c.tip);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(grid_.text(Data, c.row), c.taken);
    }
}

} // namespace
