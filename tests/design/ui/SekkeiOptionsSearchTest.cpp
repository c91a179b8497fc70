#include "FormTesting.h"
#include "SekkeiWindowFixture.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/TanFolChangeService.h"
#include "design/ui/window/frmVrkRecalcGetMode.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>

namespace {

const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kSheet2 = QStringLiteral("1/1/1/2_");
const QString kMarket = QStringLiteral("1/1/1/3_");

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// Leaves the box the way a user does, by Tab; the event loop runs before
// the next key, as it does for a user (a refused box takes the focus back
// from it).
void leave(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// A find dialog that searches once with the given record, as its 次を検索
// button does.
SekkeiWindows findOnce(const QString& text, int houkou)
{
    SekkeiWindows windows;
    windows.add(SekkeiWindows::Id::frmVrkSearch, [=](QWidget*, SekkeiWindows::Call& call) {
        CVrkSearchString& q = *call.searchParam;
        q.SearchString = text;
        q.houkou = houkou;
        q.flgT_Header = q.flgT_Meisai = 1;
        q.flgK_Meisyo = q.flgK_Kikaku = q.flgK_Tekiyo = 1;
        return call.searchTarget->SearchString();
    });
    return windows;
}

// Focus changes, and with them the leaving of a field, reach only the
// active window.
void activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

class RefusingFolderChange : public TanFolChangeService
{
public:
    Answer showTanFolChange(const QString&, const QString&, const QString&) override
    {
        ++shown;
        return {};
    }
    int shown = 0;
};

} // namespace

TEST_F(SekkeiWindowTest, SearchStepsThroughTheSheetsFromTheFocusedField)
{
    open(findOnce(QStringLiteral("工"), 1));
    auto& w = *window;
    activate(w);
    CVrkSekkei& doc = w.state().sekkei;
    CVrkFol& syubetu = doc.fol[0].fol[0].fol[0];
    syubetu.tanka[1].Gen.gyo[0].Tekiyo = QStringLiteral("根固工用");

    // 検索: the first sheet's name; F3 goes on from there.
    w.findChild<QAction*>(QStringLiteral("mnuSearch_Find"))->trigger();
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1, 1, 1}));
    EXPECT_EQ(w.SearchPos(), 1);
    EXPECT_EQ(w.focusWidget(), w.txtMeisyo);

    w.mnuSearchItem[1]->trigger();
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1, 1, 2}));
    EXPECT_EQ(w.SearchPos(), 1);
    w.mnuSearchItem[1]->trigger();
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1, 1, 2})) << "its row's 摘要 comes next";
    EXPECT_EQ(w.SearchPos(), 4);
    EXPECT_EQ(w.focusWidget(), w.ssT);
    EXPECT_EQ(w.ssT->activeRow(), 1);
    EXPECT_EQ(w.ssT->activeCol(), 10);

    // Shift+F3 from the grid goes back to the sheet's name.
    w.mnuSearchItem[2]->trigger();
    EXPECT_EQ(w.SearchPos(), 1);
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1, 1, 2}));

    // A typed name is searched as typed, and the focus sets where to go on.
    w.tvwTree->setFocus();
    EXPECT_EQ(w.SearchPos(), 0);
    select(QStringLiteral("1/1/1/4_"));
    retype(w.txtMeisyo, QStringLiteral("仮設"));
    EXPECT_EQ(w.SearchPos(), 1);
    messages.clear();
    w.mnuSearchItem[1]->trigger();
    EXPECT_EQ(messages.lastPrompt(), "検索が終了しました");
    EXPECT_EQ(messages.lastTitle(), "文字列検索");
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1, 1, 4}));

    w.txtKikaku->setFocus();
    EXPECT_EQ(w.SearchPos(), 2);
}

