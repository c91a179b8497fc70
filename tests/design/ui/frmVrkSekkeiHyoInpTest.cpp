#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"

#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ModalScript.h"
#include "MouseTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/ui/Grid.h"
#include "pricelib/core/Interface.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

using namespace SekkeiHyoInp;

// A job "job1" whose document holds the skeleton with two typed sheets in
// 種別１ (護岸工 2 × 1,000, 根固工 3 × 500) and 仮設工 in 運搬費.
class HyoInpTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        VrkDec::gKit.zeiritu = 10;
        jobFol = state.folders().workDir() + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        ASSERT_EQ(jobfixture::makeJob(jobFol, QStringLiteral("job1")), QString());
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        jobfixture::exec(listPath(), QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) "
                                                    "VALUES ('job1', 0)"));
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = QStringLiteral("job1");
        title.Kojimei = QStringLiteral("河川護岸工事");
        ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();

        CVrkSekkei doc;
        VrkSekkeiCom::InitSekkeiFol(doc);
        doc.fol[0].fol[0].fol[0].tanka = {sheet(QStringLiteral("護岸工"), "2", "1000", "2000"),
                                          sheet(QStringLiteral("根固工"), "3", "500", "1500")};
        doc.fol[1].fol[0].fol[0].tanka = {sheet(QStringLiteral("仮設工"), "1", "700", "700")};
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("job1"));
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }

    static CVrkTanka sheet(const QString& name, const char* q, const char* p, const char* k)
    {
        CVrkTanka t = designfixture::sheet(5, 0);
        t.meisyo = name;
        t.Gen.gyo.clear();
        t.Hen.gyo.clear();
        t.Gen.Suryo = t.Hen.Suryo = QString::fromLatin1(q);
        t.Gen.tanka = t.Hen.tanka = QString::fromLatin1(p);
        t.Gen.kingaku = t.Hen.kingaku = QString::fromLatin1(k);
        return t;
    }

    [[nodiscard]] QString jobPath() const { return jobFol + QStringLiteral("/job1.qe5"); }
    [[nodiscard]] QString listPath() const { return jobFol + QStringLiteral("/VrkKoji.lst"); }
    [[nodiscard]] qint64 scalar(const QString& sql) const
    {
        return jobfixture::scalar(jobPath(), sql);
    }

    frmVrkSekkeiHyoInp& open(SekkeiWindows windows = {})
    {
        window = std::make_unique<frmVrkSekkeiHyoInp>(nullptr, std::move(windows));
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("job1")));
        window->show();
        return *window;
    }

    // Types into a cell as the user does, then leaves it for the cell given.
    void type(int col, int row, const QString& text, int toCol = 0, int toRow = 0)
    {
        Grid* grid = window->ss;
        grid->setActiveCell(col, row);
        grid->setEditMode(true);
        QWidget* editor = grid->activeEditor();
        ASSERT_NE(editor, nullptr);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->insert(text);
        grid->setEditMode(false);
        grid->setActiveCell(toCol ? toCol : col, toRow ? toRow : row + 1);
    }

    [[nodiscard]] int rowOf(int col, const QString& text) const
    {
        return findRow(window->table(), col, text);
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
    std::unique_ptr<frmVrkSekkeiHyoInp> window;
};

TEST_F(HyoInpTest, OpensTheDocumentAsOneGridWithItsTotals)
{
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("設計書作成（表入力）-河川護岸工事"));
    EXPECT_EQ(w.ss->text(1, 1), QStringLiteral("工事区分１"));
    EXPECT_EQ(w.ss->text(4, 4), QStringLiteral("護岸工"));
    EXPECT_EQ(w.ss->text(ColKingaku, 3), QStringLiteral("3,500"));
    EXPECT_EQ(w.lblTyokuKin->text(), QStringLiteral("3,500"));
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("4,200"));
    // Level rows: coloured, blue, locked beyond the title; fixed rows whole.
    EXPECT_EQ(w.ss->backColor(5, 2), QColor(191, 251, 237));
    EXPECT_TRUE(w.ss->isLocked(4, 2));
    EXPECT_FALSE(w.ss->isLocked(2, 2));
    const int kyotu = rowOf(1, Kyotu);
    EXPECT_TRUE(w.ss->isLocked(1, kyotu));
    EXPECT_FALSE(w.ss->isLocked(4, 4));
    EXPECT_FALSE(w.isChanged());
}

