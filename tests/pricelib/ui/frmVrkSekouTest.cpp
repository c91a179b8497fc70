#include "pricelib/ui/frmVrkSekou.h"

#include "BoxMending.h"
#include "EditorTesting.h"
#include "FormTesting.h"
#include "KeysLeaving.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "base/core/StoredChanges.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmVrkGyo.h"
#include "pricelib/ui/frmVrkKisotan.h"
#include "pricelib/ui/frmVrkPrtSekoTan.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace formtesting;
using editortesting::row;
using Melwick::frmVrkSekou;

class SekouWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        basic(QStringLiteral("T0010"), QStringLiteral("1000"));
        tani.Filename(folders.workDir() + QStringLiteral("/TaniMei.tb"));
        tekiyou.Filename(folders.workDir() + QStringLiteral("/tekiyo.tb"));
        tani.Add(QStringLiteral("m3"));
    }
    void TearDown() override { (void)Melwick::setCodeEntryDialog({}); }

    void basic(const QString& code, const QString& price)
    {
        QStringList item(11);
        item[2] = code;
        item[4] = QStringLiteral("砂");
        item[6] = QStringLiteral("m3");
        item[7] = price;
        item[10] = QStringLiteral("01");
        QString error;
        CKisotan existing;
        existing.setDb(&ktd);
        const bool stored = existing.QueryCode(code) == 0;
        const int rc = stored ? VrkSqlFunc::EditKisotanRec(ktd, 0, code, item, error)
                              : VrkSqlFunc::AddKisotanRec(ktd, 0, item, error);
        ASSERT_EQ(rc, 0) << error.toStdString();
    }

    // A stored construction unit price A0010: 2 m3 of T0010 and a formula row
    // taking 5 % of row 1.
    CSekou stored()
    {
        CSekou s;
        s.CODE = QStringLiteral("A0010");
        s.Name = QStringLiteral("コンクリート");
        s.amount = QStringLiteral("1");
        s.Tani = QStringLiteral("m3");
        s.gyo = {row(QStringLiteral("T0010"), QStringLiteral("砂"), QStringLiteral("2"),
                     QStringLiteral("1000")),
                 row({}, QStringLiteral("諸雑費"), QStringLiteral("1"), QStringLiteral("100"),
                     QStringLiteral("<K>#1_K*0.05 | 2000*0.05"))};
        s.gyo[0].total = QStringLiteral("2000");
        s.gyo[1].total = QStringLiteral("100");
        s.total = QStringLiteral("2100");
        s.tanka = QStringLiteral("2100");
        CSekou existing;
        existing.setDb(&std);
        const bool known = existing.QueryCode(s.CODE) == 0;
        QString msg;
        EXPECT_EQ(VrkSqlFunc::WriteSekou(std, s,
                                         known ? VrkSqlFunc::SekouWrite::Replace
                                               : VrkSqlFunc::SekouWrite::Insert,
                                         msg),
                  0)
            << msg.toStdString();
        s.setDb(&std);
        return s;
    }

    void prepare(frmVrkSekou& w, const CSekou& dat, qint32 editMode = 0, qint32 editFlag = 1)
    {
        w.dat = dat;
        w.dat.setDb(&std);
        w.EditMode = editMode;
        w.EditFlag = editFlag;
        w.CodeHdr = QStringLiteral("A");
        w.RecalcFlag = 1;
        w.db = &std;
        w.db_kt = &ktd;
        w.kit = &kit;
        w.Tani = &tani;
        w.h_tekiyou = &tekiyou;
        w.TableDir = folders.workDir();
    }

    static void show(frmVrkSekou& w)
    {
        w.show();
        QApplication::processEvents();
    }

    static Grid* grid(frmVrkSekou& w) { return child<Grid>(&w, "grdGyo"); }
    static QString total(frmVrkSekou& w) { return child<QLabel>(&w, "lblTotal")->text(); }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database ktd;
    db::Database std;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
};

TEST_F(SekouWindowTest, AddedRowIsCalculatedAndACancelledQuestionKeepsNothing)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    EXPECT_EQ(grid(w)->maxRows(), 2);
    EXPECT_EQ(grid(w)->text(1, 1), QStringLiteral("Note"));
    EXPECT_EQ(grid(w)->text(1, 2), QStringLiteral("Space"));

    auto typeRow = [](QDialog* d) {
        editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
        editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("300"));
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
        click(d, "cmdOK");
    };
    messages.answer(vbCancel);
    whenModal(typeRow);
    click(&w, "cmdAdd");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("行No.3に追加します よろしいですか？"));
    EXPECT_EQ(grid(w)->maxRows(), 2);

    whenModal(typeRow);
    click(&w, "cmdAdd");
    ASSERT_EQ(w.dat.gyo.size(), 3);
    EXPECT_EQ(grid(w)->text(4, 3), QStringLiteral("運搬費"));
    // 2000 + 5 % of it + 600.
    EXPECT_EQ(total(w), QStringLiteral("2,700"));
    EXPECT_EQ(w.dat.total, QStringLiteral("2,700"));
}

// 基準数量 holding what it refuses as the wheel turns 単位's history: the
// list takes the keyboard first on a display, 基準数量 refuses once, and the
// turn does nothing else; the quantity typed next mends the box.
TEST_F(SekouWindowTest, TheWheelOverTheUnitsBesideARefusedBaseQuantityMendsInTheBox)
{
    ModalMessages modal;
    frmVrkSekou w;
    prepare(w, stored());
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(w));
    auto* units = child<QComboBox>(&w, "cboTani");
    units->addItems({QStringLiteral("m2"), QStringLiteral("m")});
    units->setCurrentIndex(0);
    boxmending::expectTheWheelOverTheListDoesNothingElse(
        child<QLineEdit>(&w, "txtAmount"), units, modal, QStringLiteral("abc"),
        QStringLiteral("基準数量が数値ではありません"), QStringLiteral("2"), QStringLiteral("2"));
    modal.answer(vbOK);
    w.close();
}

TEST_F(SekouWindowTest, MiscExpenseRowCarriesNoCode)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    whenModal([](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtName")->text(), QStringLiteral("諸雑費"));
        EXPECT_FALSE(child<QWidget>(d, "txtCode")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "cmdCodeRef")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "cmdBChange")->isEnabled());
        editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("50"));
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("1"));
        click(d, "cmdOK");
    });
    click(&w, "cmdSAdd");
    ASSERT_EQ(w.dat.gyo.size(), 3);
    EXPECT_TRUE(w.dat.gyo[2].CODE.isEmpty());
    EXPECT_EQ(w.dat.gyo[2].Name, QStringLiteral("諸雑費"));
    EXPECT_EQ(total(w), QStringLiteral("2,150"));
}

// 行編集 opens at the first box its row needs: a new row's name, the price
// of a 諸雑費 row that comes named, and a stored row's quantity.
TEST_F(SekouWindowTest, RowEditorOpensAtTheFirstBoxItsRowNeeds)
{
    struct Case
    {
        const char* command;
        const char* box;
    };
    for (const Case& c :
         {Case{"cmdAdd", "txtName"}, Case{"cmdSAdd", "txtTanka"}, Case{"cmdGedit", "txtAmount"}}) {
        frmVrkSekou w;
        prepare(w, stored());
        show(w);
        grid(w)->setActiveCell(1, 1);
        QString focused;
        whenModal([&focused](QDialog* d) {
            if (QWidget* box = d->focusWidget())
                focused = box->objectName();
            click(d, "cmdCansel");
        });
        click(&w, c.command);
        EXPECT_EQ(focused, QString::fromLatin1(c.box)) << c.command;
        w.RtStatus = 1;
        w.close();
    }
}

TEST_F(SekouWindowTest, RowsReferredToByFormulasAreNeitherDeletedNorMoved)
{
    CSekou s = stored();
    // Row 1 takes 10 % of row 3, a row below it.
    s.gyo.prepend(row({}, QStringLiteral("損料"), QStringLiteral("1"), QStringLiteral("0"),
                      QStringLiteral("<K>#3_K*0.1 | 0")));
    s.gyo[2].siki = QStringLiteral("<K>#2_K*0.05 | 0");
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    ASSERT_TRUE(w.cmdKeisan_Click());
    // Row 1 = 10 % of row 3 (5 % of row 2's 2000).
    EXPECT_EQ(w.dat.gyo[0].total, QStringLiteral("10"));

    // Deleting row 2 would renumber row 3, which row 1 refers to.
    grid(w)->setActiveCell(1, 2);
    click(&w, "cmdDel");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("行削除"));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("この単価は計算式で使用されているため削除できません\n"
                             "先に、計算式を修正してください"));
    EXPECT_EQ(w.dat.gyo.size(), 3);

    grid(w)->setActiveCell(1, 3);
    click(&w, "cmdMove0");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("行移動"));
    EXPECT_EQ(w.dat.gyo[2].Name, QStringLiteral("諸雑費"));

    // Row 3 refers to row 2, which deleting row 1 would renumber.
    messages.clear();
    grid(w)->setActiveCell(1, 1);
    click(&w, "cmdDel");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("行削除"));
    EXPECT_EQ(w.dat.gyo.size(), 3);

    // A row nobody refers to goes, and the rest is calculated.
    frmVrkSekou other;
    prepare(other, stored());
    show(other);
    grid(other)->setActiveCell(1, 2);
    messages.clear();
    click(&other, "cmdDel");
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("行No.2を削除します よろしいですか？\n（2 行目　諸雑費）"));
    ASSERT_EQ(other.dat.gyo.size(), 1);
    EXPECT_EQ(grid(other)->maxRows(), 1);
    EXPECT_EQ(total(other), QStringLiteral("2,000"));
}

