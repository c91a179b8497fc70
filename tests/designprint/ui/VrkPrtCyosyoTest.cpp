/*
 * Checks the cost statements from the recorded page up to the window that orders them.
 * RecordCyosyo turns a document and a request into pages, PrintCyosyo passes such pages to an
 * output callback, and WriteCyosyoCsv writes the same statements as text. The lower tests fill the
 * request by hand and search the drawn texts; the window tests tick boxes, click buttons and catch
 * the pages in a callback instead of printing. Table names and the page-number position are
 * globals, which SetUp fills before each test.
 */
#include "designprint/ui/VrkPrtCyosyo.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/VrkPrtCyosyoData.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/frmVrkPrtCyosyo.h"
#include "platform/text/Cp932.h"
#include "platform/ui/ScriptedPickers.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The key goes straight to the window, without running pending events first
// (a dialog waiting to be answered must see the Esc's own file dialog).
void pressEscape(QWidget* form)
{
    // sendEvent delivers the key synchronously, so this returns after the window has handled it,
    // including any dialog opened meanwhile.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
}

// Runs act on the next modal dialog once it is up. The window builds its
// request under the busy pointer, which lets pending events run, so the
// dialog is waited for rather than expected at the first turn of the loop.
void whenDialog(std::function<void(QDialog*)> act)
{
    // The timer has no parent and deletes itself on both ways out. The counter sits behind a
    // shared pointer because the lambda's own captures are const.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            // Stopped before act runs: act may let events run, and another tick would then start
            // it a second time on the same dialog.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        } else if (++*tries > 250) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal dialog";
        }
    });
    poll->start(20);
}

using formtesting::child;
using formtesting::click;

// A drawn text with its start point, scaled down by 5 from the coordinates recorded in the page.
struct TextAt
{
    QString text;
    int x, y;
};

QList<TextAt> texts(const MakeMeta& page)
{
    QList<TextAt> out;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text)
            out.append({op.text, op.points[0].x() / 5, op.points[0].y() / 5});
    }
    return out;
}

// Matches the whole text of one drawing operation, wherever it stands on the page; a part of a
// longer text does not count.
bool has(const MakeMeta& page, const QString& text)
{
    const QList<TextAt> all = texts(page);
    return std::any_of(all.begin(), all.end(), [&](const TextAt& t) { return t.text == text; });
}

// Builds n numbered rows, for example 作業員7 with code S007. The amount is set on its own and not
// worked out from quantity and price, so a test can choose what the total has to add up to.
QList<CyosyoGyo> usageRows(int n, const QString& amount = QStringLiteral("100"))
{
    QList<CyosyoGyo> rows;
    for (int i = 0; i < n; ++i) {
        CyosyoGyo g;
        g.Kind = 1;
        g.Meisyo = QStringLiteral("作業員%1").arg(i);
        g.Suryo = QStringLiteral("1.25");
        g.Tanka = QStringLiteral("100");
        g.Kingaku = amount;
        g.Code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        rows << g;
    }
    return rows;
}

class Statements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names, the page-number position and PageDisp are needed for the titles and the P.n
        // texts that the tests look for.
        printfixtures::tableNames();
        VrkDec::gPageOpt.IPagePoint = 1;
        request.PageDisp = 1;
    }

    ProgramState state;
    ScriptedMessages messages;
    PrtCyosyoParam request;
};

TEST_F(Statements, AnEmptyDocumentGivesEachUsageStatementItsTotalPage)
{
    // All five statements are ordered, but the list and the summary by element have nothing to
    // show and give no page. The three usage statements still print a page each for their total.
    request.Itiran.TgtFlag = request.Yoso.TgtFlag = 1;
    request.Roumu.TgtFlag = request.Sizai.TgtFlag = request.Kikai.TgtFlag = 1;
    request.Sekkeikubun = 1;
    VrkPrt::Pages pages;
    ASSERT_EQ(VrkPrtCyosyo::RecordCyosyo(CVrkSekkei(), request, pages), 0);
    ASSERT_EQ(pages.size(), 3u);
    const char* const titles[] = {"使 用 労 務 調 書", "使 用 資 材 調 書", "使 用 機 械 調 書"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(has(*pages[i], QString::fromUtf8(titles[i])));
        EXPECT_TRUE(has(*pages[i], QStringLiteral("(変更・予算)")));
        EXPECT_TRUE(has(*pages[i], QStringLiteral("P.1")));
        for (const TextAt& t : texts(*pages[i])) {
            // The zero total has to start at this x, its place in the amount column.
            if (t.text == u"0") {
                EXPECT_EQ(t.x, 2020);
            }
        }
    }
}