TEST_F(SekkeiWindowTest, HeaderFieldsFormatAndDeriveAmountsWhenLeft)
{
    open();
    auto& w = *window;
    activate(w);
    select(kMarket);
    retype(w.txtTanka, QStringLiteral("1234.5"));
    leave(w.txtTanka);
    for (QLabel* label : {w.lblTanka, w.lblKTanka, w.lblKKingaku})
        EXPECT_EQ(label->text(), "1,234.5") << label->objectName().toStdString();
    retype(w.txtSuryo, QStringLiteral("3"));
    leave(w.txtSuryo);
    EXPECT_EQ(w.txtSuryo->text(), "3");
    EXPECT_EQ(w.lblKingaku->text(), "3,703");
    EXPECT_TRUE(w.state().flgDataChanged);

    // Text that is no quantity is refused, naming it; the box keeps it, with
    // the focus, to be mended, and the amount stays.
    retype(w.txtSuryo, QStringLiteral("abc"));
    leave(w.txtSuryo);
    EXPECT_EQ(messages.lastPrompt(), "一位単価「市場単価」の数量が数値ではありません");
    EXPECT_EQ(w.txtSuryo->text(), "abc");
    EXPECT_EQ(w.focusWidget(), w.txtSuryo);
    EXPECT_EQ(w.lblKingaku->text(), "3,703");
    retype(w.txtSuryo, QStringLiteral("3"));
    leave(w.txtSuryo);

    // A number longer than the box was laid out for keeps every digit.
    retype(w.txtSuryoDay, QStringLiteral("123456.789"));
    leave(w.txtSuryoDay);
    EXPECT_EQ(w.txtSuryoDay->text(), "123,456.789");
    retype(w.txtSuryo, QStringLiteral("1234567890.123"));
    leave(w.txtSuryo);
    EXPECT_EQ(w.txtSuryo->text(), "1,234,567,890.123");
    EXPECT_EQ(w.lblKingaku->text(), "1,524,074,060,356");
    // Typing stops at fifteen characters, more than a figure's digits; times
    // that quantity the price gives an amount Currency cannot hold: refused,
    // the box keeps the price typed to be mended and the amount stays.
    retype(w.txtTanka, QStringLiteral("12345678901234567890"));
    leave(w.txtTanka);
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("一位単価「市場単価」の金額が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(w.txtTanka->text(), "123456789012345");
    EXPECT_EQ(w.lblKingaku->text(), "1,524,074,060,356");
    retype(w.txtTanka, QStringLiteral("1234.5"));
    leave(w.txtTanka);

    // Stored with the sheet, and shown whole again.
    select(kSheet1);
    const CVrkTanka& market = w.state().sekkei.fol[0].fol[0].fol[0].tanka[2];
    EXPECT_EQ(market.Gen.tanka, "1,234.5");
    EXPECT_EQ(market.SuryoDay, "123,456.789");
    EXPECT_EQ(market.Gen.Suryo, "1,234,567,890.123");
    select(kMarket);
    EXPECT_EQ(w.txtSuryoDay->text(), "123,456.789");
    EXPECT_EQ(w.txtSuryo->text(), "1,234,567,890.123");
    select(kSheet1);

    // A sheet with rows: 基準数量 gives the 単価 from the total, and 金額
    // follows.
    // 基準数量 0 would divide by 1 at the next calculation: it is refused.
    const QString total = w.lblKKingaku->text();
    const QString price = w.lblKTanka->text();
    retype(w.txtKSuryo, QStringLiteral("0"));
    leave(w.txtKSuryo);
    EXPECT_EQ(messages.lastPrompt(), "一位単価「護岸工」の基準数量に 0 は指定できません");
    EXPECT_EQ(w.txtKSuryo->text(), "0");
    EXPECT_EQ(w.lblKTanka->text(), price);
    EXPECT_EQ(w.lblTanka->text(), price);
    retype(w.txtKSuryo, QStringLiteral("1"));
    leave(w.txtKSuryo);
    EXPECT_EQ(w.lblKTanka->text(), total);
    EXPECT_EQ(w.lblTanka->text(), total);
    retype(w.txtSuryo, QStringLiteral("2"));
    leave(w.txtSuryo);
    EXPECT_EQ(sekkeinum::num(w.lblKingaku->text()), 2 * sekkeinum::num(total));
}

TEST_F(SekkeiWindowTest, KeysHistoriesAndTheTreeFollowTheFields)
{
    open();
    auto& w = *window;
    activate(w);
    select(kSheet1);

    // Enter stays in 名称; in メモ it moves on without a line.
    w.txtMeisyo->setFocus();
    QTest::keyClick(w.txtMeisyo, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.txtMeisyo);
    w.txtMemo->setFocus();
    formtesting::typeText(w.txtMemo, QStringLiteral("メモ"));
    QTest::keyClick(w.txtMemo, Qt::Key_Return);
    EXPECT_NE(w.focusWidget(), w.txtMemo);
    EXPECT_EQ(w.txtMemo->text(), "メモ");

    retype(w.txtMeisyo, QStringLiteral("護岸工Ｂ"));
    EXPECT_EQ(w.tvwTree->node(kSheet1)->text(0), "護岸工Ｂ");

    // 摘要 is cut to 40 bytes without splitting a character, and heads its
    // history.
    const struct
    {
        QString typed;
        QString kept;
    } cases[] = {
        {QString(41, u'a'), QString(40, u'a')},
        {u'a' + QString(20, u'あ'), u'a' + QString(19, u'あ')},
    };
    for (const auto& c : cases) {
        w.cboTekiyo->setFocus();
        w.cboTekiyo->lineEdit()->selectAll();
        formtesting::typeText(w.cboTekiyo, c.typed);
        leave(w.cboTekiyo->lineEdit());
        EXPECT_EQ(w.cboTekiyo->currentText(), c.kept);
        EXPECT_EQ(VrkDec::gTekiyoTbl.Item.value(0), c.kept);
    }
    EXPECT_EQ(w.cboTekiyo->itemText(1), QString(40, u'a'));
}

TEST_F(SekkeiWindowTest, TheMemoHoldsSeveralLinesAndKeepsItsStoredLineBreaks)
{
    open();
    auto& w = *window;
    CVrkFol& syubetu = w.state().sekkei.fol[0].fol[0].fol[0];
    activate(w);
    // As the original editors stored it, and as a copy of a construction
    // unit price typed in this system's library holds it.
    syubetu.tanka[0].memo = QStringLiteral("一行目\r\n二行目");
    syubetu.tanka[1].memo = QStringLiteral("施工単価から\n写したメモ");
    select(kSheet1);
    EXPECT_EQ(w.txtMemo->document()->blockCount(), 2);
    EXPECT_EQ(w.txtMemo->document()->findBlockByNumber(1).text(), "二行目");
    EXPECT_EQ(w.txtMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Entered, the memo is selected whole; Ctrl+Enter and Shift+Enter begin
    // lines, which end as the stored ones do.
    w.txtMemo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.txtMemo->textCursor().selectedText().size(), 7);
    QTest::keyClick(w.txtMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.txtMemo, Qt::Key_Return, Qt::ControlModifier);
    formtesting::typeText(w.txtMemo, QStringLiteral("三行目"));
    QTest::keyClick(w.txtMemo, Qt::Key_Enter, Qt::ShiftModifier);
    // Characters code page 932 cannot hold are not taken; 〜 is held as ～.
    formtesting::typeText(w.txtMemo, QStringLiteral("é〜"));
    EXPECT_EQ(w.focusWidget(), w.txtMemo);
    QTest::keyClick(w.txtMemo, Qt::Key_Return);
    EXPECT_NE(w.focusWidget(), w.txtMemo);
    EXPECT_TRUE(w.state().flgDataChanged);

    // Shown untouched, a memo is stored as it was, whatever its breaks.
    select(kSheet2);
    EXPECT_EQ(w.txtMemo->document()->blockCount(), 2);
    select(kSheet1);
    EXPECT_EQ(syubetu.tanka[0].memo, QStringLiteral("一行目\r\n二行目\r\n三行目\r\n～"));
    EXPECT_EQ(syubetu.tanka[1].memo, QStringLiteral("施工単価から\n写したメモ"));
    select(kSheet2);
    w.txtMemo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.txtMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.txtMemo, Qt::Key_Return, Qt::ControlModifier);
    formtesting::typeText(w.txtMemo, QStringLiteral("追記"));
    select(kSheet1);
    EXPECT_EQ(syubetu.tanka[1].memo, QStringLiteral("施工単価から\n写したメモ\n追記"));
}