// 削除 and 行編集 name the row they delete or replace by its number and its
// name, as every other program's row questions do, where they named the
// number alone; a row without a name is named by its number. キャンセル
// keeps the row.
TEST_F(SekouWindowTest, RowQuestionsNameTheRowTheyDeleteOrReplace)
{
    CSekou s = stored();
    s.gyo.append(row({}, QString(), QStringLiteral("1"), QStringLiteral("300")));
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    ASSERT_EQ(w.dat.gyo.size(), 3);

    grid(w)->setActiveCell(1, 2);
    messages.clear();
    messages.answer(vbCancel);
    click(&w, "cmdDel");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("行削除"));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("行No.2を削除します よろしいですか？\n（2 行目　諸雑費）"));
    EXPECT_EQ(w.dat.gyo.size(), 3);

    grid(w)->setActiveCell(1, 1);
    whenModal([](QDialog* d) { click(d, "cmdOK"); });
    messages.answer(vbCancel);
    click(&w, "cmdGedit");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("行編集"));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("行No.1を更新します よろしいですか？\n（1 行目　砂）"));

    grid(w)->setActiveCell(1, 3);
    messages.answer(vbOK);
    click(&w, "cmdDel");
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("行No.3を削除します よろしいですか？\n（3 行目）"));
    EXPECT_EQ(w.dat.gyo.size(), 2);
    w.RtStatus = 1;
    w.close();
}

TEST_F(SekouWindowTest, MovingSwapsRowsWithoutRecalculating)
{
    CSekou s = stored();
    s.gyo[1].siki.clear();
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    grid(w)->setActiveCell(1, 1);
    click(&w, "cmdMove0");
    EXPECT_EQ(w.dat.gyo[0].CODE, QStringLiteral("T0010"));
    click(&w, "cmdMove1");
    EXPECT_EQ(w.dat.gyo[1].CODE, QStringLiteral("T0010"));
    EXPECT_EQ(grid(w)->activeRow(), 2);
    EXPECT_EQ(grid(w)->text(2, 2), QStringLiteral("T0010"));
    click(&w, "cmdMove1");
    EXPECT_EQ(w.dat.gyo[1].CODE, QStringLiteral("T0010"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(SekouWindowTest, RecalcIsOfferedOnlyOverTheStoredPriceItWasOpenedOn)
{
    const CSekou s = stored();
    const struct
    {
        qint32 editMode;
        qint32 editFlag;
        qint32 fukusya;
        qint32 recalc;
        bool enabled;
    } cases[] = {
        {0, 1, 0, 1, true},   {0, 1, 0, 0, false}, {1, 1, 0, 1, false},
        {0, 1, -1, 1, false}, {0, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        frmVrkSekou w;
        prepare(w, c.editMode == 1 ? CSekou() : s, c.editMode, c.editFlag);
        w.FukusyaFlag = c.fukusya;
        w.RecalcFlag = c.recalc;
        show(w);
        EXPECT_EQ(child<QPushButton>(&w, "cmdSaiKeisan")->isEnabled(), c.enabled)
            << c.editMode << c.editFlag << c.fukusya << c.recalc;
        w.RtStatus = 1;
        w.close();
    }
    // Once 変更 has given it another code, it no longer writes over its source.
    (void)Melwick::setCodeEntryDialog([](QWidget*, Melwick::CodeEntryCall& call) {
        EXPECT_EQ(call.CODE, QStringLiteral("A0010"));
        call.RtStatus = 1;
        call.code = QStringLiteral("A0020");
    });
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    click(&w, "cmdCodeChange");
    EXPECT_EQ(child<QLineEdit>(&w, "txtCode")->text(), QStringLiteral("A0020"));
    EXPECT_FALSE(child<QPushButton>(&w, "cmdSaiKeisan")->isEnabled());
    w.RtStatus = 1;
    w.close();
}

TEST_F(SekouWindowTest, RecalcTakesTheStoredPricesAndWritesThem)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    basic(QStringLiteral("T0010"), QStringLiteral("1500"));
    messages.answer(vbCancel);
    click(&w, "cmdSaiKeisan");
    EXPECT_EQ(total(w), QStringLiteral("2,100"));
    click(&w, "cmdSaiKeisan");
    EXPECT_EQ(total(w), QStringLiteral("3,150"));
    CSekou written;
    written.setDb(&std);
    ASSERT_TRUE(written.GetTanka(QStringLiteral("A0010")));
    EXPECT_EQ(written.total, QStringLiteral("3,150"));
}

TEST_F(SekouWindowTest, FailedRecalcShowsTheEnginesReasonAndKeepsTheWindow)
{
    CSekou s = stored();
    // A unit price that contains itself cannot be recalculated.
    s.gyo.append(row(QStringLiteral("A0010"), QStringLiteral("自分"), QStringLiteral("1"),
                     QStringLiteral("1")));
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Replace, msg), 0);
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    const QString before = total(w);
    click(&w, "cmdSaiKeisan");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算"));
    EXPECT_FALSE(messages.lastPrompt().isEmpty());
    EXPECT_NE(messages.lastPrompt(), QStringLiteral("再計算します。よろしいですか？"));
    EXPECT_EQ(total(w), before);
}

// A free row stored with a price that is no number: 計算 and 再計算 name the
// unit price and the row instead of pricing it at 0, and neither the window
// nor the stored price changes; the row shows the text as it is stored.
TEST_F(SekouWindowTest, ARowPriceThatIsNoNumberIsNamedByCalculationAndRecalc)
{
    for (const char* price : {"abc", "24400円"}) {
        SCOPED_TRACE(price);
        CSekou s = stored();
        s.gyo.append(
            row({}, QStringLiteral("型枠"), QStringLiteral("2"), QString::fromUtf8(price)));
        s.gyo.last().total = QStringLiteral("48800");
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Replace, msg), 0);
        frmVrkSekou w;
        prepare(w, s);
        show(w);
        EXPECT_EQ(grid(w)->text(8, 3), QString::fromUtf8(price));
        const QString before = total(w);
        const QString named =
            QStringLiteral("施工単価データ（Tan.std）の明細の単価が数値ではありません\r\n\r\n"
                           "単価コード = A0010\r\n\r\n行番号 = 3");

        click(&w, "cmdKeisan");
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算"));
        EXPECT_EQ(messages.lastPrompt(), named);
        EXPECT_EQ(total(w), before);

        messages.answer(vbOK);
        click(&w, "cmdSaiKeisan");
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算"));
        EXPECT_EQ(messages.lastPrompt(), named);
        EXPECT_EQ(total(w), before);
        CSekou written;
        written.setDb(&std);
        ASSERT_TRUE(written.GetTanka(QStringLiteral("A0010")));
        EXPECT_EQ(written.gyo[2].tanka, QString::fromUtf8(price));
        EXPECT_EQ(written.total, s.total);
        w.RtStatus = 1;
        w.close();
    }
}

// Currency holds up to 922,337,203,685,477.5807: a row price, a row amount or
// a total past it is refused by 計算 and by 再計算, naming the unit price,
// the row where there is one and the field; neither the window nor the
// stored price changes. At the edge itself the figure is taken whole.
TEST_F(SekouWindowTest, AFigurePastTheCurrencysRangeIsNamedByCalculationAndRecalc)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows; // quantity, price
        const char* refusal;                                   // "" when the figure holds
    };
    const QString head = QStringLiteral("施工単価データ（Tan.std）の");
    const QString code = QStringLiteral("\r\n\r\n単価コード = A0010");
    const Case cases[] = {
        {"edge", {{"1", "922337203685477"}}, ""},
        {"edge in two rows", {{"1", "461168601842738"}, {"1", "461168601842739"}}, ""},
        {"price", {{"1", "922337203685478"}}, "明細の単価が大きすぎます|1"},
        {"amount", {{"2", "461168601842739"}}, "明細の金額が大きすぎます|1"},
        {"total", {{"1", "461168601842739"}, {"1", "461168601842739"}}, "合計金額が大きすぎます|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSekou s;
        s.CODE = QStringLiteral("A0010");
        s.Name = QStringLiteral("大型工事");
        s.amount = QStringLiteral("1");
        s.Tani = QStringLiteral("式");
        for (const auto& [quantity, price] : c.rows) {
            s.gyo.append(row({}, QStringLiteral("機材"), QString::fromLatin1(quantity),
                             QString::fromLatin1(price)));
            s.gyo.last().total = QStringLiteral("1");
        }
        s.total = QStringLiteral("1");
        s.tanka = QStringLiteral("1");
        CSekou existing;
        existing.setDb(&std);
        const bool known = existing.QueryCode(s.CODE) == 0;
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s,
                                         known ? VrkSqlFunc::SekouWrite::Replace
                                               : VrkSqlFunc::SekouWrite::Insert,
                                         msg),
                  0)
            << msg.toStdString();
        s.setDb(&std);
        frmVrkSekou w;
        prepare(w, s);
        show(w);
        const QString before = total(w);
        const QStringList refusal = QString::fromUtf8(c.refusal).split(u'|');
        QString named;
        if (refusal.size() == 2) {
            named = head + refusal[0] + code;
            if (!refusal[1].isEmpty())
                named += QStringLiteral("\r\n\r\n行番号 = ") + refusal[1];
        }
        const int shown = messages.count();

        click(&w, "cmdKeisan");
        if (named.isEmpty()) {
            EXPECT_EQ(messages.count(), shown);
            EXPECT_EQ(total(w), QStringLiteral("922,337,203,685,477"));
        } else {
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算"));
            EXPECT_EQ(messages.lastPrompt(), named);
            EXPECT_EQ(total(w), before);
        }

        messages.answer(vbOK);
        click(&w, "cmdSaiKeisan");
        CSekou written;
        written.setDb(&std);
        ASSERT_TRUE(written.GetTanka(QStringLiteral("A0010")));
        if (named.isEmpty()) {
            EXPECT_EQ(total(w), QStringLiteral("922,337,203,685,477"));
            EXPECT_EQ(written.total, QStringLiteral("922,337,203,685,477"));
        } else {
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算"));
            EXPECT_EQ(messages.lastPrompt(), named);
            EXPECT_EQ(total(w), before);
            EXPECT_EQ(written.total, s.total);
        }
        w.RtStatus = 1;
        w.close();
    }
}

