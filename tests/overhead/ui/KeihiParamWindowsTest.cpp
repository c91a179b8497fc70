#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ScreenCentre.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "TitleBar.h"
#include "WholeInBox.h"
#include "job/core/VrkDec.h"
#include "overhead/core/VrkKeihiInf.h"
#include "overhead/ui/frmVrkKeihiEdit.h"
#include "overhead/ui/frmVrkKieihiKihonTbl.h"
#include "platform/ui/Grid.h"
#include "platform/ui/QtMessageService.h"
#include "tests/overhead/core/KeihiTestParam.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using formtesting::child;
using vb::Currency;

Currency amount(const char16_t* text)
{
    return Currency::fromString(text).value();
}

void showActive(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Each character goes where the user's keys go: the grid, then the editor
// the first key opened over the cell's text.
void typeKeys(const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// Types into a grid cell as the user would and ends the edit with the key
// given (Enter moves down, except from the last row).
void typeInto(Grid* grid, int col, int row, const QString& text, Qt::Key leave = Qt::Key_Return)
{
    grid->setFocus();
    grid->setActiveCell(col, row);
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), leave);
    ModalMessages::settle();
}

// Empties a grid cell as the user would: edit, select all, delete.
void clearCell(Grid* grid, int col, int row, Qt::Key leave = Qt::Key_Return)
{
    grid->setFocus();
    grid->setActiveCell(col, row);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), leave);
    ModalMessages::settle();
}

// The ways a user leaves a cell, each a move of the caret that the grid
// asks its window about.
enum class Way { Enter, Down, Up, Click, Tab };

const char* nameOf(Way way)
{
    switch (way) {
    case Way::Enter:
        return "Enter";
    case Way::Down:
        return "Down";
    case Way::Up:
        return "Up";
    case Way::Click:
        return "click";
    case Way::Tab:
        return "Tab";
    }
    return "";
}

// The row a way leaves: Enter and ↓ need one below, ↑ one above.
int rowLeft(Way way)
{
    return way == Way::Up ? 2 : 1;
}

void clickCell(Grid& grid, int col, int row)
{
    const QModelIndex index = grid.gridModel()->index(row - 1, col - 1);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    ModalMessages::settle();
}

void leaveCell(Grid& grid, Way way, int col, int row)
{
    if (way == Way::Click) {
        clickCell(grid, col, row == 1 ? 2 : 1);
        return;
    }
    const Qt::Key key = way == Way::Enter  ? Qt::Key_Return
                        : way == Way::Down ? Qt::Key_Down
                        : way == Way::Up   ? Qt::Key_Up
                                           : Qt::Key_Tab;
    QTest::keyClick(QApplication::focusWidget(), key);
    ModalMessages::settle();
}

// The ways a user closes a parameter window: 閉じる, Esc where the focus is,
// or the window's own close.
enum class Exit { Button, Esc, Close };

void exitBy(QDialog& form, Exit exit)
{
    if (exit == Exit::Button)
        QTest::mouseClick(child<QPushButton>(&form, "cmdEnd"), Qt::LeftButton);
    else if (exit == Exit::Esc)
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
    else
        form.close();
    ModalMessages::settle();
}

// Clicks the cell and types over it; an empty text empties it with F2,
// Ctrl+A and BackSpace.
void typeOver(Grid& grid, int col, int row, const QString& text)
{
    clickCell(grid, col, row);
    if (!text.isEmpty()) {
        typeKeys(text);
        return;
    }
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
}

using gridmending::editedCell;
using gridmending::textsOf;

// A cell given what it refuses, and the mend typed after. The refusal names
// the row by what its first column shows (%1).
struct Mend
{
    const char* grid;
    int col;
    QString refused;
    const char16_t* refusal;
    const char16_t* mend;
    const char16_t* mended;
};

// The land file's cells of each window, with refusals of every kind and
// mends in every form a figure is typed.
QList<Mend> mendsOf(bool table)
{
    if (table)
        return {
            {"ssKosyu", 2, u"　"_qs, u"工種区分 %1 の名称を入力して下さい", u"改修工事",
             u"改修工事"},
            {"ssChiiki", 2, QString(128, u'長'), u"地域区分 %1 の名称が長すぎます", u"山間部",
             u"山間部"},
            {"ssTaisyo", 2, u"abc"_qs, u"対象額区分 %1の下限(円)が数値ではありません",
             u"７，０００，０００", u"7,000,000"},
            {"ssTaisyo", 3, u"1/2"_qs, u"対象額区分 %1の上限(円)が数値ではありません", u"1.2e9",
             u"1,200,000,000"},
            {"ssTaisyo", 2, u"1e11"_qs,
             u"対象額区分 %1の下限(円)が不正です ０から99,999,999,999までの値を入力して下さい",
             u"８，０００，０００", u"8,000,000"},
            {"ssTaisyo", 3, u"-1"_qs,
             u"対象額区分 %1の上限(円)が不正です ０から99,999,999,999までの値を入力して下さい",
             u"4999999.5", u"5,000,000"},
        };
    return {
        {"ssRitu", 2, u"abc"_qs, u"%1の下限率(%)が数値ではありません", u"１２．５", u"12.5"},
        {"ssRitu", 3, u""_qs, u"%1のAを入力して下さい", u"2.5E+2", u"250"},
        {"ssRitu", 4, u"1/2"_qs, u"%1のbが数値ではありません", u"0.12-", u"-0.12"},
        {"ssRitu", 5, u"999999999999999"_qs, u"%1の上限率(%)が大きすぎます", u"1,234.5", u"1234.5"},
        {"ssRitu", 3, u"."_qs, u"%1のAが数値ではありません", u"１．２３４５６７８９e2",
         u"123.4568"},
        {"ssHoseiti", 2, u"-"_qs, u"%1の補正値が数値ではありません", u"１．０６", u"1.06"},
    };
}

class KeihiParamWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
        VrkDec::gKit.zeiritu = 10;
    }
    QString landPath() const { return folders.programDir() + QStringLiteral("/keihi.inf"); }
    QByteArray landFile() const { return TestFolders::readFile(landPath()); }
    KeihiParam stored() const
    {
        KeihiParam param;
        EXPECT_TRUE(VrkKeihi::ReadKeihiFile(param, landPath(), KeihiFamily::Land));
        return param;
    }

    // Each cell of the window given what it refuses and left `way`: one
    // message naming it, the typed text and the caret stay in the cell, and
    // no editor opens on another. The mend typed at once lands in that cell
    // and leaves it the same way with no message and no other cell changed;
    // 閉じる and はい save it, and the window opened again shows it.
    void expectEveryMendInPlace(bool table, Way way)
    {
        std::unique_ptr<QDialog> form = openWindow(table);
        const int row = rowLeft(way);
        QMap<QPair<QString, int>, QString> saved;
        for (const Mend& m : mendsOf(table)) {
            SCOPED_TRACE(testing::Message()
                         << m.grid << ' ' << m.col << ' ' << m.refused.left(8).toStdString());
            Grid& grid = *child<Grid>(form.get(), m.grid);
            const QList<QStringList> before = textsOf(grid);
            messages.clear();
            typeOver(grid, m.col, row, m.refused);
            leaveCell(grid, way, m.col, row);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.lastPrompt().startsWith(
                QString::fromUtf16(m.refusal).arg(grid.text(1, row))))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.activeCol(), m.col);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_EQ(grid.text(m.col, row), m.refused);
            EXPECT_TRUE(gridmending::keyboardInGrid(grid)) << keyboardHolder().toStdString();
            if (grid.isEditing()) {
                EXPECT_EQ(editedCell(grid), QPoint(m.col, row));
            }

            typeKeys(QString::fromUtf16(m.mend));
            leaveCell(grid, way, m.col, row);
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.text(m.col, row), QString::fromUtf16(m.mended));
            // Mended, the cell is left the way asked, in its own column: the
            // basic table's caret went to the first column whenever an edit
            // ended, as the focus came back to the grid.
            if (way != Way::Tab) {
                EXPECT_EQ(grid.activeCol(), m.col);
                EXPECT_EQ(grid.activeRow(), row == 1 ? 2 : 1);
            }
            QList<QStringList> after = textsOf(grid);
            after[row - 1][m.col - 1] = before[row - 1][m.col - 1];
            EXPECT_EQ(after, before);
            saved[{QString::fromLatin1(m.grid), m.col}] = QString::fromUtf16(m.mended);
        }
        messages.answer(vbYes);
        QTest::mouseClick(child<QPushButton>(form.get(), "cmdEnd"), Qt::LeftButton);
        ASSERT_FALSE(form->isVisible()) << messages.lastPrompt().toStdString();

        form = openWindow(table);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            EXPECT_EQ(
                child<Grid>(form.get(), it.key().first.toLatin1())->text(it.key().second, row),
                it.value())
                << it.key().first.toStdString() << ' ' << it.key().second;
        }
        form->close();
    }

    static std::unique_ptr<QDialog> openWindow(bool table)
    {
        std::unique_ptr<QDialog> form;
        if (table)
            form = std::make_unique<frmVrkKieihiKihonTbl>(KeihiFamily::Land);
        else
            form = std::make_unique<frmVrkKeihiEdit>(KeihiFamily::Land);
        showActive(*form);
        return form;
    }

    TestFolders folders;
    ModalMessages messages;
};

TEST_F(KeihiParamWindowsTest, BasicTableShowsTheFileAndClosesWithoutEditsSilently)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    showActive(form);
    expectCentred(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("国土交通省基本経費テーブル"));
    EXPECT_EQ(child<QLineEdit>(&form, "txtVersion")->text(), QStringLiteral("試験用"));
    EXPECT_EQ(child<QLineEdit>(&form, "txtZeiritu")->text(), QStringLiteral("10"));
    auto* kosyu = child<Grid>(&form, "ssKosyu");
    ASSERT_EQ(kosyu->maxRows(), 2);
    EXPECT_EQ(kosyu->text(1, 2), QStringLiteral("02"));
    EXPECT_EQ(kosyu->text(2, 2), QStringLiteral("トンネル工事"));
    EXPECT_EQ(child<Grid>(&form, "ssChiiki")->text(2, 1), QStringLiteral("大都市"));
    auto* taisyo = child<Grid>(&form, "ssTaisyo");
    ASSERT_EQ(taisyo->maxRows(), 2);
    EXPECT_EQ(child<QLabel>(&form, "lblMidasi0")->text(), QStringLiteral("6,000,000円以下"));
    EXPECT_EQ(child<QLabel>(&form, "lblMidasi1")->text(),
              QStringLiteral("6,000,000円を超え1,000,000,000円以下"));
    EXPECT_EQ(child<QLabel>(&form, "lblMidasi2")->text(),
              QStringLiteral("1,000,000,000円を超えるもの"));
    // Another row shows its own bracket.
    taisyo->setFocus();
    taisyo->setActiveCell(2, 2);
    EXPECT_EQ(child<QLabel>(&form, "lblMidasi2")->text(),
              QStringLiteral("3,000,000,000円を超えるもの"));

    const QByteArray before = landFile();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(landFile(), before);
}

// Both families' basic tables hold no control box, minimise or maximise
// button and keep their size; they close through 閉じる and Esc.
TEST_F(KeihiParamWindowsTest, BasicTablesHoldTheTitleBarAndBorderTheyWereDesignedWith)
{
    ASSERT_TRUE(keihitest::writeFile(folders.programDir() + QStringLiteral("/keihiN.inf"),
                                     keihitest::landBytes()));
    for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
        for (const char* closeButton : {"cmdEnd", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(testing::Message() << int(family) << (closeButton ? closeButton : "Esc"));
            frmVrkKieihiKihonTbl form(family);
            showActive(form);
            titlebar::expectAsDesigned(&form, {.controlBox = false});
            titlebar::expectClosesThrough(&form, closeButton);
        }
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

TEST_F(KeihiParamWindowsTest, BasicTableSavesTheWholeFileOnlyOnYes)
{
    const QByteArray before = landFile();
    {
        frmVrkKieihiKihonTbl form(KeihiFamily::Land);
        showActive(form);
        auto* taisyo = child<Grid>(&form, "ssTaisyo");
        typeInto(taisyo, 2, 2, QStringLiteral("7000000"));
        EXPECT_EQ(child<QLabel>(&form, "lblMidasi0")->text(), QStringLiteral("7,000,000円以下"));
        // Cancel keeps the window; No closes it with nothing written.
        messages.answer(vbCancel);
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral(
                      "経費パラメータ基本テーブルの編集を終了します   \n保存してよろしいですか？"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("確認"));
        messages.answer(vbNo);
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(landFile(), before);
    }

    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    showActive(form);
    auto* taisyo = child<Grid>(&form, "ssTaisyo");
    typeInto(taisyo, 2, 2, QStringLiteral("7000000"));
    clearCell(taisyo, 3, 1);
    // A name with a comma is written so that it reads back whole.
    auto* kosyu = child<Grid>(&form, "ssKosyu");
    typeInto(kosyu, 2, 1, QStringLiteral("河川,護岸"));
    typeInto(kosyu, 2, 2, QStringLiteral("隧道工事"));
    auto* version = child<QLineEdit>(&form, "txtVersion");
    version->setFocus();
    version->selectAll();
    QTest::keyClicks(version, QStringLiteral("R6"));
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());

    const KeihiParam param = stored();
    EXPECT_EQ(param.Version, QStringLiteral("R6"));
    EXPECT_EQ(param.Kosyu[0].Name, QStringLiteral("河川,護岸"));
    EXPECT_EQ(param.Kosyu[1].Name, QStringLiteral("隧道工事"));
    EXPECT_EQ(param.Taisyo[0].Jogen, Currency());
    EXPECT_EQ(param.Taisyo[1].Kagen, amount(u"7000000"));
    // The stored captions follow the new bounds; the rest of the file stays.
    EXPECT_EQ(param.Taisyo[1].Midasi[0], QStringLiteral("700万円以下"));
    EXPECT_EQ(param.Taisyo[1].Midasi[2], QStringLiteral("30億円を超えるもの"));
    EXPECT_EQ(param.Date, QStringLiteral("2022/04/01"));
    EXPECT_EQ(param.Tbl(KeihiTblGenba).Gyo[0].HighRitu, amount(u"21.5"));
}

// The version text 「R6,改定」 came back as 「R6」, " v1 " as "v1" and a
// quoted one without its quotes; a version or name past the 254 bytes the
// reader takes came back cut, and the save said nothing. Each now reads back
// as typed, and what the reader would cut is refused with the file as it was.
TEST_F(KeihiParamWindowsTest, BasicTableSavesTextsThatReadBackWhole)
{
    const auto typeVersion = [](QWidget& form, const QString& text) {
        auto* version = child<QLineEdit>(&form, "txtVersion");
        version->setFocus();
        version->selectAll();
        version->insert(text);
    };
    for (const QString& text :
         {QStringLiteral("R6,改定"), QStringLiteral(" v1 "), QStringLiteral("\"q\""),
          QStringLiteral("改定\"2\", 第3版"), QString(127, u'版')}) {
        SCOPED_TRACE(text.toStdString());
        frmVrkKieihiKihonTbl form(KeihiFamily::Land);
        showActive(form);
        typeVersion(form, text);
        messages.answer(vbYes);
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(stored().Version, text);
    }

    const QByteArray before = landFile();
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    showActive(form);
    // 128 double-byte characters are 256 bytes.
    auto* kosyu = child<Grid>(&form, "ssKosyu");
    typeInto(kosyu, 2, 1, QString(128, u'長'));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("工種区分 01 の名称が長すぎます"));
    EXPECT_EQ(kosyu->text(2, 1), QString(128, u'長'));
    EXPECT_EQ(kosyu->activeRow(), 1);
    typeVersion(form, QString(128, u'版'));
    messages.answer(vbYes);
    form.close();
    ModalMessages::settle();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("バージョンが長すぎます"));
    EXPECT_TRUE(child<QLineEdit>(&form, "txtVersion")->hasFocus())
        << keyboardHolder().toStdString();
    EXPECT_EQ(landFile(), before);
    messages.answer(vbNo);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(landFile(), before);
}