TEST_F(SekkeiWindowTest, RecalculationRunsOnTheShownSideOnly)
{
    open();
    auto& w = *window;
    select(kSheet1);
    w.optS[1]->click();
    CVrkSekkei& doc = w.state().sekkei;
    CVrkTanka& sheet = doc.fol[0].fol[0].fol[0].tanka[0];
    sheet.Gen.kingaku = QStringLiteral("1");
    sheet.Hen.kingaku = QStringLiteral("1");
    doc.cyokkoGen = QStringLiteral("5");
    w.state().flgDataChanged = false;

    // Cancelled: nothing.
    formtesting::whenModal([](QDialog* d) {
        auto* f = static_cast<frmVrkRecalcParam*>(d);
        EXPECT_EQ(f->lblGuide->text(), "工事全体の再計算を行います");
        f->cmdOK[1]->click();
    });
    w.findChild<QAction*>(QStringLiteral("mnuOptReCalc"))->trigger();
    EXPECT_EQ(sheet.Hen.kingaku, "1");
    EXPECT_FALSE(w.state().flgDataChanged);

    w.state().flgGouDone = true;
    select(QStringLiteral("1/1/1/"));
    formtesting::whenModal(
        [](QDialog* d) { static_cast<frmVrkRecalcParam*>(d)->cmdOK[0]->click(); });
    w.cmdFolRecalc->click();
    EXPECT_EQ(messages.lastPrompt(), "処理が終了しました");
    EXPECT_EQ(messages.lastTitle(), "再計算");
    EXPECT_NE(sheet.Hen.kingaku, "1");
    EXPECT_EQ(sheet.Gen.kingaku, "1") << "当初 is not touched";
    EXPECT_EQ(doc.cyokkoGen, "5");
    EXPECT_TRUE(w.state().flgDataChanged);
    EXPECT_TRUE(w.state().flgGouDone);
    EXPECT_EQ(w.ssF->text(3, 1), VrkKiteiDec::FormatNum(sekkeinum::num(sheet.Hen.kingaku)))
        << "the panel shows the new amounts";
}