TEST_F(SekouWindowTest, CalculationOfTooManyRowsIsRefusedAndLeavesTheWindow)
{
    CSekou s = stored();
    while (s.gyo.size() < 100)
        s.gyo.append(row({}, QStringLiteral("行"), QStringLiteral("1"), QStringLiteral("1")));
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    const QString before = total(w);
    EXPECT_FALSE(w.cmdKeisan_Click());
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算"));
    EXPECT_EQ(w.dat.gyo.size(), 100);
    EXPECT_EQ(total(w), before);
}

TEST_F(SekouWindowTest, OkChecksTheHeaderInOrderAndWritesHistoriesOnlyThen)
{
    frmVrkSekou w;
    prepare(w, CSekou(), 1, 1);
    // A generated code of one letter only is no code.
    w.CodeHdr = QString();
    show(w);
    auto* code = child<QLineEdit>(&w, "txtCode");
    EXPECT_FALSE(code->text().isEmpty());
    code->setText(QStringLiteral("A"));
    click(&w, "cmdOK");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("コードを入力して下さい"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("入力データ"));
    code->setText(QStringLiteral("A0500"));
    click(&w, "cmdOK");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("名称を入力して下さい"));
    editortesting::retype(child<QLineEdit>(&w, "txtName"), QStringLiteral("舗装"));
    click(&w, "cmdOK");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量を入力して下さい"));
    EXPECT_FALSE(QFile::exists(tani.Filename()));
    editortesting::retype(child<QLineEdit>(&w, "txtAmount"), QStringLiteral("10"));
    editortesting::retype(child<QComboBox>(&w, "cboTani")->lineEdit(), QStringLiteral("m2"));
    click(&w, "cmdOK");
    EXPECT_EQ(w.RtStatus, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.dat.CODE, QStringLiteral("A0500"));
    ASSERT_TRUE(QFile::exists(tani.Filename()));
    EXPECT_EQ(tani.List(1), QStringLiteral("m2"));
    EXPECT_EQ(tani.List(2), QStringLiteral("m3"));
}

// 基準数量 and 日当たり施工量 are read as every typed figure is, where they are
// left and again at 計算 and OK: "abc" was taken by 計算 as a base quantity
// of 0 (so 1) and stored as typed; now it is named and nothing is stored.
// Full-width and exponent forms keep their value.
TEST_F(SekouWindowTest, HeaderFiguresAreReadAsTypedAndRefusedByName)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    auto* amount = child<QLineEdit>(&w, "txtAmount");
    auto* daily = child<QLineEdit>(&w, "txtSekouRyou");
    auto* name = child<QLineEdit>(&w, "txtName");
    const auto leaveTo = [name](QLineEdit* box, const QString& text) {
        editortesting::retype(box, text);
        name->setFocus();
    };
    leaveTo(amount, QStringLiteral("１０"));
    EXPECT_EQ(amount->text(), kit.FormatS(QStringLiteral("10")));
    leaveTo(daily, QStringLiteral("2.5E+2"));
    EXPECT_EQ(daily->text(), QStringLiteral("250"));
    leaveTo(daily, QStringLiteral("１２．５"));
    EXPECT_EQ(daily->text(), QStringLiteral("12.5"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();

    leaveTo(amount, QStringLiteral("abc"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量が数値ではありません"));
    EXPECT_EQ(amount->text(), QStringLiteral("abc"));
    messages.clear();
    click(&w, "cmdKeisan");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量が数値ではありません"));
    EXPECT_EQ(total(w), QStringLiteral("2,100"));
    leaveTo(amount, QStringLiteral("2"));
    leaveTo(daily, QStringLiteral("1e20"));
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("日当たり施工量が大きすぎます")))
        << messages.lastPrompt().toStdString();
    messages.clear();
    click(&w, "cmdOK");
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("日当たり施工量が大きすぎます")));
    EXPECT_TRUE(w.isVisible());
    leaveTo(daily, QStringLiteral("１２．５"));
    click(&w, "cmdOK");
    ASSERT_EQ(w.RtStatus, 1);
    EXPECT_EQ(w.dat.amount, kit.FormatS(QStringLiteral("2")));
    EXPECT_EQ(w.dat.SekouRyou, QStringLiteral("12.5"));
    EXPECT_EQ(w.dat.tanka, kit.FormatTT(QStringLiteral("1050")));
}

// A figure left for ｷｬﾝｾﾙ is read by the closing's question, not by its
// leaving: the question comes at the first click, where the refusal took the
// focus back and the click never reached ｷｬﾝｾﾙ.
TEST_F(SekouWindowTest, CancelAsksWithoutReadingTheHeaderFigureLeft)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    auto* cancel = child<QPushButton>(&w, "cmdClose");
    editortesting::retype(child<QLineEdit>(&w, "txtAmount"), QStringLiteral("abc"));
    messages.answer(vbCancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("変更内容を保存せずに閉じます")));
    EXPECT_TRUE(w.isVisible());
    messages.answer(vbOK);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(w.RtStatus, 1);
}

// A 基準数量 of 0 or none divides nothing: the calculation takes it as 1, and
// after 0 and Tab the window still showed the old unit price while OK handed
// back 基準数量 1 at ten times it. It is refused where the box is left, the
// focus staying in it, and again, from what the box holds, by OK and every
// command that calculates (計算, 再計算, and 追加, 行編集, 削除 and 計算式
// before their row is touched): nothing is calculated or handed back, and no
// row editor or formula dialog opens. A figure other than 0 in any typed form
// is taken; ｷｬﾝｾﾙ still asks at its first click.
TEST_F(SekouWindowTest, ABaseQuantityOfZeroOrNoneIsRefusedAtTabAndAtEveryCalculation)
{
    CSekou s = stored();
    s.amount = QStringLiteral("10");
    s.tanka = QStringLiteral("210");
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    auto* amount = child<QLineEdit>(&w, "txtAmount");
    auto* unit = child<QLabel>(&w, "lblTanka");
    const QString price = unit->text();
    ASSERT_EQ(price, kit.FormatTT(QStringLiteral("210")));
    const QString zero = QStringLiteral("基準数量に 0 は指定できません");
    const QString none = QStringLiteral("基準数量を入力して下さい");
    const struct
    {
        const char16_t* typed;
        QString refusal;
    } cases[] = {
        {u"0", zero},
        {u"", none},
        {u"　", none},
        {u"０", zero},
        {u"0.000", zero},
        // What the box keeps, to the library's quantity digits, is what divides.
        {u"0.0004", zero},
    };
    // A command that opens a dialog has it closed at once and noted.
    bool dialogOpened = false;
    const auto closeAnyDialog = [&dialogOpened] {
        QTimer::singleShot(0, [&dialogOpened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogOpened = true;
                d->reject();
            }
        });
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        messages.clear();
        formtesting::typeAndLeave(amount, typed);
        EXPECT_EQ(messages.lastPrompt(), c.refusal);
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("入力データ"));
        EXPECT_TRUE(amount->hasFocus());
        EXPECT_EQ(amount->text(), typed);
        EXPECT_EQ(unit->text(), price);

        for (const char* command :
             {"cmdKeisan", "cmdSaiKeisan", "cmdAdd", "cmdGedit", "cmdDel", "cmdSiki"}) {
            SCOPED_TRACE(command);
            // The 諸雑費 row, which has no code: 計算式 works on it.
            grid(w)->setActiveCell(1, 2);
            messages.clear();
            closeAnyDialog();
            click(&w, command);
            QApplication::processEvents();
            EXPECT_EQ(messages.lastPrompt(), c.refusal);
            EXPECT_FALSE(dialogOpened);
            EXPECT_EQ(w.dat.gyo.size(), 2);
            EXPECT_EQ(total(w), QStringLiteral("2,100"));
            EXPECT_EQ(unit->text(), price);
            EXPECT_FALSE(w.wroteDatabase());
        }
        messages.clear();
        click(&w, "cmdOK");
        // The click on OK left the box, which refused what it holds: OK does
        // nothing else, and the box is named once.
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), c.refusal);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.RtStatus, 0);
    }
    editortesting::retype(amount, QStringLiteral("0"));
    messages.clear();
    messages.answer(vbCancel);
    QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("変更内容を保存せずに閉じます")));

    for (const char16_t* typed : {u"１０", u"1e1"}) {
        messages.clear();
        formtesting::typeAndLeave(amount, QString::fromUtf16(typed));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(amount->text(), kit.FormatS(QStringLiteral("10")));
    }
    click(&w, "cmdOK");
    ASSERT_EQ(w.RtStatus, 1);
    EXPECT_EQ(w.dat.amount, kit.FormatS(QStringLiteral("10")));
    EXPECT_EQ(w.dat.tanka, kit.FormatTT(QStringLiteral("210")));
}