// A width the user set comes back for its text alone, in whole characters
// rounded up: 摘要 dragged wider keeps at least its width at the next
// opening, while 数量, 単価 and 金額, opened again on figures of 15 digits,
// widen to them whatever width was stored.
TEST_F(HyoInpTest, AWidthTheUserSetComesBackForItsTextAloneAndCutsNoFigure)
{
    int remarks = 0;
    {
        auto& w = open();
        QApplication::processEvents();
        QHeaderView* header = w.ss->horizontalHeader();
        // A width between whole characters.
        remarks =
            header->sectionSize(ColTekiyo - 1) + w.ss->colWidthToPixels(2.5) - w.ss->cellPadding();
        header->resizeSection(ColTekiyo - 1, remarks);
        w.close();
        ASSERT_FALSE(w.isVisible());
    }
    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(QStringLiteral("job1"));
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    // One sheet at the currency's whole range, the others at 0, so that the
    // totals hold it too.
    for (CVrkFol& kubun : doc.fol) {
        for (CVrkFol& kosyu : kubun.fol) {
            for (CVrkFol& syubetu : kosyu.fol) {
                for (CVrkTanka& t : syubetu.tanka) {
                    const bool widest = t.meisyo == QStringLiteral("護岸工");
                    t.Gen.Suryo = t.Hen.Suryo = widest ? QStringLiteral("1") : QStringLiteral("0");
                    t.Gen.tanka = t.Hen.tanka =
                        widest ? QStringLiteral("922,337,203,685,477") : QStringLiteral("0");
                    t.Gen.kingaku = t.Hen.kingaku = t.Gen.tanka;
                }
            }
        }
    }
    ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    auto& w = open();
    QApplication::processEvents();
    ASSERT_EQ(w.ss->text(ColTanka, rowOf(4, QStringLiteral("護岸工"))),
              QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(cuttexts::inGrid(*w.ss, {ColSuryo, ColTani, ColTanka, ColKingaku}), QStringList());
    EXPECT_GE(w.ss->columnWidth(ColTekiyo - 1), remarks);
    EXPECT_LE(w.ss->columnWidth(ColTekiyo - 1),
              remarks + w.ss->colWidthToPixels(1) - w.ss->cellPadding());
}

// A new job opens 表入力 on the skeleton of a document: its folders alone,
// fitted while 単価 is empty and 数量 and 金額 hold 1 and 0. The columns keep
// room for the largest figure the user may type, so that the first figures
// typed and their amount show whole.
TEST_F(HyoInpTest, FiguresTypedIntoANewJobsFirstRowShowWhole)
{
    ASSERT_EQ(jobfixture::makeJob(jobFol, QStringLiteral("job2")), QString());
    CVrkKojiTitle title;
    title.KojiFol = jobFol;
    title.KojiHozonmei = QStringLiteral("job2");
    ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    window = std::make_unique<frmVrkSekkeiHyoInp>(nullptr, SekkeiWindows{});
    ASSERT_TRUE(window->Open(jobFol, QStringLiteral("job2")));
    window->show();
    QApplication::processEvents();
    const int folder = rowOf(3, QStringLiteral("種別１"));
    ASSERT_GT(folder, 0);
    ASSERT_EQ(window->ss->text(4, folder + 1), QString()) << "no sheet yet";
    window->ss->setActiveCell(4, folder);
    messages.answer(vbOK);
    window->cmdAdd->click();
    const int row = folder + 1;
    type(4, row, QStringLiteral("舗装"), ColSuryo, row);
    type(ColSuryo, row, QStringLiteral("8"), ColTanka, row);
    type(ColTanka, row, QStringLiteral("12345678901234"), ColTekiyo, row);
    QApplication::processEvents();
    ASSERT_EQ(window->ss->text(ColKingaku, row), QStringLiteral("98,765,431,209,872"));
    EXPECT_EQ(cuttexts::inGrid(*window->ss, {ColSuryo, ColTani, ColTanka, ColKingaku}),
              QStringList());
    messages.answer(vbNo);
    window->close();
}

TEST_F(HyoInpTest, ADocumentWithDetailRowsIsRefused)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 作成区分=3 WHERE no=1"));
    EXPECT_EQ(frmVrkSekkeiHyoInp::FormShow(nullptr, jobFol, QStringLiteral("job1"), {}), 7);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("すでに明細のあるデータが存在します\r\n表入力はできません"));
}