// An emptied 工種区分 name was saved without a word as "01=", which the
// reader then refused: 経費計算 and both editors opened with no rows, and the
// rate editor's next save cut the rates out of the file. A name left empty or
// blank (ASCII or full-width) is now refused naming its row where the cell is
// left, the caret staying in it, and again at the save, with the file as it
// was, whichever way the window is left; the name typed next mends it.
TEST_F(KeihiParamWindowsTest, BasicTableRefusesAnEmptiedOrBlankName)
{
    const QString agriPath = folders.programDir() + QStringLiteral("/keihiN.inf");
    ASSERT_TRUE(keihitest::writeFile(agriPath, keihitest::landBytes()));
    const struct
    {
        KeihiFamily family;
        const char* grid;
        int row;
        const char16_t* typed; // null: emptied with F2, Ctrl+A, BackSpace
        Exit exit;
        const char16_t* message;
    } cases[] = {
        {KeihiFamily::Land, "ssKosyu", 1, nullptr, Exit::Button,
         u"工種区分 01 の名称を入力して下さい"},
        {KeihiFamily::Land, "ssKosyu", 2, u"　", Exit::Esc, u"工種区分 02 の名称を入力して下さい"},
        {KeihiFamily::Land, "ssChiiki", 1, u"  ", Exit::Close,
         u"地域区分 01 の名称を入力して下さい"},
        {KeihiFamily::Agriculture, "ssChiiki", 2, nullptr, Exit::Button,
         u"地域区分 02 の名称を入力して下さい"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << ' ' << c.row);
        const QString path = c.family == KeihiFamily::Land ? landPath() : agriPath;
        const QByteArray before = TestFolders::readFile(path);
        messages.clear();
        frmVrkKieihiKihonTbl form(c.family);
        showActive(form);
        auto* grid = child<Grid>(&form, c.grid);
        // Enter leaves the first row downwards, ↑ the last one upwards.
        const Qt::Key way = c.row == 1 ? Qt::Key_Return : Qt::Key_Up;
        if (c.typed)
            typeInto(grid, 2, c.row, QString::fromUtf16(c.typed), way);
        else
            clearCell(grid, 2, c.row, way);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(c.message));
        EXPECT_EQ(grid->activeCol(), 2);
        EXPECT_EQ(grid->activeRow(), c.row);
        EXPECT_TRUE(gridmending::keyboardInGrid(*grid)) << keyboardHolder().toStdString();

        messages.answer(vbYes);
        exitBy(form, c.exit);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.count(), 3);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(c.message));
        EXPECT_EQ(grid->activeRow(), c.row);
        EXPECT_TRUE(gridmending::keyboardInGrid(*grid)) << keyboardHolder().toStdString();
        EXPECT_EQ(TestFolders::readFile(path), before);

        // What is typed next lands in the refused cell and is saved.
        for (QChar ch : QStringLiteral("改修工事"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        messages.answer(vbYes);
        exitBy(form, c.exit);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(messages.count(), 4);
        KeihiParam param;
        ASSERT_TRUE(VrkKeihi::ReadKeihiFile(param, path, c.family));
        const QList<KeihiKbn>& names = QByteArray(c.grid) == "ssKosyu" ? param.Kosyu : param.Chiiki;
        EXPECT_EQ(names[c.row - 1].Name, QStringLiteral("改修工事"));
        ASSERT_TRUE(keihitest::writeFile(path, before));
    }
}