TEST_F(Statements, FourteenRowsFillAPageAndTheTotalOpensTheNext)
{
    request.Roumu.TgtFlag = 1;
    // A page holds fourteen lines. The rows take them all, so the total has to move to a second
    // page.
    request.Roumu.Rows = usageRows(14, QStringLiteral("1500000000"));
    VrkPrt::Pages pages;
    ASSERT_EQ(VrkPrtCyosyo::RecordCyosyo(CVrkSekkei(), request, pages), 0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(has(*pages[0], QStringLiteral("作業員13")));
    EXPECT_TRUE(has(*pages[0], QStringLiteral("1.25")));
    EXPECT_FALSE(has(*pages[0], QStringLiteral("労 務 計")));
    EXPECT_TRUE(has(*pages[1], QStringLiteral("労 務 計")));
    EXPECT_TRUE(has(*pages[1], QStringLiteral("P.2")));
    // Fourteen amounts of 1.5 billion: far past the 32-bit range.
    EXPECT_TRUE(has(*pages[1], QStringLiteral("21,000,000,000")));

    // Thirteen rows and the total make fourteen lines and fit on one page. The same list is passed
    // again and ends with one page, so a run replaces the earlier pages and does not add to them.
    request.Roumu.Rows = usageRows(13);
    ASSERT_EQ(VrkPrtCyosyo::RecordCyosyo(CVrkSekkei(), request, pages), 0);
    ASSERT_EQ(pages.size(), 1u);
    for (const TextAt& t : texts(*pages[0])) {
        // 13 rows of 100 each.
        if (t.text == u"1,300") {
            EXPECT_EQ(t.x, 2035);
        }
    }
}

TEST_F(Statements, PageNumbersRestartWhileTheRunStopsAtFiftyPages)
{
    request.Roumu.TgtFlag = request.Sizai.TgtFlag = 1;
    // 279 rows and the total line make 280 lines, which is exactly 20 pages of 14.
    request.Roumu.Rows = usageRows(20 * 14 - 1);
    request.Sizai.Rows = usageRows(20 * 14 - 1);
    VrkPrt::Pages pages;
    ASSERT_EQ(VrkPrtCyosyo::RecordCyosyo(CVrkSekkei(), request, pages), 0);
    ASSERT_EQ(pages.size(), 40u);
    // The second statement starts at index 20 and counts from P.1 again, while the limit applies
    // to the sum over all statements.
    EXPECT_TRUE(has(*pages[20], QStringLiteral("P.1")));
    EXPECT_TRUE(has(*pages[39], QStringLiteral("P.20")));
    // A third statement of 20 pages would bring the run to 60, past the limit of 50, so it ends
    // with -1. PrintCyosyo must then return the same value without calling its output.
    request.Kikai.TgtFlag = 1;
    request.Kikai.Rows = usageRows(20 * 14 - 1);
    EXPECT_EQ(VrkPrtCyosyo::RecordCyosyo(CVrkSekkei(), request, pages), -1);
    EXPECT_EQ(VrkPrtCyosyo::PrintCyosyo(CVrkSekkei(), request, true, nullptr,
                                        [](const VrkPrt::Pages&, int, bool, QWidget*) {
                                            ADD_FAILURE() << "nothing is shown";
                                        }),
              -1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"));
}

TEST_F(Statements, CsvBlocksCarryTheirHeadsAndTheTotalLine)
{
    CVrkSekkei doc = printfixtures::document();
    CVrkTanka& s = doc.fol[0].fol[0].tanka[0];
    s.gou = QStringLiteral("1");
    // The unit price is marked as subcontracted and given a cost share of 700. With GaicyuKeijo
    // set, that share must not show up: the full 1,000 goes into one column.
    s.Gen.Gaicyu = 1;
    // The quotes in the name must come out doubled in the CSV field.
    s.Gen.Gyosyamei = QStringLiteral("業者\"A\"");
    s.Gen.Himokus[2].Gaku = QStringLiteral("700");
    request.Yoso.TgtFlag = 1;
    request.Yoso.TgtKeys = {QStringLiteral("1/1/1_")};
    request.GaicyuKeijo = 1;
    request.Roumu.TgtFlag = 1;
    request.Roumu.Rows = usageRows(14);
    const QString path = state.programDir() + QStringLiteral("/調書.csv");
    ASSERT_EQ(VrkPrtCyosyo::WriteCyosyoCsv(doc, request, path), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("\"P.1\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"要 素 別 集 計 書\""));
    // Subcontracted with 外注工種はすべて外注費として計上する: all under 外注費.
    EXPECT_EQ(lines[3], QStringLiteral("\"1\",\"掘削\",\"規格掘削\",\"0\",\"0\",\"0\",\"1,000\","
                                       "\"0\",\"1,000\",\"摘要掘削\""));
    EXPECT_EQ(lines[4],
              QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"業者\"\"A\"\"\""));
    EXPECT_EQ(lines[5], QStringLiteral("\"P.1\""));
    EXPECT_EQ(lines[6], QStringLiteral("\"使 用 労 務 調 書\""));
    EXPECT_EQ(lines[8], QStringLiteral("\"作業員0\",\"\",\"\",\"1.25\",\"100\",\"100\",\"\""));
    EXPECT_EQ(lines[10], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"S000\""));
    // The fourteen rows fill the block: the total gets a block head of its own.
    EXPECT_EQ(lines[8 + 42], QStringLiteral("\"P.2\""));
    EXPECT_EQ(lines[8 + 45],
              QStringLiteral("\"\",\"労 務 計\",\"\",\"\",\"\",\"1,400\",\"\",\"\""));
}

