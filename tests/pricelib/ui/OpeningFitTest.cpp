#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/ScriptedPickers.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/TanDbNames.h"
#include "pricelib/ui/KTListData.h"
#include "pricelib/ui/frmKTList.h"
#include "pricelib/ui/frmVrkExploreMg.h"
#include "pricelib/ui/frmVrkSekou.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

// The library's windows opened on the unit prices the installation ships:
// their lists show every code and classification in view whole, whatever
// width the program first gives the columns, and the windows stand where
// they stood.
namespace {

using namespace formtesting;
using Melwick::frmVrkSekou;

const QString ShippedPassword = QStringLiteral("dozoruz");

class OpeningFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ktdPath = copyOf(QStringLiteral(VRK_SHIPPED_KISOTAN), QStringLiteral("Kisotan"));
        stdPath = copyOf(QStringLiteral(VRK_SHIPPED_SEKOTAN), QStringLiteral("Sekotan"));
        ktd = open(ktdPath);
        std = open(stdPath);
        cini = folders.writeFile(QStringLiteral("Cli/vrk5cli.ini"), "[既定値2]\r\n階層深さ=3\r\n");
    }

    QString copyOf(const QString& shipped, const QString& folder)
    {
        const QString dir = folders.workDir() + u'/' + folder;
        EXPECT_TRUE(QDir().mkpath(dir));
        const QString path = dir + u'/' + QFileInfo(shipped).fileName();
        EXPECT_TRUE(QFile::copy(shipped, path)) << shipped.toStdString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    static db::Database open(const QString& path)
    {
        auto opened = db::Database::open(path, QStringLiteral(";pwd=") + ShippedPassword);
        EXPECT_TRUE(bool(opened)) << path.toStdString();
        return opened ? std::move(*opened) : db::Database();
    }

    // The shipped construction unit price with the most rows.
    CSekou richestPrice()
    {
        QStringList codes;
        auto query =
            std.prepare(QStringLiteral("SELECT コード FROM D_施工単価H WHERE 単価管理番号 = 0"));
        while (query && query->next())
            codes << query->text(0);
        CSekou richest;
        for (const QString& code : codes) {
            CSekou one;
            one.setDb(&std);
            if (one.GetTanka(code) && one.gyo.size() > richest.gyo.size())
                richest = one;
        }
        richest.setDb(&std);
        return richest;
    }

    // 詳細(施工単価) on the price, as the explorer opens it for viewing.
    std::unique_ptr<frmVrkSekou> sekouWindow(const CSekou& price)
    {
        auto window = std::make_unique<frmVrkSekou>();
        window->dat = price;
        window->EditFlag = 0;
        window->CodeHdr = QStringLiteral("A");
        window->db = &std;
        window->db_kt = &ktd;
        window->kit = &kit;
        window->Tani = &tani;
        window->h_tekiyou = &tekiyou;
        window->TableDir = folders.workDir();
        window->Cini = cini;
        return window;
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString ktdPath;
    QString stdPath;
    QString cini;
    db::Database ktd;
    db::Database std;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
};

// Code and 区分 are the columns by which two rows of the same name are told
// apart: the grid, not the window, widens them to what the rows in view
// hold.
constexpr int SekouCode = 2;
constexpr int SekouKubun = 3;

TEST_F(OpeningFitTest, SekouDetailShowsEveryCodeAndKubunWhole)
{
    const CSekou price = richestPrice();
    ASSERT_GT(price.gyo.size(), 2);
    auto window = sekouWindow(price);
    window->show();
    QApplication::processEvents();
    Grid* grid = child<Grid>(window.get(), "grdGyo");
    ASSERT_EQ(grid->maxRows(), price.gyo.size());
    EXPECT_EQ(cuttexts::inGrid(*grid, {SekouCode, SekouKubun}), QStringList());
    // The ＊ column shows pictures, not the names it keeps them by
    // (「Space」): it widens past its opening width for its pictures only.
    auto unfitted = sekouWindow(price);
    child<Grid>(unfitted.get(), "grdGyo")->setFitsToContent(false);
    unfitted->show();
    QApplication::processEvents();
    const int opening = child<Grid>(unfitted.get(), "grdGyo")->columnWidth(0);
    unfitted->close();
    EXPECT_LE(grid->columnWidth(0), std::max(opening, cuttexts::pictureColumnPixels(*grid, 1)));
    window->close();
}

// A width the user set is remembered, and a text takes it back at the next
// opening, while a code or a figure is fitted to the rows again whatever
// width was stored for it or beside it: the code column dragged in to cut
// its codes, 規格 dragged wider, and the price opened again with figures of
// 15 digits. Widths only the program gave are not remembered, so the next
// price opens fitted to its own rows.
TEST_F(OpeningFitTest, SekouDetailKeepsAWidthTheUserSetForATextAlone)
{
    const CSekou price = richestPrice();
    auto stored = [this] {
        CVrkKitei read;
        read.Filename = cini;
        (void)read.ReadS();
        return QList<double>{read.ColWidth2, read.ColWidth3, read.ColWidth5, read.ColWidth8};
    };
    {
        auto window = sekouWindow(price);
        window->show();
        QApplication::processEvents();
        window->close();
    }
    EXPECT_EQ(stored(), (QList<double>{0, 0, 0, 0})) << "the fitted widths are the program's";

    constexpr int Kikaku = 5;
    int kikakuPixels = 0;
    {
        auto window = sekouWindow(price);
        window->show();
        QApplication::processEvents();
        Grid* grid = child<Grid>(window.get(), "grdGyo");
        // The user drags the code column's edge in to cut its codes, and
        // 規格's out.
        grid->horizontalHeader()->resizeSection(SekouCode - 1,
                                                grid->columnWidth(SekouCode - 1) / 2);
        kikakuPixels = grid->columnWidth(Kikaku - 1) + 41;
        grid->horizontalHeader()->resizeSection(Kikaku - 1, kikakuPixels);
        window->close();
    }
    EXPECT_GT(stored().value(0), 0);
    EXPECT_GT(stored().value(2), 0);
    EXPECT_EQ(stored().value(3), 0) << "only the widths the user set are remembered";

    ASSERT_TRUE(std.execute(QStringLiteral("UPDATE D_施工単価G SET 単価 = ?1, 総額 = ?1 "
                                           "WHERE 単価管理番号 = 0 AND 親コード = ?2"),
                            {QStringLiteral("922337203685477"), price.CODE})
                    .ok());
    auto window = sekouWindow(richestPrice());
    window->show();
    QApplication::processEvents();
    Grid* grid = child<Grid>(window.get(), "grdGyo");
    ASSERT_EQ(grid->text(9, 1), QStringLiteral("922,337,203,685,477"));
    EXPECT_NEAR(grid->columnWidth(Kikaku - 1), kikakuPixels, 1) << "規格 takes its width back";
    EXPECT_EQ(cuttexts::inGrid(*grid, {SekouCode, SekouKubun, 7, 8, 9}), QStringList())
        << "codes and figures are fitted again";
    window->close();
}

TEST_F(OpeningFitTest, SekouDetailOpenedTenTimesStandsWhereItStood)
{
    const CSekou price = richestPrice();
    const auto place = [this] {
        CVrkKitei read;
        read.Filename = cini;
        (void)read.ReadS();
        return QRect(read.winLeft, read.winTop, read.winWidth, read.winHeight);
    };
    {
        auto window = sekouWindow(price);
        window->show();
        QApplication::processEvents();
        window->move(window->pos() + QPoint(37, 23));
        window->close();
    }
    const QRect first = place();
    ASSERT_GT(first.height(), 0);
    for (int opening = 1; opening <= 10; ++opening) {
        auto window = sekouWindow(price);
        window->show();
        QApplication::processEvents();
        window->close();
        EXPECT_EQ(place(), first) << "opening " << opening;
    }
}

TEST_F(OpeningFitTest, SekouDetailStandsStillOverTenMaximisedClosings)
{
    const CSekou price = richestPrice();
    onscreen::expectStandsStillOverMaximisedClosings(
        {[&](const std::function<void(QWidget*)>& whileOpen) {
             auto window = sekouWindow(price);
             window->show();
             whileOpen(window.get());
             window->close();
         },
         [this] {
             CVrkKitei read;
             read.Filename = cini;
             (void)read.ReadS();
             return onscreen::StoredPlace{
                 read.winState, QRect(read.winLeft, read.winTop, read.winWidth, read.winHeight)};
         }});
}

// With nothing stored the bounds read are all 0: the least size, 9300 × 5000
// twips or what the header needs in the desktop's font, in the corner of the
// screen.
TEST_F(OpeningFitTest, SekouDetailFirstOpensInTheCornerAtItsLeastSize)
{
    auto window = sekouWindow(richestPrice());
    window->show();
    onscreen::waitUntilSettled(window.get());
    EXPECT_EQ(window->frameGeometry().topLeft(), window->screen()->availableGeometry().topLeft());
    EXPECT_EQ(window->size(), window->minimumSize());
    EXPECT_EQ(
        window->minimumSize(),
        ui::twipsToPixels(QSize(9300, 5000), window.get()).expandedTo(window->minimumSizeHint()));
    window->close();
}

TEST_F(OpeningFitTest, BulkEntryShowsEveryCodeAndClassOfEveryLetterWhole)
{
    frmKTList window;
    window.db0 = &ktd;
    window.startLetter = 1;
    window.show();
    QApplication::processEvents();
    int shown = 0;
    for (int letter = 0; letter < window.letters()->count(); ++letter) {
        window.letters()->setCurrentIndex(letter);
        QApplication::processEvents();
        shown += window.grid()->maxRows();
        EXPECT_EQ(cuttexts::inGrid(*window.grid(), {1, 2}), QStringList())
            << window.letters()->currentText().toStdString();
        // The window cannot grow: a column beyond the grid's edge is one the
        // user has to scroll to.
        EXPECT_EQ(cuttexts::outOfView(*window.grid()), QStringList())
            << window.letters()->currentText().toStdString();
    }
    EXPECT_GT(shown, 0);
    window.close();
}

// A 名称 or 規格 of thirty full-width characters shares what the grid of a
// window that cannot grow leaves; 単価, the column the user types into and
// the one holding the cursor, stays in view with the codes whole.
TEST_F(OpeningFitTest, BulkEntryKeepsThePriceInViewBesideALongNameOrKikaku)
{
    constexpr int Price = 6;
    struct Case
    {
        const char* column;
        int letter;
    };
    for (const Case c : {Case{"名称", 1}, Case{"規格", 2}}) {
        const QString column = QString::fromUtf8(c.column);
        ASSERT_TRUE(ktd.execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"%1\" = ?1 "
                                               "WHERE \"コード\" LIKE ?2")
                                    .arg(column),
                                {QString(30, u'長'), QString(KTListData::letter(c.letter)) + u'%'})
                        .ok());
        frmKTList window;
        window.db0 = &ktd;
        window.startLetter = c.letter;
        window.show();
        QApplication::processEvents();
        Grid* grid = window.grid();
        ASSERT_GT(grid->maxRows(), 0) << c.column;
        ASSERT_EQ(grid->text(column == u"名称" ? 3 : 4, 1).size(), 30) << c.column;
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << c.column;
        EXPECT_EQ(cuttexts::inGrid(*grid, {1, 2, Price}), QStringList()) << c.column;
        EXPECT_EQ(grid->activeCol(), Price);
        EXPECT_TRUE(grid->viewport()->rect().contains(
            grid->visualRect(grid->currentIndex()).adjusted(0, 0, -1, -1)))
            << c.column;
        window.close();
    }
}

