#include "platform/ui/Grid.h"

#include "FormTesting.h"
#include "ModalMessages.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace {

class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new Grid(window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(grid);
        layout->addWidget(next);
        grid->setMaxCols(4);
        grid->setMaxRows(5);
        window->resize(700, 500);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*window));
        grid->setFocus();
        grid->setActiveCell(1, 1);
    }

    QPoint center(int col, int row) const
    {
        return grid->visualRect(grid->gridModel()->index(row - 1, col - 1)).center();
    }
    void click(int col, int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, center(col, row));
    }
    // The event sequence of a real double-click: QTest::mouseDClick alone
    // sends no first click.
    void doubleClick(int col, int row)
    {
        click(col, row);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, center(col, row));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, center(col, row));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Types as the user would: each character goes to whatever has the focus,
    // the grid first and then the editor the first key opened.
    static void type(const QString& text)
    {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(focused(), k, mods);
    }
    // Row 2 as the mending tests start it: 12 between two texts, the caret
    // on 12.
    void startOnTwelve()
    {
        grid->setText(1, 2, u"left"_qs);
        grid->setText(2, 2, u"12"_qs);
        grid->setText(3, 2, u"right"_qs);
        grid->setActiveCell(2, 2);
    }
    // 13 was taken in the cell of 12, and its neighbours are as they were.
    void expectThirteenBetweenTheTexts() const
    {
        EXPECT_EQ(grid->text(2, 2), u"13"_qs);
        EXPECT_EQ(grid->text(1, 2), u"left"_qs);
        EXPECT_EQ(grid->text(3, 2), u"right"_qs);
    }
    void typeInto(int col, int row, const QString& text)
    {
        grid->setActiveCell(col, row);
        type(text);
        key(Qt::Key_Return);
    }

    std::unique_ptr<QWidget> window;
    Grid* grid = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(GridTest, ByteLimitTakesOnlyWholeDoubleByteCharacters)
{
    grid->setCellType(GridRange::column(1), GridCellType::edit(5));
    const struct
    {
        QString typed;
        QString kept;
    } cases[] = {
        {u"あいう"_qs, u"あい"_qs},
        {u"あいa"_qs, u"あいa"_qs},
        {u"abcdef"_qs, u"abcde"_qs},
        {u"aあいう"_qs, u"aあい"_qs},
    };
    int row = 1;
    for (const auto& c : cases) {
        typeInto(1, row, c.typed);
        EXPECT_EQ(grid->text(1, row), c.kept) << c.typed.toStdString();
        ++row;
    }
}

TEST_F(GridTest, TypingRulesConvertCaseFilterCharactersAndNormaliseNumbers)
{
    grid->setCellType(GridRange::cell(1, 1), GridCellType::edit(0, GridCellType::Case::Upper));
    grid->setCellType(GridRange::cell(1, 2), GridCellType::edit(0, GridCellType::Case::Lower));
    grid->setCellType(GridRange::cell(1, 3), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Digits));
    grid->setCellType(GridRange::cell(1, 4), GridCellType::numeric(2, 0, 1000, true));
    grid->setCellType(GridRange::cell(1, 5), GridCellType::numeric(0, -50, 50));
    typeInto(1, 1, u"ab1ｃ"_qs);
    typeInto(1, 2, u"X+Y"_qs);
    typeInto(1, 3, u"1a2-3"_qs);
    typeInto(1, 4, u"123.456"_qs);
    typeInto(1, 5, u"-7.5"_qs); // no point in a whole-number cell
    EXPECT_EQ(grid->text(1, 1), u"AB1Ｃ"_qs);
    EXPECT_EQ(grid->text(1, 2), u"x+y"_qs);
    EXPECT_EQ(grid->text(1, 3), u"123"_qs);
    EXPECT_EQ(grid->text(1, 4), u"123.46"_qs);
    EXPECT_EQ(grid->text(1, 5), u"-50"_qs);

    typeInto(1, 4, u"5000"_qs);
    EXPECT_EQ(grid->text(1, 4), u"1,000.00"_qs);
    EXPECT_DOUBLE_EQ(grid->value(1, 4), 1000.0);
}

// A character the cell's rules refuse, typed or pasted, is reported, so the
// window can say what the cell takes; taken ones are not.
TEST_F(GridTest, RefusedInputIsReportedByItsCell)
{
    grid->setCellType(GridRange::cell(2, 3), GridCellType::edit(3, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Decimal));
    QSignalSpy refused(grid, &Grid::inputRefused);
    typeInto(2, 3, u"1a2"_qs);
    EXPECT_EQ(grid->text(2, 3), u"12"_qs);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0), (QList<QVariant>{2, 3}));

    typeInto(2, 3, u"1234"_qs); // one more than the cell holds
    EXPECT_EQ(grid->text(2, 3), u"123"_qs);
    EXPECT_EQ(refused.count(), 2);

    QApplication::clipboard()->setText(u"abc"_qs);
    grid->setActiveCell(2, 3);
    grid->pasteBlock();
    EXPECT_EQ(grid->text(2, 3), u"123"_qs);
    EXPECT_EQ(refused.count(), 3);

    typeInto(1, 1, u"free text"_qs);
    EXPECT_EQ(refused.count(), 3);
}

