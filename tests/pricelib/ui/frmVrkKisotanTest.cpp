#include "pricelib/ui/frmVrkKisotan.h"

#include "BoxMending.h"
#include "EditorTesting.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "WaysOut.h"
#include "platform/db/Database.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/ui/frmVrkHimokuView.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace formtesting;
using Melwick::frmVrkHimokuView;
using Melwick::frmVrkKisotan;

TEST(BasicEditorTest, StoredCostItemCodeSelectsItsListPosition)
{
    const struct
    {
        const char* code;
        int position;
    } cases[] = {{"01", 0}, {"04", 3}, {"00", 4}, {"", 4}, {"05", 4}, {"07", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(frmVrkKisotan::himokuPosition(QString::fromUtf8(c.code)), c.position) << c.code;
}

class BasicEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        tani.Filename(folders.workDir() + QStringLiteral("/TaniMei.tb"));
        tekiyou.Filename(folders.workDir() + QStringLiteral("/tekiyo.tb"));
    }

    void prepare(frmVrkKisotan& d, qint32 editMode, qint32 editFlag)
    {
        d.dat.setDb(&ktd);
        d.EditMode = editMode;
        d.EditFlag = editFlag;
        d.CodeHdr = QStringLiteral("T");
        d.kit = &kit;
        d.Tani = &tani;
        d.h_tekiyou = &tekiyou;
    }

    // 砂 (T0010) at 1,000, to edit.
    void prepareSand(frmVrkKisotan& d)
    {
        prepare(d, 0, 1);
        d.dat.CODE = QStringLiteral("T0010");
        d.dat.Name = QStringLiteral("砂");
        d.dat.tanka = QStringLiteral("1000");
    }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database ktd;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
};

TEST_F(BasicEditorWindowTest, NewPriceGetsACodeAndOkWritesEveryField)
{
    frmVrkKisotan d;
    prepare(d, 1, 1);
    whenModal([this](QDialog* w) {
        EXPECT_EQ(child<QLabel>(w, "lblCode")->text(), QStringLiteral("T000000010"));
        click(w, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("名称を入力して下さい"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("基礎単価"));
        editortesting::retype(child<QLineEdit>(w, "txtName"), QStringLiteral("生コンクリート"));
        editortesting::retype(child<QLineEdit>(w, "txtTanka"), QStringLiteral("12345.6"));
        child<QComboBox>(w, "cboHimoku")->setCurrentIndex(4);
        editortesting::retype(child<QComboBox>(w, "cboTani")->lineEdit(), QStringLiteral("m3"));
        click(w, "cmdOK");
    });
    d.exec();
    ASSERT_EQ(d.RtStatus, 1);
    EXPECT_EQ(d.dat.CODE, QStringLiteral("T000000010"));
    EXPECT_EQ(d.dat.Name, QStringLiteral("生コンクリート"));
    EXPECT_EQ(d.dat.tanka, QStringLiteral("12,346"));
    EXPECT_EQ(d.dat.HimokuCode, QStringLiteral("00"));
    EXPECT_EQ(tani.List(1), QStringLiteral("m3"));
    EXPECT_TRUE(QFile::exists(tani.Filename()));
}

TEST_F(BasicEditorWindowTest, PriceWithDecimalsIsShownAsAQuantityAndLocked)
{
    frmVrkKisotan d;
    prepare(d, 0, 1);
    d.dat.CODE = QStringLiteral("U0010");
    d.dat.Name = QStringLiteral("燃料");
    d.dat.tanka = QStringLiteral("118.5");
    d.dat.HimokuCode = QStringLiteral("04");
    d.FukusyaFlag = -1;
    d.dat.JkSFlag = true;
    whenModal([this](QDialog* w) {
        EXPECT_TRUE(child<QLineEdit>(w, "txtTanka")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(w, "txtTanka")->text(), kit.FormatS(QStringLiteral("118.5")));
        EXPECT_EQ(child<QComboBox>(w, "cboHimoku")->currentText(), QStringLiteral("機械･損料"));
        click(w, "cmdOK");
    });
    d.exec();
    ASSERT_EQ(d.RtStatus, 1);
    EXPECT_FALSE(d.dat.JkSFlag);
    EXPECT_EQ(d.dat.HimokuCode, QStringLiteral("04"));
}

TEST_F(BasicEditorWindowTest, TooLargeAPriceIsRefusedAndChangesAreConfirmedOnClose)
{
    frmVrkKisotan d;
    prepareSand(d);
    whenModal([this](QDialog* w) {
        editortesting::retype(child<QLineEdit>(w, "txtTanka"), QStringLiteral("-123456789012345"));
        click(w, "cmdOK");
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価"));
        EXPECT_TRUE(w->isVisible());
        editortesting::retype(child<QLineEdit>(w, "txtTanka"), QStringLiteral("2000"));
        messages.answer(vbCancel);
        click(w, "cmdCansel");
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("変更内容を保存せずに閉じます よろしいですか？"));
        EXPECT_TRUE(w->isVisible());
        click(w, "cmdCansel");
    });
    d.exec();
    EXPECT_EQ(d.RtStatus, 0);
    EXPECT_EQ(d.dat.tanka, QStringLiteral("1000"));
    EXPECT_FALSE(QFile::exists(tani.Filename()));
}