// A figure cell holds any text: one that is no number, or too large, is
// named where the cell is left and kept active with the text as typed, where
// it was emptied without a word; separators and full-width digits read as
// the figure they show.
TEST_F(HyoInpTest, AFigureThatIsNoNumberIsNamedWhereItsCellIsLeft)
{
    auto& w = open();
    const QString before = w.lblTyokuKin->text();
    const struct
    {
        int col;
        const char* typed;
        const char* message;
    } cases[] = {
        {ColSuryo, "abc", "一位単価「護岸工」（4 行目）の数量が数値ではありません"},
        {ColTanka, "1/2", "一位単価「護岸工」（4 行目）の単価が数値ではありません"},
        {ColKingaku, "1e999", "一位単価「護岸工」（4 行目）の金額が大きすぎます"},
        {ColTanka, "999999999999999", "一位単価「護岸工」（4 行目）の単価が大きすぎます"},
        {ColKingaku, "922337203685478", "一位単価「護岸工」（4 行目）の金額が大きすぎます"},
        {ColSuryo, "1-2", "一位単価「護岸工」（4 行目）の数量が数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        type(c.col, 4, QString::fromLatin1(c.typed));
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(w.ss->text(c.col, 4), QString::fromLatin1(c.typed));
        EXPECT_EQ(w.ss->activeRow(), 4);
        EXPECT_EQ(w.ss->activeCol(), c.col);
        // 護岸工 as stored: 2 × 1,000.
        w.ss->setText(c.col, 4,
                      c.col == ColSuryo   ? QStringLiteral("2")
                      : c.col == ColTanka ? QStringLiteral("1000")
                                          : QStringLiteral("2000"));
    }
    w.ss->setText(ColSuryo, 4, QStringLiteral("1"));
    messages.clear();
    type(ColTanka, 4, QStringLiteral("1,500"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.ss->text(ColKingaku, 4), QStringLiteral("1,500"));
    EXPECT_NE(w.lblTyokuKin->text(), before);
}

TEST_F(HyoInpTest, LeavingCellsAppliesTheRules)
{
    auto& w = open();
    // 数量 1.2345 with 単価 1,000 gives 1,234 from the 数量 shown.
    type(ColSuryo, 4, QStringLiteral("1.2345"));
    EXPECT_EQ(w.ss->text(ColSuryo, 4), QStringLiteral("1.234"));
    EXPECT_EQ(w.ss->text(ColKingaku, 4), QStringLiteral("1,234"));
    EXPECT_EQ(w.lblTyokuKin->text(), QStringLiteral("2,734"));
    EXPECT_TRUE(w.isChanged());

    // A typed 金額 that is no product clears the 単価.
    w.ss->setText(ColKingaku, 5, QString());
    type(ColKingaku, 5, QStringLiteral("999"));
    EXPECT_EQ(w.ss->text(ColTanka, 5), QString());

    // A reserved title is refused and the cell stays active.
    type(4, 5, QStringLiteral("現場管理費"), 4, 6);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("現場管理費 は入力できません"));
    EXPECT_EQ(w.ss->text(4, 5), QString());
    EXPECT_EQ(w.ss->activeRow(), 5);

    // A title typed into a sheet row with a 名称: Cancel keeps the sheet,
    // OK turns the row into a level-2 row.
    messages.answer(vbCancel);
    type(2, 4, QStringLiteral("工種Ｘ"), 2, 5);
    EXPECT_EQ(w.ss->text(2, 4), QString());
    EXPECT_EQ(w.ss->text(4, 4), QStringLiteral("護岸工"));
    messages.answer(vbOK);
    type(2, 4, QStringLiteral("工種Ｘ"), 2, 5);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("階層データ入力"));
    EXPECT_EQ(w.ss->text(4, 4), QString());
    EXPECT_TRUE(w.ss->isLocked(4, 4));
    EXPECT_EQ(w.ss->backColor(1, 4), QColor(191, 251, 237));

    // Two level cells in a row.
    type(3, 4, QStringLiteral("種別"), 3, 5);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("階層データの入力が重複しています"));
    EXPECT_EQ(w.ss->text(3, 4), QString());
}

TEST_F(HyoInpTest, AFaultShowsAsterisksAndStopsTheSave)
{
    auto& w = open();
    type(1, 4, QStringLiteral("区分Ｘ"), 1, 5);
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("***************"));
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    // 根固工 now stands under a 工事区分: its row is to take a 工種.
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データに誤りがあります\r\n（5 行目の工種）"));
    EXPECT_EQ(w.ss->activeRow(), 5);
    EXPECT_EQ(w.ss->activeCol(), 2);
    EXPECT_FALSE(w.isSaved());
}

