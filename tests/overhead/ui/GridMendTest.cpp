#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "TestFolders.h"
#include "job/core/VrkDec.h"
#include "overhead/ui/frmVrkKeihiEdit.h"
#include "overhead/ui/frmVrkKieihiKihonTbl.h"
#include "platform/ui/Grid.h"
#include "tests/overhead/core/KeihiTestParam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace overheadmend {

using namespace gridmending;
using formtesting::child;

class OverheadGridMend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(keihitest::writeFile(folders.programDir() + QStringLiteral("/keihi.inf"),
                                         keihitest::landBytes()));
        VrkDec::gKit.zeiritu = 10;
    }

    TestFolders folders;
    ModalMessages messages;
};

// The base table refuses a bound that is no number where its cell is left:
// the caret stays in the cell, where the bound typed next is taken.
// It went to the lower bound beside it (Shift+Tab) or the next row's upper
// bound (Enter), which the mend replaced.
TEST_F(OverheadGridMend, ABoundIsMendedInItsCell)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    Grid& grid = *child<Grid>(&form, "ssTaisyo");
    const char* refusal = "対象額区分 01の上限(円)が数値ではありません";
    expectTheMendsLandInTheRefusedCell(
        grid, messages, 3, 1,
        {{Tab, "abc", refusal, "1200000000", "1,200,000,000"},
         {ShiftTab, "abc", refusal, "１，１００，０００，０００", "1,100,000,000"},
         {Enter, "abc", refusal, "1.3e9", "1,300,000,000"}});
    messages.answer(vbNo);
    form.close();
}

// The base table refuses a name left blank (full-width blanks too) where
// its cell is left, and one too long for the file: the caret stays in the
// cell, where the name typed next is taken. It went to the next
// row's name (Enter), which the mend replaced.
TEST_F(OverheadGridMend, ANameIsMendedInItsCell)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    Grid& grid = *child<Grid>(&form, "ssKosyu");
    QString longName;
    longName.fill(u'長', 130);
    const QByteArray longUtf8 = longName.toUtf8();
    const char* blank = "工種区分 01 の名称を入力して下さい";
    const char* tooLongMessage = "工種区分 01 の名称が長すぎます";
    expectTheMendsLandInTheRefusedCell(
        grid, messages, 2, 1,
        {{Tab, "　", blank, "河川工事１", "河川工事１"},
         {ShiftTab, longUtf8.constData(), tooLongMessage, "河川工事２", "河川工事２"},
         {Enter, "  ", blank, "河川工事", "河川工事"}});
    messages.answer(vbNo);
    form.close();
}

// The parameter editor refuses a rate or a correction that is no number
// where its cell is left: the caret stays in the cell, where the figure typed
// next is taken. It went to A beside it (Tab) or the next row's rate
// (Enter), which the mend replaced.
TEST_F(OverheadGridMend, ARateOrACorrectionIsMendedInItsCell)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    Grid& ritu = *child<Grid>(&form, "ssRitu");
    const char* rate = "河川工事の下限率(%)が数値ではありません";
    expectTheMendsLandInTheRefusedCell(ritu, messages, 2, 1,
                                       {{Tab, "-", rate, "38", "38"},
                                        {ShiftTab, "-", rate, "37", "37"},
                                        {Enter, "-", rate, "36", "36"}});
    child<QComboBox>(&form, "cboHoseiKbn")->setCurrentIndex(2);
    Grid& hosei = *child<Grid>(&form, "ssHoseiti");
    const char* correction = "0≦前払金支出割合(%)≦5の補正値が数値ではありません";
    expectTheMendsLandInTheRefusedCell(
        hosei, messages, 2, 1,
        {{Tab, ".", correction, "1.1", "1.1"}, {Enter, ".", correction, "1.2", "1.2"}});
    messages.answer(vbNo);
    form.close();
}

// The wheel over either list of kinds while a rate or a correction is being
// typed: the list takes the keyboard first on a display, the cell refuses
// once as it is left, and the turn does nothing else; the kind shown stays,
// and the figure typed next mends the cell.
TEST_F(OverheadGridMend, TheWheelOverAListOfKindsLeavesTheMendInTheCell)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        *child<Grid>(&form, "ssRitu"), child<QComboBox>(&form, "cboRituKbn"), messages, 2, 1,
        QStringLiteral("-"), QStringLiteral("河川工事の下限率(%)が数値ではありません"),
        QStringLiteral("38"), QStringLiteral("38"));
    auto* corrections = child<QComboBox>(&form, "cboHoseiKbn");
    corrections->setCurrentIndex(2);
    expectTheWheelOverTheListLeavesTheMendInTheCell(
        *child<Grid>(&form, "ssHoseiti"), corrections, messages, 2, 1, QStringLiteral("."),
        QStringLiteral("0≦前払金支出割合(%)≦5の補正値が数値ではありません"), QStringLiteral("1.1"),
        QStringLiteral("1.1"));
    messages.answer(vbNo);
    form.close();
}