TEST_F(GridTest, UnencodableCharacterIsRefused)
{
    typeInto(1, 1, u"a\u00e9b"_qs);
    EXPECT_EQ(grid->text(1, 1), u"ab"_qs);
}

// Linux input methods give the wave dash and the minus sign, which the code
// page writes as its own ～ and －.
TEST_F(GridTest, BestFitCharactersAreTakenAsTheCodePagesOwn)
{
    typeInto(1, 1, u"1\u301C5 \u22123 \u00A5"_qs);
    EXPECT_EQ(grid->text(1, 1), u"1\uFF5E5 \uFF0D3 \\"_qs);
}

// An input method commits a figure in full-width forms ("５" for 5), which a
// cell of digits or figures refused as no figure of its keys. Such a cell
// takes each full-width digit, point and minus sign as the key of its own.
TEST_F(GridTest, AFigureCellTakesAFigureAnInputMethodCommits)
{
    grid->setCellType(GridRange::cell(1, 1), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Digits));
    grid->setCellType(GridRange::cell(1, 2), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Decimal));
    grid->setCellType(GridRange::cell(1, 3), GridCellType::numeric(2, -10, 1000));
    const struct
    {
        int row;
        QString committed;
        QString taken;
    } cases[] = {
        {1, u"１２"_qs, u"12"_qs},
        {2, u"\u2212１．５"_qs, u"-1.5"_qs},
        {3, u"１２．５"_qs, u"12.50"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        grid->setActiveCell(1, c.row);
        for (const QChar ch : c.committed) {
            QInputMethodEvent composing(QString(ch), {});
            QApplication::sendEvent(focused(), &composing);
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(focused(), &commit);
        }
        key(Qt::Key_Return);
        EXPECT_EQ(grid->text(1, c.row), c.taken);
    }
}

// An input method in a direct full-width mode commits each character with
// no composition before it: the first one, which opens the closed cell's
// editor, is taken like the rest.
TEST_F(GridTest, AFigureCellTakesEveryCharacterCommittedWithoutComposition)
{
    grid->setCellType(GridRange::cell(1, 1), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Digits));
    grid->setCellType(GridRange::cell(1, 2), GridCellType::numeric(2, -10, 100000));
    grid->setCellType(GridRange::cell(1, 3), GridCellType::edit(0));
    grid->setCellType(GridRange::cell(1, 4), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                                GridCellType::Chars::Digits));
    // As a typed key, the first character replaces what the cell held.
    grid->setText(1, 4, u"123"_qs);
    const struct
    {
        int row;
        QString committed;
        QString taken;
    } cases[] = {
        {1, u"５０００"_qs, u"5000"_qs},
        {2, u"２５．５"_qs, u"25.50"_qs},
        {3, u"掘削"_qs, u"掘削"_qs},
        {4, u"５０００"_qs, u"5000"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        grid->setActiveCell(1, c.row);
        for (const QChar ch : c.committed) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(focused(), &commit);
        }
        key(Qt::Key_Return);
        EXPECT_EQ(grid->text(1, c.row), c.taken);
    }
}

// An input method commits a whole conversion at once, and one may hold a
// character a cell of figures does not take (５０００円, ３０ｍ３): the cell
// was left empty without a word, after a composition as without one. It
// takes the conversion as it takes its keys typed one by one: the characters
// it takes go in, and each one it refuses is refused as a typed one is.
TEST_F(GridTest, AFigureCellTakesAConversionAsItsKeysTyped)
{
    const GridCellType digits =
        GridCellType::edit(0, GridCellType::Case::Unchanged, GridCellType::Chars::Digits);
    GridCellType decimal =
        GridCellType::edit(0, GridCellType::Case::Unchanged, GridCellType::Chars::Decimal);
    decimal.maxChars = 4;
    const struct
    {
        const char* kind;
        GridCellType type;
        QString held;
        QString converted;
        QString taken;
        int refused;
    } cases[] = {
        {"digits", digits, {}, u"５０００円"_qs, u"5000"_qs, 1},
        {"digits, over a figure held", digits, u"12"_qs, u"３０ｍ３"_qs, u"303"_qs, 1},
        {"decimal", decimal, {}, u"１．５ｍ"_qs, u"1.5"_qs, 1},
        {"decimal, past its length", decimal, {}, u"１２．５０円"_qs, u"12.5"_qs, 2},
        {"numeric",
         GridCellType::numeric(2, -10, 100000),
         {},
         u"\u2212２．５円"_qs,
         u"-2.50"_qs,
         1},
        {"numeric, whole figures",
         GridCellType::numeric(0, 0, 999),
         {},
         u"１２．５"_qs,
         u"125"_qs,
         1},
        {"numeric, nothing taken", GridCellType::numeric(0, 0, 999), {}, u"幅"_qs, {}, 1},
    };
    grid->setMaxRows(int(std::size(cases)));
    for (const bool composed : {true, false}) {
        QSignalSpy refused(grid, &Grid::inputRefused);
        int row = 0;
        for (const auto& c : cases) {
            ++row;
            SCOPED_TRACE(std::string(c.kind) + (composed ? ", composed" : ", committed alone"));
            grid->setCellType(GridRange::cell(1, row), c.type);
            grid->setText(1, row, c.held);
            grid->setActiveCell(1, row);
            refused.clear();
            if (composed) {
                // The reading shows in the cell as it is converted.
                QInputMethodEvent reading(u"ごせんえん"_qs, {});
                QApplication::sendEvent(focused(), &reading);
                QInputMethodEvent converting(c.converted, {});
                QApplication::sendEvent(focused(), &converting);
            }
            QInputMethodEvent commit;
            commit.setCommitString(c.converted);
            QApplication::sendEvent(focused(), &commit);
            key(Qt::Key_Return);
            EXPECT_EQ(grid->text(1, row), c.taken);
            EXPECT_EQ(refused.count(), c.refused);
            for (const QList<QVariant>& cell : refused)
                EXPECT_EQ(cell, (QList<QVariant>{1, row}));
        }
    }
}