TEST_F(OpeningFitTest, MergeListShowsItsCodesAndEveryColumnAndThePathBesideItsButton)
{
    // A source in a folder whose path is longer than the window is wide.
    const QString deep = folders.workDir() + QStringLiteral("/") + QString(120, u'f') +
                         QStringLiteral("/併合元の単価フォルダ");
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString source = deep + QStringLiteral("/Tan.std");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_SHIPPED_SEKOTAN), source));
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);

    frmVrkExploreMg window;
    window.KSTanDB = &std;
    window.TanMode = 3;
    window.TbName = TanDbNames::TblSekouH.toString();
    window.DBPass = ShippedPassword;
    ui::ScriptedPickers pickers;
    whenModal([&](QDialog*) {
        pickers.answer(source);
        click(&window, "cmdBrowse");
        window.tree()->selectNode(window.tree()->node(QStringLiteral("$SEKOU_ALL")));
        QApplication::processEvents();
        Grid* grid = window.grid();
        ASSERT_GT(grid->maxRows(), 0);
        EXPECT_EQ(cuttexts::inGrid(*grid, {2, 3}), QStringList());
        // The letters filled as 施工単価 unfolds.
        EXPECT_EQ(cuttexts::inTree(*window.tree()), QStringList());
        // The window grows to show 単価 and 合計 at once, as far as the screen
        // lets it (the test screen is narrower than a desktop's).
        const QStringList off = cuttexts::outOfView(*grid);
        if (!off.isEmpty()) {
            EXPECT_GE(window.frameGeometry().width(), window.screen()->availableGeometry().width())
                << off.join(u' ').toStdString();
        }

        const auto* label = child<QLabel>(&window, "lblFile");
        const auto* browse = child<QPushButton>(&window, "cmdBrowse");
        EXPECT_TRUE(label->text().endsWith(source));
        const QRect labelRect(label->mapTo(&window, QPoint()), label->size());
        const QRect buttonRect(browse->mapTo(&window, QPoint()), browse->size());
        EXPECT_FALSE(labelRect.intersects(buttonRect)) << "the path runs under 参照";
        click(&window, "cmdCancel");
    });
    window.exec();
}

} // namespace

