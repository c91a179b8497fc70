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
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>

// The design-document windows opened on the shipped sample job: the names of
// the tree and the codes, 区分 and 規格 of their grids show whole, with no
// room left empty while a text is cut.
namespace {

constexpr int Code = 2;
constexpr int Kubun = 3;
constexpr int Name = 4;
constexpr int Quantity = 6;
constexpr int Price = 8;
constexpr int Amount = 9;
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

    // The sample job with every folder title and every 名称, 規格 and 摘要 of
    // its sheets and rows as long as given (in full-width characters), and
    // figures of twelve digits and more.
    void lengthen(int titleChars, int nameChars)
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("sample1"));
        ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
        int n = 0;
        const auto text = [&n](const QString& start, int chars) {
            const QString number = QString::number(++n);
            QString t = start + QString(chars, u'長');
            t.truncate(chars - int(number.size()));
            // Full-width digits, so that every name is told from the others.
            for (const QChar digit : number)
                t += QChar(0xFF10 + digit.digitValue());
            return t;
        };
        std::function<void(CVrkFol&)> walk = [&](CVrkFol& folder) {
            folder.Title = text(folder.Title, titleChars);
            for (CVrkFol& sub : folder.fol)
                walk(sub);
            for (CVrkTanka& sheet : folder.tanka) {
                sheet.meisyo = text(sheet.meisyo, nameChars);
                sheet.Kikaku = text(sheet.Kikaku, nameChars);
                sheet.Tekiyo = text(sheet.Tekiyo, 20);
                sheet.Tani = QStringLiteral("ｍ３／日当");
                sheet.SuryoDay = QStringLiteral("123456.789");
                for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                    side->Suryo = QStringLiteral("12345678901.123");
                    side->tanka = QStringLiteral("123456789012");
                    side->kingaku = QStringLiteral("152415787517123");
                    side->Ksuryo = QStringLiteral("12345678901.123");
                    side->Ktanka = QStringLiteral("123456789012");
                    side->Kkingaku = QStringLiteral("152415787517123");
                    for (CVrkTankaGyo& row : side->gyo) {
                        row.meisyo = text(row.meisyo, nameChars);
                        row.Kikaku = text(row.Kikaku, nameChars);
                        row.Tekiyo = text(row.Tekiyo, 20);
                        row.Suryo = QStringLiteral("12345678901.123");
                        row.tanka = QStringLiteral("123456789012");
                        row.kingaku = QStringLiteral("152415787517123");
                    }
                }
            }
        };
        for (CVrkFol& folder : doc.fol)
            walk(folder);
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    // The sample job with every figure of its sheets' rows at the 15 digits
    // of the currency's whole range (922,337,203,685,477) and every row's
    // code at the 15 characters a code takes.
    void widestFiguresAndCodes()
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("sample1"));
        ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
        const QString widest = QStringLiteral("922337203685477");
        int n = 0;
        std::function<void(CVrkFol&)> walk = [&](CVrkFol& folder) {
            for (CVrkFol& sub : folder.fol)
                walk(sub);
            for (CVrkTanka& sheet : folder.tanka) {
                for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                    for (CVrkTankaGyo& row : side->gyo) {
                        const QString number = QString::number(++n);
                        row.Code = (row.Code.isEmpty() ? QStringLiteral("A") : row.Code.left(1))
                                       .leftJustified(15 - int(number.size()), u'0') +
                                   number;
                        row.Suryo = row.tanka = row.kingaku = widest;
                    }
                }
            }
        };
        for (CVrkFol& folder : doc.fol)
            walk(folder);
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    // A change of the panel's contents reaches the splitter and the window
    // through layout requests that each post the next.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    // Every sheet of the tree, in order.
    static QList<QTreeWidgetItem*> sheets(frmVrkSekkeiMain& window)
    {
        QList<QTreeWidgetItem*> found;
        for (QTreeWidgetItemIterator it(window.tvwTree); *it; ++it) {
            if (ui::KeyedTree::key(*it).endsWith(u'_'))
                found << *it;
        }
        return found;
    }

    // What the shown sheet's header draws wrongly: controls drawn over one
    // another (there and in the command strip), labels narrower than their
    // text (a caption or an amount cut) and number boxes that cannot show
    // their whole figure.
    static QStringList headerFaults(const frmVrkSekkeiMain& window)
    {
        QStringList faults;
        QList<QWidget*> shown;
        for (QWidget* w : window.picTankaHyo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && w != window.ssT && w != window.picGuide)
                shown << w;
        }
        // The command strip above the panes, too.
        QList<QWidget*> strip;
        for (QWidget* w : window.picCmd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible())
                strip << w;
        }
        for (int i = 0; i < strip.size(); ++i) {
            for (int j = i + 1; j < strip.size(); ++j) {
                if (strip[i]->geometry().intersects(strip[j]->geometry()))
                    faults << strip[i]->objectName() + QStringLiteral(" over ") +
                                  strip[j]->objectName();
            }
        }
        const auto name = [](const QWidget* w) {
            if (const auto* label = qobject_cast<const QLabel*>(w))
                return label->objectName().isEmpty() ? label->text() : label->objectName();
            return w->objectName();
        };
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    faults << name(shown[i]) + QStringLiteral(" over ") + name(shown[j]);
            }
            if (const auto* label = qobject_cast<const QLabel*>(shown[i])) {
                if (label->width() < label->minimumSizeHint().width())
                    faults << name(label) + QStringLiteral(" cut: ") + label->text();
            }
        }
        for (const QLineEdit* box : {window.txtSuryoDay, window.txtSuryo, window.txtKSuryo,
                                     window.txtTanka, window.txtTani}) {
            // The frame and the box's own margins on either side.
            if (box->isVisible() &&
                box->fontMetrics().horizontalAdvance(box->text()) + 8 > box->width())
                faults << box->objectName() + QStringLiteral(" cut: ") + box->text();
        }
        return faults;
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