TEST_F(GridTest, LockedCellIsNotEditableWhileProtectedAndShowsLockedColours)
{
    grid->setLockedColors(QColor(255, 255, 192), Qt::blue);
    grid->setLocked(GridRange::cell(2, 1), true);
    grid->setText(2, 1, u"keep"_qs);
    typeInto(2, 1, u"x"_qs);
    EXPECT_EQ(grid->text(2, 1), u"keep"_qs);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->foreColor(2, 1), QColor(Qt::blue));
    EXPECT_EQ(grid->backColor(2, 1), QColor(255, 255, 192));
    EXPECT_EQ(grid->foreColor(1, 1), QColor(Qt::black));

    grid->setProtected(false);
    typeInto(2, 1, u"x"_qs);
    EXPECT_EQ(grid->text(2, 1), u"x"_qs);
}

TEST_F(GridTest, ColumnSettingGivesWayToLaterCellSettingAndBackToLaterColumnSetting)
{
    grid->setBackColor(GridRange::column(2), Qt::green);
    grid->setBackColor(GridRange::cell(2, 3), Qt::red);
    EXPECT_EQ(grid->backColor(2, 2), QColor(Qt::green));
    EXPECT_EQ(grid->backColor(2, 3), QColor(Qt::red));
    grid->setBackColor(GridRange::column(2), Qt::yellow);
    EXPECT_EQ(grid->backColor(2, 3), QColor(Qt::yellow));
    grid->setMaxRows(8);
    EXPECT_EQ(grid->backColor(2, 8), QColor(Qt::yellow));
}

TEST_F(GridTest, ChangedIsRaisedForUserEditsOnly)
{
    QSignalSpy changed(grid, &Grid::changed);
    grid->setText(1, 1, u"program"_qs);
    {
        Grid::LoadingGuard loading(*grid);
        QApplication::clipboard()->setText(u"pasted"_qs);
        grid->setActiveCell(2, 2);
        grid->pasteBlock();
        EXPECT_EQ(grid->text(2, 2), u"pasted"_qs);
    }
    EXPECT_EQ(changed.count(), 0);

    typeInto(3, 3, u"user"_qs);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0), (QList<QVariant>{3, 3}));
}

TEST_F(GridTest, EditModeOffReportsWhetherTheTextChanged)
{
    QList<std::tuple<int, int, bool, bool>> events;
    QObject::connect(grid, &Grid::editModeChanged, grid, [&](int c, int r, bool on, bool changed) {
        events.append({c, r, on, changed});
    });
    typeInto(1, 1, u"abc"_qs);
    grid->setActiveCell(1, 1);
    key(Qt::Key_F2);
    EXPECT_TRUE(grid->isEditing());
    key(Qt::Key_Return);
    grid->setActiveCell(2, 1);
    grid->setEditMode(true);
    type(u"z"_qs);
    grid->setEditMode(false);
    EXPECT_EQ(grid->text(2, 1), u"z"_qs);
    const QList<std::tuple<int, int, bool, bool>> expected{
        {1, 1, true, false},  {1, 1, false, true}, {1, 1, true, false},
        {1, 1, false, false}, {2, 1, true, false}, {2, 1, false, true}};
    EXPECT_EQ(events, expected);
}

TEST_F(GridTest, LeaveCellComesAfterTheEditEndsAndCanCancelTheMove)
{
    QStringList log;
    QObject::connect(grid, &Grid::editModeChanged, grid, [&](int, int, bool on, bool) {
        log.append(on ? u"edit on"_qs : u"edit off"_qs);
    });
    QObject::connect(grid, &Grid::changed, grid, [&](int, int) { log.append(u"change"_qs); });
    QObject::connect(
        grid, &Grid::leaveCell, grid, [&](int col, int row, int newCol, int newRow, bool* cancel) {
            log.append(
                u"leave %1 %2 -> %3 %4 '%5'"_qs.arg(col).arg(row).arg(newCol).arg(newRow).arg(
                    grid->text(col, row)));
            *cancel = grid->text(col, row) == u"bad";
        });
    grid->setActiveCell(1, 1);
    type(u"bad"_qs);
    click(3, 2);
    EXPECT_EQ(grid->activeCol(), 1);
    EXPECT_EQ(grid->activeRow(), 1);
    EXPECT_EQ(grid->selectedBlock().col1, 1);
    EXPECT_EQ(grid->selectedBlock().row1, 1);
    EXPECT_EQ(log, (QStringList{u"edit on"_qs, u"change"_qs, u"edit off"_qs,
                                u"leave 1 1 -> 3 2 'bad'"_qs}));

    key(Qt::Key_Right);
    EXPECT_EQ(grid->activeCol(), 1);
    grid->setText(1, 1, u"good"_qs);
    key(Qt::Key_Right);
    EXPECT_EQ(grid->activeCol(), 2);
}