namespace {

using namespace formtesting;
using Melwick::frmVrkSekou;

// The shipped library with many more basic prices of letter S than the bulk
// entry shows at once, the last of them priced at the 20 digits its field
// holds, and names, 規格 and remarks at their fields' lengths.
class OpeningAtTheLimitsTest : public OpeningFitTest
{
protected:
    static constexpr int Added = 60;
    const QString longest = QStringLiteral("12345678901234567890");

    void SetUp() override
    {
        OpeningFitTest::SetUp();
        for (int i = 1; i <= Added; ++i) {
            ASSERT_TRUE(
                ktd.execute(QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, "
                                           "分類, 名称, 規格, 単位, 単価, 摘要) VALUES "
                                           "(0, ?1, '010101', ?2, ?3, 'ｍ３', ?4, ?5)"),
                            {QStringLiteral("SZ%1").arg(i, 8, 10, QChar(u'0')), fieldlimits::name(),
                             fieldlimits::kikaku(), i == Added ? longest : QStringLiteral("640"),
                             fieldlimits::remark()})
                    .ok());
        }
    }
};

constexpr int KTCode = 1;
constexpr int KTKubun = 2;
constexpr int KTUnit = 5;
constexpr int KTPrice = 6;

// 単価 is the one column the user types into: a price of 20 digits scrolled
// into view shows whole beside the codes, and the long texts give way.
TEST_F(OpeningAtTheLimitsTest, BulkEntryShowsALongPriceScrolledIntoViewWhole)
{
    frmKTList window;
    window.db0 = &ktd;
    window.startLetter = 0;
    window.show();
    QApplication::processEvents();
    Grid* grid = window.grid();
    ASSERT_GE(grid->maxRows(), Added);
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {KTCode, KTKubun, KTUnit, KTPrice}), QStringList());
    grid->scrollToBottom();
    QApplication::processEvents();
    ASSERT_EQ(grid->text(KTPrice, grid->maxRows()), longest);
    EXPECT_EQ(cuttexts::inGrid(*grid, {KTCode, KTKubun, KTUnit, KTPrice}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::tooltipOf(*grid, 3, grid->maxRows()), fieldlimits::name());
    window.close();
}

