#include "pricelib/ui/frmVrkGyo.h"

#include "BoxMending.h"
#include "EditorTesting.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "WaysOut.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace formtesting;
using Melwick::frmVrkGyo;

CHimokuSet items(std::initializer_list<const char*> amounts)
{
    CHimokuSet set = makeHimokus();
    int i = 0;
    for (const char* amount : amounts)
        set[i++].Gaku = QString::fromUtf8(amount);
    return set;
}

QStringList amountsOf(const CHimokuSet& set)
{
    QStringList out;
    for (const CHimoku& item : set)
        out << item.Gaku;
    return out;
}

TEST(CalcHimokuTest, RuleByFlag)
{
    const struct
    {
        CHimokuSet before;
        int flag;
        const char* total;
        const char* quantity;
        const char* referred;
        QStringList after;
    } cases[] = {
        // -1: the whole total into その他.
        {items({"", "5", "", "", ""}), -1, "1,200", "", "", {"1200", "", "", "", ""}},
        // 0: the whole total into the item that held an amount.
        {items({"", "", "7", "", ""}), 0, "1,200", "", "", {"", "", "1200", "", ""}},
        // 1: scaled from the referred quantity to the row's.
        {items({"0", "600", "400", "", ""}), 1, "", "5", "10", {"0", "300", "200", "0", "0"}},
        // A referred quantity of 0 scales as if it were 1.
        {items({"", "600", "", "", ""}), 1, "", "2", "0", {"0", "1200", "0", "0", "0"}},
        // Amounts and quantities are read whole, as stored figures are read,
        // not by their leading digits.
        {items({"", "(600)", "1,200", "", ""}),
         1,
         "",
         "1.5E+1",
         "10",
         {"0", "-900", "1800", "0", "0"}},
    };
    for (const auto& c : cases) {
        CHimokuSet set = c.before;
        frmVrkGyo::CalcHimoku(set, c.flag, QString::fromUtf8(c.total),
                              QString::fromUtf8(c.quantity), QString::fromUtf8(c.referred));
        EXPECT_EQ(amountsOf(set), c.after) << c.flag;
    }
}

class RowEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sekou.CODE = QStringLiteral("A0100");
        sekou.amount = QStringLiteral("1");
    }
    void TearDown() override { Interface::setExplorer({}); }

    void prepare(frmVrkGyo& editor, qint32 editMode)
    {
        editor.Sekou = sekou;
        editor.GyouNo = int(sekou.gyo.size()) + (editMode == 1 ? 1 : 0);
        editor.EditMode = editMode;
        editor.EditFlag = 1;
        editor.kit = &kit;
        editor.Tani = &tani;
        editor.h_tekiyou = &tekiyou;
        editor.filename0 = QStringLiteral("k/Tan.ktd");
        editor.filename1 = QStringLiteral("s/Tan.std");
        editor.filename3 = QStringLiteral("j/Tan.jkd");
        editor.Tinf = QStringLiteral("c/TanFol.inf");
        editor.SanshoFlag = 0;
    }

    // A construction price of formwork whose items are 資材 600 and 労務費
    // 400 for its base quantity.
    static CSekou formwork(const QString& code, const QString& base, const QString& tanka)
    {
        CSekou price;
        price.Attrib = GCTANATTR_SEKOU;
        price.CODE = code;
        price.Name = QStringLiteral("型枠");
        price.Tani = QStringLiteral("m2");
        price.amount = base;
        price.tanka = tanka;
        price.Himokus = items({"", "600", "400", "", ""});
        return price;
    }

    // The explorer hands back the unit price; the call is recorded.
    void explorerChooses(const TankaObject& tanka)
    {
        Interface::setExplorer(
            [this, tanka](Interface& object, const Interface::ExploreCall& call) {
                calls.append({call.TanMode, call.flags, object.SanshoFlag, object.Tinf});
                object.tanka = tanka;
                object.RtStatus = GCRTVAL_OK;
                return true;
            });
    }

    struct Call
    {
        qint32 mode;
        qint32 flags;
        qint32 depth;
        QString tinf;
    };

    ScriptedMessages messages;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
    CSekou sekou;
    QList<Call> calls;
};