TEST_F(GridTest, LeaveCellHandlerCanRedirectTheMove)
{
    int leaves = 0;
    QObject::connect(grid, &Grid::leaveCell, grid, [&](int, int, int, int, bool*) {
        ++leaves;
        grid->setActiveCell(4, 5);
    });
    click(2, 2);
    EXPECT_EQ(grid->activeCol(), 4);
    EXPECT_EQ(grid->activeRow(), 5);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(grid->selectionModel()->isSelected(grid->gridModel()->index(4, 3)));
    EXPECT_FALSE(grid->selectionModel()->isSelected(grid->gridModel()->index(1, 1)));
}

// The ways the user leaves a cell being edited, and where each goes when the
// cell may be left: Tab and Shift+Tab to the next and the previous cell with
// an editor open there, Enter as the grid's Enter action says, with none.
struct WayOut
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int nextCol;
    bool editsThere;
};
const WayOut WaysOut[] = {
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 3, true},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 1, true},
    {"Enter", Qt::Key_Return, Qt::NoModifier, 3, false},
};

// A figure refused where its cell is left keeps the caret there, and no
// editor opens on the cell the move was for: what is typed next mends the
// refused cell, never its neighbour, and the mended cell is left as any other.
TEST_F(GridTest, ARefusedMoveKeepsTheCaretWhereWhatIsTypedNextMendsTheCell)
{
    grid->setEnterAction(Grid::EnterAction::Right);
    int refusals = 0;
    QObject::connect(grid, &Grid::leaveCell, grid, [&](int col, int row, int, int, bool* cancel) {
        *cancel = grid->text(col, row) == u"bad";
        refusals += *cancel ? 1 : 0;
    });
    for (const WayOut& way : WaysOut) {
        SCOPED_TRACE(way.name);
        startOnTwelve();
        refusals = 0;
        type(u"bad"_qs);
        key(way.key, way.modifiers);
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(grid->activeCol(), 2);
        EXPECT_EQ(grid->activeRow(), 2);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(focused(), grid);

        type(u"13"_qs);
        EXPECT_EQ(grid->text(2, 2), u"bad"_qs); // not taken before it is left
        key(way.key, way.modifiers);
        EXPECT_EQ(refusals, 1);
        expectThirteenBetweenTheTexts();
        EXPECT_EQ(grid->activeCol(), way.nextCol);
        EXPECT_EQ(grid->isEditing(), way.editsThere);
        key(Qt::Key_Escape);
    }
}

// A handler that sends the move elsewhere (the figure the refused one needs,
// in another column) puts the caret there, and the editor opens there as it
// would have on the cell asked for: what is typed next lands where the caret
// went.
TEST_F(GridTest, ARedirectedMoveOpensTheEditorOnlyWhereTheCaretWent)
{
    grid->setEnterAction(Grid::EnterAction::Right);
    QObject::connect(grid, &Grid::leaveCell, grid, [&](int col, int row, int, int, bool*) {
        if (col == 2 && grid->text(4, row).isEmpty())
            grid->setActiveCell(4, row);
    });
    for (const WayOut& way : WaysOut) {
        SCOPED_TRACE(way.name);
        grid->setText(1, 3, u"left"_qs);
        grid->setText(3, 3, u"right"_qs);
        grid->setText(4, 3, QString());
        grid->setActiveCell(2, 3);
        type(u"800"_qs);
        key(way.key, way.modifiers);
        EXPECT_EQ(grid->activeCol(), 4);
        EXPECT_EQ(grid->activeRow(), 3);
        EXPECT_EQ(grid->isEditing(), way.editsThere);

        type(u"7"_qs);
        key(Qt::Key_Return);
        EXPECT_EQ(grid->text(4, 3), u"7"_qs);
        EXPECT_EQ(grid->text(2, 3), u"800"_qs);
        EXPECT_EQ(grid->text(1, 3), u"left"_qs);
        EXPECT_EQ(grid->text(3, 3), u"right"_qs);
    }
}

