#include "apps/Quillet/testrun/frmJKTTestRun.h"

#include "CorvanFixture.h"
#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "ModalScript.h"
#include "OnScreen.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/QuilletEditor.h"
#include "apps/Quillet/editor/frmJKTEdit.h"
#include "apps/Quillet/testrun/QuilletTestRun.h"
#include "apps/Quillet/testrun/frmJKTTestRunDisp.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CGyo.h"
#include "tests/design/core/DesignFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

enum { ColName = 1, ColChoice = 4, ColData = 5, ColHyo = 7, ColIndex = 8 };
enum { DispCode = 2, DispName = 4, DispSuryo = 7, DispTanka = 8, DispKingaku = 9, DispTekiyo = 10 };

template <typename T> T* as(QDialog* d)
{
    auto* f = qobject_cast<T*>(d);
    EXPECT_NE(f, nullptr) << "unexpected dialog " << (d ? d->objectName().toStdString() : "");
    return f;
}

class TestRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        JKTEditCom::InitJktCom();
        ASSERT_EQ(CorvanFixture::makeStarterFolders(state_.folders().workDir()), QString());
        CorvanSub::LoadSonryoTable();
        std::array<QString, 4> settings{QString(), QStringLiteral("0"), QString(), QString()};
        ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, settings));
    }

    [[nodiscard]] QString jkd() const
    {
        return JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
    }

    // Runs sql on the conditional database, as another program would.
    void storeInJkd(const QString& sql) const
    {
        auto db = db::Database::open(jkd(), QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute(sql).ok()) << sql.toStdString();
    }

    // From now until closer stops, a dialog opened modally is closed and
    // counted in opened.
    static void closeAndCount(QTimer& closer, int& opened)
    {
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                d->done(0);
            }
        });
        closer.start(5);
    }

    ClsJKT shipped(qint32 kno) const
    {
        ClsJKT table;
        EXPECT_EQ(JKTEditCom::ReadJkt(jkd(), kno, table), 0);
        return table;
    }

    // The dialog on a table, shown, its variables answered when given.
    std::unique_ptr<frmJKTTestRun> open(const ClsJKT& table, const QStringList& values = {})
    {
        auto dialog = std::make_unique<frmJKTTestRun>();
        dialog->setTable(table, jkd());
        dialog->show();
        QApplication::processEvents();
        for (int i = 0; i < values.size(); ++i)
            setVariable(*dialog, i + 1, values[i]);
        return dialog;
    }

    // The table editor on stored table kno (修正), shown, with the test run
    // behind its ﾃｽﾄ実行.
    std::unique_ptr<frmJKTEdit> openEditor(qint32 kno) const
    {
        QuilletEditor::install();
        QuilletTestRun::install();
        QuilletWindows::JktEditRequest request;
        request.mode = 3;
        request.kno = kno;
        request.dbName = jkd();
        request.kohoJoken = std::make_shared<ClsKohoJoken>();
        auto window = std::make_unique<frmJKTEdit>();
        EXPECT_EQ(window->open(request), 0);
        window->show();
        QApplication::processEvents();
        return window;
    }

    // 施工単価作成 answered: the code typed, 保存 → OK; saved says whether
    // it said so.
    ModalScript::Step saveAs(const QString& code, bool& saved)
    {
        return [this, code, &saved](QDialog* d) {
            auto* save = as<frmJKTTestRunSave>(d);
            ASSERT_NE(save, nullptr);
            save->txtCode->setText(code);
            messages_.answer(vbOK);
            save->cmdSave_Click();
            saved = messages_.lastPrompt() == QStringLiteral("保存しました");
        };
    }

    // The construction unit price stored under code in the current Tan.std.
    static CSekou storedPrice(const QString& code)
    {
        CSekou stored;
        db::Database db;
        QString description;
        EXPECT_EQ(VrkDBIO::OpenDB(12, JKTEditCom::CurSekotanFol, {}, db, description), 0);
        stored.setDb(&db);
        EXPECT_TRUE(stored.GetTanka(code)) << code.toStdString();
        stored.setDb(nullptr);
        return stored;
    }

    static int lineOf(const frmJKTTestRun& dialog, int kind, int index)
    {
        for (int r = 1; r <= dialog.ssJ->maxRows(); ++r)
            if (dialog.ssJ->text(ColHyo, r) == QString::number(kind) &&
                dialog.ssJ->text(ColIndex, r) == QString::number(index))
                return r;
        return 0;
    }

    static void setVariable(frmJKTTestRun& dialog, int index, const QString& text)
    {
        const int row = lineOf(dialog, 2, index);
        ASSERT_GT(row, 0);
        dialog.ssJ->setText(ColData, row, text);
    }

    static QStringList column(const Grid* grid, int col)
    {
        QStringList out;
        for (int r = 1; r <= grid->maxRows(); ++r)
            out << grid->text(col, r);
        return out;
    }

    ProgramState state_;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(TestRun, OpensOnTheTablesHeaderWithTheFirstChoices)
{
    auto dialog = open(shipped(1));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("テスト実行（条件入力）"));
    EXPECT_EQ(dialog->txtMeisyo->text(), QStringLiteral("掘削"));
    EXPECT_EQ(dialog->txtKikaku->text(), QStringLiteral("バックホウ"));
    EXPECT_EQ(dialog->txtMemo->text(), QString());
    EXPECT_EQ(dialog->lblKSuryo->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog->lblTani->text(), QStringLiteral("m3"));
    EXPECT_TRUE(dialog->cboJoken->isEnabled());
    EXPECT_EQ(dialog->cboJoken->currentIndex(), 0);
    EXPECT_EQ(dialog->ssJ->text(ColData, lineOf(*dialog, 1, 1)), QStringLiteral("QA00000010"));
    EXPECT_EQ(dialog->ssJ->text(ColData, lineOf(*dialog, 2, 1)), QStringLiteral("1.0"));
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);

    auto plain = open(shipped(2));
    EXPECT_FALSE(plain->cboJoken->isEnabled());
    EXPECT_EQ(plain->cboJoken->count(), 0);
}