// A file its reader refused (here as the emptied name left it, and with a
// rate that is no number) was opened with what had been read, and a save
// wrote that part back: a count of 0 under every section not reached, the
// rates and brackets gone. Both editors now open such a file for viewing
// only, say so, take no edit and close without a question, the file as it
// was.
TEST_F(KeihiParamWindowsTest, ParameterWindowsOnlyShowAFileTheirReaderRefused)
{
    QString text = QString::fromUtf8(keihitest::LandFile);
    const struct
    {
        const char* from;
        const char* to;
        const char* item;
    } faults[] = {
        {"01=河川工事", "01=", "[工種]"},
        {"01=,, 12.5,", "01=,, abc,", "[共通仮設費]"},
    };
    for (const auto& fault : faults) {
        for (const bool table : {true, false}) {
            SCOPED_TRACE(testing::Message() << fault.item << (table ? " basic table" : " editor"));
            QString faulty = text;
            faulty.replace(QString::fromUtf8(fault.from), QString::fromUtf8(fault.to));
            ASSERT_TRUE(keihitest::writeFile(landPath(), text::toCp932(faulty)));
            const QByteArray before = landFile();
            messages.clear();
            std::unique_ptr<QDialog> form = openWindow(table);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ") +
                                                 QString::fromUtf8(fault.item));
            const auto* notice = form->findChild<QLabel*>(QStringLiteral("lblReadOnly"));
            EXPECT_TRUE(notice && notice->isVisible());

            // Every edit the window would otherwise take.
            auto* box = child<QLineEdit>(form.get(), table ? "txtVersion" : "txta");
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("9"));
            EXPECT_FALSE(box->text().endsWith(u'9'));
            for (const char* name : table ? std::vector<const char*>{"ssKosyu", "ssTaisyo"}
                                          : std::vector<const char*>{"ssRitu", "ssHoseiti"}) {
                Grid* grid = child<Grid>(form.get(), name);
                if (grid->maxRows() == 0)
                    continue;
                const QString shown = grid->text(2, 1);
                typeInto(grid, 2, 1, QStringLiteral("7"));
                EXPECT_EQ(grid->text(2, 1), shown) << name;
            }
            messages.answer(vbYes);
            QTest::mouseClick(child<QPushButton>(form.get(), "cmdEnd"), Qt::LeftButton);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(landFile(), before);
        }
    }
}

// A bound is read by the one reader of typed figures: full-width, separated
// and exponent forms keep their value, formed "#,##0", and a cleared cell is
// a bound of 0.
TEST_F(KeihiParamWindowsTest, BasicTableReadsABoundAsTyped)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    showActive(form);
    auto* taisyo = child<Grid>(&form, "ssTaisyo");
    const struct
    {
        int col;
        int row;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {2, 1, u"７，０００，０００", u"7,000,000"},
        {3, 1, u"1.2e9", u"1,200,000,000"},
        {2, 2, u"4999999.5", u"5,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        typeInto(taisyo, c.col, c.row, QString::fromUtf16(c.typed));
        EXPECT_EQ(taisyo->text(c.col, c.row), QString::fromUtf16(c.shown));
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(child<QLabel>(&form, "lblMidasi0")->text(), QStringLiteral("5,000,000円以下"));
    clearCell(taisyo, 3, 2);
    EXPECT_EQ(taisyo->text(3, 2), QStringLiteral("0"));
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    const KeihiParam param = stored();
    EXPECT_EQ(param.Taisyo[0].Kagen, amount(u"7000000"));
    EXPECT_EQ(param.Taisyo[0].Jogen, amount(u"1200000000"));
    EXPECT_EQ(param.Taisyo[1].Kagen, amount(u"5000000"));
    EXPECT_EQ(param.Taisyo[1].Jogen, Currency());
}

TEST_F(KeihiParamWindowsTest, ParameterEditorMapsEachKindToItsTable)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    expectCentred(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("国土交通省経費パラメータ"));
    EXPECT_TRUE(child<QGroupBox>(&form, "fraImage")->isVisible());
    EXPECT_EQ(child<QLineEdit>(&form, "txta")->text(), QStringLiteral("7.3"));
    EXPECT_EQ(child<QLineEdit>(&form, "txtImgMax")->text(), QStringLiteral("1,000,000,000"));

    auto* ritu = child<Grid>(&form, "ssRitu");
    auto* rituKbn = child<QComboBox>(&form, "cboRituKbn");
    EXPECT_EQ(rituKbn->currentText(), QStringLiteral("現場管理費"));
    ASSERT_EQ(ritu->maxRows(), 2);
    const QStringList genbaRow1 = {QStringLiteral("河川工事"), QStringLiteral("39"),
                                   QStringLiteral("258.5811"), QStringLiteral("-0.1200176"),
                                   QStringLiteral("21.5"),     QStringLiteral("01"),
                                   QStringLiteral("True")};
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(ritu->text(col, 1), genbaRow1[col - 1]) << col;
    rituKbn->setCurrentIndex(1);
    EXPECT_EQ(ritu->text(2, 1), QStringLiteral("12.5"));
    EXPECT_EQ(ritu->text(7, 2), QStringLiteral("False"));

    // The bracket caption of the cell's range, nothing beside the figures.
    auto* ref = child<QLabel>(&form, "lblRefKbn0");
    ritu->setFocus();
    const struct
    {
        int col;
        const char16_t* caption;
    } refs[] = {{1, u""},
                {2, u"600万円以下"},
                {3, u"600万円を超え10億円以下"},
                {4, u"600万円を超え10億円以下"},
                {5, u"10億円を超えるもの"},
                {6, u""},
                {7, u""}};
    for (const auto& r : refs) {
        ritu->setActiveCell(r.col, 1);
        EXPECT_EQ(ref->text(), QString::fromUtf16(r.caption)) << r.col;
    }

    auto* hoseiKbn = child<QComboBox>(&form, "cboHoseiKbn");
    auto* hosei = child<Grid>(&form, "ssHoseiti");
    ASSERT_EQ(hoseiKbn->count(), 5);
    const struct
    {
        const char16_t* kind;
        QStringList rows;
        QStringList values;
    } kinds[] = {
        {u"現場管理費", {u"大都市"_qs, u"地方部"_qs}, {u"1.5"_qs, u"0"_qs}},
        {u"共通仮設費", {u"大都市"_qs, u"地方部"_qs}, {u"2"_qs, u"0"_qs}},
        {u"一般管理費",
         {u"0≦前払金支出割合(%)≦5"_qs, u"5＜前払金支出割合(%)≦15"_qs,
          u"15＜前払金支出割合(%)≦25"_qs, u"25＜前払金支出割合(%)≦35"_qs},
         {u"1.05"_qs, u"1.04"_qs, u"1.03"_qs, u"1.01"_qs}},
        {u"イメージアップ経費", {u"大都市"_qs, u"地方部"_qs}, {u"1.5"_qs, u"0"_qs}},
        {u"現場管理費（積雪寒冷地用）",
         {u"5級地"_qs, u"4級地"_qs, u"3級地"_qs, u"2級地"_qs, u"1級地"_qs},
         {u"0.4"_qs, u"0.8"_qs, u"1.2"_qs, u"1.6"_qs, u"2"_qs}},
    };
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        SCOPED_TRACE(i);
        hoseiKbn->setCurrentIndex(i);
        EXPECT_EQ(hoseiKbn->currentText(), QString::fromUtf16(kinds[i].kind));
        ASSERT_EQ(hosei->maxRows(), kinds[i].rows.size());
        for (int row = 1; row <= hosei->maxRows(); ++row) {
            EXPECT_EQ(hosei->text(1, row), kinds[i].rows[row - 1]);
            EXPECT_EQ(hosei->text(2, row), kinds[i].values[row - 1]);
        }
    }

    const QByteArray before = landFile();
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(landFile(), before);
}