TEST_F(RowEditorTest, ConstructionReferenceScalesItsItemsWithTheQuantity)
{
    explorerChooses(formwork(QStringLiteral("A0200"), QStringLiteral("10"), QStringLiteral("100")));

    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([this](QDialog* d) {
        click(d, "cmdCodeRef");
        EXPECT_EQ(child<QLineEdit>(d, "txtCode")->text(), QStringLiteral("A0200"));
        EXPECT_EQ(child<QLineEdit>(d, "txtName")->text(), QStringLiteral("型枠"));
        EXPECT_TRUE(child<QLineEdit>(d, "txtName")->isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(d, "txtTanka")->isReadOnly());
        EXPECT_FALSE(child<QWidget>(d, "cmdEq")->isEnabled());
        EXPECT_EQ(child<QLabel>(d, "lblAmountKj")->text(), QStringLiteral("10"));
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("5"));
        child<QComboBox>(d, "cboTekiyou")->setFocus();
        EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("500"));
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].mode, GCTANMODE_KISOTAN_SEKOU);
    EXPECT_EQ(calls[0].flags, 54);
    EXPECT_EQ(calls[0].depth, 1);
    EXPECT_EQ(calls[0].tinf, QStringLiteral("c/TanFol.inf"));
    EXPECT_EQ(editor.gyou.CODE, QStringLiteral("A0200"));
    // 600 and 400 for 10 units are 300 and 200 for the row's 5.
    EXPECT_EQ(amountsOf(editor.gyou.Himokus), (QStringList{"0", "300", "200", "0", "0"}));
}