// The input check stops at the first refusal, names it and puts the focus
// on what it names; the build does not start.
TEST_F(TestRun, CheckJokenInOrderWithItsFocus)
{
    using Focus = frmJKTTestRun::Refusal::Focus;
    struct Case
    {
        const char* name;
        std::function<void(frmJKTTestRun&)> spoil;
        QString message;
        Focus focus;
        int col;
    };
    const QList<Case> cases{
        {"name before method",
         [](frmJKTTestRun& d) {
             d.txtMeisyo->setText(QStringLiteral("  "));
             d.cboJoken->setCurrentIndex(-1);
         },
         QStringLiteral("名称を入力して下さい"), Focus::Meisyo, 0},
        {"method before the grid",
         [](frmJKTTestRun& d) {
             d.cboJoken->setCurrentIndex(-1);
             d.ssJ->setText(ColData, lineOf(d, 2, 2), QString());
         },
         QStringLiteral("工法条件を選択してください"), Focus::Joken, 0},
        {"a numeric table's value",
         [](frmJKTTestRun& d) { d.ssJ->setText(ColData, lineOf(d, 2, 2), {}); },
         QStringLiteral("データが指定されていません\r\n\r\n"
                        "「日当たり施工量」の値を数値式表から選択してください"),
         Focus::Grid, 6},
        {"wide characters in a formula",
         [](frmJKTTestRun& d) { d.ssJ->setText(ColData, lineOf(d, 2, 1), QStringLiteral("１")); },
         QStringLiteral("全角文字を指定しないでください"), Focus::Grid, 4},
    };
    for (const Case& c : cases) {
        auto dialog = open(shipped(1), {QStringLiteral("1"), QStringLiteral("500")});
        c.spoil(*dialog);
        const auto refusal = dialog->CheckJoken();
        EXPECT_EQ(refusal.message, c.message) << c.name;
        EXPECT_EQ(refusal.focus, c.focus) << c.name;
        messages_.clear();
        EXPECT_FALSE(dialog->cmdTanka_Click()) << c.name;
        EXPECT_EQ(messages_.lastPrompt(), c.message) << c.name;
        EXPECT_EQ(messages_.lastTitle(), QStringLiteral("テスト実行（条件入力）")) << c.name;
        QWidget* focused = dialog->focusWidget();
        switch (c.focus) {
        case Focus::Meisyo:
            EXPECT_EQ(focused, dialog->txtMeisyo) << c.name;
            break;
        case Focus::Joken:
            EXPECT_EQ(focused, dialog->cboJoken) << c.name;
            break;
        default:
            EXPECT_EQ(refusal.col, c.col) << c.name;
            EXPECT_EQ(dialog->ssJ->activeRow(), refusal.row) << c.name;
            EXPECT_EQ(dialog->ssJ->activeCol(), c.col) << c.name;
            break;
        }
    }
}