// A 基準数量 that takes 合計 ÷ 基準数量 past the range (0.007 under a
// total of 7 trillion) emptied the 単価 beside it and said nothing; it is
// refused where it is left, naming 単価 as a figure typed past the range is
// named, with the keyboard back in the box and the label as it was, and 計算
// names it too.
TEST_F(SekouWindowTest, ABaseQuantityThatTakesTheUnitPricePastTheRangeIsRefused)
{
    CSekou s;
    s.CODE = QStringLiteral("A0030");
    s.Name = QStringLiteral("橋梁");
    s.amount = QStringLiteral("1");
    s.Tani = QStringLiteral("式");
    s.gyo = {
        row({}, QStringLiteral("鋼材"), QStringLiteral("1"), QStringLiteral("7,000,000,000,000"))};
    s.gyo[0].total = QStringLiteral("7,000,000,000,000");
    s.total = QStringLiteral("7,000,000,000,000");
    s.tanka = QStringLiteral("7,000,000,000,000");
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    auto* base = child<QLineEdit>(&w, "txtAmount");
    auto* unit = child<QLabel>(&w, "lblTanka");
    const QString refusal = QStringLiteral("単価が大きすぎます\r\n\r\n"
                                           "扱える数値は ±922,337,203,685,477.5807 までです");
    formtesting::typeAndLeave(base, QStringLiteral("0.007"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("入力データ"));
    EXPECT_EQ(QApplication::focusWidget(), base);
    EXPECT_EQ(unit->text(), QStringLiteral("7,000,000,000,000"));
    click(&w, "cmdKeisan");
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastPrompt(), refusal);
    EXPECT_EQ(total(w), QStringLiteral("7,000,000,000,000"));
    formtesting::typeAndLeave(base, QStringLiteral("0.01"));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(unit->text(), QStringLiteral("700,000,000,000,000"));
    w.RtStatus = 1;
    w.close();
}

TEST_F(SekouWindowTest, MemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    for (const MemoCase& c : memoCases()) {
        CSekou s = stored();
        s.memo = c.stored;
        frmVrkSekou w;
        prepare(w, s);
        show(w);
        if (!c.typed.isEmpty())
            typeMemo(child<QWidget>(&w, "txtMemo"), c.typed);
        click(&w, "cmdOK");
        EXPECT_EQ(w.RtStatus, 1);
        EXPECT_EQ(w.dat.memo, c.saved) << c.stored.toStdString();
    }
}

TEST_F(SekouWindowTest, ClosingWithChangesAsksAndEscNeverClosesAnEditableWindow)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.count(), 0);

    frmVrkSekou changed;
    prepare(changed, stored());
    show(changed);
    editortesting::retype(child<QLineEdit>(&changed, "txtName"), QStringLiteral("別名"));
    messages.answer(vbCancel);
    changed.close();
    EXPECT_TRUE(changed.isVisible());
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("変更内容を保存せずに閉じます よろしいですか？"));
    changed.close();
    EXPECT_FALSE(changed.isVisible());
    EXPECT_EQ(changed.RtStatus, 0);
    EXPECT_FALSE(QFile::exists(tani.Filename()));
}

// 再計算 stores what the window shows, edits before it included; ｷｬﾝｾﾙ
// cannot take that back, and its question says so and names only what came
// after as dropped.
TEST_F(SekouWindowTest, CancelAfterRecalcSaysWhatIsStoredAndDropsOnlyLaterChanges)
{
    const QString storedNote = QStringLiteral("再計算した内容は保存されています\n");
    const struct
    {
        bool recalc;
        bool editAfter;
        QString question;
    } cases[] = {
        {true, false, storedNote + QStringLiteral("閉じます よろしいですか？")},
        {true, true,
         storedNote + QStringLiteral("再計算後の変更内容を保存せずに閉じます よろしいですか？")},
        {false, true, QStringLiteral("変更内容を保存せずに閉じます よろしいですか？")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        frmVrkSekou w;
        prepare(w, stored());
        show(w);
        // The 諸雑費 row goes: 2,000 of sand is left.
        grid(w)->setActiveCell(1, 2);
        click(&w, "cmdDel");
        ASSERT_EQ(w.dat.gyo.size(), 1);
        if (c.recalc)
            click(&w, "cmdSaiKeisan");
        EXPECT_EQ(w.wroteDatabase(), c.recalc);
        if (c.editAfter)
            editortesting::retype(child<QLineEdit>(&w, "txtName"), QStringLiteral("後の名称"));
        messages.clear();
        messages.answer(vbCancel);
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(messages.lastPrompt(), c.question);
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.RtStatus, 0);

        CSekou written;
        written.setDb(&std);
        ASSERT_TRUE(written.GetTanka(QStringLiteral("A0010")));
        EXPECT_EQ(written.gyo.size(), c.recalc ? 1 : 2);
        EXPECT_EQ(written.total, c.recalc ? QStringLiteral("2,000") : QStringLiteral("2100"));
        EXPECT_EQ(written.Name, QStringLiteral("コンクリート"));
    }
}

// The unit and remark boxes of the row editor list the histories but start
// empty for a new row; an edited row shows its own.
TEST_F(SekouWindowTest, AddedRowStartsWithoutAUnitOrRemarkAndAnEditedRowShowsItsOwn)
{
    tani.Clear();
    tani.Add(QStringLiteral("m"));
    tekiyou.Add(QStringLiteral("市場単価"));
    CSekou s = stored();
    s.gyo[0].Tani = QStringLiteral("m3");
    s.gyo[0].Tekiyou = QStringLiteral("現場");
    frmVrkSekou w;
    prepare(w, s);
    show(w);

    whenModal([](QDialog* d) {
        auto* unit = child<QComboBox>(d, "cboTani");
        auto* remark = child<QComboBox>(d, "cboTekiyou");
        EXPECT_EQ(unit->count(), 1);
        EXPECT_EQ(remark->count(), 1);
        EXPECT_EQ(unit->currentText(), QString());
        EXPECT_EQ(remark->currentText(), QString());
        editortesting::retype(child<QLineEdit>(d, "txtName"), QStringLiteral("運搬費"));
        editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("300"));
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
        click(d, "cmdOK");
    });
    click(&w, "cmdAdd");
    ASSERT_EQ(w.dat.gyo.size(), 3);
    EXPECT_EQ(w.dat.gyo[2].Name, QStringLiteral("運搬費"));
    EXPECT_EQ(w.dat.gyo[2].Tani, QString());
    EXPECT_EQ(w.dat.gyo[2].Tekiyou, QString());

    grid(w)->setActiveCell(1, 1);
    whenModal([](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "cboTani")->currentText(), QStringLiteral("m3"));
        EXPECT_EQ(child<QComboBox>(d, "cboTekiyou")->currentText(), QStringLiteral("現場"));
        click(d, "cmdCansel");
    });
    click(&w, "cmdGedit");
    w.RtStatus = 1;
    w.close();
}

// Each header text box is entered with its whole text selected, by a click
// as by Tab.
TEST_F(SekouWindowTest, HeaderBoxesSelectTheirTextOnEntryByClickOrTab)
{
    frmVrkSekou w;
    prepare(w, stored());
    show(w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* name = child<QLineEdit>(&w, "txtName");
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(8, name->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(name->selectedText(), QStringLiteral("コンクリート"));
    auto* amount = child<QLineEdit>(&w, "txtAmount");
    amount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->selectedText(), amount->text());
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(8, name->height() / 2));
    EXPECT_EQ(name->selectedText(), QStringLiteral("コンクリート"));
}