// Currency holds ±922,337,203,685,477.5807. A figure that takes an amount
// or a total of the grid past it is refused where it is typed, naming the
// sheet, the group or the document total: the cell shows again what it held
// and every total stays whole (a figure typed past it is kept as typed to be
// mended, above). 工事価格 is 護岸工's 金額 + 1,500
// + 700, so 護岸工 takes the range less 2,200 and no more.
TEST_F(HyoInpTest, AFigureOrATotalPastTheRangeIsRefusedWhereItIsTyped)
{
    auto& w = open();
    const qint64 max = 922'337'203'685'477;
    const struct
    {
        const char* name;
        int col;
        int row;
        QString typed;
        const char* message; // nullptr: taken
        const char* koji;    // 工事価格 afterwards
    } cases[] = {
        {"a product past the range", ColSuryo, 4, QStringLiteral("922337203686"),
         "一位単価「護岸工」（4 行目）の金額が大きすぎます", "4,200"},
        {"工事価格 one yen past the range", ColKingaku, 4, QString::number(max - 2199),
         "設計書の工事価格が大きすぎます", "4,200"},
        {"工事価格 at the edge", ColKingaku, 4, QString::number(max - 2200), nullptr,
         "922,337,203,685,477"},
        {"a group past the range", ColSuryo, 5, QStringLiteral("4"),
         "設計書の工事価格が大きすぎます", "922,337,203,685,477"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.ss->setActiveCell(c.col, c.row);
        const QString before = w.ss->text(c.col, c.row);
        messages.clear();
        type(c.col, c.row, c.typed);
        EXPECT_EQ(w.lblKojiKin->text(), QString::fromUtf8(c.koji));
        if (!c.message) {
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            continue;
        }
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(w.ss->text(c.col, c.row), before);
        EXPECT_EQ(w.ss->activeRow(), c.row);
    }
    // 工事費 adds the tax: at this 工事価格 it cannot be held, and the save
    // writes nothing rather than a 工事費 of 0.
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("設計書の工事費が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_FALSE(w.isSaved());
    EXPECT_EQ(scalar(QStringLiteral("SELECT 工事価格 FROM タイトル")), 0);
}

TEST_F(HyoInpTest, MovingARowAcrossAFixedRowKeepsItsLock)
{
    auto& w = open();
    const int kyotu = rowOf(1, Kyotu);
    w.ss->setActiveCell(1, kyotu + 1);
    w.cmdUp->click();
    EXPECT_EQ(w.ss->text(1, kyotu + 1), Kyotu);
    EXPECT_TRUE(w.ss->isLocked(1, kyotu + 1));
    EXPECT_FALSE(w.ss->isLocked(2, kyotu));
    EXPECT_EQ(w.ss->activeRow(), kyotu);
    w.ss->setActiveCell(2, kyotu);
    w.mnuDown->trigger();
    EXPECT_EQ(w.ss->text(1, kyotu), Kyotu);
    EXPECT_TRUE(w.ss->isLocked(2, kyotu));
}

TEST_F(HyoInpTest, KojiKubunIsOnlySetAboveTheFixedRows)
{
    auto& w = open();
    const int kyotu = rowOf(1, Kyotu);
    w.ss->setActiveCell(1, kyotu + 1);
    w.cmdKjKbn->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("現在行に工事区分は設定できません"));

    ModalScript script;
    script.then([](QDialog* d) {
        auto* kjkbn = qobject_cast<frmVrkSekkeiKjKbn*>(d);
        ASSERT_NE(kjkbn, nullptr);
        kjkbn->cboKjKbn->setEditText(QStringLiteral("区分２"));
        kjkbn->cmdOK[0]->click();
    });
    w.ss->setActiveCell(1, kyotu);
    w.cmdKjKbn->click();
    EXPECT_EQ(w.ss->text(1, kyotu), QStringLiteral("区分２"));
    EXPECT_EQ(w.ss->text(1, kyotu + 1), Kyotu);
}

TEST_F(HyoInpTest, MarketPriceFillsTheSheetRowFromTheJobsBasicPrices)
{
    // The job's unit-price folders hold the market price S0010 砂 at 1,000.
    designfixture::PriceFolder prices(state.folders().workDir());
    prices.addBasic(QStringLiteral("S0010"), QStringLiteral("01"), QStringLiteral("1000"),
                    QStringLiteral("砂"));
    CVrkKojiTitle title;
    title.KojiFol = jobFol;
    title.KojiHozonmei = QStringLiteral("job1");
    ASSERT_EQ(title.ReadTitle(), 0) << title.msg.toStdString();
    CVrkSekkei folders;
    prices.setFolders(folders);
    title.kisotanfol = title.sekotanfol = title.corvanfol = folders.Title.kisotanfol;
    ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();

    CKisotan picked;
    picked.CODE = QStringLiteral("S0010");
    const Interface::Explorer previous =
        Interface::setExplorer([picked](Interface& object, const Interface::ExploreCall&) {
            object.RtStatus = GCRTVAL_OK;
            object.tanka = picked;
            return true;
        });
    auto& w = open();

    // A level row takes no market price.
    w.ss->setActiveCell(4, 2);
    w.cmdSijoTan->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("本行には市場単価の設定はできません"));

    // 護岸工 (2 × 1,000) becomes 3 m of 砂 at its price, after the question
    // about the price it replaces.
    const int row = rowOf(4, QStringLiteral("護岸工"));
    ModalScript script;
    script.then([](QDialog* d) {
        auto* quantity = qobject_cast<frmVrkSekkeiSuryoInput*>(d);
        ASSERT_NE(quantity, nullptr);
        quantity->txt->setText(QStringLiteral("3"));
        quantity->cmdOK[0]->click();
    });
    messages.answer(vbOK);
    w.ss->setActiveCell(4, row);
    w.cmdSijoTan->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("既存単価を上書きします"));
    EXPECT_EQ(w.ss->text(4, row), QStringLiteral("砂"));
    // Formed as every figure of the grid is.
    EXPECT_EQ(w.ss->text(ColSuryo, row), QStringLiteral("3"));
    EXPECT_EQ(w.ss->text(ColTanka, row), QStringLiteral("1,000"));
    EXPECT_EQ(w.ss->text(ColKingaku, row), QStringLiteral("3,000"));
    EXPECT_TRUE(w.isChanged());
    Interface::setExplorer(previous);
}