// On the sample job and with 名称, 規格 and folder titles at the lengths
// their fields take and beyond, every sheet's header shows whole, nothing
// drawn over anything, at the window's opening size and at the narrowest the
// window allows: the tree gives way, its long names cut short and whole in a
// tool tip.
TEST_F(SekkeiOpeningFitTest, TheSheetPanelKeepsItsHeaderWholeAndTheTreeGivesWay)
{
    struct Case
    {
        int titleChars; // 0: the sample as shipped
        int nameChars;
    };
    for (const Case& c : {Case{0, 0}, Case{20, 25}, Case{42, 40}}) {
        SCOPED_TRACE(c.titleChars);
        if (c.titleChars > 0)
            lengthen(c.titleChars, c.nameChars);
        auto window = open();
        const QList<QTreeWidgetItem*> all = sheets(*window);
        ASSERT_GT(all.size(), 10);
        bool market = false;
        for (const bool narrowest : {false, true}) {
            if (narrowest) {
                window->resize(window->minimumSize());
                settle();
            }
            for (QTreeWidgetItem* sheet : all) {
                window->treeWrapper()->SelectNode(sheet);
                settle();
                const std::string at =
                    sheet->text(0).toStdString() + (narrowest ? " narrowest" : "");
                EXPECT_GE(window->picTankaHyo->width(),
                          window->picTankaHyo->minimumSizeHint().width())
                    << at;
                EXPECT_EQ(headerFaults(*window), QStringList()) << at;
                // At the opening size 名称 and 規格 show whole unless the tree
                // has given all it gives, down to its default width.
                if (!narrowest && window->tvwTree->width() >
                                      ui::twipsToPixels(2895, ui::logicalDpiX(window.get())) + 1) {
                    for (const QLineEdit* box : {window->txtMeisyo, window->txtKikaku})
                        EXPECT_GE(box->width(),
                                  box->fontMetrics().horizontalAdvance(box->text()) + 8)
                            << at;
                }
                market = market || window->lblShijoTankaCode->isVisible();
            }
        }
        EXPECT_TRUE(market) << "a market-price sheet was shown";

        if (c.titleChars > 0) {
            // Names cut short at the tree's edge show whole in a tool tip.
            QTreeWidgetItem* node = all.first();
            window->tvwTree->scrollToItem(node);
            const QRect rect = window->tvwTree->visualItemRect(node);
            ASSERT_LT(rect.width(),
                      window->tvwTree->fontMetrics().horizontalAdvance(node->text(0)));
            QHelpEvent help(QEvent::ToolTip, rect.center(),
                            window->tvwTree->viewport()->mapToGlobal(rect.center()));
            QApplication::sendEvent(window->tvwTree->viewport(), &help);
            EXPECT_EQ(QToolTip::text(), node->text(0));
            QToolTip::hideText();
        }
        window->close();
    }
}