// A failed build keeps every answer; the next press builds again. 土質 is
// worked out first (計算順位 1), so naming 日当たり施工量 (2) in it is a
// forward reference.
// The wheel over 工法条件 while a number answer holds what it refuses: the list
// takes the keyboard first on a display, the answer refuses once as its cell
// is left, and the turn does nothing else; the method condition stays, and
// the number typed next mends the answer.
TEST_F(TestRun, TheWheelOverTheMethodConditionsLeavesTheMendInTheAnswer)
{
    ClsJKT table = shipped(1);
    table.AddHensu(
        CorvanFixture::numberVariable(QStringLiteral("延長"), QStringLiteral("enchou"), 2));
    ModalMessages modal;
    auto dialog = open(table);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*dialog));
    ASSERT_GE(dialog->cboJoken->count(), 2);
    dialog->cboJoken->setCurrentIndex(0);
    int row = 0;
    for (int r = 1; r <= dialog->ssJ->maxRows() && row == 0; ++r)
        row = dialog->ssJ->text(ColName, r) == u"延長" ? r : 0;
    ASSERT_GT(row, 0);
    gridmending::expectTheWheelOverTheListLeavesTheMendInTheCell(
        *dialog->ssJ, dialog->cboJoken, modal, ColData, row, QStringLiteral("-"),
        QStringLiteral("「延長」が数値ではありません"), QStringLiteral("12.5"),
        QStringLiteral("12.50"));
}

TEST_F(TestRun, AFailedBuildKeepsTheAnswers)
{
    auto dialog = open(shipped(1), {QStringLiteral("sekou"), QStringLiteral("500")});
    EXPECT_FALSE(dialog->cmdTanka_Click());
    EXPECT_EQ(messages_.lastPrompt(),
              QStringLiteral("計算式に指定されている変数の値がまだ求められていません\r\n\r\n"
                             "エラーが発生した条件名 = 土質"));
    EXPECT_EQ(dialog->ssJ->text(ColData, lineOf(*dialog, 2, 1)), QStringLiteral("sekou"));
    EXPECT_EQ(dialog->ssJ->text(ColData, lineOf(*dialog, 2, 2)), QStringLiteral("500"));
    EXPECT_TRUE(dialog->isVisible());
    setVariable(*dialog, 1, QStringLiteral("1"));
    ModalScript script;
    script.then([](QDialog* d) { as<frmJKTTestRunDisp>(d)->cmdOK->click(); });
    EXPECT_TRUE(dialog->cmdTanka_Click());
    EXPECT_EQ(dialog->lastResult().sekou.total, QStringLiteral("71620"));
}

// The test run works on its own copy: the editor's rows and variables stay
// as they were, numeric-table selection numbers included.
TEST_F(TestRun, TheCallersTableIsLeftAsItWas)
{
    ClsJKT table = shipped(1);
    table.HensuGyo(2)->SelNo = QStringLiteral("09");
    const auto variable = table.HensuGyo(2);
    const auto firstRow = table.TankaGyo(1);
    {
        auto dialog = open(table, {QStringLiteral("1"), QStringLiteral("500")});
        dialog->txtMeisyo->setText(QStringLiteral("別名"));
        ModalScript script;
        script.then([](QDialog* d) { as<frmJKTTestRunDisp>(d)->cmdOK->click(); });
        EXPECT_TRUE(dialog->cmdTanka_Click());
        EXPECT_EQ(dialog->lastResult().sekou.Name, QStringLiteral("別名"));
    }
    EXPECT_EQ(table.HensuGyo(2), variable);
    EXPECT_EQ(variable->SelNo, QStringLiteral("09"));
    EXPECT_EQ(table.TankaGyo(1), firstRow);
    EXPECT_EQ(table.meisyo, QStringLiteral("掘削"));
}

// The corrections dialog writes the client ini; the next build reads it.
TEST_F(TestRun, CorrectionsReachTheNextBuild)
{
    auto dialog = open(shipped(1), {QStringLiteral("1"), QStringLiteral("500")});
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* hosei = as<frmVrkSekkeiHosei>(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("労務費割増・機械損料補正"));
            hosei->txtRoumuWari->setText(QStringLiteral("30"));
            hosei->cmdOK[0]->click();
        });
        dialog->cmdHosei->click();
    }
    std::array<QString, 4> settings;
    ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, settings));
    EXPECT_EQ(settings[0], QStringLiteral("30"));
    ModalScript script;
    script.then([](QDialog* d) { as<frmJKTTestRunDisp>(d)->cmdOK->click(); });
    ASSERT_TRUE(dialog->cmdTanka_Click());
    const CSekou& built = dialog->lastResult().sekou;
    // 普通作業員 24,400 × 1.3.
    ASSERT_GE(built.gyo.size(), 2);
    EXPECT_EQ(built.gyo[1].tanka, QStringLiteral("31720"));
}