TEST_F(SekouWindowTest, ViewOnlyWindowOffersNoEditingCommand)
{
    frmVrkSekou w;
    prepare(w, stored(), 0, 0);
    show(w);
    for (const char* name : {"cmdAdd", "cmdSAdd", "cmdDel", "cmdMove0", "cmdMove1", "cmdKeisan",
                             "cmdSaiKeisan", "cmdGedit", "cmdSiki", "cmdCodeChange"})
        EXPECT_FALSE(child<QWidget>(&w, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QWidget>(&w, "cmdOK")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(&w, "txtName")->isReadOnly());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SekouWindowTest, QuantityFormulaKeepsItsFormulaForTheNextCalculation)
{
    CSekou s = stored();
    s.gyo[1].siki.clear();
    frmVrkSekou w;
    prepare(w, s);
    show(w);
    grid(w)->setActiveCell(1, 1);
    click(&w, "cmdSiki");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("計算式はコードがない場合のみ有効です"));

    grid(w)->setActiveCell(1, 2);
    whenModal([](QDialog* d) {
        editortesting::retype(child<QComboBox>(d, "cboSiki")->lineEdit(), QStringLiteral("#1_S*3"));
        click(d, "cmdOK");
    });
    click(&w, "cmdSiki");
    EXPECT_TRUE(w.dat.gyo[1].siki.startsWith(QStringLiteral("<S>#1_S*3 | ")))
        << w.dat.gyo[1].siki.toStdString();
    ASSERT_TRUE(w.cmdKeisan_Click());
    EXPECT_TRUE(w.dat.gyo[1].siki.startsWith(QStringLiteral("<S>#1_S*3")));
    // 6 units of 100 beside row 1's 2000.
    EXPECT_EQ(total(w), QStringLiteral("2,600"));
}

// What follows from the user's own edits that the window does not calculate
// at once was named by OK as if the library held figures its rows no longer
// give: 基準数量 8 typed over 10 beside a 諸雑費 that rounds the total up to a
// whole number of 基準数量 (単価 262.5 → 263, 合計金額 2,100 → 2,104), a
// quantity formula set by 計算式 (2,100 → 2,600), and a row that sums the
// rows above moved up (2,205 → 2,200). OK asks nothing about them and hands
// back the calculated price; a row stored at a figure its rows no longer
// give (1,500 for 2,000) is still named, and only it.
TEST_F(SekouWindowTest, OkNeverAsksAboutWhatFollowsFromTheUsersOwnEdits)
{
    // A0010 with a third row of 5 % of the rows above it (105).
    const auto summing = [this](const char* firstRow) {
        CSekou s = stored();
        s.gyo.append(row({}, QStringLiteral("諸雑費"), QStringLiteral("1"), QStringLiteral("105"),
                         QStringLiteral("<K>&_K*0.05 | 2100*0.05")));
        s.gyo[2].total = QStringLiteral("105");
        s.gyo[0].total = QString::fromUtf8(firstRow);
        s.total = QStringLiteral("2205");
        s.tanka = QStringLiteral("2205");
        return s;
    };
    const auto moveUp = [](frmVrkSekou& w) {
        grid(w)->setActiveCell(1, 3);
        click(&w, "cmdMove0");
    };
    const struct
    {
        const char* name;
        std::function<CSekou()> price;
        std::function<void(frmVrkSekou&)> edit;
        const char* total;
        QList<StoredChange> asked;
    } cases[] = {
        {"基準数量 8 beside a rounding to it",
         [this] {
             CSekou s = stored();
             s.amount = QStringLiteral("10");
             s.tanka = QStringLiteral("210");
             s.gyo[1].siki = QStringLiteral("<K>?\?(#1_K*0.05) | 2000*0.05");
             return s;
         },
         [](frmVrkSekou& w) {
             auto* base = child<QLineEdit>(&w, "txtAmount");
             editortesting::retype(base, QStringLiteral("8"));
             QTest::keyClick(base, Qt::Key_Tab);
             EXPECT_EQ(child<QLabel>(&w, "lblTanka")->text(), QStringLiteral("262.5"));
         },
         "2,104",
         {}},
        {"計算式 of row 2's quantity",
         [this] {
             CSekou s = stored();
             s.gyo[1].siki.clear();
             return s;
         },
         [](frmVrkSekou& w) {
             grid(w)->setActiveCell(1, 2);
             whenModal([](QDialog* d) {
                 editortesting::retype(child<QComboBox>(d, "cboSiki")->lineEdit(),
                                       QStringLiteral("#1_S*3"));
                 click(d, "cmdOK");
             });
             click(&w, "cmdSiki");
         },
         "2,600",
         {}},
        {"▲ of the row that sums the rows above",
         [&] { return summing("2000"); },
         moveUp,
         "2,200",
         {}},
        {"▲, row 1 stored at 1,500",
         [&] { return summing("1500"); },
         moveUp,
         "2,200",
         {{QStringLiteral("A0010 コンクリート"), QStringLiteral("行No.1の金額"),
           QStringLiteral("1,500"), QStringLiteral("2,000")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmVrkSekou w;
        prepare(w, c.price());
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(w));
        c.edit(w);
        messages.clear();
        if (!c.asked.isEmpty())
            messages.answer(vbNo);
        click(&w, "cmdOK");
        if (!c.asked.isEmpty()) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastPrompt(), storedchanges::prompt(c.asked));
            EXPECT_TRUE(w.isVisible());
            messages.answer(vbYes);
            click(&w, "cmdOK");
        } else {
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        }
        ASSERT_EQ(w.RtStatus, 1);
        EXPECT_EQ(kit.FormatK(w.dat.total), QString::fromUtf8(c.total));
    }
}

// The unit prices the installation ships: A000000020 is 10 m3 of concrete
// placing, 合計 236,190, 単価 23,610, its second row 0.6 人 of 特殊作業員 at
// 30,700. Messages are answered in the programs' own box, which takes the
// keyboard as it does from the user.
class ShippedSekouTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(
            folders.workDir() + QStringLiteral("/Tan.ktd"),
            {QStringLiteral("Tan.ktd.sql"), QStringLiteral("Tan.ktd.sample.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(
            folders.workDir() + QStringLiteral("/Tan.std"),
            {QStringLiteral("Tan.std.sql"), QStringLiteral("Tan.std.sample.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
    }

    // 数量丸め off (桁数の丸めなし), as [既定値2] may hold it: FormatS then
    // shows a quantity with every decimal typed, while the calculation reads
    // it through the quantity input pattern, to three decimals.
    void roundingOff() { kit.SketaFlag = false; }

    CSekou concrete()
    {
        CSekou s;
        s.setDb(&std);
        EXPECT_TRUE(s.GetTanka(QStringLiteral("A000000020")));
        return s;
    }

    void open(frmVrkSekou& w, const CSekou& dat)
    {
        w.dat = dat;
        w.dat.setDb(&std);
        w.EditFlag = 1;
        w.RecalcFlag = 1;
        w.db = &std;
        w.db_kt = &ktd;
        w.kit = &kit;
        w.Tani = &tani;
        w.h_tekiyou = &tekiyou;
        w.TableDir = folders.workDir();
        tani.Filename(folders.workDir() + QStringLiteral("/TaniMei.tb"));
        tekiyou.Filename(folders.workDir() + QStringLiteral("/tekiyo.tb"));
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(w));
    }

    // Tab out of the box and, after any message, wait for the keyboard to
    // come back as it does before the user's next key.
    static void typeAndTab(QLineEdit* box, const QString& text)
    {
        formtesting::typeAndLeave(box, text);
        ModalMessages::settle();
    }

    static void press(QWidget* w, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
        ModalMessages::settle();
    }

    static Grid* grid(frmVrkSekou& w) { return child<Grid>(&w, "grdGyo"); }

    CSekou written()
    {
        CSekou s;
        s.setDb(&std);
        EXPECT_TRUE(s.GetTanka(QStringLiteral("A000000020")));
        return s;
    }

    TestFolders folders;
    ModalMessages messages;
    db::Database ktd;
    db::Database std;
    CVrkKitei kit;
    CSeqFile tani;
    CSeqFile tekiyou;
};

// 基準数量 showed what was typed and the calculation divided by what it
// reads: with 数量丸め off, 0.0004 passed Tab, and 計算 took it as 0, so 1
// (単価 236,100, handed back by OK and written by 再計算); 0.0015 stayed as
// typed and was priced on 0.002. The box now shows the figure as the
// calculation reads it, where it is left and at every store, the 単価 beside
// it follows, and one that reads as 0 is refused where it is left, by 計算
// and by 再計算, the keyboard back in the box each time.
TEST_F(ShippedSekouTest, BaseQuantityShowsAndKeepsWhatTheCalculationDividesBy)
{
    roundingOff();
    frmVrkSekou w;
    open(w, concrete());
    auto* amount = child<QLineEdit>(&w, "txtAmount");
    auto* unit = child<QLabel>(&w, "lblTanka");
    ASSERT_EQ(amount->text(), QStringLiteral("10"));
    ASSERT_EQ(unit->text(), QStringLiteral("23,610"));
    const QString zero = QStringLiteral("基準数量に 0 は指定できません");

    typeAndTab(amount, QStringLiteral("0.0004"));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), zero);
    EXPECT_TRUE(amount->hasFocus()) << keyboardHolder().toStdString();
    EXPECT_EQ(amount->text(), QStringLiteral("0.0004"));
    for (const char* command : {"cmdKeisan", "cmdSaiKeisan"}) {
        SCOPED_TRACE(command);
        messages.clear();
        press(&w, command);
        // Named as the box is left for the button and by the command, which
        // goes no further: 再計算 asks nothing.
        EXPECT_EQ(messages.lastPrompt(), zero);
        EXPECT_TRUE(amount->hasFocus()) << keyboardHolder().toStdString();
        EXPECT_EQ(unit->text(), QStringLiteral("23,610"));
    }
    EXPECT_FALSE(w.wroteDatabase());
    EXPECT_EQ(written().amount, QStringLiteral("10"));

    messages.clear();
    typeAndTab(amount, QStringLiteral("0.0015"));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(amount->text(), QStringLiteral("0.002"));
    EXPECT_EQ(unit->text(), QStringLiteral("118,000,000"));
    press(&w, "cmdKeisan");
    EXPECT_EQ(amount->text(), QStringLiteral("0.002"));
    EXPECT_EQ(unit->text(), QStringLiteral("118,000,000"));
    EXPECT_EQ(child<QLabel>(&w, "lblTotal")->text(), QStringLiteral("236,190"));

    messages.answer(vbOK);
    press(&w, "cmdSaiKeisan");
    const CSekou stored = written();
    EXPECT_EQ(stored.amount, QStringLiteral("0.002"));
    EXPECT_EQ(stored.tanka, QStringLiteral("118,000,000"));

    press(&w, "cmdOK");
    ASSERT_EQ(w.RtStatus, 1);
    EXPECT_EQ(w.dat.amount, QStringLiteral("0.002"));
    EXPECT_EQ(w.dat.tanka, QStringLiteral("118,000,000"));
}