// Each grid of the parameter editor is left for every other control of
// the window as for another cell, by a click and by the wheel: the rate or
// correction typed is refused once, the control does nothing (a list keeps
// its kind and opens no popup, the other grid keeps its caret, the box gets
// no keyboard), and the figure typed next mends the cell. The grid was left
// with no refusal: one notch over 補正値's list turned it, a click on 比率's
// list opened its popup, and the next figure typed went where the keyboard
// had gone.
TEST_F(OverheadGridMend, AGridLeftForAnotherControlRefusesItsCellFirst)
{
    frmVrkKeihiEdit form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    Grid& ritu = *child<Grid>(&form, "ssRitu");
    Grid& hosei = *child<Grid>(&form, "ssHoseiti");
    QComboBox* rituKinds = child<QComboBox>(&form, "cboRituKbn");
    QComboBox* hoseiKinds = child<QComboBox>(&form, "cboHoseiKbn");
    QLineEdit* image = child<QLineEdit>(&form, "txta");

    struct Way
    {
        const char* name;
        std::function<void()> take;
        std::function<bool()> untouched;
    };
    const auto listWays = [](QComboBox* list) {
        const int kind = list->currentIndex();
        const auto untouched = [list, kind] {
            return list->currentIndex() == kind && !list->view()->isVisible();
        };
        return QList<Way>{
            {"a click on the list", [list] { mousetesting::click(list, list->rect().center()); },
             untouched},
            {"a notch of the wheel over the list", [list] { formtesting::turnWheel(list); },
             untouched},
        };
    };
    const auto gridWay = [](Grid* grid) {
        const QModelIndex caret = grid->currentIndex();
        return Way{"a click on the other grid",
                   [grid] { mousetesting::click(*grid, grid->gridModel()->index(1, 1)); },
                   [grid, caret] {
                       return grid->currentIndex() == caret;
                   }};
    };
    const Way boxWay{"a click on the box",
                     [image] { mousetesting::click(image, image->rect().center()); },
                     [image] {
                         return !image->hasFocus();
                     }};
    const struct
    {
        Grid* grid;
        Grid* other;
        const char* refused;
        const char* refusal;
        const char* mend;
    } grids[] = {
        {&ritu, &hosei, "-", "河川工事の下限率(%)が数値ではありません", "38"},
        {&hosei, &ritu, ".", "大都市の補正値が数値ではありません", "1.1"},
    };
    for (const auto& g : grids) {
        QList<Way> ways = listWays(rituKinds) + listWays(hoseiKinds);
        ways << gridWay(g.other) << boxWay;
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(g.grid->objectName().toStdString()) + ", " + way.name);
            bool untouched = false;
            expectTheMendLandsInTheCellRefusedBy(
                *g.grid, messages, 2, 1,
                [&] {
                    way.take();
                    untouched = way.untouched();
                },
                Tab, QString::fromUtf8(g.refused), QString::fromUtf8(g.refusal),
                QString::fromUtf8(g.mend), QString::fromUtf8(g.mend));
            EXPECT_TRUE(untouched) << "the control acted";
            if (rituKinds->view()->isVisible())
                rituKinds->hidePopup();
            if (hoseiKinds->view()->isVisible())
                hoseiKinds->hidePopup();
        }
    }
    messages.answer(vbNo);
    form.close();
}

// The base table's grids alike: a bound left for the names' grid or the
// version box.
TEST_F(OverheadGridMend, ABaseTableGridLeftForAnotherControlRefusesItsCellFirst)
{
    frmVrkKieihiKihonTbl form(KeihiFamily::Land);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(form));
    Grid& bounds = *child<Grid>(&form, "ssTaisyo");
    Grid& names = *child<Grid>(&form, "ssKosyu");
    auto* version = child<QLineEdit>(&form, "txtVersion");
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a click on the names",
         [&] {
             mousetesting::click(names, names.gridModel()->index(1, 1));
         }},
        {"a click on the version",
         [&] {
             mousetesting::click(version, version->rect().center());
         }},
    };
    for (const auto& [name, take] : ways) {
        SCOPED_TRACE(name);
        const QModelIndex caret = names.currentIndex();
        expectTheMendLandsInTheCellRefusedBy(
            bounds, messages, 3, 1, take, Tab, QStringLiteral("abc"),
            QStringLiteral("対象額区分 01の上限(円)が数値ではありません"),
            QStringLiteral("1200000000"), QStringLiteral("1,200,000,000"));
        EXPECT_EQ(names.currentIndex(), caret);
    }
    messages.answer(vbNo);
    form.close();
}

} // namespace overheadmend