TEST_F(KeihiParamWindowsTest, ParameterEditorWritesTheWholeFileOnYesAndNothingOnNo)
{
    const QByteArray before = landFile();
    {
        frmVrkKeihiEdit form(KeihiFamily::Land);
        showActive(form);
        child<QComboBox>(&form, "cboHoseiKbn")->setCurrentIndex(4);
        typeInto(child<Grid>(&form, "ssHoseiti"), 2, 1, QStringLiteral("0.5"));
        EXPECT_TRUE(form.dirty());
        messages.answer(vbNo);
        form.close();
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("経費パラメータの編集を終了します   \n保存してよろしいですか？"));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(landFile(), before);
    }
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    child<QComboBox>(&form, "cboHoseiKbn")->setCurrentIndex(4);
    typeInto(child<Grid>(&form, "ssHoseiti"), 2, 1, QStringLiteral("0.5"));
    typeInto(child<Grid>(&form, "ssRitu"), 2, 2, QStringLiteral("36"));
    auto* fix = child<QLineEdit>(&form, "txtImgFix");
    fix->setFocus();
    fix->selectAll();
    QTest::keyClicks(fix, QStringLiteral("0.9"));
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());

    const KeihiParam param = stored();
    EXPECT_EQ(param.Tbl(KeihiTblSnow).Hosei[0], amount(u"0.5"));
    EXPECT_EQ(param.Tbl(KeihiTblSnow).Hosei[4], amount(u"2"));
    EXPECT_EQ(param.Tbl(KeihiTblGenba).Gyo[1].LowRitu, amount(u"36"));
    EXPECT_EQ(param.Tbl(KeihiTblGenba).Gyo[0].LowRitu, amount(u"39"));
    EXPECT_EQ(param.ImageFix, amount(u"0.9"));
    EXPECT_EQ(param.ImageA, amount(u"7.3"));
    EXPECT_EQ(param.Tbl(KeihiTblIppan).Hosei[3], amount(u"1.01"));
    EXPECT_EQ(param.Taisyo[0].Midasi[1], QStringLiteral("600万円を超え10億円以下"));
    EXPECT_EQ(param.Kosyu[1].Name, QStringLiteral("トンネル工事"));
}

// An image-up figure that is no number or beyond Currency's range is named
// where its box is left, and 閉じる with はい saves nothing while one is left;
// mended, it is saved.
TEST_F(KeihiParamWindowsTest, ParameterEditorRefusesAnImageUpFigureItCannotHold)
{
    const struct
    {
        const char* box;
        const char* typed;
        const char* message;
        const char* mended;
        Currency KeihiParam::*field;
    } cases[] = {
        {"txta", "abc", "イメージアップ経費率のｉ＝ の係数が数値ではありません", "7.5",
         &KeihiParam::ImageA},
        {"txtb", "1-2", "イメージアップ経費率のＰi ^ の指数が数値ではありません", "-0.5",
         &KeihiParam::ImageB},
        {"txtImgMax", "99999999999999999999",
         "イメージアップ経費率の円を超えた場合の金額が大きすぎます", "2,000,000,000",
         &KeihiParam::ImageMax},
        {"txtImgFix", "99999999999999999999", "イメージアップ経費率の超えた場合の率が大きすぎます",
         "0.95", &KeihiParam::ImageFix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QByteArray before = landFile();
        frmVrkKeihiEdit form(KeihiFamily::Land);
        showActive(form);
        auto* box = child<QLineEdit>(&form, c.box);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        formtesting::typeText(box, QString::fromUtf8(c.typed));
        // Left backwards: forwards, the last box is left for 閉じる, whose
        // question reads it.
        QTest::keyClick(box, Qt::Key_Backtab);
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("国土交通省経費パラメータ"));
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus());

        messages.answer(vbYes);
        child<QPushButton>(&form, "cmdEnd")->click();
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(landFile(), before);
        QApplication::processEvents();
        EXPECT_TRUE(box->hasFocus());

        box->selectAll();
        formtesting::typeText(box, QString::fromUtf8(c.mended));
        messages.answer(vbYes);
        child<QPushButton>(&form, "cmdEnd")->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(stored().*c.field, amount(QString::fromUtf8(c.mended).toStdU16String().c_str()));
        ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
    }
}

// An image-up figure typed and left for a way out is read by the closing's
// question: 閉じる asks at its first click as Esc and the window's close do,
// where the refusal came first and held the click. はい names the box and
// keeps the window; いいえ leaves the file as it was.
TEST_F(KeihiParamWindowsTest, ParameterEditorAsksAtTheFirstClickWithARefusedImageUpFigure)
{
    const QString question = QStringLiteral("経費パラメータの編集を終了します");
    const QString refusal = QStringLiteral("イメージアップ経費率のｉ＝ の係数が数値ではありません");
    for (const Exit exit : {Exit::Button, Exit::Esc, Exit::Close}) {
        for (const int answer : {vbYes, vbNo}) {
            SCOPED_TRACE(int(exit) * 10 + answer);
            const QByteArray before = landFile();
            frmVrkKeihiEdit form(KeihiFamily::Land);
            showActive(form);
            auto* box = child<QLineEdit>(&form, "txta");
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            formtesting::typeText(box, QStringLiteral("abc"));
            messages.clear();
            messages.answer(answer);
            exitBy(form, exit);
            ASSERT_GE(messages.count(), 1);
            EXPECT_TRUE(messages.shown().first().prompt.startsWith(question))
                << messages.shown().first().prompt.toStdString();
            if (answer == vbYes) {
                EXPECT_EQ(messages.count(), 2);
                EXPECT_TRUE(messages.lastPrompt().startsWith(refusal))
                    << messages.lastPrompt().toStdString();
                EXPECT_TRUE(form.isVisible());
                QApplication::processEvents();
                EXPECT_EQ(box->text(), QStringLiteral("abc")) << "kept to mend";
                messages.answer(vbNo);
                exitBy(form, Exit::Close);
            } else {
                EXPECT_EQ(messages.count(), 1);
            }
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(landFile(), before);
        }
    }
}

// A figure or name refused where its cell was left (a bound, a rate, a
// coefficient, a correction, a name too long) was given back its stored
// figure at once and the caret moved on, so that the mend the user typed
// next landed in the next cell and what had been typed was gone. Each now
// keeps what was typed and the caret, whichever way the cell is left; the
// mend typed next lands in it, and 閉じる and はい save it.
TEST_F(KeihiParamWindowsTest, ARefusedCellKeepsTheCaretAndWhatWasTypedToBeMended)
{
    for (const Way way : {Way::Enter, Way::Down, Way::Up, Way::Click}) {
        for (const bool table : {true, false}) {
            SCOPED_TRACE(testing::Message() << nameOf(way) << (table ? " basic table" : " editor"));
            ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
            expectEveryMendInPlace(table, way);
        }
    }
}