// The corrections are read whole where the build takes them from the client
// ini: a rate that is no number stops the build at the labour price it would
// surcharge (the operator of バックホウ運転 in row 1), and a correction that is no number before
// anything is built, each named, where they priced as no surcharge and as
// the converted machine loss.
TEST_F(TestRun, CorrectionsThatAreNoNumberStopTheBuild)
{
    const struct
    {
        std::array<const char*, 4> ini;
        QString message;
    } cases[] = {
        {{"abc", "0", "", ""},
         QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T000000070")},
        {{"10", "0", "", "abc"},
         QStringLiteral("機械損料補正の補正値２が数値ではありません\r\n\r\n"
                        "「労務割増損料補正」で指定し直してください")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini[0]) + "/" + c.ini[3]);
        std::array<QString, 4> settings;
        for (size_t i = 0; i < 4; ++i)
            settings[i] = QString::fromLatin1(c.ini[i]);
        ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, settings));
        auto dialog = open(shipped(1), {QStringLiteral("1"), QStringLiteral("500")});
        messages_.clear();
        // A result window that opens all the same is closed as a failure.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a dialog opened: " << d->objectName().toStdString();
                d->done(0);
            }
        });
        watch.start(10);
        EXPECT_FALSE(dialog->cmdTanka_Click());
        ASSERT_EQ(messages_.count(), 1);
        EXPECT_TRUE(messages_.lastPrompt().startsWith(c.message))
            << messages_.lastPrompt().toStdString();
        EXPECT_TRUE(dialog->isVisible());
    }
}

// The whole path: the result with its operation rows, the nested window of
// one, the refused close box, then the save of the price with both
// operation prices into Tan.std.
TEST_F(TestRun, ResultWindowNestedTablesAndTheSave)
{
    auto dialog = open(shipped(1), {QStringLiteral("1"), QStringLiteral("500")});
    bool saved = false;
    bool looked = false;
    ModalScript script;
    script
        .then([this, &saved, &looked](QDialog* d) {
            auto* disp = as<frmJKTTestRunDisp>(d);
            ASSERT_NE(disp, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("テスト実行"));
            EXPECT_EQ(disp->lblTotal->text(), QStringLiteral("71,620"));
            EXPECT_EQ(disp->lblTanka->text(), QStringLiteral("716"));
            EXPECT_EQ(
                column(disp->ss, DispCode),
                (QStringList{"QA00000010", "T000000030", "T000000010", "QA00000040", "", ""}));
            // The lump-sum line shows what it adds to the total: the lines
            // add up to 合計金額.
            EXPECT_EQ(disp->ss->text(DispTanka, 5), QStringLiteral("50,000"));
            EXPECT_EQ(disp->ss->text(DispKingaku, 5), QStringLiteral("50,000"));
            EXPECT_EQ(disp->ss->text(DispTekiyo, 5), QString());
            EXPECT_EQ(disp->ss->text(DispName, 6), QStringLiteral("諸雑費"));
            EXPECT_EQ(disp->ss->text(DispKingaku, 6), QStringLiteral("558"));
            EXPECT_GE(disp->minimumWidth(), 600);
            qint64 sum = 0;
            for (const QString& amount : column(disp->ss, DispKingaku))
                sum += QString(amount).remove(u',').toLongLong();
            EXPECT_EQ(sum, 71620);
            // Shown only: a code typed over would be the one 運転単価表示
            // opens.
            QApplication::setActiveWindow(disp);
            disp->ss->setFocus();
            disp->ss->setActiveCell(DispCode, 4);
            EXPECT_EQ(QApplication::focusWidget(), disp->ss);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(disp->ss->text(DispCode, 4), QStringLiteral("QA00000040"));
            disp->ss->setActiveCell(2, 2);
            EXPECT_FALSE(disp->cmdUnten->isVisible());
            disp->ss->setActiveCell(2, 4);
            EXPECT_TRUE(disp->cmdUnten->isVisible());
            // The nested window of that line (the next step), then the save.
            disp->cmdUnten->click();
            EXPECT_TRUE(looked);
            disp->cmdSave->click();
            EXPECT_TRUE(saved) << messages_.lastPrompt().toStdString();
            // The close box and Esc are refused; 確認 closes.
            d->close();
            QTest::keyClick(d, Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible());
            disp->cmdOK->click();
        })
        .then([&looked](QDialog* d) {
            auto* nested = as<frmJKTTestRunDisp>(d);
            ASSERT_NE(nested, nullptr);
            EXPECT_EQ(nested->sType, 2);
            EXPECT_FALSE(nested->cmdSave->isVisible());
            EXPECT_EQ(nested->lblTotal->text(), QStringLiteral("63,740"));
            EXPECT_EQ(nested->ss->text(DispKingaku, 4), QStringLiteral("2"));
            EXPECT_EQ(nested->ss->text(11, 4), QStringLiteral("<K>\\4|"));
            looked = true;
            nested->cmdOK->click();
        })
        .then(saveAs(QStringLiteral("A000000900"), saved));
    EXPECT_TRUE(dialog->cmdTanka_Click());
    EXPECT_TRUE(saved);

    const CSekou stored = storedPrice(QStringLiteral("A000000900"));
    EXPECT_EQ(vb::StoredNumber(stored.total), 71620);
    ASSERT_EQ(stored.gyo.size(), 6);
    EXPECT_TRUE(stored.gyo[0].CODE.startsWith(QStringLiteral("KS")));
    EXPECT_TRUE(stored.gyo[5].siki.contains(stored.gyo[0].CODE));
    (void)storedPrice(stored.gyo[3].CODE);
}