// With names and remarks at the lengths their fields take, a sheet's grid
// shows its codes and figures whole and in view at the window's opening
// size; the texts give way.
TEST_F(SekkeiOpeningFitTest, AtTheFieldsLimitsTheSheetGridShowsItsCodesAndFigures)
{
    qint32 codes = 1;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codes, 11);
    lengthen(20, 25);
    auto window = open();
    int grids = 0;
    for (QTreeWidgetItem* sheet : sheets(*window)) {
        window->treeWrapper()->SelectNode(sheet);
        settle();
        const Grid& grid = *window->ssT;
        if (!grid.isVisible() || grid.maxRows() == 0)
            continue;
        ++grids;
        const std::string at = sheet->text(0).toStdString();
        QStringList hidden;
        for (const QString& column : cuttexts::outOfView(grid)) {
            if (!QStringList{QStringLiteral("名称"), QStringLiteral("規格"), QStringLiteral("摘要"),
                             QStringLiteral("計算式")}
                     .contains(column))
                hidden << column;
        }
        EXPECT_EQ(hidden, QStringList()) << at;
        EXPECT_EQ(cuttexts::inGrid(grid, {Code, Kubun, Quantity, Price, Amount}), QStringList())
            << at;
    }
    EXPECT_GT(grids, 5);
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

// A width the user set comes back for its text alone: 摘要 dragged wider on
// the sample keeps its width at the next opening, while every code and
// figure, opened again on figures of 15 digits and codes of 15 characters,
// widens to them whatever width was stored beside it.
TEST_F(SekkeiOpeningFitTest, AWidthTheUserSetComesBackForItsTextAloneAndCutsNoFigure)
{
    qint32 codes = 1;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codes, 11);
    int remarks = 0;
    {
        auto window = open();
        window->treeWrapper()->SelectNode(richestSheet(*window));
        settle();
        QHeaderView* header = window->ssT->horizontalHeader();
        remarks = header->sectionSize(Remarks - 1) + 37;
        header->resizeSection(Remarks - 1, remarks);
        window->close();
    }
    widestFiguresAndCodes();
    auto window = open();
    int grids = 0;
    for (QTreeWidgetItem* sheet : sheets(*window)) {
        window->treeWrapper()->SelectNode(sheet);
        settle();
        const Grid& grid = *window->ssT;
        if (!grid.isVisible() || grid.maxRows() == 0)
            continue;
        ++grids;
        const std::string at = sheet->text(0).toStdString();
        EXPECT_EQ(cuttexts::inGrid(grid, {Code, Kubun, Quantity, Price, Amount}), QStringList())
            << at;
        EXPECT_NEAR(grid.columnWidth(Remarks - 1), remarks, 1) << at;
    }
    EXPECT_GT(grids, 5);
    window->close();
}

// 項目幅初期値 gives the columns their default widths to start from, and the
// sheet shown widens them again to its codes and figures at once.
TEST_F(SekkeiOpeningFitTest, DefaultWidthsRefitTheSheetShown)
{
    qint32 codes = 1;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codes, 11);
    widestFiguresAndCodes();
    auto window = open();
    window->treeWrapper()->SelectNode(richestSheet(*window));
    settle();
    window->mnuOptColWidth->trigger();
    settle();
    EXPECT_EQ(cuttexts::inGrid(*window->ssT, {Code, Kubun, Quantity, Price, Amount}),
              QStringList());
    window->close();
}

// Closed with the code columns hidden and opened again, the window shows a
// sheet's codes and 区分 whole as soon as コード・区分表示 → 表示 turns them on,
// without another sheet being shown first.
TEST_F(SekkeiOpeningFitTest, CodeColumnsTurnedOnShowTheirCodesWhole)
{
    qint32 codes = 0;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codes, 11);
    widestFiguresAndCodes();
    auto window = open();
    window->treeWrapper()->SelectNode(richestSheet(*window));
    settle();
    ASSERT_TRUE(window->ssT->isColHidden(Code));
    window->mnuOptCodeDisp[0]->trigger();
    settle();
    ASSERT_FALSE(window->ssT->isColHidden(Code));
    EXPECT_EQ(cuttexts::inGrid(*window->ssT, {Code, Kubun, Quantity, Price, Amount}),
              QStringList());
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