// Tab too leaves a refused cell with the caret and what was typed in it, and
// opens no editor on the next cell for the mend to land in.
TEST_F(KeihiParamWindowsTest, ARefusedCellLeftWithTabKeepsTheCaretForTheMend)
{
    for (const bool table : {true, false}) {
        SCOPED_TRACE(table ? "basic table" : "editor");
        ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
        expectEveryMendInPlace(table, Way::Tab);
    }
}

// A figure refused where its cell was left, then refused again as a click
// took the keyboard to another grid, and passed by for a switch to another
// window, is named again at the save, whichever way the window is closed:
// the window stays open with the file as it was, the caret goes back to the
// cell with what was typed, and the mend typed there is saved.
TEST_F(KeihiParamWindowsTest, ARefusedCellIsNamedAtTheSaveAfterAWindowSwitchAndNothingIsWritten)
{
    const struct
    {
        bool table;
        const char* grid;
        int col;
        const char* other;
        const char16_t* refusal;
        const char16_t* mend;
    } windows[] = {
        {true, "ssTaisyo", 3, "ssKosyu", u"対象額区分 01の上限(円)が数値ではありません",
         u"２，０００，０００，０００"},
        {false, "ssRitu", 3, "ssHoseiti", u"河川工事のAが数値ではありません", u"２６０．５"},
    };
    for (const auto& w : windows) {
        for (const Exit exit : {Exit::Button, Exit::Esc, Exit::Close}) {
            SCOPED_TRACE(testing::Message() << w.grid << ' ' << int(exit));
            ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
            const QByteArray before = landFile();
            messages.clear();
            std::unique_ptr<QDialog> form = openWindow(w.table);
            Grid& grid = *child<Grid>(form.get(), w.grid);
            typeOver(grid, w.col, 1, QStringLiteral("abc"));
            // Away to another window and back: the edit is no leaving.
            QWidget other;
            other.show();
            showActive(other);
            showActive(*form);
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            leaveCell(grid, Way::Enter, w.col, 1);
            ASSERT_EQ(messages.count(), 1);
            Grid& otherGrid = *child<Grid>(form.get(), w.other);
            const int otherRow = otherGrid.activeRow();
            clickCell(otherGrid, 2, 2);
            EXPECT_EQ(messages.count(), 2);
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(w.refusal));
            EXPECT_EQ(otherGrid.activeRow(), otherRow) << "the click moved the other grid's caret";
            EXPECT_TRUE(gridmending::keyboardInGrid(grid)) << keyboardHolder().toStdString();

            messages.answer(vbYes);
            exitBy(*form, exit);
            EXPECT_TRUE(form->isVisible());
            ASSERT_EQ(messages.count(), 4);
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(w.refusal));
            EXPECT_EQ(landFile(), before);
            EXPECT_EQ(QApplication::focusWidget(), &grid);
            EXPECT_EQ(grid.activeCol(), w.col);
            EXPECT_EQ(grid.activeRow(), 1);
            EXPECT_EQ(grid.text(w.col, 1), QStringLiteral("abc"));

            typeKeys(QString::fromUtf16(w.mend));
            leaveCell(grid, Way::Enter, w.col, 1);
            messages.answer(vbYes);
            exitBy(*form, exit);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(messages.count(), 5);
            const KeihiParam param = stored();
            if (w.table) {
                EXPECT_EQ(param.Taisyo[0].Jogen, amount(u"2000000000"));
            } else {
                EXPECT_DOUBLE_EQ(param.Tbl(KeihiTblGenba).Gyo[0].A, 260.5);
            }
        }
    }
}

// Choosing another rate or correction kind while a cell of the grid holds a
// refused figure would have refilled the grid over it, unsaid: the keyboard
// going to the list is refused naming the cell, the list keeps the kind shown
// and the caret stays in the cell. Mended, the choice is taken and the mend
// saved.
TEST_F(KeihiParamWindowsTest, ParameterEditorKeepsTheKindWhileACellIsRefused)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    const struct
    {
        const char* list;
        const char* grid;
        int col;
        const char16_t* refusal;
        const char16_t* otherFirst; // column `col` of row 1 under the second kind
    } kinds[] = {
        {"cboRituKbn", "ssRitu", 4, u"河川工事のbが数値ではありません", u"-0.1870824"},
        {"cboHoseiKbn", "ssHoseiti", 2, u"大都市の補正値を入力して下さい", u"2"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.list);
        auto* list = child<QComboBox>(&form, k.list);
        Grid& grid = *child<Grid>(&form, k.grid);
        typeOver(grid, k.col, 1, k.col == 2 ? QString() : QStringLiteral("abc"));
        leaveCell(grid, Way::Down, k.col, 1);
        messages.clear();
        // The keyboard going to the list leaves the cell, which refuses.
        list->setFocus(Qt::TabFocusReason);
        ModalMessages::settle();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(k.refusal));
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), &grid);
        EXPECT_EQ(grid.activeRow(), 1);
        EXPECT_EQ(grid.activeCol(), k.col);
        EXPECT_EQ(grid.text(k.col, 1), k.col == 2 ? QString() : QStringLiteral("abc"));

        typeKeys(QStringLiteral("0.5"));
        leaveCell(grid, Way::Down, k.col, 1);
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(grid.text(k.col, 1), QString::fromUtf16(k.otherFirst));
    }
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    const KeihiParam param = stored();
    EXPECT_DOUBLE_EQ(param.Tbl(KeihiTblGenba).Gyo[0].B, 0.5);
    EXPECT_EQ(param.Tbl(KeihiTblGenba).Hosei[0], amount(u"0.5"));
}