TEST_F(HyoInpTest, SwitchingSidesCopiesEmptyChangedFiguresAndComesBack)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象=1;"
                                               "UPDATE \"1位の単価ヘッダ\" SET 変更数量='', "
                                               "変更単価='', 変更金額='' WHERE 名称='護岸工'"));
    auto& w = open();
    ASSERT_TRUE(w.optS[1]->isVisibleTo(&w));
    w.optS[1]->click();
    EXPECT_EQ(w.shownSide(), 1);
    EXPECT_EQ(w.ss->text(ColSuryo, 4), QStringLiteral("2"));
    type(ColSuryo, 4, QStringLiteral("4"));
    EXPECT_EQ(w.ss->text(ColKingaku, 4), QStringLiteral("4,000"));
    w.optS[0]->click();
    EXPECT_EQ(w.ss->text(ColKingaku, 4), QStringLiteral("2,000"));

    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT 変更金額 = '4,000' AND 当初金額 = '2000' AND "
                                    "変更フラグ = 1 FROM \"1位の単価ヘッダ\" WHERE 名称='護岸工'")),
              1);
}

// A 変更 side stored empty takes the 当初 figures shown when 変更・予算 is
// shown, and with 当初設計のみ chosen again it is stored as the copy it is:
// the 当初 figures as the job spells them, and no 変更フラグ, which would
// keep the tree window from copying 当初 over it.
TEST_F(HyoInpTest, AChangedSideCopiedFromTheOriginalIsStoredAsACopy)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象=1;"
                                               "UPDATE \"1位の単価ヘッダ\" SET 変更数量='', "
                                               "変更単価='', 変更金額='', 変更フラグ=0 "
                                               "WHERE 名称='根固工'"));
    auto& w = open();
    w.optS[1]->click();
    const int row = rowOf(4, QStringLiteral("根固工"));
    EXPECT_EQ(w.ss->text(ColKingaku, row), QStringLiteral("1,500"));
    w.mnuSekkeiItem[0]->trigger();
    ASSERT_EQ(w.shownSide(), 0);
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT 変更数量 = '3' AND 変更単価 = '500' AND "
                                    "変更金額 = '1500' AND 変更フラグ = 0 AND "
                                    "当初金額 = '1500' FROM \"1位の単価ヘッダ\" "
                                    "WHERE 名称='根固工'")),
              1);
}