// A handler that refuses the text as the edit is taken (changed), says so in
// a message box and puts the caret back on the cell keeps it there, with the
// keyboard, whichever way the user left: the message box took the keyboard,
// and the window, active again, gave it to its first control, where the mend
// replaced what it held. The mend typed next lands in the refused cell. Once
// the event loop has had the control, the user's next move is free.
TEST_F(GridTest, AHandlerThatRefusesTheTextAsItIsTakenKeepsTheCaret)
{
    ModalMessages messages;
    auto* first = new QLineEdit(u"A000000010"_qs, window.get());
    window->layout()->addWidget(first);
    QWidget::setTabOrder(first, grid);
    first->show();
    grid->setEnterAction(Grid::EnterAction::Right);
    int refusals = 0;
    QObject::connect(grid, &Grid::changed, grid, [&](int col, int row) {
        if (grid->text(col, row) != u"bad")
            return;
        ++refusals;
        Grid::LoadingGuard quiet(*grid);
        MsgBox(u"数値ではありません"_qs, vbCritical);
        grid->setText(col, row, u"12"_qs);
        grid->setActiveCell(col, row);
    });
    // Key_unknown: a click on another cell.
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {
        {"Tab", Qt::Key_Tab, {}},         {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Enter", Qt::Key_Return, {}},    {"Down", Qt::Key_Down, {}},
        {"a click", Qt::Key_unknown, {}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        startOnTwelve();
        refusals = 0;
        type(u"bad"_qs);
        if (way.key == Qt::Key_unknown)
            click(3, 4);
        else
            key(way.key, way.modifiers);
        ModalMessages::settle();
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(grid->text(2, 2), u"12"_qs);
        EXPECT_EQ(grid->activeCol(), 2);
        EXPECT_EQ(grid->activeRow(), 2);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(focused(), grid) << keyboardHolder().toStdString();

        type(u"13"_qs);
        key(Qt::Key_Tab);
        expectThirteenBetweenTheTexts();
        EXPECT_EQ(first->text(), u"A000000010"_qs);
        EXPECT_EQ(grid->activeCol(), 3);
        key(Qt::Key_Escape);
    }

    // Taken as the focus leaves the grid: no move ends that edit, and the
    // keyboard comes back to the cell refused. A button whose click took the
    // focus does nothing: its command would run on what was refused.
    auto* command = new QPushButton(u"追加"_qs, window.get());
    window->layout()->addWidget(command);
    command->show();
    int commands = 0;
    QObject::connect(command, &QPushButton::clicked, grid, [&] { ++commands; });
    // On a desktop the release comes while the message box holds the window
    // and is lost: the button, pressed, stayed down.
    for (QWidget* control : std::initializer_list<QWidget*>{next, command, command}) {
        const bool releaseLost = control == command && commands == 0 && refusals == 1;
        grid->setActiveCell(2, 2);
        refusals = 0;
        type(u"bad"_qs);
        if (releaseLost)
            QTest::mousePress(control, Qt::LeftButton);
        else
            QTest::mouseClick(control, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(focused(), grid) << keyboardHolder().toStdString();
        EXPECT_FALSE(command->isDown());
    }
    EXPECT_EQ(commands, 0);
    // Once the refusal is answered, the button is the user's again.
    QTest::mouseClick(command, Qt::LeftButton);
    EXPECT_EQ(commands, 1);
    click(3, 4);
    EXPECT_EQ(grid->activeCol(), 3);
    EXPECT_EQ(grid->activeRow(), 4);
}

// A message shown as the edit ends takes the focus from the editor, which
// closes itself there: Tab then goes nowhere and opens no editor, the
// keyboard comes back to the cell once the message is gone, and what is typed
// after the message lands in the cell it named.
TEST_F(GridTest, AMessageAsTheEditEndsKeepsTheCaretInItsCell)
{
    ModalMessages messages;
    QObject::connect(grid, &Grid::editModeChanged, grid, [&](int col, int row, bool editing, bool) {
        if (editing || grid->text(col, row) != u"bad")
            return;
        MsgBox(u"数値ではありません"_qs, vbCritical);
    });
    int leaves = 0;
    QObject::connect(grid, &Grid::leaveCell, grid, [&](int, int, int, int, bool*) { ++leaves; });
    grid->setText(3, 4, u"right"_qs);
    grid->setActiveCell(2, 4);
    leaves = 0;
    type(u"bad"_qs);
    key(Qt::Key_Tab);
    ModalMessages::settle();
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(grid->activeCol(), 2);
    EXPECT_EQ(grid->activeRow(), 4);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(focused(), grid) << keyboardHolder().toStdString();

    type(u"good"_qs);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->text(2, 4), u"good"_qs);
    EXPECT_EQ(grid->text(3, 4), u"right"_qs);
    EXPECT_EQ(grid->activeCol(), 3);
}

// The focus coming back from the grid's own editor (Tab, Enter, a click on
// another cell) is no entry into the grid: a window that puts the caret on
// its first cell as the user enters would take it from where the user works.
TEST_F(GridTest, FocusEnteredComesFromAnotherControlOnly)
{
    QSignalSpy entered(grid, &Grid::focusEntered);
    next->setFocus();
    grid->setFocus();
    EXPECT_EQ(entered.count(), 1);

    grid->setActiveCell(2, 2);
    type(u"1"_qs);
    key(Qt::Key_Tab);
    EXPECT_EQ(entered.count(), 1) << "Tab";
    type(u"2"_qs);
    key(Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1) << "Enter";
    grid->setActiveCell(4, 2);
    type(u"3"_qs);
    click(1, 4);
    EXPECT_EQ(entered.count(), 1) << "a click";
    EXPECT_EQ(focused(), grid);
    EXPECT_EQ(grid->clipText(GridRange::block(2, 2, 4, 2)), u"1\t2\t3"_qs);

    type(u"4"_qs);
    QTest::mouseClick(next, Qt::LeftButton);
    click(1, 5);
    EXPECT_EQ(entered.count(), 2);
}

TEST_F(GridTest, LoadingGuardSilencesLeaveCell)
{
    QSignalSpy leave(grid, &Grid::leaveCell);
    {
        Grid::LoadingGuard loading(*grid);
        grid->setActiveCell(3, 3);
    }
    EXPECT_EQ(leave.count(), 0);
    grid->setActiveCell(1, 1);
    EXPECT_EQ(leave.count(), 1);
}

TEST_F(GridTest, SortComparesNumericColumnsAsNumbersAndOthersAsText)
{
    grid->setCellType(GridRange::column(1), GridCellType::numeric(0, -1000, 1000));
    const QStringList values{u"10"_qs, u"9"_qs, u"100"_qs, u"-5"_qs, u""_qs};
    for (int r = 1; r <= 5; ++r) {
        grid->setText(1, r, values[r - 1]);
        grid->setText(2, r, values[r - 1]);
    }
    grid->setBackColor(GridRange::row(2), Qt::red); // the row holding 9

    grid->sortBlock(GridRange::all(), {{1, Qt::AscendingOrder}});
    EXPECT_EQ(grid->clipText(GridRange::column(1)), u"\n-5\n9\n10\n100"_qs);
    EXPECT_EQ(grid->backColor(1, 3), QColor(Qt::red));
    grid->sortBlock(GridRange::all(), {{2, Qt::AscendingOrder}});
    EXPECT_EQ(grid->clipText(GridRange::column(2)), u"\n-5\n10\n100\n9"_qs);
    grid->sortBlock(GridRange::all(), {{2, Qt::DescendingOrder, GridSortKey::Compare::Number}});
    EXPECT_EQ(grid->clipText(GridRange::column(2)), u"100\n10\n9\n-5\n"_qs);
}

TEST_F(GridTest, SortByTwoKeysAndWithinABlockOnly)
{
    const QStringList a{u"b"_qs, u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs};
    const QStringList b{u"1"_qs, u"2"_qs, u"3"_qs, u"1"_qs, u"0"_qs};
    for (int r = 1; r <= 5; ++r) {
        grid->setText(1, r, a[r - 1]);
        grid->setText(2, r, b[r - 1]);
        grid->setText(3, r, QString::number(r));
    }
    grid->sortBlock(
        GridRange::block(1, 1, 2, 4),
        {{1, Qt::AscendingOrder}, {2, Qt::DescendingOrder, GridSortKey::Compare::Number}});
    EXPECT_EQ(grid->clipText(GridRange::block(1, 1, 3, 5)),
              u"a\t2\t1\na\t1\t2\nb\t3\t3\nb\t1\t4\nc\t0\t5"_qs);
}

TEST_F(GridTest, RowOperationsCarryTextsFormatsAndHeights)
{
    grid->setText(1, 2, u"two"_qs);
    grid->setText(1, 4, u"four"_qs);
    grid->setBackColor(GridRange::row(2), Qt::red);
    grid->setLocked(GridRange::cell(3, 2), true);
    grid->setRowHeightPoints(2, 24);
    grid->setBorderBelow(2);

    grid->swapRows(2, 4);
    EXPECT_EQ(grid->text(1, 4), u"two"_qs);
    EXPECT_EQ(grid->text(1, 2), u"four"_qs);
    EXPECT_EQ(grid->backColor(1, 4), QColor(Qt::red));
    EXPECT_EQ(grid->backColor(1, 2), QColor(Qt::white));
    EXPECT_TRUE(grid->isLocked(3, 4));
    EXPECT_FALSE(grid->isLocked(3, 2));
    EXPECT_DOUBLE_EQ(grid->rowHeightPoints(4), 24.0);
    EXPECT_EQ(grid->rowHeight(3), std::lround(24.0 * grid->logicalDpiY() / 72.0));
    EXPECT_TRUE(grid->gridModel()->hasBorderBelow(4));

    grid->insertRows(1, 2);
    EXPECT_EQ(grid->maxRows(), 7);
    EXPECT_EQ(grid->text(1, 6), u"two"_qs);
    EXPECT_TRUE(grid->isLocked(3, 6));
    EXPECT_EQ(grid->rowHeight(5), std::lround(24.0 * grid->logicalDpiY() / 72.0));
    EXPECT_EQ(grid->text(1, 1), QString());

    grid->deleteRows(1, 3);
    EXPECT_EQ(grid->maxRows(), 4);
    EXPECT_EQ(grid->text(1, 3), u"two"_qs);
    EXPECT_EQ(grid->backColor(1, 3), QColor(Qt::red));

    grid->moveBlock(1, 3, 1, 3, 2, 1);
    EXPECT_EQ(grid->text(2, 1), u"two"_qs);
    EXPECT_EQ(grid->text(1, 3), QString());
    EXPECT_EQ(grid->backColor(2, 1), QColor(Qt::red));
}

TEST_F(GridTest, CheckBoxTogglesByClickAndSpaceUnlessLocked)
{
    grid->setCellType(GridRange::column(2), GridCellType::checkBox());
    QSignalSpy changed(grid, &Grid::changed);
    click(2, 1);
    EXPECT_TRUE(grid->isChecked(2, 1));
    key(Qt::Key_Space);
    EXPECT_FALSE(grid->isChecked(2, 1));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(grid->isEditing());

    grid->setLocked(GridRange::cell(2, 2), true);
    click(2, 2);
    key(Qt::Key_Space);
    EXPECT_FALSE(grid->isChecked(2, 2));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(GridTest, ButtonCellRaisesButtonClicked)
{
    grid->setCellType(GridRange::column(3), GridCellType::button(u"設定"_qs));
    QSignalSpy clicked(grid, &Grid::buttonClicked);
    click(3, 2);
    key(Qt::Key_Space);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0), (QList<QVariant>{3, 2}));
    EXPECT_EQ(grid->text(3, 2), QString());
}

TEST_F(GridTest, ComboSelectionRaisesItsEventWithTheNewText)
{
    grid->setCellType(GridRange::column(2), GridCellType::comboBox({u"日"_qs, u"ｈ"_qs, u"式"_qs}));
    grid->setText(2, 1, u"日"_qs);
    QString seen;
    QObject::connect(grid, &Grid::comboSelectionChanged, grid,
                     [&](int c, int r) { seen = grid->text(c, r); });
    QSignalSpy changed(grid, &Grid::changed);
    grid->setActiveCell(2, 1);
    grid->setEditMode(true);
    auto* combo = qobject_cast<QComboBox*>(focused());
    ASSERT_NE(combo, nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(seen, u"ｈ"_qs);
    EXPECT_EQ(grid->comboIndex(2, 1), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(GridTest, CopyAndPasteABlockOfTwoByTwo)
{
    grid->setText(1, 1, u"a"_qs);
    grid->setText(2, 1, u"b"_qs);
    grid->setText(1, 2, u"c"_qs);
    grid->setText(2, 2, u"あいう"_qs);
    grid->selectBlock(1, 1, 2, 2);
    grid->copyBlock();
    EXPECT_EQ(QApplication::clipboard()->text(), u"a\tb\nc\tあいう"_qs);

    grid->setCellType(GridRange::cell(4, 4), GridCellType::edit(4));
    grid->setLocked(GridRange::cell(4, 3), true);
    QSignalSpy changed(grid, &Grid::changed);
    grid->setActiveCell(3, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->text(3, 3), u"a"_qs);
    EXPECT_EQ(grid->text(4, 3), QString()); // locked
    EXPECT_EQ(grid->text(3, 4), u"c"_qs);
    EXPECT_EQ(grid->text(4, 4), u"あい"_qs); // cut to 4 bytes
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(GridTest, EnterMovesToTheNextCellAndLeavesTheGridAfterTheLast)
{
    grid->setEnterAction(Grid::EnterAction::Down);
    typeInto(2, 1, u"x"_qs);
    EXPECT_EQ(grid->activeCol(), 2);
    EXPECT_EQ(grid->activeRow(), 2);

    grid->setEnterAction(Grid::EnterAction::Next);
    grid->setColHidden(4, true);
    typeInto(3, 2, u"y"_qs);
    EXPECT_EQ(grid->text(3, 2), u"y"_qs);
    EXPECT_EQ(grid->activeCol(), 1); // hidden column 4 skipped
    EXPECT_EQ(grid->activeRow(), 3);

    grid->setEnterLeavesAtLastCell(true);
    typeInto(3, 5, u"z"_qs);
    EXPECT_EQ(grid->text(3, 5), u"z"_qs);
    EXPECT_EQ(focused(), next);
}

TEST_F(GridTest, DoubleClickOpensTheEditorUnlessTheHandlerActed)
{
    QSignalSpy doubled(grid, &Grid::cellDoubleClicked);
    doubleClick(2, 2);
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_TRUE(grid->isEditing());
    grid->setEditMode(false);

    QObject::connect(grid, &Grid::cellDoubleClicked, grid, [&](int c, int r) {
        grid->setText(c, r, grid->text(c, r).isEmpty() ? u"○"_qs : QString());
        grid->setActiveCell(c + 1, r);
    });
    doubleClick(2, 3);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->text(2, 3), u"○"_qs);
    EXPECT_EQ(grid->activeCol(), 3);
}

TEST_F(GridTest, RightClickReportsPressAndReleaseAndHeadersAreZero)
{
    QSignalSpy right(grid, &Grid::cellRightClicked);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, center(2, 3));
    ASSERT_EQ(right.count(), 2);
    EXPECT_EQ(right.at(0).at(0).toInt(), Grid::RightButtonDown);
    EXPECT_EQ(right.at(1).at(0).toInt(), Grid::RightButtonUp);
    EXPECT_EQ(right.at(1).at(1).toInt(), 2);
    EXPECT_EQ(right.at(1).at(2).toInt(), 3);

    QSignalSpy clicked(grid, &Grid::cellClicked);
    const QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                             header->height() / 2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0), (QList<QVariant>{3, 0}));
}

TEST_F(GridTest, SelectModesRefuseEditingAndSelectWholeRows)
{
    grid->setOperationMode(Grid::OperationMode::ExtendedSelect);
    click(2, 2);
    click(1, 4, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRows(), (QList<int>{2, 4}));
    type(u"x"_qs);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->text(1, 4), QString());

    grid->setOperationMode(Grid::OperationMode::RowMode);
    typeInto(3, 3, u"r"_qs);
    EXPECT_EQ(grid->text(3, 3), u"r"_qs);
    EXPECT_EQ(grid->selectedRows(), (QList<int>{3}));
}