TEST_F(SekkeiWindowTest, OptionsSetTheDocumentAndTheGrid)
{
    RefusingFolderChange folders;
    TanFolChangeService* previous = setTanFolChangeService(&folders);
    open();
    auto& w = *window;

    // 設計対象 当初のみ while 変更 is shown: back to 当初, no side selector.
    select(kSheet1);
    w.optS[1]->click();
    w.mnuOptTaisyo[0]->trigger();
    EXPECT_EQ(w.state().sekkei.sekkeitaisyo, 0);
    EXPECT_EQ(w.state().sekkei.Sekkeikubun, 0);
    EXPECT_TRUE(w.optS[0]->isChecked());
    EXPECT_FALSE(w.fraS->isVisible());
    EXPECT_FALSE(w.state().flgGouDone);
    w.mnuOptTaisyo[1]->trigger();
    EXPECT_TRUE(w.fraS->isVisible());

    w.mnuOptTankaSet[1]->trigger();
    EXPECT_EQ(w.state().TankaSetteihouhou, 1);

    // Hidden code columns, default widths, shown again with the defaults.
    w.ssT->setColWidth(2, 20);
    w.mnuOptCodeDisp[1]->trigger();
    EXPECT_TRUE(w.ssT->isColHidden(2) && w.ssT->isColHidden(3));
    w.mnuOptColWidth->trigger();
    w.mnuOptCodeDisp[0]->trigger();
    EXPECT_FALSE(w.ssT->isColHidden(2));
    EXPECT_EQ(w.ssT->colWidth(2), 9);
    EXPECT_EQ(w.ssT->colWidth(3), 5);
    EXPECT_EQ(w.ssT->colWidth(4), 14.5);

    for (const int button : {1, 0}) {
        formtesting::whenModal([button](QDialog* d) {
            auto* f = static_cast<frmVrkRecalcGetMode*>(d);
            EXPECT_TRUE(f->optG[1]->isChecked());
            f->optG[2]->click();
            f->cmdOK[size_t(button)]->click();
        });
        w.mnuOptRecalcGetMode->trigger();
        EXPECT_EQ(w.state().sekkei.RecalcGetMode, button == 0 ? 2 : 1);
        w.state().sekkei.RecalcGetMode = 1;
    }

    // A refused folder change changes nothing.
    w.state().flgDataChanged = false;
    EXPECT_NE(w.Do_mnuOptTankaFol(), 0);
    EXPECT_EQ(folders.shown, 1);
    EXPECT_FALSE(w.state().flgDataChanged);

    // Unit prices inside the program folder need master rights.
    VrkDec::gMasterFlag = 0;
    w.state().sekkei.Title.sekotanfol = VrkDec::gProgPath + QStringLiteral("/Sekotan");
    w.mnuOptTankaEdit->trigger();
    EXPECT_EQ(messages.lastPrompt(),
              "システムの単価を編集するには、マスターパスワードで起動してください");
    EXPECT_EQ(messages.lastTitle(), "外部単価編集");
    setTanFolChangeService(previous);
}