// What the box shows once left follows the quantity digits and the rounding
// type of the settings, and OK hands back that figure and the 単価 worked
// out on it. The shipped price's 諸雑費 of 1,650.6 was cut to 1,650: rounded
// by the other types it is 1,651, which OK names before it stores it.
TEST_F(ShippedSekouTest, BaseQuantityIsFormedByTheSettingsTheCalculationReadsItWith)
{
    const struct
    {
        const char* settings;
        bool rounding;
        qint32 hstype;
        const char* shown;
        const char* price;
        bool asked;
    } cases[] = {
        {"切捨て", true, 2, "0.001", "236,100,000", false},
        {"四捨五入", true, 0, "0.002", "118,000,000", true},
        {"切上げ", true, 1, "0.002", "118,000,000", true},
        {"丸めなし", false, 2, "0.002", "118,000,000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        kit.SketaFlag = c.rounding;
        kit.hstype = c.hstype;
        kit.deriveFormats();
        messages.clear();
        frmVrkSekou w;
        open(w, concrete());
        auto* amount = child<QLineEdit>(&w, "txtAmount");
        typeAndTab(amount, QStringLiteral("0.0015"));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(amount->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(child<QLabel>(&w, "lblTanka")->text(), QString::fromLatin1(c.price));
        messages.answer(vbYes);
        press(&w, "cmdOK");
        EXPECT_EQ(messages.count(), c.asked ? 1 : 0) << messages.lastPrompt().toStdString();
        if (c.asked) {
            EXPECT_TRUE(
                messages.lastPrompt().contains(QStringLiteral("\n　合計金額　236,190 → 236,191\n"
                                                              "　行No.4の単価　1,650 → 1,651\n"
                                                              "　行No.4の金額　1,650 → 1,651\n")))
                << messages.lastPrompt().toStdString();
        }
        ASSERT_EQ(w.RtStatus, 1);
        EXPECT_EQ(w.dat.amount, QString::fromLatin1(c.shown));
        EXPECT_EQ(w.dat.tanka, QString::fromLatin1(c.price));
    }
}

// 現施工単価印刷 prints the header as the window shows it: it takes 基準数量
// first, as OK does, where Ctrl+P, which leaves no box, printed the figure
// typed beside the 単価 of the one before it, or a figure the window refuses.
TEST_F(ShippedSekouTest, PrintTakesTheBaseQuantityFirst)
{
    frmVrkSekou w;
    open(w, concrete());
    auto* amount = child<QLineEdit>(&w, "txtAmount");
    const auto typeOnly = [amount](const QString& text) {
        amount->setFocus(Qt::MouseFocusReason);
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Delete);
        formtesting::typeText(amount, text);
    };
    // The print window, once open, is noted with what it was handed and
    // closed.
    int printOpened = 0;
    CSekou printed;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* print = qobject_cast<Melwick::frmVrkPrtSekoTan*>(QApplication::activeModalWidget());
        if (!print)
            return;
        ++printOpened;
        if (print->dat)
            printed = *print->dat;
        print->close();
    });
    watch.start(10);

    typeOnly(QStringLiteral("0"));
    QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
    ModalMessages::settle();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("基準数量に 0 は指定できません"));
    EXPECT_EQ(printOpened, 0);
    EXPECT_TRUE(amount->hasFocus()) << keyboardHolder().toStdString();

    typeOnly(QStringLiteral("２０"));
    QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
    ModalMessages::settle();
    EXPECT_EQ(printOpened, 1);
    EXPECT_EQ(printed.amount, QStringLiteral("20"));
    // 236,190 ÷ 20 = 11,809.5, to four figures.
    EXPECT_EQ(printed.tanka, QStringLiteral("11,800"));
    EXPECT_EQ(printed.total, QStringLiteral("236,190"));
    w.RtStatus = 1;
    w.close();
}