// A job designed 当初 only whose 護岸工 held 変更 figures of an earlier
// save: 当初 数量 2 → 5 typed and ﾃﾞｰﾀ保存 stored 変更 at 1 × 1,000 and
// marked it the user's, so 変更・予算 turned on showed 1,000 beside 当初's
// 5,000. A 変更 side that follows 当初 is stored as 当初 and shown as 当初;
// only a figure typed on 変更・予算 makes it the user's.
TEST_F(HyoInpTest, AHenkoSideThatFollowsTojoIsStoredAndShownAsTojo)
{
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 変更数量='1', "
                                    "変更金額='1000', 変更フラグ=0 WHERE 名称='護岸工'"));
    auto& w = open();
    const int row = rowOf(4, QStringLiteral("護岸工"));
    type(ColSuryo, row, QStringLiteral("5"));
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    const QString stored = QStringLiteral("SELECT %1 FROM \"1位の単価ヘッダ\" WHERE 名称='%2'");
    EXPECT_EQ(scalar(stored.arg("当初数量 = '5' AND 変更数量 = 当初数量 AND 変更金額 = 当初金額 "
                                "AND 変更フラグ = 0",
                                "護岸工")),
              1);

    w.mnuSekkeiItem[1]->trigger();
    w.optS[1]->click();
    ASSERT_EQ(w.shownSide(), 1);
    EXPECT_EQ(w.ss->text(ColKingaku, row), QStringLiteral("5,000"));
    type(ColSuryo, row, QStringLiteral("6"));
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(scalar(stored.arg("当初数量 = '5' AND 変更数量 = '6' AND 変更フラグ = 1", "護岸工")),
              1);
    // 根固工, untouched on 変更, is 当初's; with both sides designed it is
    // the user's from now on, as the tree window makes it.
    EXPECT_EQ(scalar(stored.arg("変更数量 = 当初数量 AND 変更フラグ = 1", "根固工")), 1);
}

TEST_F(HyoInpTest, SavingSetsThePriceAndTaxOfTheJob)
{
    VrkDec::gKit.zeiritu = 5;
    auto& w = open();
    type(ColKingaku, 4, QStringLiteral("1232367"));
    ASSERT_EQ(w.lblKojiKin->text(), QStringLiteral("1,234,567"));
    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_FALSE(w.isChanged());
    auto yen = [](qint64 raw) {
        return raw / 10000;
    };
    EXPECT_EQ(yen(scalar(QStringLiteral("SELECT 工事価格 FROM タイトル"))), 1234567);
    EXPECT_EQ(yen(scalar(QStringLiteral("SELECT 消費税 FROM タイトル"))), 61728);
    EXPECT_EQ(yen(scalar(QStringLiteral("SELECT 工事費 FROM タイトル"))), 1296295);
    EXPECT_EQ(yen(jobfixture::scalar(listPath(), QStringLiteral("SELECT 工事価格 FROM 工事一覧"))),
              1234567);
    // The tree window reads the same document.
    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(QStringLiteral("job1"));
    ASSERT_EQ(doc.ReadSekkei(), 0);
    EXPECT_EQ(doc.fol[0].fol[0].fol[0].tanka.size(), 2);
    EXPECT_EQ(doc.fol[0].fol[0].fol[0].tanka[0].Gen.kingaku, QStringLiteral("1,232,367"));
}

// The 編集 menu acts on the row the user right-clicks: after a click on
// 護岸工, a right-click on 根固工 and 行削除 deleted 護岸工. 行削除 names the
// row it deletes, and the save stores the rows left.
TEST_F(HyoInpTest, TheEditMenuDeletesTheRowRightClickedAndNamesIt)
{
    auto& w = open();
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(w));
    const int gogan = rowOf(4, QStringLiteral("護岸工"));
    const int nedome = rowOf(4, QStringLiteral("根固工"));
    ASSERT_GT(gogan, 0);
    ASSERT_GT(nedome, 0);
    mousetesting::click(*w.ss, w.ss->model()->index(gogan - 1, 3));
    mousetesting::rightClick(*w.ss, w.ss->model()->index(nedome - 1, 3));
    EXPECT_EQ(w.ss->activeRow(), nedome);
    ASSERT_EQ(mousetesting::openMenu(), w.mnuEdit);
    messages.answer(vbOK);
    ASSERT_NO_FATAL_FAILURE(mousetesting::choose(w.mnuDel));
    EXPECT_EQ(
        messages.lastPrompt(),
        QStringLiteral("現在行を削除します　よろしいですか？\r\n（%1 行目　根固工）").arg(nedome));
    EXPECT_EQ(rowOf(4, QStringLiteral("根固工")), 0);
    EXPECT_GT(rowOf(4, QStringLiteral("護岸工")), 0);

    messages.answer(vbOK);
    w.mnuHozon->trigger();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(QStringLiteral("job1"));
    ASSERT_EQ(doc.ReadSekkei(), 0);
    const QList<CVrkTanka>& sheets = doc.fol[0].fol[0].fol[0].tanka;
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].meisyo, QStringLiteral("護岸工"));
}