// A table stored with a 基準数量 of more decimals than a sheet keeps is
// shown and priced by the test run on the figure the sheet keeps, as the
// editor shows it: 1.0009 is 1, where the test run showed 1.0009 and priced
// the 単価 on every decimal, one price here and another in the job.
// 0.0004, kept as 0, divides as 1, as a sheet of base quantity 0 does,
// never giving a price of thousands of times the total.
TEST_F(TestRun, AStoredBaseQuantityIsShownAndPricedAsTheSheetKeepsIt)
{
    storeInJkd(QStringLiteral("UPDATE 条件単価表ヘッダ SET 基準数量 = 1.0009 WHERE 管理番号 = 2"));
    const auto window = openEditor(2);
    EXPECT_EQ(window->txtKSuryo->text(), QStringLiteral("1"));

    const auto expectPricedOnOne = [](frmJKTTestRunDisp& disp) {
        EXPECT_EQ(disp.lblKSuryo->text(), QStringLiteral("1"));
        EXPECT_FALSE(disp.lblTotal->text().isEmpty());
        EXPECT_EQ(disp.lblTanka->text(), disp.lblTotal->text());
    };
    bool shown = false;
    ModalScript script;
    script
        .then([&](QDialog* d) {
            auto* run = as<frmJKTTestRun>(d);
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run->lblKSuryo->text(), QStringLiteral("1"));
            setVariable(*run, 2, QStringLiteral("30"));
            QTest::mouseClick(run->cmdTanka, Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        })
        .then([&](QDialog* d) {
            auto* disp = as<frmJKTTestRunDisp>(d);
            ASSERT_NE(disp, nullptr);
            expectPricedOnOne(*disp);
            shown = true;
            disp->cmdOK->click();
        });
    window->cmdT[6]->click();
    EXPECT_TRUE(shown);
    QuilletWindows::openers().testRun = nullptr;

    // A table the window is given as stored, 0.0004 among them.
    for (const double stored : {1.0009, 0.0004}) {
        SCOPED_TRACE(stored);
        ClsJKT table = shipped(2);
        table.Ksuryo = stored;
        auto dialog = open(table, {QStringLiteral("1.2"), QStringLiteral("30")});
        EXPECT_EQ(dialog->lblKSuryo->text(), QStringLiteral("1"));
        ModalScript display;
        display.then([&](QDialog* d) {
            if (auto* disp = as<frmJKTTestRunDisp>(d)) {
                expectPricedOnOne(*disp);
                disp->cmdOK->click();
            }
        });
        EXPECT_TRUE(dialog->cmdTanka_Click()) << messages_.lastPrompt().toStdString();
    }
}

