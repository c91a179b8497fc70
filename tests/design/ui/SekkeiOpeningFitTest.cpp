#include "CutTexts.h"
#include "FieldLimits.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/numbering/frmVrkGouManual.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

// The design-document windows opened on the shipped sample job: the names of
// the tree and the codes, 区分 and 規格 of their grids show whole, with no
// room left empty while a text is cut.
namespace {

constexpr int Code = 2;
constexpr int Kubun = 3;
constexpr int Name = 4;
constexpr int Remarks = 10;
constexpr int Formula = 11;

class SekkeiOpeningFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        jobFol = state.folders().workDir() + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        const QString job = jobFol + QStringLiteral("/sample1.qe5");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/sample1.qe5"), job));
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner);
    }

    std::unique_ptr<frmVrkSekkeiMain> open()
    {
        auto window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows{});
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("sample1")));
        window->show();
        // The tree fits its pane once the event loop has it shown.
        QApplication::processEvents();
        return window;
    }

    // The sheet with the most rows.
    static QTreeWidgetItem* richestSheet(frmVrkSekkeiMain& window)
    {
        QTreeWidgetItem* richest = nullptr;
        int most = -1;
        for (QTreeWidgetItemIterator it(window.tvwTree); *it; ++it) {
            if (!ui::KeyedTree::key(*it).endsWith(u'_'))
                continue;
            window.treeWrapper()->SelectNode(*it);
            QApplication::processEvents();
            if (window.ssT->maxRows() > most) {
                most = window.ssT->maxRows();
                richest = *it;
            }
        }
        return richest;
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
};

TEST_F(SekkeiOpeningFitTest, TheTreeShowsItsNamesAndASheetItsCodesWhole)
{
    qint32 codes = 1;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codes, 11);
    auto window = open();
    EXPECT_EQ(cuttexts::inTree(*window->tvwTree), QStringList());

    QTreeWidgetItem* sheet = richestSheet(*window);
    ASSERT_NE(sheet, nullptr);
    window->treeWrapper()->SelectNode(sheet);
    QApplication::processEvents();
    Grid* grid = window->ssT;
    ASSERT_GT(grid->maxRows(), 2);
    EXPECT_EQ(cuttexts::inGrid(*grid, {Code, Kubun}), QStringList());
    // The icon column shows pictures, not the names it keeps them by
    // (「KisotanGyo」): it widens past its opening width for its pictures
    // only.
    EXPECT_LE(grid->columnWidth(0),
              std::max(grid->colWidthToPixels(frmVrkSekkeiMain::DefaultColWidths[0]),
                       cuttexts::pictureColumnPixels(*grid, 1)));
    // A longer text may share what the screen leaves, but never while the
    // grid keeps room empty beside it.
    if (!cuttexts::inGrid(*grid, {Name, Name + 1, Remarks, Formula}).isEmpty()) {
        EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width());
    }
    window->close();
}

// Widths only the program gave are not remembered: the next job opens
// fitted to its own tree and sheets. What the user set is remembered and
// comes back as it was.
TEST_F(SekkeiOpeningFitTest, OnlyWidthsTheUserSetAreRemembered)
{
    const auto storedTree = [] {
        double width = -1;
        VrkIniFileIO::MainTreeWidth(VrkIniFileIO::ModeRead, width, 11);
        return width;
    };
    const auto storedColumns = [] {
        QList<double> widths(11, -1);
        VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, 11);
        return widths;
    };
    {
        auto window = open();
        window->close();
    }
    EXPECT_EQ(storedTree(), 0);
    EXPECT_EQ(storedColumns(), QList<double>(11, 0));

    int tree = 0;
    int kikaku = 0;
    {
        auto window = open();
        // The user drags the splitter's handle and a column's edge.
        QSplitterHandle* handle = window->splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(40, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(40, 0));
        kikaku = window->ssT->columnWidth(Name) / 2;
        window->ssT->horizontalHeader()->resizeSection(Name, kikaku);
        tree = window->tvwTree->width();
        window->close();
    }
    EXPECT_GT(storedTree(), 0);
    EXPECT_GT(storedColumns().value(Name), 0);
    auto window = open();
    EXPECT_NEAR(window->tvwTree->width(), tree, 1);
    EXPECT_NEAR(window->ssT->columnWidth(Name), kikaku, 1);
    window->close();
}

TEST_F(SekkeiOpeningFitTest, ManualNumberingShowsItsCodesWholeAndLeavesNoRoomWhileKikakuIsCut)
{
    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(QStringLiteral("sample1"));
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    frmVrkGouManual form;
    form.sekkei = &doc;
    form.show();
    QApplication::processEvents();
    int shown = 0;
    for (QRadioButton* kind : form.optKind) {
        kind->setChecked(true);
        QApplication::processEvents();
        const Grid* grid = form.grd[size_t(form.visibleGrid())];
        shown += grid->maxRows();
        EXPECT_EQ(cuttexts::inGrid(*grid, {1}), QStringList()) << kind->text().toStdString();
        // 規格 shares what the screen leaves with the names, never while the
        // grid keeps room empty.
        if (!cuttexts::inGrid(*grid, {3}).isEmpty()) {
            EXPECT_GE(grid->horizontalHeader()->length(), grid->viewport()->width())
                << kind->text().toStdString();
        }
    }
    EXPECT_GT(shown, 0);
    form.close();
}

} // namespace

namespace {

// Sheets named and specified at the 50 bytes their fields hold: the codes,
// the 号 the user types and the orders show whole and in view in every
// list, and the cursor's column comes into view without scrolling 名称 away.
TEST_F(SekkeiOpeningFitTest, ManualNumberingAtTheFieldsLimitsKeepsCodesAndNamesInView)
{
    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(QStringLiteral("sample1"));
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    const std::function<void(QList<CVrkFol>&)> lengthen = [&](QList<CVrkFol>& folders) {
        for (CVrkFol& folder : folders) {
            for (CVrkTanka& sheet : folder.tanka) {
                sheet.meisyo = fieldlimits::name();
                sheet.Kikaku = fieldlimits::kikaku();
            }
            lengthen(folder.fol);
        }
    };
    lengthen(doc.fol);
    for (CVrkSekouTan& price : doc.SekouTanGen) {
        price.Sekou.Name = fieldlimits::name();
        price.Sekou.kikaku = fieldlimits::kikaku();
    }
    frmVrkGouManual form;
    form.sekkei = &doc;
    form.show();
    QApplication::processEvents();
    int shown = 0;
    for (QRadioButton* kind : form.optKind) {
        kind->setChecked(true);
        QApplication::processEvents();
        Grid* grid = form.grd[size_t(form.visibleGrid())];
        shown += grid->maxRows();
        if (grid->maxRows() == 0)
            continue;
        grid->setActiveCell(4, 1);
        QApplication::processEvents();
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << kind->text().toStdString();
        EXPECT_EQ(cuttexts::inGrid(*grid, {1, 6, 7, 8}), QStringList())
            << kind->text().toStdString();
    }
    EXPECT_GT(shown, 0);
    form.close();
}

} // namespace
