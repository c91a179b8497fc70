#include "FormTesting.h"
#include "SekkeiWindowFixture.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkRecalcParam.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Currency holds ±922,337,203,685,477.5807. What the design window is given
// beyond it is refused where it arises, naming the sheet (or the folder) and
// the field; nothing of it is stored and no amount shows 0 in its place.
// Named: the test sources of this folder are compiled together.
namespace rangewindow {

const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kMarket = QStringLiteral("1/1/1/3_");
const qint64 kMax = 922'337'203'685'477;

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// Typed and left by Tab, as a user does; the event loop runs before the
// next key, as it does for a user (a refused box takes the focus back).
void enter(QLineEdit* box, const QString& text)
{
    retype(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

void activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

QString yen(qint64 value)
{
    return VrkKiteiDec::FormatNum(double(value));
}

class RangeWindowTest : public SekkeiWindowTest
{
protected:
    CVrkTanka& market() { return window->state().sekkei.fol[0].fol[0].fol[0].tanka[2]; }

    // The amounts of the direct-cost class other than the market sheet's:
    // the market sheet may take the rest of the range and no more.
    qint64 others()
    {
        const qint64 all =
            qint64(sekkeinum::num(sekkeifolder::documentTotals(window->state().sekkei, 0).cyokko));
        return all - qint64(sekkeinum::num(market().Gen.kingaku));
    }
};

// The market-price sheet of the issue: 単価 999,999,999,999,999 with 数量 12
// showed 金額 0. Each figure the panel cannot take is refused with the sheet
// (or the folder whose sum it would break) and the field named, the box
// keeps it with the focus to be mended, and the sheet stores none of it.
TEST_F(RangeWindowTest, TheSheetPanelRefusesWhatItCannotHoldAndStoresNothingOfIt)
{
    open();
    auto& w = *window;
    activate(w);
    select(kMarket);
    enter(w.txtSuryo, QStringLiteral("1"));
    enter(w.txtTanka, QStringLiteral("100"));
    ASSERT_EQ(w.lblKingaku->text(), "100");
    const qint64 room = kMax - others();
    ASSERT_GT(room, 0);

    const struct
    {
        const char* name;
        QLineEdit* box;
        QString typed;
        const char* message; // nullptr: taken
        QString kingaku;     // 金額 shown afterwards
    } cases[] = {
        {"a price past the range", w.txtTanka, QStringLiteral("999999999999999"),
         "一位単価「市場単価」の単価が大きすぎます", QStringLiteral("100")},
        {"12 x a price past the range", w.txtSuryo, QStringLiteral("12"), nullptr,
         QStringLiteral("1,200")},
        {"an amount past the range", w.txtTanka, QStringLiteral("92233720368547.75"),
         "一位単価「市場単価」の金額が大きすぎます", QStringLiteral("1,200")},
        {"数量 1", w.txtSuryo, QStringLiteral("1"), nullptr, QStringLiteral("100")},
        {"one yen more than the folder can hold", w.txtTanka, QString::number(room + 1),
         "工種「種別１」の金額が大きすぎます", QStringLiteral("100")},
        {"the rest of the range exactly", w.txtTanka, QString::number(room), nullptr, yen(room)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.box->text();
        messages.clear();
        enter(c.box, c.typed);
        EXPECT_EQ(w.lblKingaku->text(), c.kingaku);
        if (!c.message) {
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            continue;
        }
        EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
            << messages.lastPrompt().toStdString();
        // As far as the box takes characters.
        EXPECT_EQ(c.box->text(), c.typed.left(15));
        EXPECT_EQ(w.focusWidget(), c.box);
        // Mended with what it held, the sheet goes on from there.
        enter(c.box, before);
        EXPECT_EQ(w.lblKingaku->text(), c.kingaku);
    }
    // Stored with the sheet: the last figures taken, none refused.
    select(kSheet1);
    EXPECT_EQ(sekkeinum::num(market().Gen.tanka), double(room));
    EXPECT_EQ(sekkeinum::num(market().Gen.kingaku), double(room));
    EXPECT_EQ(sekkeifolder::documentTotals(w.state().sekkei, 0).cyokko, QString::number(kMax));
}

// Sheet 掘削 of the issue: 数量 9,999,999,999,999 at a price of 371.4 showed
// 金額 0, also after 再計算, and once saved the folder total fell.
void makeDigging(CVrkSekkei& doc, const QString& rowQuantity)
{
    CVrkTanka& digging = doc.fol[0].fol[0].fol[0].tanka[0];
    digging.meisyo = QStringLiteral("掘削");
    CVrkTankaS& s = digging.Gen;
    s.gyo = {designfixture::sheetRow(4, QString(), rowQuantity, QStringLiteral("371.4"))};
    s.gyo[0].meisyo = QStringLiteral("掘削工");
    s.Ksuryo = s.Suryo = QStringLiteral("1");
    s.tanka = s.Ktanka = s.kingaku = s.Kkingaku = QStringLiteral("371");
}

TEST_F(RangeWindowTest, TheSheetPanelRefusesAQuantityWhoseAmountCannotBeHeld)
{
    {
        CVrkSekkei doc = stored();
        makeDigging(doc, QStringLiteral("1"));
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }
    open();
    auto& w = *window;
    activate(w);
    select(kSheet1);
    ASSERT_EQ(w.lblTanka->text(), "371");
    enter(w.txtSuryo, QStringLiteral("9999999999999"));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("一位単価「掘削」の金額が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(w.txtSuryo->text(), "9999999999999");
    EXPECT_EQ(w.lblKingaku->text(), "371");
    // The store refuses it as leaving did, and the sheet keeps its figures.
    messages.clear();
    w.mnuFileSave->trigger();
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("一位単価「掘削」の金額が大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(w.state().sekkei.fol[0].fol[0].fol[0].tanka[0].Gen.Suryo, "1");
    w.state().flgDataChanged = false;
}

// A document that holds such a row already: 再計算 names the sheet, the row
// and the field and shows no total without it; the save, which recalculates
// first, writes nothing.
TEST_F(RangeWindowTest, RecalculationAndTheSaveRefuseAnAmountPastTheRange)
{
    {
        CVrkSekkei doc = stored();
        makeDigging(doc, QStringLiteral("9999999999999"));
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
    }
    const QStringList saved = designfixture::dump(jobPath());
    open();
    select(kSheet1);
    formtesting::whenModal(
        [](QDialog* d) { static_cast<frmVrkRecalcParam*>(d)->cmdOK[0]->click(); });
    window->mnuOptReCalc->trigger();
    const QString named = QStringLiteral("一位単価「掘削」の 1 行目（掘削工）の金額が大きすぎます");
    EXPECT_EQ(messages.lastTitle(), "再計算");
    EXPECT_TRUE(messages.lastPrompt().contains(named)) << messages.lastPrompt().toStdString();
    EXPECT_EQ(window->lblKingaku->text(), "371");
    EXPECT_TRUE(window->state().sekkei.cyokkoGen.isEmpty()) << "no total without the sheet";

    messages.clear();
    window->mnuFileSave->trigger();
    EXPECT_TRUE(messages.lastPrompt().contains(named)) << messages.lastPrompt().toStdString();
    EXPECT_EQ(designfixture::dump(jobPath()), saved) << "nothing is written";
}

} // namespace rangewindow