// A table whose 基準数量 is stored as no figure a price can be made on:
// 1e2000000, which the database keeps as Inf, or text another program left.
// The test run showed 1 and priced the table on it, and 施工単価作成 saved
// that price. It shows the figure as stored, names it with the table as
// soon as it opens and again at 単価表＞, and shows no result to save; the
// editor, which showed 1.#INF or 0, names it as it opens and refuses
// ﾃｽﾄ実行 on it.
TEST_F(TestRun, ABaseQuantityThatCannotBeReadIsNamedAndNothingIsPricedOnIt)
{
    const QString name = QStringLiteral("条件単価表「コンクリート打設」の基準数量");
    const QString noNumber = name + QStringLiteral("が数値ではありません");
    const struct
    {
        const char* stored;
        const char* shown;
        QString named;
    } cases[] = {{"1e2000000", "Inf", vb::TooLargeMessage(name)},
                 {"'Inf'", "Inf", noNumber},
                 {"'NaN'", "NaN", noNumber},
                 {"'abc'", "abc", noNumber}};
    // Any window the refused commands would open is closed and counted.
    int opened = 0;
    QTimer closer;
    closeAndCount(closer, opened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storeInJkd(QStringLiteral("UPDATE 条件単価表ヘッダ SET 基準数量 = %1 WHERE 管理番号 = 2")
                       .arg(QString::fromLatin1(c.stored)));
        messages_.clear();
        auto dialog = open(shipped(2), {QStringLiteral("1.2"), QStringLiteral("30")});
        EXPECT_EQ(dialog->lblKSuryo->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages_.lastPrompt(), c.named);
        EXPECT_FALSE(dialog->cmdTanka_Click());
        EXPECT_EQ(messages_.count(), 2);
        EXPECT_EQ(messages_.lastPrompt(), c.named);
        EXPECT_EQ(messages_.lastTitle(), QStringLiteral("テスト実行（条件入力）"));
        dialog.reset();

        messages_.clear();
        const auto window = openEditor(2);
        EXPECT_EQ(window->txtKSuryo->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages_.lastPrompt(), c.named);
        window->cmdT[6]->click();
        EXPECT_EQ(messages_.count(), 2);
        EXPECT_TRUE(messages_.lastPrompt().startsWith(QStringLiteral("基準数量が")))
            << messages_.lastPrompt().toStdString();
        QuilletWindows::openers().testRun = nullptr;
    }
    EXPECT_EQ(opened, 0);
}