// Rows of a construction price at the fields' limits: 詳細(施工単価) opens at
// its least size with its codes and figures whole and in view.
TEST_F(OpeningAtTheLimitsTest, SekouDetailShowsItsCodesAndFiguresWholeInView)
{
    CSekou price = richestPrice();
    ASSERT_GT(price.gyo.size(), 2);
    ASSERT_TRUE(
        std.execute(QStringLiteral("UPDATE D_施工単価G SET 名称 = ?1, 規格 = ?2, 摘要 = ?3, "
                                   "数量 = ?4, 単価 = ?5, 総額 = ?6 "
                                   "WHERE 単価管理番号 = 0 AND 親コード = ?7"),
                    {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                     fieldlimits::quantity, fieldlimits::price, fieldlimits::amount, price.CODE})
            .ok());
    price = richestPrice();
    auto window = sekouWindow(price);
    window->show();
    QApplication::processEvents();
    Grid* grid = child<Grid>(window.get(), "grdGyo");
    ASSERT_EQ(grid->text(4, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::inGrid(*grid, {SekouCode, SekouKubun, 6, 7, 8, 9}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    window->close();
}

} // namespace

namespace {

using namespace formtesting;

// A merge source whose construction prices are named, specified and
// remarked at their fields' lengths and priced at 12 digits: the list shows
// their codes, 区分, units and figures whole and in view, within the screen.
TEST_F(OpeningAtTheLimitsTest, MergeListShowsCodesAndFiguresWholeBesideTextsAtTheirLimits)
{
    const QString source = copyOf(QStringLiteral(VRK_SHIPPED_SEKOTAN), QStringLiteral("MergeSrc"));
    {
        db::Database db = open(source);
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE D_施工単価H SET 名称 = ?1, 規格 = ?2, "
                                              "摘要 = ?3, 単価 = ?4, 数量 = ?5, 総額 = ?6"),
                               {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                                fieldlimits::price, fieldlimits::quantity, fieldlimits::amount})
                        .ok());
    }
    frmVrkExploreMg window;
    window.KSTanDB = &std;
    window.TanMode = 3;
    window.TbName = TanDbNames::TblSekouH.toString();
    window.DBPass = ShippedPassword;
    ui::ScriptedPickers pickers;
    bool listed = false;
    whenModal([&](QDialog*) {
        pickers.answer(source);
        click(&window, "cmdBrowse");
        window.tree()->selectNode(window.tree()->node(QStringLiteral("$SEKOU_ALL")));
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        Grid* grid = window.grid();
        ASSERT_GT(grid->maxRows(), 0);
        ASSERT_EQ(grid->text(4, 1), fieldlimits::name());
        listed = true;
        EXPECT_EQ(cuttexts::inGrid(*grid, {2, 3, 6, 7, 8, 9}), QStringList());
        // A screen narrower than a desktop's may leave a text beyond the
        // edge of a window as wide as the screen; never a code or figure.
        const QStringList off = cuttexts::outOfView(*grid);
        for (const int col : {2, 3, 6, 7, 8, 9})
            EXPECT_FALSE(off.contains(grid->colHeaderText(col))) << off.join(u' ').toStdString();
        if (!off.isEmpty()) {
            EXPECT_GE(window.frameGeometry().width(), window.screen()->availableGeometry().width())
                << off.join(u' ').toStdString();
        }
        EXPECT_EQ(cuttexts::tooltipOf(*grid, 4, 1), fieldlimits::name());
        click(&window, "cmdCancel");
    });
    window.exec();
    EXPECT_TRUE(listed);
}

} // namespace