TEST_F(GridTest, KeyDownCanSwallowAKey)
{
    QObject::connect(grid, &Grid::keyDown, grid, [](int key, Qt::KeyboardModifiers, bool* cancel) {
        *cancel = key == Qt::Key_Q;
    });
    grid->setActiveCell(1, 1);
    QTest::keyClick(focused(), Qt::Key_Q);
    EXPECT_FALSE(grid->isEditing());
    QTest::keyClick(focused(), Qt::Key_W);
    QTest::keyClick(focused(), Qt::Key_Q);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->text(1, 1), u"w"_qs);
}

TEST_F(GridTest, ColumnWidthsAreCharacterUnitsKeptAsSet)
{
    grid->setColWidth(2, 14.5);
    EXPECT_DOUBLE_EQ(grid->colWidth(2), 14.5);
    EXPECT_EQ(grid->columnWidth(1), grid->colWidthToPixels(14.5));
    EXPECT_GT(grid->colWidthToPixels(14.5), grid->colWidthToPixels(14));

    grid->setColWidth(3, 0);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_DOUBLE_EQ(grid->colWidth(3), 0.0);
    grid->setColWidth(3, 6.5);
    EXPECT_FALSE(grid->isColumnHidden(2));

    grid->setColHidden(2, true);
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_DOUBLE_EQ(grid->colWidth(2), 14.5); // a hidden column keeps its width
    grid->setColHidden(2, false);
    EXPECT_EQ(grid->columnWidth(1), grid->colWidthToPixels(14.5));

    grid->horizontalHeader()->resizeSection(3, grid->colWidthToPixels(10));
    EXPECT_NEAR(grid->colWidth(4), 10.0, 0.1);
}