// A machine's converted value that the machine-loss table holds as no
// number or past the range stops 計算 naming the table, the column, the
// machine and the row, and no result window opens, where the machine was
// priced at 0 without a word.
TEST_F(TestRun, AMachineLossFigureThatCannotBeReadIsNamedWithItsRow)
{
    int opened = 0;
    QTimer closer;
    closeAndCount(closer, opened);
    const QString loss = QStringLiteral("条件単価データ（Tan.jkd）の損料算定表の運転1時間換算値");
    const QString machine = QStringLiteral("\r\n\r\n単価コード = QS00000010\r\n\r\n"
                                           "エラーが発生した単価 =  バックホウ運転");
    const struct
    {
        const char* stored;
        QString named;
    } cases[] = {{"'abc'", loss + QStringLiteral("が数値ではありません") + machine},
                 {"1e2000000", loss + QStringLiteral("が大きすぎます") + machine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storeInJkd(QStringLiteral("UPDATE 損料算定表 SET 運転1時間換算値 = %1 "
                                  "WHERE コード = 'QS00000010'")
                       .arg(QString::fromLatin1(c.stored)));
        CorvanSub::LoadSonryoTable();
        auto dialog = open(shipped(1), {QStringLiteral("1"), QStringLiteral("500")});
        messages_.clear();
        EXPECT_FALSE(dialog->cmdTanka_Click());
        EXPECT_EQ(messages_.count(), 1);
        EXPECT_EQ(messages_.lastPrompt(), c.named);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(opened, 0);
}

// A row's 諸雑費率 stored past the range stops 計算 as past the range, where
// it was named as no number although it is a figure (the editor holds a
// typed one to 100); no result window opens.
TEST_F(TestRun, ASundriesRatePastTheRangeIsNamedSo)
{
    int opened = 0;
    QTimer closer;
    closeAndCount(closer, opened);
    storeInJkd(QStringLiteral("UPDATE 条件単価表明細 SET 諸雑費率 = '1e2000000' "
                              "WHERE 管理番号 = 2 AND 行管理番号 = 4"));
    auto dialog = open(shipped(2), {QStringLiteral("1.2"), QStringLiteral("30")});
    messages_.clear();
    EXPECT_FALSE(dialog->cmdTanka_Click());
    EXPECT_EQ(messages_.count(), 1);
    EXPECT_EQ(messages_.lastPrompt(),
              vb::TooLargeMessage(QStringLiteral("諸雑費率")) +
                  QStringLiteral("\r\n\r\nエラーが発生した単価 = T000000010 土木一般世話役"));
    EXPECT_EQ(opened, 0);
}

// 施工単価作成 writes each row's quantity as the library's calculation reads
// it and prices the row's amount on: with 数量丸め off the test run keeps
// (0.4 + 2/7) × 1.2 = 0.822857142857143 man-days, which the library prices
// as 0.822, and the row was stored with the long quantity beside the amount
// of the short one, so that its quantity times its price was not its amount.
TEST_F(TestRun, TheSavedPriceStoresEachQuantityAsItsAmountWasPricedOn)
{
    VrkDec::gKit.SketaFlag = false;
    CVrkKiteiIO::SetFormat();
    auto dialog = open(shipped(2), {QStringLiteral("1.2"), QStringLiteral("7")});
    bool saved = false;
    QStringList shown;
    ModalScript script;
    script
        .then([&](QDialog* d) {
            auto* disp = as<frmJKTTestRunDisp>(d);
            ASSERT_NE(disp, nullptr);
            for (const int col : {DispSuryo, DispTanka, DispKingaku})
                shown << disp->ss->text(col, 2);
            disp->cmdSave->click();
            disp->cmdOK->click();
        })
        .then(saveAs(QStringLiteral("A000000901"), saved));
    EXPECT_TRUE(dialog->cmdTanka_Click());
    designfixture::setCalculationKit();
    ASSERT_TRUE(saved) << messages_.lastPrompt().toStdString();
    // The test run shows the row as it priced it.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("0.822"));
    EXPECT_EQ(std::floor(0.822 * vb::StoredNumber(shown[1])), vb::StoredNumber(shown[2]));

    const CSekou stored = storedPrice(QStringLiteral("A000000901"));
    ASSERT_GE(stored.gyo.size(), 4);
    int labour = 0;
    for (const CGyo& g : stored.gyo) {
        SCOPED_TRACE(g.CODE.toStdString() + " " + g.amount.toStdString());
        const qsizetype point = g.amount.indexOf(u'.');
        EXPECT_TRUE(point < 0 || g.amount.size() - point - 1 <= 3);
        if (g.siki.isEmpty()) {
            EXPECT_EQ(std::floor(vb::StoredNumber(g.amount) * vb::StoredNumber(g.tanka) + 1e-9),
                      vb::StoredNumber(g.total));
        }
        labour += g.CODE == QStringLiteral("T000000020") || g.CODE == QStringLiteral("T000000030");
    }
    EXPECT_EQ(labour, 2);
}

// With the test run installed the editor's ﾃｽﾄ実行 opens it on the table
// the window shows, after the editor's own checks.
TEST_F(TestRun, TheEditorsButtonOpensIt)
{
    const auto window = openEditor(1);
    ASSERT_TRUE(QuilletWindows::openers().testRun);
    EXPECT_TRUE(window->cmdT[6]->isEnabled());
    EXPECT_TRUE(window->cmdH[6]->isEnabled());
    window->txtMeisyo->setText(QStringLiteral("掘削（試行）"));
    bool opened = false;
    ModalScript script;
    script.then([&opened](QDialog* d) {
        auto* run = as<frmJKTTestRun>(d);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->txtMeisyo->text(), QStringLiteral("掘削（試行）"));
        opened = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    window->cmdT[6]->click();
    EXPECT_TRUE(opened);
    QuilletWindows::openers().testRun = nullptr;
}

// テスト実行（条件入力） opens in the middle of the screen, wherever the table
// editor stands, and so does its result, wherever the condition input was
// moved to.
TEST_F(TestRun, TheConditionsAndTheirResultWindowOpensCentred)
{
    const auto window = openEditor(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->move(window->screen()->availableGeometry().topLeft());
    int shown = 0;
    ModalScript script;
    script.then([&shown](QDialog* d) {
        auto* run = qobject_cast<frmJKTTestRun*>(d);
        ASSERT_NE(run, nullptr) << d->objectName().toStdString();
        onscreen::expectCentredAtFinalSize(d);
        ++shown;
        d->move(d->screen()->availableGeometry().topLeft());
        setVariable(*run, 1, QStringLiteral("1"));
        setVariable(*run, 2, QStringLiteral("500"));
        run->cmdTanka->click();
    });
    script.then([&shown](QDialog* d) {
        auto* result = as<frmJKTTestRunDisp>(d);
        ASSERT_NE(result, nullptr);
        onscreen::expectCentredAtFinalSize(d);
        ++shown;
        result->cmdOK->click();
    });
    script.then([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    window->cmdT[6]->click();
    EXPECT_EQ(shown, 2) << messages_.lastPrompt().toStdString();
    QuilletWindows::openers().testRun = nullptr;
}

// Not a check: the result window of the excavation table held open for a
// look at it on a display (--gtest_also_run_disabled_tests).
TEST_F(TestRun, DISABLED_ShowTheResultWindow)
{
    JktBuild::Answers answers;
    answers.method = 0;
    answers.lines = {{1, 1, 0, {}}, {1, 3, 0, {}}, {2, 1, -1, "1"}, {2, 2, -1, "500"}};
    const auto result =
        JktTestRunBuild::Build(shipped(1), answers, {}, {QStringLiteral("掘削"), {}, {}, {}});
    frmJKTTestRunDisp window;
    window.dat = result.sekou;
    for (const auto& [row, price] : result.unten)
        window.AddUntenTankaHyo(row, price);
    window.show();
    window.ss->setActiveCell(2, 1);
    QTest::qWait(std::max(1000, qEnvironmentVariableIntValue("TESTRUN_HOLD_MS")));
}

// Every conditional table the installation ships opens its test run with
// the selection numbers, variable names and data (codes among them) of the
// lines in view whole.
TEST_F(TestRun, TheShippedTablesOpenWithTheirNumbersNamesAndDataWhole)
{
    int opened = 0;
    for (qint32 kno = 1; kno <= 200; ++kno) {
        ClsJKT table;
        if (JKTEditCom::ReadJkt(jkd(), kno, table) != 0)
            continue;
        auto dialog = open(table);
        ++opened;
        EXPECT_EQ(cuttexts::inGrid(*dialog->ssJ, {2, 3, 4, ColData}), QStringList())
            << table.meisyo.toStdString();
        dialog->close();
    }
    EXPECT_GT(opened, 0);
}

namespace {

// A test run whose conditions, choices, variables and lines are named,
// specified and remarked at the lengths their fields hold, with figures of
// 12 digits and more: the numbers, variable names and answers of the input,
// and the codes and figures of the result, stay whole and in view.
TEST_F(TestRun, AtTheFieldsLimitsTheNumbersAnswersCodesAndFiguresStayWholeInView)
{
    ClsJKT table = shipped(1);
    for (qint32 i = 1; i <= table.TankaCnt(); ++i) {
        const auto row = table.TankaGyo(i);
        row->meisyo = fieldlimits::name();
        for (qint32 j = 1; j <= row->TankaCnt(); ++j) {
            if (const auto choice = row->TankaSel(j)) {
                choice->meisyo = fieldlimits::name();
                choice->Kikaku = fieldlimits::kikaku();
            }
        }
    }
    for (qint32 i = 1; i <= table.HensuCnt(); ++i)
        table.HensuGyo(i)->Title = fieldlimits::name();
    auto dialog = open(table);
    ASSERT_GT(dialog->ssJ->maxRows(), 0);
    ASSERT_EQ(dialog->ssJ->text(1, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*dialog->ssJ), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*dialog->ssJ, {2, 3, ColData}), QStringList());
    dialog->close();

    JktBuild::Answers answers;
    answers.method = 0;
    answers.lines = {{1, 1, 0, {}}, {1, 3, 0, {}}, {2, 1, -1, "1"}, {2, 2, -1, "500"}};
    auto result =
        JktTestRunBuild::Build(shipped(1), answers, {}, {QStringLiteral("掘削"), {}, {}, {}});
    ASSERT_GT(result.sekou.gyo.size(), 0);
    for (CGyo& line : result.sekou.gyo) {
        line.Name = fieldlimits::name();
        line.kikaku = fieldlimits::kikaku();
        line.Tekiyou = fieldlimits::remark();
        line.amount = fieldlimits::quantity;
        line.tanka = fieldlimits::price;
        line.total = fieldlimits::amount;
    }
    frmJKTTestRunDisp window;
    window.dat = result.sekou;
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.ss->text(DispName, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*window.ss), QStringList());
    // ｺｰﾄﾞ, 区分, 単位, 数量, 単価 and 金額.
    EXPECT_EQ(cuttexts::inGrid(*window.ss, {DispCode, 3, 6, 7, DispTanka, DispKingaku}),
              QStringList());
    window.close();
}

} // namespace