// 行編集 showed a row's 合計 worked out its own way, and the calculation
// stored another: with 数量丸め off, 0.6345 × 30,700 showed 19,479 where
// 19,494 was stored (the quantity read as 0.635) and 0.0004 showed 12 where
// 0 was stored; a price with decimals was multiplied as it stands where the
// calculation reads it in whole yen. The quantity box now shows the figure
// as the calculation reads it and 合計 is the amount the calculation
// stores.
TEST_F(ShippedSekouTest, RowEditorShowsTheQuantityAndAmountTheCalculationStores)
{
    const struct
    {
        const char* name;
        bool rounding;
        int row;
        const char* price; // the row's stored price, when not the shipped one
        const char* typed;
        const char* shown;
        const char* total;
    } cases[] = {
        {"more decimals than read", false, 2, nullptr, "0.6345", "0.635", "19,494"},
        {"read as 0", false, 2, nullptr, "0.0004", "0", "0"},
        {"a price with decimals", true, 3, "24,400.5", "1.5", "1.5", "36,601"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        kit.SketaFlag = c.rounding;
        CSekou dat = concrete();
        if (c.price)
            dat.gyo[c.row - 1].tanka = QString::fromLatin1(c.price);
        frmVrkSekou w;
        open(w, dat);
        grid(w)->setActiveCell(1, c.row);
        QString shown;
        QString total;
        whenModal([&](QDialog* d) {
            auto* quantity = child<QLineEdit>(d, "txtAmount");
            typeAndTab(quantity, QString::fromLatin1(c.typed));
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            shown = quantity->text();
            total = child<QLineEdit>(d, "txtTotal")->text();
            QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        messages.answer(vbOK);
        press(&w, "cmdGedit");
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(total, QString::fromLatin1(c.total));
        ASSERT_EQ(w.dat.gyo.size(), 4);
        EXPECT_EQ(w.dat.gyo[c.row - 1].amount, QString::fromLatin1(c.shown));
        EXPECT_EQ(w.dat.gyo[c.row - 1].total, QString::fromLatin1(c.total));
        EXPECT_EQ(grid(w)->text(9, c.row), QString::fromLatin1(c.total));
        w.RtStatus = 1;
        w.close();
    }
}

// A price saved from a conditional table stores a row's 数量 with every
// decimal of its division (0.32258064516129 × 81,800 beside 合計 26,339,
// worked out on 0.322). Read into the window and into 行編集 the quantity is
// the figure the calculation prices: 行編集 showed the stored text until its
// box was left, and with 数量丸め off the grid showed it too while 計算 read
// 0.323.
TEST_F(ShippedSekouTest, ARowQuantityStoredWithMoreDecimalsShowsAsItIsPriced)
{
    const struct
    {
        const char* settings;
        bool rounding;
        const char* quantity;
        const char* amount;
    } cases[] = {
        {"切捨て", true, "0.322", "26,339"},
        {"丸めなし", false, "0.323", "26,421"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        kit.SketaFlag = c.rounding;
        CSekou dat = concrete();
        dat.gyo[1].amount = QStringLiteral("0.32258064516129");
        dat.gyo[1].tanka = QStringLiteral("81,800");
        dat.gyo[1].total = QStringLiteral("26,339");
        frmVrkSekou w;
        open(w, dat);
        EXPECT_EQ(grid(w)->text(7, 2), QString::fromLatin1(c.quantity));
        grid(w)->setActiveCell(1, 2);
        QString shown;
        QString total;
        whenModal([&](QDialog* d) {
            shown = child<QLineEdit>(d, "txtAmount")->text();
            total = child<QLineEdit>(d, "txtTotal")->text();
            QTest::mouseClick(child<QPushButton>(d, "cmdCansel"), Qt::LeftButton);
        });
        press(&w, "cmdGedit");
        EXPECT_EQ(shown, QString::fromLatin1(c.quantity));
        EXPECT_EQ(total, QString::fromLatin1(c.amount));
        press(&w, "cmdKeisan");
        EXPECT_EQ(grid(w)->text(7, 2), QString::fromLatin1(c.quantity));
        EXPECT_EQ(grid(w)->text(9, 2), QString::fromLatin1(c.amount));
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        w.RtStatus = 1;
        w.close();
    }
}

// A row's 単価 shows as its amount is priced on it, from the moment the
// window reads the price: 30700.5 showed as stored beside 1,000 × 30,701 =
// 30,701,000, 33741.429 beside 3 × 33,741 = 101,223, and 3.07e4 (written by
// another program) as "3.07e"; 行編集 showed the same. 計算 changes none of
// it, and OK asks nothing.
TEST_F(ShippedSekouTest, ARowPriceShowsAsItsAmountIsPricedOnIt)
{
    const struct
    {
        const char* stored;
        const char* quantity;
        const char* amount;
        const char* shown;
    } cases[] = {
        {"30700.5", "1,000", "30,701,000", "30,701"},
        {"33741.429", "3", "101,223", "33,741"},
        {"3.07e4", "2", "61,400", "30,700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        CSekou dat = concrete();
        dat.gyo[1].tanka = QString::fromLatin1(c.stored);
        dat.gyo[1].amount = QString::fromLatin1(c.quantity);
        dat.gyo[1].total = QString::fromLatin1(c.amount);
        frmVrkSekou w;
        open(w, dat);
        const QStringList row = {QString::fromLatin1(c.quantity), QString::fromLatin1(c.shown),
                                 QString::fromLatin1(c.amount)};
        auto shownRow = [&] {
            return QStringList({grid(w)->text(7, 2), grid(w)->text(8, 2), grid(w)->text(9, 2)});
        };
        EXPECT_EQ(shownRow(), row);
        grid(w)->setActiveCell(1, 2);
        QStringList edited;
        whenModal([&](QDialog* d) {
            edited << child<QLineEdit>(d, "txtTanka")->text()
                   << child<QLineEdit>(d, "txtTotal")->text();
            QTest::mouseClick(child<QPushButton>(d, "cmdCansel"), Qt::LeftButton);
        });
        press(&w, "cmdGedit");
        EXPECT_EQ(edited,
                  QStringList({QString::fromLatin1(c.shown), QString::fromLatin1(c.amount)}));
        press(&w, "cmdKeisan");
        EXPECT_EQ(shownRow(), row);
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        press(&w, "cmdOK");
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        EXPECT_EQ(w.RtStatus, 1);
    }
}

// 行編集 on A000000020's row 2, 数量 0.6 → 2: 計算 took the 諸雑費 row to
// 2,940 and left its 費目 その他 at the 1,650 it was looked up with, and
// 費目表示 showed a 合計金額 of 279,170 beside the price's 280,460. Every
// row's items now follow its amount, and 費目表示 adds up to 合計.
TEST_F(ShippedSekouTest, AfterTheRowEditorEveryRowsCostItemsAddUpToItsAmount)
{
    frmVrkSekou w;
    open(w, concrete());
    grid(w)->setActiveCell(1, 2);
    whenModal([&](QDialog* d) {
        typeAndTab(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
        QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    messages.answer(vbOK);
    press(&w, "cmdGedit");
    ASSERT_EQ(w.dat.gyo.size(), 4);
    EXPECT_EQ(w.dat.gyo[1].total, QStringLiteral("61,400"));
    EXPECT_EQ(w.dat.gyo[3].total, QStringLiteral("2,940"));
    EXPECT_EQ(w.dat.gyo[3].Himokus[0].Gaku, QStringLiteral("2,940"));
    EXPECT_EQ(UnitPriceFixture::costItemsOff(w.dat), QStringList());
    const QString shownTotal = child<QLabel>(&w, "lblTotal")->text();
    EXPECT_EQ(shownTotal, QStringLiteral("280,460"));
    QString viewTotal;
    whenModal([&](QDialog* d) {
        viewTotal = child<QLabel>(d, "lblKei")->text();
        QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    });
    w.findChild<QAction*>(QStringLiteral("mnuHimokuView"))->trigger();
    EXPECT_EQ(viewTotal, shownTotal);
    w.RtStatus = 1;
    w.close();
}

// 再計算 with 特殊作業員 stored at 30700.5 and 1,000 of it in row 2: the row
// is priced at 1,000 × 30,701 = 30,701,000 and its 労務費 was worked out on
// the price as stored, 30,700,500. Its item is now its amount, and every
// row's items of the price written add up.
TEST_F(ShippedSekouTest, RecalcPricesADecimalBasicPricesCostItemAsItsAmount)
{
    ASSERT_TRUE(ktd.execute(QStringLiteral("UPDATE D_基礎単価 SET 単価 = '30700.5' "
                                           "WHERE コード = 'T000000020'"),
                            {})
                    .ok());
    CSekou dat = concrete();
    dat.gyo[1].amount = QStringLiteral("1,000");
    frmVrkSekou w;
    open(w, dat);
    messages.answer(vbOK);
    press(&w, "cmdSaiKeisan");
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    ASSERT_EQ(w.dat.gyo.size(), 4);
    EXPECT_EQ(w.dat.gyo[1].total, QStringLiteral("30,701,000"));
    EXPECT_EQ(w.dat.gyo[1].Himokus[2].Gaku, QStringLiteral("30,701,000"));
    const CSekou stored = written();
    EXPECT_EQ(stored.gyo.value(1).Himokus[2].Gaku, QStringLiteral("30,701,000"));
    EXPECT_EQ(UnitPriceFixture::costItemsOff(stored), QStringList());
    w.RtStatus = 1;
    w.close();
}

// After a refusal the keyboard is back in the box refused, whatever the
// message box did with it, so that what is typed next mends it: a figure
// refused where its box is left by Tab, and a box OK refuses, which hands
// nothing back.
TEST_F(ShippedSekouTest, AfterARefusalTheKeyboardIsInTheRefusedBox)
{
    const struct
    {
        const char* box;
        const char* typed;
        bool byOk;
        const char* refusal;
    } cases[] = {
        {"txtAmount", "abc", false, "基準数量が数値ではありません"},
        {"txtAmount", "0", false, "基準数量に 0 は指定できません"},
        {"txtSekouRyou", "abc", false, "日当たり施工量が数値ではありません"},
        {"txtName", "", true, "名称を入力して下さい"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.byOk ? " at OK" : " at Tab"));
        frmVrkSekou w;
        open(w, concrete());
        auto* box = child<QLineEdit>(&w, c.box);
        editortesting::retype(box, QString::fromUtf8(c.typed));
        messages.clear();
        if (c.byOk)
            press(&w, "cmdOK");
        else
            QTest::keyClick(box, Qt::Key_Tab);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(QApplication::focusWidget(), box) << keyboardHolder().toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.RtStatus, 0);
        w.RtStatus = 1;
        w.close();
    }
}

// Every way the window shows its figures again, after 基準数量 typed (and not
// left) or a row's 数量 typed in 行編集, on the shipped 掘削 (A000000010: 運転手,
// 軽油, バックホウ, 普通作業員 and 諸雑費 of the rows above): no command asks
// about what was typed, and OK asks nothing and hands back the typed figure.
TEST_F(ShippedSekouTest, NoWayOfShowingATypedFigureAgainBringsTheQuestion)
{
    // The row editor given a row of its own: 名称 where it is empty, 単価
    // and 数量, and OK.
    const auto newRow = [](QDialog* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        if (name->text().isEmpty())
            editortesting::retype(name, QStringLiteral("自由入力"));
        editortesting::retype(child<QLineEdit>(d, "txtTanka"), QStringLiteral("100"));
        editortesting::retype(child<QLineEdit>(d, "txtAmount"), QStringLiteral("2"));
        QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    };
    const auto ok = [](QDialog* d) {
        QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
    };
    const auto closeView = [](QDialog* d) {
        d->close();
    };
    const struct
    {
        const char* name;
        int row;
        const char* button;
        // The dialog the command opens, answered; and how many questions
        // the command asks (answered OK).
        std::function<void(QDialog*)> dialog;
        int questions;
    } ways[] = {
        {"計算", 0, "cmdKeisan", nullptr, 0}, {"再計算", 0, "cmdSaiKeisan", nullptr, 1},
        {"追加", 0, "cmdAdd", newRow, 1},     {"諸雑費", 0, "cmdSAdd", newRow, 1},
        {"行編集", 3, "cmdGedit", ok, 1},     {"削除", 4, "cmdDel", nullptr, 1},
        {"▲", 2, "cmdMove0", nullptr, 0},     {"▼", 1, "cmdMove1", nullptr, 0},
        {"計算式", 5, "cmdSiki", ok, 1},      {"費目表示", 0, nullptr, closeView, 0},
    };
    // As shipped, whatever 再計算 writes over it.
    CSekou shipped;
    shipped.setDb(&std);
    ASSERT_TRUE(shipped.GetTanka(QStringLiteral("A000000010")));
    for (const bool base : {true, false}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(base ? "基準数量 5" : "行編集's 数量") + ", " + way.name);
            frmVrkSekou w;
            open(w, shipped);
            auto* amount = child<QLineEdit>(&w, "txtAmount");
            ASSERT_EQ(amount->text(), QStringLiteral("100"));
            messages.clear();
            if (base) {
                editortesting::retype(amount, QStringLiteral("5"));
            } else {
                grid(w)->setActiveCell(1, 1);
                whenModal([](QDialog* d) {
                    typeAndTab(child<QLineEdit>(d, "txtAmount"), QStringLiteral("0.5"));
                    QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
                });
                messages.answer(vbOK);
                press(&w, "cmdGedit");
            }
            if (way.row > 0)
                grid(w)->setActiveCell(1, way.row);
            if (way.dialog)
                whenModal(way.dialog);
            for (int q = 0; q < way.questions; ++q)
                messages.answer(vbOK);
            if (way.button)
                press(&w, way.button);
            else
                w.findChild<QAction*>(QStringLiteral("mnuHimokuView"))->trigger();
            ModalMessages::settle();
            for (const auto& said : messages.shown())
                EXPECT_FALSE(said.prompt.startsWith(QStringLiteral("保存されている金額が")))
                    << said.prompt.toStdString();

            messages.clear();
            press(&w, "cmdOK");
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            ASSERT_EQ(w.RtStatus, 1);
            if (base) {
                EXPECT_EQ(w.dat.amount, QStringLiteral("5"));
                continue;
            }
            const auto typed = std::find_if(w.dat.gyo.begin(), w.dat.gyo.end(), [](const CGyo& g) {
                return g.CODE == QStringLiteral("T000000070");
            });
            ASSERT_NE(typed, w.dat.gyo.end());
            EXPECT_EQ(typed->amount, QStringLiteral("0.5"));
        }
    }
}

// The library's editors with a box that refuses what it holds where it is
// left, for the commands they give by keys: ﾌﾟﾛﾊﾟﾃｨｰ(施工単価) on the shipped
// A000000020, 行編集 of a new row and 基礎単価 of 砂.
class LibraryKeysTest : public ShippedSekouTest
{
protected:
    // Shows the window and runs `whileShown` on it.
    using Shown = std::function<void(QWidget& window)>;

    void sekou(const Shown& whileShown)
    {
        frmVrkSekou w;
        ASSERT_NO_FATAL_FAILURE(open(w, concrete()));
        whileShown(w);
        w.RtStatus = 1;
        w.close();
    }

    void gyo(const Shown& whileShown)
    {
        Melwick::frmVrkGyo w;
        w.Sekou.CODE = QStringLiteral("A0100");
        w.Sekou.amount = QStringLiteral("1");
        w.GyouNo = 1;
        w.EditMode = 1;
        w.EditFlag = 1;
        modally(w, whileShown);
    }

    void kisotan(const Shown& whileShown)
    {
        Melwick::frmVrkKisotan w;
        w.dat.setDb(&ktd);
        w.dat.CODE = QStringLiteral("T0010");
        w.dat.Name = QStringLiteral("砂");
        w.dat.tanka = QStringLiteral("1000");
        w.EditFlag = 1;
        modally(w, whileShown);
    }

private:
    // A dialog shown modally with the histories, left by ｷｬﾝｾﾙ.
    template <class Dialog> void modally(Dialog& w, const Shown& whileShown)
    {
        w.kit = &kit;
        w.Tani = &tani;
        w.h_tekiyou = &tekiyou;
        whenModal([&whileShown](QDialog* d) {
            whileShown(*d);
            click(d, "cmdCansel");
        });
        w.exec();
    }
};

// Every command the library's editors give by keys, with a figure their box
// refuses typed and not left: the box refuses once and nothing else happens,
// the keyboard staying in it. 閉じる closes without a word, as its button
// does.
TEST_F(LibraryKeysTest, EveryKeyCommandKeepsTheKeyboardInARefusedBox)
{
    const QStringList sekouKeys = {QStringLiteral("Alt+F,P 現施工単価印刷(&P)"),
                                   QStringLiteral("Alt+F,H 費目表示...(&H)"),
                                   QStringLiteral("Ctrl+P 現施工単価印刷(&P)")};
    const QStringList calculator = {QStringLiteral("Alt+K 電卓(&K)")};
    const struct
    {
        const char* window;
        std::function<void(const Shown&)> open;
        const char* box;
        const char* typed;
        const char* refusal;
        QStringList keys;
    } cases[] = {
        {"ﾌﾟﾛﾊﾟﾃｨｰ(施工単価)", [this](const Shown& s) { sekou(s); }, "txtAmount", "0",
         "基準数量に 0 は指定できません", sekouKeys},
        {"ﾌﾟﾛﾊﾟﾃｨｰ(施工単価)", [this](const Shown& s) { sekou(s); }, "txtSekouRyou", "abc",
         "日当たり施工量が数値ではありません", sekouKeys},
        {"行編集", [this](const Shown& s) { gyo(s); }, "txtAmount", "1..2",
         "数量が数値ではありません", calculator},
        {"行編集", [this](const Shown& s) { gyo(s); }, "txtTanka", "1..2",
         "単価が数値ではありません", calculator},
        {"基礎単価", [this](const Shown& s) { kisotan(s); }, "txtTanka", "1..2",
         "単価が数値ではありません", calculator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + ' ' + c.box);
        c.open([&](QWidget& window) {
            auto* box = child<QLineEdit>(&window, c.box);
            ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QString::fromUtf8(c.typed)));
            EXPECT_EQ(keysleaving::expectEveryKeyLeavesFirst(
                          window, *box, QString::fromUtf8(c.typed), QString::fromUtf8(c.refusal),
                          {QStringLiteral("閉じる(&C)")}, messages),
                      c.keys);
        });
    }
}

// 費目表示 and 現施工単価印刷, by the mouse or by their letters, with 0 typed
// into 基準数量 and not left: 基準数量 is refused once, no view or print
// opens, and the keyboard stays in the box; mended, the command opens its
// window. 費目表示 opened its view with no word, where Ctrl+P refused first.
TEST_F(LibraryKeysTest, TheMenuCommandsLeaveARefusedBaseQuantityFirstAndKeepTheKeyboardThere)
{
    const auto byMouse = [](QWidget& window, const char* name) {
        auto* bar = window.findChild<QMenuBar*>();
        QAction* file = bar->actions().constFirst();
        mousetesting::click(bar, bar->actionGeometry(file).center());
        mousetesting::choose(window.findChild<QAction*>(QString::fromLatin1(name)));
    };
    const auto byLetters = [](QWidget&, const char* name) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "ﾌｧｲﾙ did not open";
        QTest::keyClick(menu, name == std::string("mnuHimokuView") ? Qt::Key_H : Qt::Key_P);
        ModalMessages::settle();
    };
    const struct
    {
        const char* way;
        const char* command;
        std::function<void(QWidget&, const char*)> give;
    } ways[] = {
        {"費目表示 by the mouse", "mnuHimokuView", byMouse},
        {"Alt+F,H", "mnuHimokuView", byLetters},
        {"現施工単価印刷 by the mouse", "mnuStanPrt", byMouse},
        {"Alt+F,P", "mnuStanPrt", byLetters},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        sekou([&](QWidget& window) {
            auto* box = child<QLineEdit>(&window, "txtAmount");
            keysleaving::OpenedWindows opened(window);
            ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QStringLiteral("0")));
            messages.clear();
            ASSERT_NO_FATAL_FAILURE(way.give(window, way.command));
            ASSERT_NO_FATAL_FAILURE(
                boxmending::expectRefusedOnce(box, messages, 0, QStringLiteral("0"),
                                              QStringLiteral("基準数量に 0 は指定できません")));
            EXPECT_EQ(opened.titles(), QStringList());

            formtesting::typeText(QApplication::focusWidget(), QStringLiteral("2"));
            ASSERT_NO_FATAL_FAILURE(way.give(window, way.command));
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(box->text(), QStringLiteral("2"));
            EXPECT_EQ(opened.titles().size(), 1);
        });
    }
}