// Entering a basic-table grid puts the caret on its first row, but not out
// of a refused cell: the refusal came again at each message box's close, as
// the focus came back, so that the window could not be left; a click from
// another grid onto another cell asked about it twice. Each click away from
// the refused cell asks once.
TEST_F(KeihiParamWindowsTest, BasicTableNamesARefusedCellOnceAsTheFocusComesBackAfterAWindowSwitch)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    showActive(form);
    Grid& taisyo = *child<Grid>(&form, "ssTaisyo");
    const QString bound = taisyo.text(3, 2);
    typeOver(taisyo, 3, 2, QStringLiteral("abc"));
    leaveCell(taisyo, Way::Up, 3, 2);
    ASSERT_EQ(messages.count(), 1);

    clickCell(*child<Grid>(&form, "ssChiiki"), 2, 2);
    EXPECT_EQ(messages.count(), 2);
    clickCell(taisyo, 2, 1);
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(taisyo.activeRow(), 2);
    EXPECT_EQ(taisyo.activeCol(), 3);
    // Entered with Tab from the grid before it.
    child<Grid>(&form, "ssChiiki")->setFocus();
    taisyo.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(messages.count(), 3) << messages.lastPrompt().toStdString();
    EXPECT_EQ(taisyo.activeRow(), 2);
    taisyo.setText(3, 2, bound);

    // The messages as the program shows them: the focus goes to each box
    // and comes back to the grid with the window.
    struct ShownBoxes final : msg::MessageService
    {
        int show(const msg::Message& message) override
        {
            if (++shown > 3)
                return message.defaultResult();
            QTimer::singleShot(50, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->buttons().first()->click();
            });
            return boxes.show(message);
        }
        int shown = 0;
        ui::QtMessageService boxes;
    } real;
    const msg::ScopedMessageService scoped(&real);
    typeOver(*child<Grid>(&form, "ssKosyu"), 2, 1, QStringLiteral("　"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::qWait(200);
    EXPECT_EQ(real.shown, 1);
    EXPECT_EQ(child<Grid>(&form, "ssKosyu")->activeRow(), 1);
}

// An emptied image-up box, rate cell or correction cell was written to the
// file as 0 after 閉じる and はい without a word (with A of 河川工事 at 0
// sample1's 工事価格 fell from 45,327,000 to 34,299,000). Each is refused
// where it is left, naming the box or the row and column, and keeps the
// caret until a figure is typed, in the editors of both families.
TEST_F(KeihiParamWindowsTest, ParameterEditorsRefuseAnEmptiedFigure)
{
    const QString agriculturePath = folders.programDir() + QStringLiteral("/keihiN.inf");
    ASSERT_TRUE(keihitest::writeFile(agriculturePath, keihitest::landBytes()));
    for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
        SCOPED_TRACE(int(family));
        const QString path = family == KeihiFamily::Land ? landPath() : agriculturePath;
        const QByteArray before = TestFolders::readFile(path);
        frmVrkKeihiEdit form(family);
        showActive(form);
        auto* ritu = child<Grid>(&form, "ssRitu");
        auto* hosei = child<Grid>(&form, "ssHoseiti");
        const struct
        {
            Grid* grid;
            int col;
            const char* message;
            const char* figure;
        } cells[] = {
            {ritu, 2, "河川工事の下限率(%)を入力して下さい", "39"},
            {ritu, 3, "河川工事のAを入力して下さい", "258.5811"},
            {ritu, 4, "河川工事のbを入力して下さい", "-0.1200176"},
            {ritu, 5, "河川工事の上限率(%)を入力して下さい", "21.5"},
            {hosei, 2, "大都市の補正値を入力して下さい", "1.5"},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.col);
            messages.clear();
            clearCell(c.grid, c.col, 1);
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
            EXPECT_EQ(c.grid->text(c.col, 1), QString());
            EXPECT_EQ(c.grid->activeRow(), 1);
            // The figure typed next mends the cell.
            typeKeys(QString::fromLatin1(c.figure));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(messages.count(), 1);
            EXPECT_EQ(c.grid->text(c.col, 1), QString::fromLatin1(c.figure));
        }
        if (family == KeihiFamily::Land) {
            auto* a = child<QLineEdit>(&form, "txta");
            a->setFocus(Qt::TabFocusReason);
            a->selectAll();
            QTest::keyClick(a, Qt::Key_Delete);
            QTest::keyClick(a, Qt::Key_Tab);
            EXPECT_EQ(messages.lastPrompt(),
                      QStringLiteral("イメージアップ経費率のｉ＝ の係数を入力して下さい"));
            QApplication::processEvents();
            EXPECT_TRUE(a->hasFocus());
            // 閉じる and はい save nothing while it is empty.
            messages.answer(vbYes);
            child<QPushButton>(&form, "cmdEnd")->click();
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(messages.lastPrompt(),
                      QStringLiteral("イメージアップ経費率のｉ＝ の係数を入力して下さい"));
            EXPECT_EQ(TestFolders::readFile(path), before);
            QApplication::processEvents();
            a->setText(QStringLiteral("7.3"));
            messages.answer(vbYes);
        }
        form.close();
        EXPECT_FALSE(form.isVisible());
        KeihiParam param;
        ASSERT_TRUE(VrkKeihi::ReadKeihiFile(param, path, family));
        EXPECT_EQ(param.Tbl(KeihiTblGenba).Gyo[0].LowRitu, amount(u"39"));
        EXPECT_DOUBLE_EQ(param.Tbl(KeihiTblGenba).Gyo[0].A, 258.5811);
        EXPECT_DOUBLE_EQ(param.Tbl(KeihiTblGenba).Gyo[0].B, -0.1200176);
        EXPECT_EQ(param.Tbl(KeihiTblGenba).Gyo[0].HighRitu, amount(u"21.5"));
        EXPECT_EQ(param.Tbl(KeihiTblGenba).Hosei[0], amount(u"1.5"));
        if (family == KeihiFamily::Land) {
            EXPECT_EQ(param.ImageA, amount(u"7.3"));
        }
    }
}