TEST_F(HyoInpTest, ClosingAsksOnlyAfterAChangeAndCancelKeepsTheWindow)
{
    {
        auto& w = open();
        w.close();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_FALSE(w.isVisible());
    }
    auto& w = open();
    type(ColSuryo, 4, QStringLiteral("5"));
    messages.answer(vbCancel);
    w.close();
    EXPECT_TRUE(w.isVisible());
    messages.answer(vbNo);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isSaved());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT 当初数量 FROM \"1位の単価ヘッダ\" WHERE 名称='護岸工'")), 2);
}

TEST_F(HyoInpTest, AdoptedOverheadBecomesRateRowsAndIsStoredAtOnce)
{
    int family = -1;
    SekkeiWindows windows;
    windows.add(SekkeiWindows::Id::frmVrkKeihiKeisan1, [&](QWidget*, SekkeiWindows::Call& call) {
        family = call.kind;
        EXPECT_EQ(call.keihi->Gen().Cyokko, vb::Currency::fromInteger(3500).value());
        EXPECT_EQ(call.keihi->Gen().KyotuTumi, vb::Currency::fromInteger(700).value());
        call.keihi->Gen().ImageRitu = vb::Currency::fromInteger(11).value();
        call.keihi->Gen().KyotuRitu = vb::Currency::fromInteger(22).value();
        call.keihi->Gen().GenbaRitu = vb::Currency::fromInteger(33).value();
        call.keihi->Gen().IppanRitu = vb::Currency::fromInteger(44).value();
        return -1;
    });
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE タイトル SET 経費計算タイプ=1"));
    auto& w = open(std::move(windows));
    w.cmdKeihiKeisan->click();
    EXPECT_EQ(family, 1);
    EXPECT_EQ(w.ss->text(ColKingaku, rowOf(4, RituIppan)), QStringLiteral("44"));
    EXPECT_EQ(w.lblKojiKin->text(), QStringLiteral("4,310"));
    EXPECT_TRUE(w.isChanged());
    EXPECT_EQ(scalar(QStringLiteral("SELECT 一般管理費率分 FROM 経費計算 WHERE 設計区分=0")),
              440000);
}

} // namespace

// ---------------------------------------------------------------- structure

namespace {

class KoseiTest : public HyoInpTest
{};

TEST_F(KoseiTest, InsertedAndMovedFoldersKeepTheirSheets)
{
    frmVrkSekkeisyoKosei w(nullptr, {});
    ASSERT_TRUE(w.Open(jobFol, QStringLiteral("job1")));
    w.show();
    EXPECT_EQ(w.ss->text(4, 3), QStringLiteral("□ 護岸工 □ 根固工 "));
    EXPECT_TRUE(w.ss->isLocked(4, 3));

    // A folder with sheets cannot go; a new 工種 goes above 工種１.
    w.ss->setActiveCell(1, 3);
    w.cmdDel->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("本行は、既存単価があるため行削除できません"));
    w.ss->setActiveCell(2, 2);
    w.cmdIns->click();
    w.ss->setActiveCell(2, 2);
    w.ss->setEditMode(true);
    qobject_cast<QLineEdit*>(w.ss->activeEditor())->insert(QStringLiteral("新工種"));
    w.ss->setEditMode(false);
    // 種別１ goes up under the new 工種.
    w.ss->setActiveCell(3, 4);
    w.cmdUp->click();
    EXPECT_EQ(w.ss->text(3, 3), QStringLiteral("種別１"));

    messages.answer(vbYes);
    w.close();
    ASSERT_TRUE(w.isSaved()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT count(*) FROM \"1位の単価ヘッダ\" t JOIN 設計書階層 k ON k.no = t.親no "
                  "WHERE k.タイトル = '種別１' AND k.親no = 2")),
              2);

    // The table-input editor shows each sheet under its folder.
    auto& hyo = open();
    EXPECT_EQ(hyo.ss->text(2, 2), QStringLiteral("新工種"));
    EXPECT_EQ(hyo.ss->text(3, 3), QStringLiteral("種別１"));
    EXPECT_EQ(hyo.ss->text(4, 4), QStringLiteral("護岸工"));
}