TEST_F(GridTest, ACharacterOfWidthIsAHalfWidthCharacterInAJapaneseFont)
{
    // The desktop's Japanese font counts its full-width glyphs in its average
    // width; a column of ten characters is still ten digits wide, not twenty.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    if (QFontInfo(font).family() != font.family())
        GTEST_SKIP() << "the Japanese font is not installed";
    grid->setFont(font);
    const QFontMetrics metrics(font);
    const int width = grid->colWidthToPixels(10);
    EXPECT_GE(width, metrics.horizontalAdvance(QStringLiteral("000000000")));
    EXPECT_LT(width, metrics.horizontalAdvance(QStringLiteral("00000000000000")));
    EXPECT_NEAR(grid->pixelsToColWidth(width), 10.0, 0.1);
}

TEST_F(GridTest, HeadersDefaultToLettersAndRowNumbers)
{
    EXPECT_EQ(grid->colHeaderText(3), u"C"_qs);
    EXPECT_EQ(grid->rowHeaderText(4), u"4"_qs);
    grid->setColHeaderText(3, u"名称"_qs);
    grid->setRowHeaderText(4, QString());
    EXPECT_EQ(grid->colHeaderText(3), u"名称"_qs);
    EXPECT_EQ(grid->rowHeaderText(4), QString());
}