// A figure typed full-width, with separators, a sign after it or in an
// exponent form keeps its value: the cell or box shows it as the file writes
// it, and that is what is saved.
TEST_F(KeihiParamWindowsTest, ParameterEditorKeepsTheValueOfEveryFormOfAFigure)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    auto* ritu = child<Grid>(&form, "ssRitu");
    const struct
    {
        int col;
        int row;
        const char16_t* typed;
        const char16_t* shown;
    } cells[] = {
        {2, 1, u"３６．５", u"36.5"},
        {3, 1, u"2.5E+2", u"250"},
        {4, 1, u"0.12-", u"-0.12"},
        {5, 1, u"1,234.5", u"1234.5"},
        {3, 2, u"１．２３４５６７８９e2", u"123.4568"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.col);
        typeInto(ritu, c.col, c.row, QString::fromUtf16(c.typed));
        EXPECT_EQ(ritu->text(c.col, c.row), QString::fromUtf16(c.shown));
    }
    child<QComboBox>(&form, "cboHoseiKbn")->setCurrentIndex(2);
    auto* hosei = child<Grid>(&form, "ssHoseiti");
    typeInto(hosei, 2, 1, QStringLiteral("１．０６"));
    EXPECT_EQ(hosei->text(2, 1), QStringLiteral("1.06"));
    auto* max = child<QLineEdit>(&form, "txtImgMax");
    max->setFocus(Qt::TabFocusReason);
    max->selectAll();
    formtesting::typeText(max, QStringLiteral("1.5e9"));
    QTest::keyClick(max, Qt::Key_Tab);
    EXPECT_EQ(max->text(), QStringLiteral("1,500,000,000"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();

    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    const KeihiParam param = stored();
    const KeihiRituGyo& row1 = param.Tbl(KeihiTblGenba).Gyo[0];
    EXPECT_EQ(row1.LowRitu, amount(u"36.5"));
    EXPECT_DOUBLE_EQ(row1.A, 250);
    EXPECT_DOUBLE_EQ(row1.B, -0.12);
    EXPECT_EQ(row1.HighRitu, amount(u"1234.5"));
    EXPECT_DOUBLE_EQ(param.Tbl(KeihiTblGenba).Gyo[1].A, 123.4568);
    EXPECT_EQ(param.Tbl(KeihiTblIppan).Hosei[0], amount(u"1.06"));
    EXPECT_EQ(param.ImageMax, amount(u"1500000000"));
}

// A cell still being edited when the window is closed by Esc or by the
// title bar is taken as a click on 閉じる takes it: its figure is saved after
// the question, or, refused there, keeps the window open and the caret with
// nothing written.
TEST_F(KeihiParamWindowsTest, ParameterEditorTakesTheCellBeingEditedAtEveryClose)
{
    const QByteArray before = landFile();
    {
        frmVrkKeihiEdit form(KeihiFamily::Land);
        showActive(form);
        auto* ritu = child<Grid>(&form, "ssRitu");
        ritu->setFocus();
        ritu->setActiveCell(2, 2);
        QTest::keyClick(ritu, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(ritu->isEditing());
        messages.answer(vbYes);
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("トンネル工事の下限率(%)を入力して下さい"));
        EXPECT_EQ(ritu->text(2, 2), QString());
        EXPECT_EQ(ritu->activeRow(), 2);
        EXPECT_EQ(landFile(), before);
        messages.answer(vbNo);
        form.close();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(landFile(), before);
    }
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    auto* ritu = child<Grid>(&form, "ssRitu");
    ritu->setFocus();
    ritu->setActiveCell(2, 2);
    for (QChar c : QStringLiteral("34"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    ASSERT_TRUE(ritu->isEditing());
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("経費パラメータの編集を終了します   \n保存してよろしいですか？"));
    EXPECT_EQ(stored().Tbl(KeihiTblGenba).Gyo[1].LowRitu, amount(u"34"));
}

// Both editors ask before a change is dropped, whichever way they are left:
// 閉じる, Esc or the window's close; Cancel keeps the window and the change,
// いいえ drops it and writes nothing, はい saves it.
TEST_F(KeihiParamWindowsTest, EditorsAskAboutAChangeAtEveryExit)
{
    const QByteArray before = landFile();
    for (const Exit exit : {Exit::Button, Exit::Esc, Exit::Close}) {
        for (const bool table : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(exit) << (table ? " basic table" : " editor"));
            std::unique_ptr<QDialog> form = openWindow(table);
            Grid* grid = child<Grid>(form.get(), table ? "ssTaisyo" : "ssHoseiti");
            typeInto(grid, 2, 1, QStringLiteral("7"));
            messages.clear();
            messages.answer(vbCancel);
            exitBy(*form, exit);
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("保存してよろしいですか？")));
            messages.answer(vbNo);
            exitBy(*form, exit);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(landFile(), before);
        }
    }
    frmVrkKeihiEdit form(KeihiFamily::Land);
    showActive(form);
    typeInto(child<Grid>(&form, "ssHoseiti"), 2, 1, QStringLiteral("7"));
    messages.answer(vbYes);
    QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored().Tbl(KeihiTblGenba).Hosei[0], amount(u"7"));
}

TEST_F(KeihiParamWindowsTest, AgricultureEditorOffersItsKindsAndKeepsWhatItDoesNotShow)
{
    const QString path = folders.programDir() + QStringLiteral("/keihiN.inf");
    ASSERT_TRUE(QFile::copy(shippedData(QStringLiteral("program/keihiN.inf")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    KeihiParam before;
    ASSERT_TRUE(VrkKeihi::ReadKeihiFile(before, path, KeihiFamily::Agriculture));

    frmVrkKeihiEdit form(KeihiFamily::Agriculture);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("農林水産省経費パラメータ"));
    EXPECT_FALSE(child<QGroupBox>(&form, "fraImage")->isVisible());
    auto* hoseiKbn = child<QComboBox>(&form, "cboHoseiKbn");
    ASSERT_EQ(hoseiKbn->count(), 3);
    hoseiKbn->setCurrentIndex(2);
    EXPECT_EQ(child<Grid>(&form, "ssHoseiti")->maxRows(), 4);
    typeInto(child<Grid>(&form, "ssHoseiti"), 2, 2, QStringLiteral("1.045"));
    messages.answer(vbYes);
    form.close();
    EXPECT_FALSE(form.isVisible());

    KeihiParam after;
    ASSERT_TRUE(VrkKeihi::ReadKeihiFile(after, path, KeihiFamily::Agriculture));
    EXPECT_EQ(after.Tbl(KeihiTblIppan).Hosei[1], amount(u"1.045"));
    EXPECT_EQ(after.ImageA, before.ImageA);
    EXPECT_EQ(after.ImageMax, before.ImageMax);
    EXPECT_EQ(after.Tbl(KeihiTblKyotu).Gyo[0].A, before.Tbl(KeihiTblKyotu).Gyo[0].A);
    EXPECT_EQ(after.Version, before.Version);
}

} // namespace

namespace {

// Work classes and regions named longer than any shipped file names them,
// and bounds of 11 digits: both editors show their numbers, rates, bounds
// and corrections whole and in view, the names giving way.
TEST_F(KeihiParamWindowsTest, AtTheFieldsLimitsTheFiguresStayWholeInView)
{
    QString file = QString::fromUtf8(keihitest::LandFile);
    for (const char* shipped : {"河川工事", "トンネル工事", "大都市", "地方部"})
        file.replace(QString::fromUtf8(shipped), fieldlimits::name());
    file.replace(QStringLiteral("6000000, 1000000000"), QStringLiteral("99999999999, 99999999999"));
    // The image-up amount as large as a Currency holds.
    file.replace(QStringLiteral("比率=1000000000"), QStringLiteral("比率=922337203685477"));
    ASSERT_TRUE(keihitest::writeFile(landPath(), text::toCp932(file)));

    frmVrkKeihiEdit edit(KeihiFamily::Land);
    showActive(edit);
    auto* imageMax = child<QLineEdit>(&edit, "txtImgMax");
    EXPECT_EQ(imageMax->text(), QStringLiteral("922,337,203,685,477"));
    EXPECT_TRUE(showsWhole(*imageMax));
    auto* ritu = child<Grid>(&edit, "ssRitu");
    auto* hosei = child<Grid>(&edit, "ssHoseiti");
    ASSERT_EQ(ritu->text(1, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*ritu), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*ritu, {2, 3, 4, 5, 6, 7}), QStringList());
    ASSERT_EQ(hosei->text(1, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*hosei), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*hosei, {2}), QStringList());
    edit.close();

    frmVrkKieihiKihonTbl table(KeihiFamily::Land);
    showActive(table);
    for (const char* name : {"ssKosyu", "ssChiiki", "ssTaisyo"}) {
        auto* grid = child<Grid>(&table, name);
        ASSERT_GT(grid->maxRows(), 0) << name;
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << name;
        EXPECT_EQ(cuttexts::inGrid(*grid, name == std::string("ssTaisyo") ? QList<int>{1, 2, 3}
                                                                          : QList<int>{1}),
                  QStringList())
            << name;
    }
    EXPECT_EQ(child<Grid>(&table, "ssKosyu")->text(2, 1), fieldlimits::name());
    table.close();
}

} // namespace