TEST_F(KoseiTest, AnEmptyRowOrAReservedTitleIsRefused)
{
    frmVrkSekkeisyoKosei w(nullptr, {});
    ASSERT_TRUE(w.Open(jobFol, QStringLiteral("job1")));
    w.show();
    w.ss->setActiveCell(1, 2);
    w.ss->setEditMode(true);
    qobject_cast<QLineEdit*>(w.ss->activeEditor())->insert(QStringLiteral("一般管理費"));
    w.ss->setEditMode(false);
    w.ss->setActiveCell(1, 3);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("一般管理費 は入力できません"));
    EXPECT_EQ(w.ss->activeRow(), 2);

    w.cmdIns->click();
    messages.answer(vbYes);
    w.close();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データに誤りがあります\r\n（2 行目の工種）"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ss->activeRow(), 2);
    EXPECT_EQ(w.ss->activeCol(), 2);
    messages.answer(vbNo);
    w.close();
    EXPECT_FALSE(w.isSaved());
}

} // namespace

TEST_F(HyoInpTest, TheTableInputWindowStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             open();
             whileOpen(window.get());
             window->close();
         },
         [] {
             return storedWindowSize(14);
         }});
}

TEST_F(KoseiTest, TheStructureWindowStandsStillOverTenMaximisedClosings)
{
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             frmVrkSekkeisyoKosei w(nullptr, {});
             ASSERT_TRUE(w.Open(jobFol, QStringLiteral("job1")));
             w.show();
             whileOpen(&w);
             w.close();
         },
         [] {
             return storedWindowSize(13);
         }});
}

namespace {

// The job with its folder titles at the 40 bytes their field holds, its
// sheets named and specified at 50 bytes with remarks at 80, and figures of
// 12 digits and more.
class AtTheLimitsTest : public HyoInpTest
{
public:
    void SetUp() override
    {
        HyoInpTest::SetUp();
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("job1"));
        ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
        CVrkFol& kubun = doc.fol[0];
        kubun.Title = fieldlimits::folderTitle();
        kubun.fol[0].Title = fieldlimits::folderTitle();
        kubun.fol[0].fol[0].Title = fieldlimits::folderTitle();
        for (CVrkTanka& t : kubun.fol[0].fol[0].tanka) {
            t.meisyo = fieldlimits::name();
            t.Kikaku = fieldlimits::kikaku();
            t.Tekiyo = fieldlimits::remark();
            t.Gen.Suryo = t.Hen.Suryo = QStringLiteral("1234567890.123");
            t.Gen.tanka = t.Hen.tanka = fieldlimits::price;
            t.Gen.kingaku = t.Hen.kingaku = QStringLiteral("152415787517146");
        }
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }
};

// 表入力 opens with its figures whole and in view, the folder titles, names,
// 規格 and remarks giving way; not even a maximised window showed 単価 and
// 金額 beside texts this long.
TEST_F(AtTheLimitsTest, TableInputShowsItsFiguresWholeInView)
{
    auto& w = open();
    QApplication::processEvents();
    const int row = rowOf(4, fieldlimits::name());
    ASSERT_GT(row, 0);
    EXPECT_EQ(cuttexts::inGrid(*w.ss, {ColSuryo, ColTani, ColTanka, ColKingaku}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*w.ss), QStringList());
    EXPECT_EQ(cuttexts::tooltipOf(*w.ss, 4, row), fieldlimits::name());
}

// 項目幅初期値 gives the columns their default widths to start from, and the
// grid widens them again to its figures at once.
TEST_F(AtTheLimitsTest, DefaultWidthsRefitTheFigures)
{
    auto& w = open();
    QApplication::processEvents();
    w.mnuSyokiHaba->trigger();
    QApplication::processEvents();
    EXPECT_EQ(cuttexts::inGrid(*w.ss, {ColSuryo, ColTani, ColTanka, ColKingaku}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(*w.ss), QStringList());
}

// 設計書構成 opens with 種別 and the sheet names in view beside folder titles
// of 40 bytes.
TEST_F(AtTheLimitsTest, TheStructureShowsEveryColumnInView)
{
    frmVrkSekkeisyoKosei w(nullptr, {});
    ASSERT_TRUE(w.Open(jobFol, QStringLiteral("job1")));
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.ss->text(1, 1), fieldlimits::folderTitle());
    EXPECT_EQ(cuttexts::outOfView(*w.ss), QStringList());
}

} // namespace