TEST_F(GridTest, PicturesBordersAndBandsAreDrawn)
{
    QPixmap red(8, 8);
    red.fill(Qt::red);
    grid->setImage(u"FreeGyo"_qs, red);
    grid->setCellType(GridRange::column(1), GridCellType::picture());
    grid->setText(1, 2, u"FreeGyo"_qs);
    grid->setBandColors(Qt::white, QColor(255, 255, 200));
    grid->setBorderBelow(3);
    grid->setActiveCell(4, 5);
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect pictureCell = grid->visualRect(grid->gridModel()->index(1, 0));
    const QRect borderCell = grid->visualRect(grid->gridModel()->index(2, 1));
    const QRect evenCell = grid->visualRect(grid->gridModel()->index(3, 2));
    EXPECT_EQ(shot.pixelColor(pictureCell.center()), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(borderCell.center().x(), borderCell.bottom()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(evenCell.center()), QColor(255, 255, 200));
    typeInto(1, 2, u"x"_qs);
    EXPECT_EQ(grid->text(1, 2), u"FreeGyo"_qs);
}

TEST_F(GridTest, SetTextOnTheCellBeingEditedIsNotOverwrittenByTheEditor)
{
    grid->setActiveCell(1, 1);
    type(u"typed"_qs);
    grid->setText(1, 1, u"program"_qs);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->text(1, 1), u"program"_qs);
}

TEST_F(GridTest, ScrollingReportsTheNewTopLeftCell)
{
    grid->setMaxRows(500);
    QSignalSpy topLeft(grid, &Grid::topLeftChanged);
    grid->setActiveCell(1, 400);
    ASSERT_GE(topLeft.count(), 1);
    EXPECT_GT(topLeft.last().at(1).toInt(), 300);
    EXPECT_EQ(topLeft.last().at(0).toInt(), 1);
}

TEST_F(GridTest, RedrawSuspensionGathersAFillIntoOneNotification)
{
    QSignalSpy dataChanged(grid->gridModel(), &QAbstractItemModel::dataChanged);
    {
        Grid::RedrawSuspender outer(*grid);
        {
            Grid::RedrawSuspender inner(*grid);
            for (int r = 1; r <= 5; ++r)
                grid->setText(2, r, QString::number(r));
            grid->setBackColor(GridRange::row(3), Qt::red);
        }
        EXPECT_FALSE(grid->updatesEnabled());
        EXPECT_EQ(dataChanged.count(), 0);
    }
    EXPECT_TRUE(grid->updatesEnabled());
    EXPECT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(grid->text(2, 5), u"5"_qs);
}

} // namespace