// 電卓's letter, as a click on it, with 1..2 typed into 行編集's 数量 or
// 単価 or 基礎単価's 単価 and not left: the box refuses once, no calculator
// opens, and the keyboard stays in the box; mended, the letter opens the
// calculator. The letter opened it over the refusal.
TEST_F(LibraryKeysTest, TheCalculatorsLetterLeavesARefusedFigureFirstAndKeepsTheKeyboardThere)
{
    const struct
    {
        const char* window;
        std::function<void(const Shown&)> open;
        const char* box;
        const char* refusal;
    } cases[] = {
        {"行編集", [this](const Shown& s) { gyo(s); }, "txtAmount", "数量が数値ではありません"},
        {"行編集", [this](const Shown& s) { gyo(s); }, "txtTanka", "単価が数値ではありません"},
        {"基礎単価", [this](const Shown& s) { kisotan(s); }, "txtTanka",
         "単価が数値ではありません"},
    };
    for (const auto& c : cases) {
        for (const auto& way : keysleaving::ButtonWays) {
            SCOPED_TRACE(std::string(c.window) + ' ' + c.box + ", " + way.name);
            c.open([&](QWidget& window) {
                auto* box = child<QLineEdit>(&window, c.box);
                auto* calc = child<QPushButton>(&window, "cmdCalc");
                keysleaving::OpenedWindows opened(window);
                ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(box, QStringLiteral("1..2")));
                messages.clear();
                way.give(calc);
                ASSERT_NO_FATAL_FAILURE(boxmending::expectRefusedOnce(
                    box, messages, 0, QStringLiteral("1..2"), QString::fromUtf8(c.refusal)));
                EXPECT_EQ(opened.titles(), QStringList());

                formtesting::typeText(QApplication::focusWidget(), QStringLiteral("3"));
                way.give(calc);
                EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
                EXPECT_EQ(opened.titles(), QStringList{QStringLiteral("電卓")});
            });
        }
    }
}

} // namespace