// A price left for ｷｬﾝｾﾙ is not taken, so it is not read either: the closing
// asks its question at the first click, where the refusal of a price past the
// range took the focus back and the click never reached ｷｬﾝｾﾙ.
TEST_F(BasicEditorWindowTest, CancelAsksWithoutReadingThePriceLeft)
{
    frmVrkKisotan d;
    prepareSand(d);
    whenModal([this](QDialog* w) {
        editortesting::retype(child<QLineEdit>(w, "txtTanka"), QStringLiteral("922337203685478"));
        messages.clear();
        messages.answer(vbOK);
        QTest::mouseClick(child<QPushButton>(w, "cmdCansel"), Qt::LeftButton);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("変更内容を保存せずに閉じます よろしいですか？"));
        EXPECT_FALSE(w->isVisible());
        if (w->isVisible())
            click(w, "cmdCansel");
    });
    d.exec();
    EXPECT_EQ(d.RtStatus, 0);
    EXPECT_EQ(d.dat.tanka, QStringLiteral("1000"));
}

// Esc, the close box, and ｷｬﾝｾﾙ after a refusal on Tab or a turn to another
// window ask their question as ｷｬﾝｾﾙ does at once, naming nothing else.
TEST_F(BasicEditorWindowTest, EveryWayOutAsksItsQuestionWithARefusedPrice)
{
    ModalMessages modal;
    waysout::expectEveryWayPasses(
        {"基礎単価",
         QStringLiteral("922337203685478"),
         vb::TooLargeMessage(QStringLiteral("単価")),
         {QStringLiteral("変更内容を保存せずに閉じます よろしいですか？")},
         [this](const waysout::Step& step) {
             frmVrkKisotan d;
             prepareSand(d);
             whenModal([&step](QDialog* w) {
                 step(w, child<QLineEdit>(w, "txtTanka"), child<QPushButton>(w, "cmdCansel"));
             });
             d.exec();
             EXPECT_EQ(d.RtStatus, 0);
             EXPECT_EQ(d.dat.tanka, QStringLiteral("1000"));
         },
         [&modal] {
             modal.answer(vbOK);
         }},
        modal);
}

// The wheel over 費目 while 単価 holds a price past the range: the list takes
// the keyboard first on a display, the price refuses once as its box is
// left, and the turn does nothing else; the cost item stays, and the price
// typed next mends the box.
TEST_F(BasicEditorWindowTest, TheWheelOverTheCostItemsLeavesTheMendInThePrice)
{
    ModalMessages modal;
    frmVrkKisotan d;
    prepareSand(d);
    whenModal([&modal](QDialog* w) {
        auto* items = child<QComboBox>(w, "cboHimoku");
        items->setCurrentIndex(0);
        boxmending::expectTheWheelOverTheListDoesNothingElse(
            child<QLineEdit>(w, "txtTanka"), items, modal, QStringLiteral("922337203685478"),
            vb::TooLargeMessage(QStringLiteral("単価")), QStringLiteral("1200"),
            QStringLiteral("1,200"));
        modal.answer(vbOK);
        click(w, "cmdCansel");
    });
    d.exec();
}