// 2 of a construction price of 1,000 for 3, priced at 333: the row is 666,
// and its 費目表示 showed the items scaled in decimals, 400 and 266.67, with a
// 合計金額 of 667. It shows them as the calculation makes them up at OK, cut
// to whole yen, adding up to the row's 666.
TEST_F(RowEditorTest, TheRowsCostItemViewAddsUpToItsTotal)
{
    explorerChooses(formwork(QStringLiteral("A0300"), QStringLiteral("3"), QStringLiteral("333")));

    frmVrkGyo editor;
    prepare(editor, 1);
    QString viewTotal;
    whenModal([&](QDialog* d) {
        click(d, "cmdCodeRef");
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
        child<QComboBox>(d, "cboTekiyou")->setFocus();
        EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("666"));
        whenModal([&](QDialog* view) {
            viewTotal = child<QLabel>(view, "lblKei")->text();
            click(view, "cmdOK");
        });
        click(d, "cmdHimoku");
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    EXPECT_EQ(viewTotal, QStringLiteral("666"));
}

// A basic price with decimals shows as the row is priced on it: with whole
// yen prices (単価桁 0) 18.5 is priced and shown as 19, where it showed 18.5
// beside 2 × 19 = 38; with price decimals it is the price's own. A referred
// price is locked. The row's amount goes into the item of the price's cost
// code.
TEST_F(RowEditorTest, BasicReferenceMovesTheTotalIntoItsItem)
{
    CKisotan chosen;
    chosen.CODE = QStringLiteral("U0010");
    chosen.Name = QStringLiteral("普通作業員");
    chosen.Tani = QStringLiteral("人");
    chosen.tanka = QStringLiteral("18.5");
    chosen.HimokuCode = QStringLiteral("02");
    const struct
    {
        qint32 tketa;
        const char* shown;
        const char* total;
    } cases[] = {{0, "19", "38"}, {1, "18.5", "37"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tketa);
        kit.tketa = c.tketa;
        kit.deriveFormats();
        explorerChooses(chosen);
        frmVrkGyo editor;
        prepare(editor, 1);
        whenModal([&](QDialog* d) {
            click(d, "cmdCodeRef");
            EXPECT_EQ(child<QLineEdit>(d, "txtTanka")->text(), QString::fromLatin1(c.shown));
            EXPECT_TRUE(child<QLineEdit>(d, "txtTanka")->isReadOnly());
            EXPECT_TRUE(child<QLabel>(d, "lblAmountKj")->text().isEmpty());
            editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
            click(d, "cmdOK");
        });
        editor.exec();
        ASSERT_EQ(editor.RtStatus, 1);
        // The row's amount as the calculation stores it.
        EXPECT_EQ(editor.gyou.total, QString::fromLatin1(c.total));
        EXPECT_EQ(amountsOf(editor.gyou.Himokus),
                  (QStringList{"", "", QString::fromLatin1(c.total), "", ""}));
    }
}

TEST_F(RowEditorTest, ReferringToItsOwnUnitPriceIsRefused)
{
    CSekou chosen;
    chosen.Attrib = GCTANATTR_SEKOU;
    chosen.CODE = QStringLiteral("a0100");
    explorerChooses(chosen);
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([this](QDialog* d) {
        click(d, "cmdCodeRef");
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("親コードを再帰的に参照することはできません"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("ｺｰﾄﾞ参照ｴﾗｰ"));
        EXPECT_TRUE(child<QLineEdit>(d, "txtCode")->text().isEmpty());
        EXPECT_FALSE(child<QLineEdit>(d, "txtName")->isReadOnly());
        click(d, "cmdCansel");
    });
    editor.exec();
    EXPECT_EQ(editor.RtStatus, 0);
}

TEST_F(RowEditorTest, MemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    for (const MemoCase& c : memoCases()) {
        sekou.gyo = {editortesting::row({}, QStringLiteral("運搬費"), QStringLiteral("1"),
                                        QStringLiteral("5"))};
        sekou.gyo[0].memo = c.stored;
        frmVrkGyo editor;
        prepare(editor, 0);
        editor.gyou = sekou.gyo.first();
        whenModal([&c](QDialog* d) {
            if (!c.typed.isEmpty())
                typeMemo(child<QWidget>(d, "txtMemo"), c.typed);
            click(d, "cmdOK");
        });
        editor.exec();
        EXPECT_EQ(editor.RtStatus, 1);
        EXPECT_EQ(editor.gyou.memo, c.saved) << c.stored.toStdString();
    }
}

TEST_F(RowEditorTest, AnExistingConstructionRowAsksForConstructionPricesOnly)
{
    sekou.gyo = {editortesting::row(QStringLiteral("A0300"), QStringLiteral("x"),
                                    QStringLiteral("1"), QStringLiteral("5"))};
    Interface::setExplorer([this](Interface& object, const Interface::ExploreCall& call) {
        calls.append({call.TanMode, call.flags, object.SanshoFlag, object.Tinf});
        return true;
    });
    frmVrkGyo editor;
    prepare(editor, 0);
    editor.gyou = sekou.gyo.first();
    editor.SanshoFlag = 1;
    whenModal([](QDialog* d) {
        click(d, "cmdCodeRef");
        click(d, "cmdCansel");
    });
    editor.exec();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].mode, GCTANMODE_SEKOUONLY);
    EXPECT_EQ(calls[0].flags, 55);
    EXPECT_EQ(calls[0].depth, 2);
    EXPECT_EQ(editor.SanshoFlag, 1);
}

TEST_F(RowEditorTest, TypedUnitPricesAreCutOnlyWhereDecimalsAreLost)
{
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([this](QDialog* d) {
        auto* tanka = child<QLineEdit>(d, "txtTanka");
        editortesting::retype(tanka, QStringLiteral("1234567890123456"));
        child<QLineEdit>(d, "txtAmount")->setFocus();
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価"));
        EXPECT_EQ(tanka->text(), QStringLiteral("1234567890123456"));
        messages.clear();
        editortesting::retype(tanka, QStringLiteral("1234.56789012345678"));
        child<QLineEdit>(d, "txtAmount")->setFocus();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(tanka->text(), QStringLiteral("1,235"));
        click(d, "cmdCansel");
    });
    editor.exec();
}