TEST_F(Statements, WindowAsksForATargetAndBuildsTheStatementsOfItsSide)
{
    ui::ScriptedPickers pickers;
    VrkDec::gKit.dep = 8;
    CVrkSekkei doc = printfixtures::document();
    frmVrkPrtCyosyo form;
    form.sekkei = &doc;
    form.Sekkeikubun = 1;
    int pages = 0;
    // Takes the place of the printer and notes how many pages arrive, in which orientation and
    // whether as a preview.
    form.output = [&](const VrkPrt::Pages& p, int orientation, bool preview, QWidget*) {
        pages = int(p.size());
        EXPECT_EQ(orientation, 2);
        EXPECT_TRUE(preview);
    };
    form.show();
    EXPECT_EQ(child<QLabel>(&form, "lblSekkeiKubun")->text(), QStringLiteral("＜変更・予算＞"));
    // No box is ticked yet, so the window asks for a target and the output is not called.
    click(&form, "cmdPrt_1");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷対象を選択してください"));
    EXPECT_EQ(pages, 0);

    child<QCheckBox>(&form, "chk_0")->setChecked(true);
    child<QCheckBox>(&form, "chk_2")->setChecked(true);
    click(&form, "optGaicyu_1");
    click(&form, "cmdPrt_1");
    EXPECT_EQ(pages, 2); // 施工単価一覧表 (two sheets, one unit price) and 使用労務調書
    EXPECT_TRUE(form.request().Itiran.TgtKeys.isEmpty()); // emptied after the run

    // Esc is CSV出力: its file dialog first.
    const QString path = state.programDir() + QStringLiteral("/調書.csv");
    // The answer must be in place before cmdRef asks for a file name.
    pickers.answer(path);
    // Queued before the key is sent, because pressEscape does not come back until the CSV dialog
    // is closed.
    whenDialog([&](QDialog* dialog) {
        click(dialog, "cmdRef");
        click(dialog, "cmdOK_0");
    });
    pressEscape(&form);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(form.isVisible());

    form.close();
    CyosyoParam stored;
    // Once the window is closed, the subcontract option chosen by click must be in the ini file.
    ASSERT_TRUE(VrkIniFileIOforPrt::CyosyoParam(3, stored));
    EXPECT_EQ(stored.GaicyuKeijo, 1);
}

// A basic price of the job that is no number stops the statements with the
// window's message and the price named; nothing is printed.
TEST_F(Statements, WindowNamesABasicPriceThatIsNoNumber)
{
    VrkDec::gKit.dep = 8;
    CVrkSekkei doc = printfixtures::document();
    doc.KisoTanHen[0].kisotan.HimokuCode = QStringLiteral("02");
    // The trailing 円 makes this text no number, although it starts with digits.
    doc.KisoTanHen[0].kisotan.tanka = QStringLiteral("24400円");
    doc.fol[0].fol[0].tanka[0].Hen.gyo[0].gyotype = 1;
    frmVrkPrtCyosyo form;
    form.sekkei = &doc;
    form.Sekkeikubun = 1;
    int pages = 0;
    form.output = [&](const VrkPrt::Pages& p, int, bool, QWidget*) {
        pages = int(p.size());
    };
    form.show();
    child<QCheckBox>(&form, "chk_2")->setChecked(true);
    click(&form, "cmdPrt_1");
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("調書の印刷データ作成中にエラーが発生しました\r\n\r\n"
                             "工事内の基礎単価の単価が数値ではありません\r\n\r\n"
                             "単価コード = S000000001"));
    form.close();
}

} // namespace