// A price past what Currency holds (922,337,203,685,477) became 0 when it came
// from 電卓, where typed it was refused: 電卓's figure now meets the rule of a
// typed one, and the box keeps its price. At the edge the figure is taken.
TEST_F(BasicEditorWindowTest, APriceFromTheCalculatorIsHeldToTheRuleOfATypedOne)
{
    frmVrkKisotan d;
    prepareSand(d);
    const auto fromCalculator = [](QDialog* w, const QString& keys) {
        auto* box = child<QLineEdit>(w, "txtTanka");
        QApplication::setActiveWindow(w);
        box->setFocus();
        whenModal([keys](QDialog* calculator) {
            QTest::keyClicks(calculator, keys);
            click(calculator, "cmdAdopt");
        });
        click(w, "cmdCalc");
    };
    whenModal([&](QDialog* w) {
        auto* box = child<QLineEdit>(w, "txtTanka");
        for (const char* keys : {"999999999999999*10=", "922337203685478"}) {
            SCOPED_TRACE(keys);
            messages.clear();
            fromCalculator(w, QString::fromLatin1(keys));
            EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価"));
            EXPECT_EQ(box->text(), QStringLiteral("1,000"));
        }
        // Typed, the same figure is refused as before.
        editortesting::retype(box, QStringLiteral("922337203685478"));
        messages.clear();
        click(w, "cmdOK");
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("が大きすぎます")))
            << messages.lastPrompt().toStdString();
        editortesting::retype(box, QStringLiteral("1000"));

        messages.clear();
        fromCalculator(w, QStringLiteral("922337203685477"));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(box->text(), QStringLiteral("922,337,203,685,477"));
        click(w, "cmdOK");
    });
    d.exec();
    ASSERT_EQ(d.RtStatus, 1);
    EXPECT_EQ(d.dat.tanka, QStringLiteral("922,337,203,685,477"));
}

// A stored price that is no number is shown as it is stored, and OK refuses
// it rather than writing it back as 0; a number typed over it is taken.
TEST_F(BasicEditorWindowTest, AStoredPriceThatIsNoNumberIsShownAndNotSavedAsZero)
{
    for (const char* price : {"abc", "24400円"}) {
        SCOPED_TRACE(price);
        frmVrkKisotan d;
        prepare(d, 0, 1);
        d.dat.CODE = QStringLiteral("T0010");
        d.dat.Name = QStringLiteral("砂");
        d.dat.Tani = QStringLiteral("m3");
        d.dat.tanka = QString::fromUtf8(price);
        whenModal([&](QDialog* w) {
            auto* box = child<QLineEdit>(w, "txtTanka");
            EXPECT_EQ(box->text(), QString::fromUtf8(price));
            editortesting::retype(child<QLineEdit>(w, "txtName"), QStringLiteral("細骨材"));
            click(w, "cmdOK");
            EXPECT_EQ(messages.lastPrompt(), QStringLiteral("単価が数値ではありません"));
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価"));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(box->text(), QString::fromUtf8(price));
            editortesting::retype(box, QStringLiteral("24,400"));
            click(w, "cmdOK");
        });
        d.exec();
        ASSERT_EQ(d.RtStatus, 1);
        EXPECT_EQ(d.dat.tanka, QStringLiteral("24,400"));
        EXPECT_EQ(d.dat.Name, QStringLiteral("細骨材"));
    }
}