// The quantity is read as every figure typed is, where it is left and again
// at OK: a quantity that is no number (such as the "2.5E+" an earlier
// version stored for 2.5E+2) was formed into 0.00 and stored as a row of no
// amount; now it is named and kept. An exponent form keeps its value.
TEST_F(RowEditorTest, AQuantityThatIsNoNumberIsNamedAndAnExponentKeepsItsValue)
{
    sekou.gyo = {editortesting::row({}, QStringLiteral("運搬"), QStringLiteral("2.5E+"),
                                    QStringLiteral("2500"))};
    frmVrkGyo editor;
    prepare(editor, 0);
    editor.GyouNo = 1;
    editor.gyou = sekou.gyo[0];
    whenModal([this](QDialog* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* amount = child<QLineEdit>(d, "txtAmount");
        EXPECT_EQ(amount->text(), QStringLiteral("2.5E+"));
        QApplication::setActiveWindow(d);
        amount->setFocus();
        name->setFocus();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量が数値ではありません"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("数量"));
        EXPECT_EQ(amount->text(), QStringLiteral("2.5E+"));
        EXPECT_TRUE(child<QLineEdit>(d, "txtTotal")->text().isEmpty()) << "never 0";
        messages.clear();
        click(d, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量が数値ではありません"));
        EXPECT_TRUE(d->isVisible());
        // What an earlier version stored for 250 is read as 250.
        amount->setText(QStringLiteral("2.5E+2"));
        name->setFocus();
        EXPECT_EQ(amount->text(), kit.FormatS(QStringLiteral("250")));
        EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), kit.FormatK(QStringLiteral("625000")));
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    EXPECT_EQ(editor.gyou.amount, kit.FormatS(QStringLiteral("250")));
    EXPECT_EQ(editor.gyou.total, kit.FormatK(QStringLiteral("625000")));
}

// A quantity formed with separators may pass the fifteen characters the box
// holds: the box cut "1,234,567,890.125" to "1,234,567,890.1", which OK then
// stored. It now shows the figure without separators rather than another
// number.
TEST_F(RowEditorTest, AFormedQuantityIsNeverCutByItsBox)
{
    kit.SketaFlag = true;
    kit.hstype = 0;
    sekou.gyo = {
        editortesting::row({}, QStringLiteral("運搬"), QStringLiteral("1"), QStringLiteral("1"))};
    frmVrkGyo editor;
    prepare(editor, 0);
    editor.GyouNo = 1;
    editor.gyou = sekou.gyo[0];
    whenModal([this](QDialog* d) {
        auto* amount = child<QLineEdit>(d, "txtAmount");
        editortesting::retype(amount, QStringLiteral("1234567890.125"));
        child<QLineEdit>(d, "txtName")->setFocus();
        EXPECT_EQ(amount->text(), QStringLiteral("1234567890.125"));
        editortesting::retype(amount, QStringLiteral("1234.5"));
        child<QLineEdit>(d, "txtName")->setFocus();
        EXPECT_EQ(amount->text(), kit.FormatS(QStringLiteral("1234.5")));
        editortesting::retype(amount, QStringLiteral("1234567890.125"));
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    EXPECT_EQ(editor.gyou.amount, QStringLiteral("1234567890.125"));
}

// A figure left for ｷｬﾝｾﾙ is not taken, so it is not read either: the editor
// closes at the first click, where the refusal of a figure past the range
// took the focus back and the click never reached ｷｬﾝｾﾙ.
TEST_F(RowEditorTest, CancelLeavesWithoutReadingTheBoxLeft)
{
    for (const char* name : {"txtAmount", "txtTanka"}) {
        SCOPED_TRACE(name);
        sekou.gyo = {editortesting::row({}, QStringLiteral("運搬"), QStringLiteral("3"),
                                        QStringLiteral("2500"))};
        frmVrkGyo editor;
        prepare(editor, 0);
        editor.GyouNo = 1;
        editor.gyou = sekou.gyo[0];
        whenModal([this, name](QDialog* d) {
            editortesting::retype(child<QLineEdit>(d, name), QStringLiteral("922337203685478"));
            messages.clear();
            QTest::mouseClick(child<QPushButton>(d, "cmdCansel"), Qt::LeftButton);
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            EXPECT_FALSE(d->isVisible());
            if (d->isVisible())
                click(d, "cmdCansel");
        });
        editor.exec();
        EXPECT_NE(editor.RtStatus, 1);
        EXPECT_EQ(editor.gyou.amount, sekou.gyo[0].amount);
        EXPECT_EQ(editor.gyou.tanka, sekou.gyo[0].tanka);
    }
}

// Esc, the close box, and ｷｬﾝｾﾙ after a refusal on Tab or a turn to another
// window pass as ｷｬﾝｾﾙ does at once: nothing is named and nothing taken.
TEST_F(RowEditorTest, EveryWayOutPassesWithARefusedFigureInABox)
{
    const auto editor = [this](const char* name) {
        return [this, name](const waysout::Step& step) {
            sekou.gyo = {editortesting::row({}, QStringLiteral("運搬"), QStringLiteral("3"),
                                            QStringLiteral("2500"))};
            frmVrkGyo editor;
            prepare(editor, 0);
            editor.GyouNo = 1;
            editor.gyou = sekou.gyo[0];
            whenModal([&step, name](QDialog* d) {
                step(d, child<QLineEdit>(d, name), child<QPushButton>(d, "cmdCansel"));
            });
            editor.exec();
            EXPECT_NE(editor.RtStatus, 1);
            EXPECT_EQ(editor.gyou.amount, sekou.gyo[0].amount);
            EXPECT_EQ(editor.gyou.tanka, sekou.gyo[0].tanka);
        };
    };
    const waysout::Dialog dialogs[] = {
        {"数量",
         QStringLiteral("922337203685478"),
         vb::TooLargeMessage(QStringLiteral("数量")),
         {},
         editor("txtAmount")},
        {"単価",
         QStringLiteral("922337203685478"),
         vb::TooLargeMessage(QStringLiteral("単価")),
         {},
         editor("txtTanka")},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

// The wheel over 単位's history while 数量 or 単価 holds a figure past the
// range: the list takes the keyboard first on a display, the box refuses
// once as it is left, and the turn does nothing else; the unit stays, and the
// figure typed next mends the box.
TEST_F(RowEditorTest, TheWheelOverTheUnitsLeavesTheMendInTheRefusedBox)
{
    ModalMessages modal;
    const QString tooLarge = QStringLiteral("922337203685478");
    for (const char* name : {"txtAmount", "txtTanka"}) {
        SCOPED_TRACE(name);
        frmVrkGyo editor;
        prepare(editor, 1);
        whenModal([&](QDialog* d) {
            editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
            auto* units = child<QComboBox>(d, "cboTani");
            units->addItems({QStringLiteral("m"), QStringLiteral("m2")});
            units->setCurrentIndex(0);
            const bool amount = qstrcmp(name, "txtAmount") == 0;
            boxmending::expectTheWheelOverTheListDoesNothingElse(
                child<QLineEdit>(d, name), units, modal, tooLarge,
                vb::TooLargeMessage(amount ? QStringLiteral("数量") : QStringLiteral("単価")),
                QStringLiteral("2"), QStringLiteral("2"));
            click(d, "cmdCansel");
        });
        editor.exec();
    }
}

// 電卓's figure for the unit price or the quantity meets the rule of a typed
// one: past what Currency holds it is refused and the box keeps its figure,
// where it became a price or quantity of 0 and a 合計金額 of 0.
TEST_F(RowEditorTest, FiguresPastTheRangeAreRefusedTypedOrFromTheCalculator)
{
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([this](QDialog* d) {
        auto* tanka = child<QLineEdit>(d, "txtTanka");
        auto* amount = child<QLineEdit>(d, "txtAmount");
        editortesting::retype(tanka, QStringLiteral("2500"));
        editortesting::retype(amount, QStringLiteral("3"));
        tanka->setFocus();
        ASSERT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("7,500"));
        for (QLineEdit* box : {tanka, amount}) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString before = box->text();
            // Focus changes reach a window only while it is the active one.
            QApplication::setActiveWindow(d);
            box->setFocus();
            ASSERT_TRUE(child<QPushButton>(d, "cmdCalc")->isEnabled());
            whenModal([](QDialog* calculator) {
                QTest::keyClicks(calculator, QStringLiteral("999999999999999*10="));
                click(calculator, "cmdAdopt");
            });
            messages.clear();
            click(d, "cmdCalc");
            EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(box->text(), before);
            EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("7,500"));
        }
        editortesting::retype(amount, QStringLiteral("922337203685478"));
        messages.clear();
        click(d, "cmdOK");
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("数量"));
        EXPECT_TRUE(d->isVisible());
        click(d, "cmdCansel");
    });
    editor.exec();
    EXPECT_NE(editor.RtStatus, 1);
}

// A stored row whose price is past the range opens showing the price as
// stored and no amount: shown as 0, it would read as a row of no cost. One
// at the edge opens whole.
TEST_F(RowEditorTest, AStoredPricePastTheRangeOpensAsStoredWithNoAmount)
{
    const struct
    {
        const char* stored;
        const char* shown;
        const char* total;
    } cases[] = {
        {"922337203685477", "922,337,203,685,477", "922,337,203,685,477"},
        {"922337203685478", "922337203685478", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CGyo g;
        g.Name = QStringLiteral("機材");
        g.amount = QStringLiteral("1");
        g.tanka = QString::fromLatin1(c.stored);
        g.total = QStringLiteral("1");
        sekou.gyo = {g};
        frmVrkGyo editor;
        prepare(editor, 0);
        editor.gyou = g;
        whenModal([&c](QDialog* d) {
            EXPECT_EQ(child<QLineEdit>(d, "txtTanka")->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QString::fromLatin1(c.total));
            click(d, "cmdCansel");
        });
        editor.exec();
    }
}

TEST_F(RowEditorTest, OkChecksNameThenQuantityAndKeepsAnEmptyQuantityEmpty)
{
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([this](QDialog* d) {
        click(d, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("名称を入力して下さい"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("行編集"));
        editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
        editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("2500"));
        child<QLineEdit>(d, "txtAmount")->setFocus();
        child<QLineEdit>(d, "txtName")->setFocus();
        EXPECT_TRUE(child<QLineEdit>(d, "txtAmount")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(d, "txtTanka")->text(), QStringLiteral("2,500"));
        click(d, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量を入力して下さい"));
        EXPECT_TRUE(d->isVisible());
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("3"));
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    EXPECT_EQ(editor.gyou.Name, QStringLiteral("運搬費"));
    EXPECT_EQ(editor.gyou.total, QStringLiteral("7,500"));
}

// A figure an input method commits (５ typed with the input method on) was
// dropped by the boxes of 単価 and 数量, which take digits only: 単価 left
// empty became 0 and OK stored a row of 0 yen. The boxes take the
// full-width figure as the keys of its characters.
TEST_F(RowEditorTest, AFigureAnInputMethodCommitsIsTakenAsTyped)
{
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([](QDialog* d) {
        editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
        for (const auto& [name, typed] :
             {std::pair{"txtTanka", u"５００"}, {"txtAmount", u"１．５"}}) {
            auto* box = child<QLineEdit>(d, name);
            editortesting::retype(box, QString());
            for (const QChar c : QStringView(typed)) {
                QInputMethodEvent composing(QString(c), {});
                QApplication::sendEvent(box, &composing);
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(box, &commit);
            }
            QTest::keyClick(box, Qt::Key_Tab);
        }
        EXPECT_EQ(child<QLineEdit>(d, "txtTanka")->text(), QStringLiteral("500"));
        EXPECT_EQ(child<QLineEdit>(d, "txtAmount")->text(), QStringLiteral("1.5"));
        EXPECT_EQ(child<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("750"));
        click(d, "cmdOK");
    });
    editor.exec();
    ASSERT_EQ(editor.RtStatus, 1);
    EXPECT_EQ(editor.gyou.tanka, QStringLiteral("500"));
    EXPECT_EQ(editor.gyou.amount, QStringLiteral("1.5"));
    EXPECT_EQ(editor.gyou.total, QStringLiteral("750"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

TEST_F(RowEditorTest, EnterMovesToTheNextControl)
{
    frmVrkGyo editor;
    prepare(editor, 1);
    whenModal([](QDialog* d) {
        auto* unit = child<QComboBox>(d, "cboTani");
        QApplication::setActiveWindow(d);
        unit->lineEdit()->setFocus();
        QTest::keyClick(unit->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(QApplication::focusWidget(), unit->lineEdit());
        editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("x"));
        QTest::keyClick(child<QLineEdit>(d, "txtName"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, "txtKikaku"));
        click(d, "cmdCansel");
    });
    editor.exec();
    EXPECT_EQ(editor.RtStatus, 0);
}

TEST_F(RowEditorTest, ReadOnlyRowStaysLocked)
{
    sekou.gyo = {editortesting::row({}, QStringLiteral("雑材料"), QStringLiteral("1"),
                                    QStringLiteral("300"))};
    frmVrkGyo editor;
    prepare(editor, 0);
    editor.EditFlag = 0;
    editor.gyou = sekou.gyo.first();
    whenModal([](QDialog* d) {
        child<QLineEdit>(d, "txtCode")->setFocus();
        child<QLineEdit>(d, "txtAmount")->setFocus();
        EXPECT_TRUE(child<QLineEdit>(d, "txtName")->isReadOnly());
        EXPECT_FALSE(child<QWidget>(d, "cmdEq")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "cmdOK")->isVisible());
        click(d, "cmdClose");
    });
    editor.exec();
    EXPECT_EQ(editor.RtStatus, 0);
}

// After a refusal the keyboard is back in the box refused, whatever the
// message box did with it, so that what is typed next mends it: a figure
// refused where its box is left by Tab, and a box OK refuses, which stores
// nothing.
TEST_F(RowEditorTest, AfterARefusalTheKeyboardIsInTheRefusedBox)
{
    ModalMessages modal;
    // The figure boxes take digits only: past the range is what they refuse.
    const QString tooLarge = QStringLiteral("922337203685478");
    const struct
    {
        const char* box;
        QString typed;
        bool byOk;
        QString refusal;
    } cases[] = {
        {"txtAmount", tooLarge, false, vb::TooLargeMessage(QStringLiteral("数量"))},
        {"txtTanka", tooLarge, false, vb::TooLargeMessage(QStringLiteral("単価"))},
        {"txtName", {}, true, QStringLiteral("名称を入力して下さい")},
        {"txtAmount", {}, true, QStringLiteral("数量を入力して下さい")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.byOk ? " at OK" : " at Tab"));
        frmVrkGyo editor;
        prepare(editor, 1);
        whenModal([&c, &modal](QDialog* d) {
            editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
            editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("300"));
            editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
            auto* box = child<QLineEdit>(d, c.box);
            editortesting::retype(box, c.typed);
            modal.clear();
            if (c.byOk)
                click(d, "cmdOK");
            else
                QTest::keyClick(box, Qt::Key_Tab);
            ModalMessages::settle();
            EXPECT_EQ(modal.count(), 1);
            EXPECT_EQ(modal.lastPrompt(), c.refusal);
            EXPECT_EQ(QApplication::focusWidget(), box) << keyboardHolder().toStdString();
            EXPECT_TRUE(d->isVisible());
            click(d, "cmdCansel");
        });
        editor.exec();
        EXPECT_EQ(editor.RtStatus, 0);
    }
}

} // namespace