// A price stored in an exponent form (as another program may write it)
// shows and is stored as the figure it holds: 3.07e4 showed as "3.07e",
// locked, and OK stored "3.07e", which no calculation reads.
TEST_F(BasicEditorWindowTest, AStoredPriceInAnExponentFormShowsAsItsFigure)
{
    const struct
    {
        const char* stored;
        const char* shown;
        bool locked;
    } cases[] = {{"3.07e4", "30,700", false}, {"3.075E1", "30.75", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        frmVrkKisotan d;
        prepareSand(d);
        d.dat.tanka = QString::fromLatin1(c.stored);
        whenModal([&](QDialog* w) {
            auto* box = child<QLineEdit>(w, "txtTanka");
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(box->isReadOnly(), c.locked);
            click(w, "cmdOK");
        });
        d.exec();
        ASSERT_EQ(d.RtStatus, 1);
        EXPECT_EQ(d.dat.tanka, QString::fromLatin1(c.shown));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    }
}

TEST_F(BasicEditorWindowTest, MemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    for (const MemoCase& c : memoCases()) {
        frmVrkKisotan d;
        prepareSand(d);
        d.dat.memo = c.stored;
        whenModal([&c](QDialog* w) {
            if (!c.typed.isEmpty())
                typeMemo(child<QWidget>(w, "txtMemo"), c.typed);
            click(w, "cmdOK");
        });
        d.exec();
        EXPECT_EQ(d.RtStatus, 1);
        EXPECT_EQ(d.dat.memo, c.saved) << c.stored.toStdString();
    }
}

TEST(HimokuViewTest, SharesAddUpToAHundred)
{
    const struct
    {
        QStringList amounts;
        QStringList shares;
    } cases[] = {
        {{"", "600", "400", "", ""}, {"", "60.00 %", "40.00 %", "", ""}},
        {{"", "", "1,000", "", ""}, {"", "", "100.00 %", "", ""}},
        {{"1", "1", "1", "", ""}, {"33.34 %", "33.33 %", "33.33 %", "", ""}},
        {{"", "", "", "", ""}, {"", "", "", "", ""}},
        // Ties of the exact shares go up, as "0.00" rounds: 0.145 % is 0.15 %.
        {{"", "19,971", "29", "", ""}, {"", "99.85 %", "0.15 %", "", ""}},
        {{"19,770", "115", "115", "", ""}, {"98.84 %", "0.58 %", "0.58 %", "", ""}},
        {{"-29", "20,029", "", "", ""}, {"-0.15 %", "100.15 %", "", "", ""}},
        // An item that cannot be read gives no shares: taken as 0 it would
        // give the others the whole.
        {{"abc", "600", "400", "", ""}, {"", "", "", "", ""}},
        {{"922337203685478", "600", "400", "", ""}, {"", "", "", "", ""}},
        {{"922337203685477", "1", "", "", ""}, {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        CHimokuSet items = makeHimokus();
        for (int i = 0; i < 5; ++i)
            items[i].Gaku = c.amounts[i];
        EXPECT_EQ(frmVrkHimokuView::shares(items), c.shares) << c.amounts.join(u'/').toStdString();
    }
}

TEST(HimokuViewTest, ListsEveryItemAndTheTotal)
{
    frmVrkHimokuView view;
    view.Himokus[1].Gaku = QStringLiteral("600");
    view.Himokus[2].Gaku = QStringLiteral("400");
    whenModal([](QDialog* w) {
        auto* list = child<QTreeWidget>(w, "lvw");
        ASSERT_EQ(list->topLevelItemCount(), 5);
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("01"));
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("資材"));
        EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("60.00 %"));
        EXPECT_EQ(child<QLabel>(w, "lblKei")->text(), QStringLiteral("1,000"));
        click(w, "cmdOK");
    });
    view.exec();
}

// Items whose total Currency cannot hold show no total, never 0; at the
// range's edge the total shows whole.
TEST(HimokuViewTest, ATotalPastTheRangeShowsNoneAndOneAtTheEdgeShowsWhole)
{
    const struct
    {
        const char* second;
        const char* total;
    } cases[] = {{"461168601842738", "922,337,203,685,477"}, {"461168601842739", ""}};
    for (const auto& c : cases) {
        frmVrkHimokuView view;
        view.Himokus[1].Gaku = QStringLiteral("461,168,601,842,739");
        view.Himokus[2].Gaku = QString::fromLatin1(c.second);
        whenModal([&c](QDialog* w) {
            EXPECT_EQ(child<QLabel>(w, "lblKei")->text(), QString::fromLatin1(c.total));
            click(w, "cmdOK");
        });
        view.exec();
    }
}

// After a refusal the keyboard is back in the box refused, whatever the
// message box did with it: a price refused where it is left by Tab, and a
// name OK refuses.
TEST_F(BasicEditorWindowTest, AfterARefusalTheKeyboardIsInTheRefusedBox)
{
    ModalMessages modal;
    // The price box takes digits only: past the range is what it refuses.
    const QString tooLarge = QStringLiteral("922337203685478");
    const struct
    {
        const char* box;
        QString typed;
        bool byOk;
        QString refusal;
    } cases[] = {
        {"txtTanka", tooLarge, false, vb::TooLargeMessage(QStringLiteral("単価"))},
        {"txtName", {}, true, QStringLiteral("名称を入力して下さい")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.byOk ? " at OK" : " at Tab"));
        frmVrkKisotan d;
        prepareSand(d);
        whenModal([&c, &modal](QDialog* w) {
            auto* box = child<QLineEdit>(w, c.box);
            editortesting::retype(box, c.typed);
            modal.clear();
            if (c.byOk)
                click(w, "cmdOK");
            else
                QTest::keyClick(box, Qt::Key_Tab);
            ModalMessages::settle();
            EXPECT_EQ(modal.count(), 1);
            EXPECT_EQ(modal.lastPrompt(), c.refusal);
            EXPECT_EQ(QApplication::focusWidget(), box) << keyboardHolder().toStdString();
            EXPECT_TRUE(w->isVisible());
            modal.answer(vbOK);
            click(w, "cmdCansel");
        });
        d.exec();
        EXPECT_EQ(d.RtStatus, 0);
    }
}

} // namespace
