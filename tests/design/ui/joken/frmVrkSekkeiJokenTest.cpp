#include "design/ui/joken/frmVrkSekkeiJoken.h"

#include "CutTexts.h"
#include "Deadline.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "JokenFixture.h"
#include "ModalMessages.h"
#include "OnScreen.h"
#include "ProgramFont.h"
#include "TitleBar.h"
#include "WaysOut.h"
#include "base/ui/MemoBox.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/joken/JokenTanka.h"
#include "design/ui/joken/frmVrkSekkeiTankaRepl.h"
#include "design/ui/joken/frmVrkSekkeiTestRun.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "tests/design/ui/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {

enum { ColData = 5, ColButton = 6, ColHyo = 7, ColIndex = 8 };

template <typename T> T* as(QDialog* d)
{
    auto* f = qobject_cast<T*>(d);
    EXPECT_NE(f, nullptr) << "unexpected dialog " << (d ? d->objectName().toStdString() : "");
    return f;
}

// Closes the built unit-price display with one of its buttons.
ModalScript::Step display(QPushButton* frmVrkSekkeiTestRun::*button,
                          std::function<void(frmVrkSekkeiTestRun&)> look = {})
{
    return [button, look](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiTestRun>(d)) {
            if (look)
                look(*f);
            (f->*button)->click();
        }
    };
}

std::array<QString, 4> ini()
{
    std::array<QString, 4> settings;
    EXPECT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, settings));
    return settings;
}

void setIni(const std::array<QString, 4>& values)
{
    std::array<QString, 4> settings = values;
    EXPECT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, settings));
}

class JokenDialog : public JokenFixture
{
protected:
    void SetUp() override
    {
        JokenFixture::SetUp();
        sheet_.sakuseikubun = 1;
        setIni({QString(), QStringLiteral("0"), QString(), QString()});
    }

    // The dialog on the excavation table, shown, with the quantity and the
    // two variables answered (土砂 and 500 m3 a day).
    std::unique_ptr<frmVrkSekkeiJoken> open(CVrkTanka& tanka, bool answer = true)
    {
        auto dialog = std::make_unique<frmVrkSekkeiJoken>();
        dialog->input.sekkei = &doc_;
        dialog->input.Corvan = shipped(1);
        dialog->input.dbname = jkd();
        dialog->input.tanka = &tanka;
        dialog->show();
        if (answer) {
            dialog->txtSuryo->setText(QStringLiteral("100"));
            setVariable(*dialog, 1, QStringLiteral("1"));
            setVariable(*dialog, 2, QStringLiteral("500"));
        }
        return dialog;
    }

    // The sheet made as the user makes it: 試算, はい, 単価作成＞.
    void createSheet()
    {
        auto dialog = open(sheet_);
        messages_.answer(vbYes);
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdCreate));
        dialog->cmdTestRun_Click();
        ASSERT_EQ(dialog->Status(), 1);
    }

    static int variableRow(frmVrkSekkeiJoken& dialog, int index)
    {
        for (int r = 1; r <= dialog.ssJ->maxRows(); ++r)
            if (dialog.ssJ->text(ColHyo, r) == u"2" &&
                dialog.ssJ->text(ColIndex, r) == QString::number(index))
                return r;
        return 0;
    }

    static void setVariable(frmVrkSekkeiJoken& dialog, int index, const QString& text)
    {
        const int row = variableRow(dialog, index);
        ASSERT_GT(row, 0);
        dialog.ssJ->setText(ColData, row, text);
    }

    static int kscount(const QList<CVrkSekouTan>& side)
    {
        int n = 0;
        for (const CVrkSekouTan& s : side)
            n += s.Sekou.CODE.startsWith(QStringLiteral("KS"));
        return n;
    }

    CVrkTanka sheet_;
};

} // namespace

// Back from the display twice, then create from it: the document holds one
// set of operation prices per side, the sheet the build and the answers.
TEST_F(JokenDialog, BackBackCreateLeavesOneSetOfOperationPrices)
{
    auto dialog = open(sheet_);
    EXPECT_EQ(dialog->cboJoken->currentIndex(), 0);
    const QStringList before = priceState(doc_);

    bool shown = false;
    for (int pass = 0; pass < 2; ++pass) {
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdBack, [&](frmVrkSekkeiTestRun& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("一位単価表示"));
            EXPECT_EQ(f.UntenIdx, (QList<qint32>{1, 4}));
            EXPECT_EQ(f.ssT->maxRows(), 6);
            // 運転単価表示 only on operation rows.
            f.ssT->setFocus();
            f.ssT->setActiveCell(2, 2);
            QApplication::processEvents();
            EXPECT_FALSE(f.cmdUnten->isVisible());
            f.ssT->setActiveCell(2, 4);
            QApplication::processEvents();
            EXPECT_TRUE(f.cmdUnten->isVisible());
            shown = true;
        }));
        dialog->cmdTestRun_Click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(priceState(doc_), before) << "pass " << pass;
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(shown);

    messages_.answer(vbYes);
    {
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdCreate));
        dialog->cmdTestRun_Click();
    }
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("単価を作成しますか"));
    EXPECT_EQ(dialog->Status(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(kscount(doc_.SekouTanGen), 2);
    EXPECT_EQ(kscount(doc_.SekouTanHen), 2);
    EXPECT_EQ(sheet_.Gen.gyo.size(), 6);
    EXPECT_EQ(sheet_.Gen.gyo[0].Code, QStringLiteral("KS00000001"));
    const CVrkJKTParam& p = sheet_.JKTParam;
    EXPECT_TRUE(p.flg);
    EXPECT_EQ(p.kno, 1);
    EXPECT_EQ(p.KohoJoken, 0);
    EXPECT_EQ(p.Suryo, QStringLiteral("100"));
    EXPECT_EQ(p.gyo.size(), dialog->ssJ->maxRows());
}

// The display names the labour surcharge the unit price and its operation
// prices were built under, and shows nothing in its place where none
// applies.
// 一位単価表示 opens in the middle of the screen, wherever the condition
// input it is opened from stands.
TEST_F(JokenDialog, TheBuiltUnitPriceOpensCentred)
{
    auto dialog = open(sheet_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->move(dialog->screen()->availableGeometry().topLeft());
    bool shown = false;
    ModalScript script;
    script.then(display(&frmVrkSekkeiTestRun::cmdBack, [&shown](frmVrkSekkeiTestRun& f) {
        onscreen::expectCentredAtFinalSize(&f);
        shown = true;
    }));
    dialog->cmdTestRun_Click();
    EXPECT_TRUE(shown);
}

TEST_F(JokenDialog, TheDisplayShowsASurchargeOnlyWhereOneApplies)
{
    const struct
    {
        const char* rate;
        const char* table;
        QString caption;
    } cases[] = {
        {"", "0", QString()},
        {"", "1", QString()},
        {"10", "1", QStringLiteral("（労務費割増  10％    賃金比表使用）")},
        {"5", "0", QStringLiteral("（労務費割増  5％    賃金比表非使用）")},
        {"0", "1", QString()},
        {"0", "0", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "/" + c.table);
        setIni({QString::fromLatin1(c.rate), QString::fromLatin1(c.table), QString(), QString()});
        auto dialog = open(sheet_);
        QStringList shown;
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdBack, [&](frmVrkSekkeiTestRun& f) {
            shown << f.lblRWari->text();
            f.ssT->setFocus();
            f.ssT->setActiveCell(2, 1);
            QApplication::processEvents();
            f.cmdUnten->click();
        }));
        script.then(display(&frmVrkSekkeiTestRun::cmdBack,
                            [&](frmVrkSekkeiTestRun& f) { shown << f.lblRWari->text(); }));
        dialog->cmdTestRun_Click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(shown, (QStringList{c.caption, c.caption}));
    }
}

// 割増率 typed 0 in 労務割増損料補正 is stored as typed and prices as no
// surcharge: the display names none.
TEST_F(JokenDialog, ARateTypedAsZeroShowsNoSurcharge)
{
    setIni({QStringLiteral("10"), QStringLiteral("1"), QString(), QString()});
    auto dialog = open(sheet_);
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* hosei = as<frmVrkSekkeiHosei>(d);
            ASSERT_NE(hosei, nullptr);
            hosei->txtRoumuWari->setFocus(Qt::TabFocusReason);
            hosei->txtRoumuWari->selectAll();
            formtesting::typeText(hosei->txtRoumuWari, QStringLiteral("0"));
            hosei->cmdOK[0]->click();
        });
        dialog->cmdHosei->click();
    }
    ASSERT_EQ(ini()[0], QStringLiteral("0"));
    QString shown = QStringLiteral("unseen");
    ModalScript script;
    script.then(display(&frmVrkSekkeiTestRun::cmdBack,
                        [&](frmVrkSekkeiTestRun& f) { shown = f.lblRWari->text(); }));
    dialog->cmdTestRun_Click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, QString());
}

// The corrections a build takes from the client ini are read whole: a rate,
// flag or correction that is no number (or too large) stops the build naming
// it, where it priced as no surcharge, no wage ratio or the converted machine
// loss. A rate of 0 surcharges nothing and so needs no wage ratio, which for
// the operator (T000000070) of the excavation's operation prices cannot be
// read here.
TEST_F(JokenDialog, CorrectionsAreReadWholeAndARateOfZeroNeedsNoWageRatio)
{
    {
        QString error;
        db::Database database;
        ASSERT_EQ(VrkDBIO::OpenDB(111, jkd(), {}, database, error), 0) << error.toStdString();
        ASSERT_TRUE(database
                        .execute(QStringLiteral("UPDATE 割増対象賃金比 SET 割増対象賃金比 = 'abc' "
                                                "WHERE 単価コード = 'T000000070'"))
                        .ok());
    }
    const QString rate =
        QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T000000070");
    const QString again = QStringLiteral("\r\n\r\n「労務割増損料補正」で指定し直してください");
    const struct
    {
        std::array<const char*, 4> ini;
        QString message; // empty: the display opens
    } cases[] = {
        {{"abc", "0", "", ""}, rate},
        {{"abc", "1", "", ""}, rate},
        {{"0", "1", "", ""}, {}},
        {{"10", "1", "", ""},
         QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が数値ではありません")},
        {{"", "abc", "", ""},
         QStringLiteral("労務費割増の賃金比表使用が数値ではありません") + again},
        {{"", "0", "abc", ""},
         QStringLiteral("機械損料補正の補正値１が数値ではありません") + again},
        {{"", "0", "1.00", "1e999"},
         QStringLiteral("機械損料補正の補正値２が大きすぎます") + again},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ini[0]) + "/" + c.ini[1] + "/" + c.ini[2] + "/" + c.ini[3]);
        setIni({QString::fromLatin1(c.ini[0]), QString::fromLatin1(c.ini[1]),
                QString::fromLatin1(c.ini[2]), QString::fromLatin1(c.ini[3])});
        auto dialog = open(sheet_);
        const QStringList before = priceState(doc_);
        messages_.clear();
        bool shown = false;
        if (c.message.isEmpty()) {
            ModalScript script;
            script.then(display(&frmVrkSekkeiTestRun::cmdBack, [&](frmVrkSekkeiTestRun& f) {
                shown = f.lblRWari->text().isEmpty();
            }));
            dialog->cmdTestRun_Click();
            EXPECT_TRUE(script.done());
            EXPECT_TRUE(shown);
            EXPECT_EQ(messages_.count(), 0) << messages_.lastPrompt().toStdString();
        } else {
            // A display that opens all the same is closed as a failure.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    ADD_FAILURE() << "a dialog opened: " << d->objectName().toStdString();
                    d->done(0);
                }
            });
            watch.start(10);
            dialog->cmdTestRun_Click();
            ASSERT_EQ(messages_.count(), 1);
            EXPECT_EQ(messages_.shown().first().title, dialog->windowTitle());
            EXPECT_TRUE(messages_.lastPrompt().startsWith(c.message))
                << messages_.lastPrompt().toStdString();
        }
        EXPECT_EQ(priceState(doc_), before);
    }
}

// The quantity is read as typed figures are: full-width digits, separators
// and a sign are the figure they show; a text that is no number, or too
// large, is named where the box is left and at 試算 and kept for the user to
// mend, where it was emptied without a word and asked for again as 0.
TEST_F(JokenDialog, ATypedQuantityIsReadOrNamed)
{
    auto dialog = open(sheet_);
    // A box is left within its window only while that is the active one.
    QApplication::setActiveWindow(dialog.get());
    const QString tooLarge = vb::TooLargeMessage(QStringLiteral("数量"));
    const struct
    {
        const char* typed;
        const char* shown;
        QString message; // empty: taken
    } cases[] = {
        {"１２３", "123", ""},
        {"1,234.5", "1,234.5", ""},
        {"-2.25", "-2.25", ""},
        // Formed on the digits typed: full-width decimals and exponent forms
        // keep their value, and so does the edge of the range.
        {"１２．５", "12.5", ""},
        {"1.23456e3", "1,234.56", ""},
        {"922337203685477", "922,337,203,685,477", ""},
        {"abc", "abc", "数量が数値ではありません"},
        {"1-2", "1-2", "数量が数値ではありません"},
        {"1e999", "1e999", tooLarge},
        {"922337203685478", "922337203685478", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        dialog->txtSuryo->setText(QString::fromUtf8(c.typed));
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dialog->txtSuryo, &left);
        EXPECT_EQ(dialog->txtSuryo->text(), QString::fromUtf8(c.shown));
        const QString& message = c.message;
        EXPECT_EQ(messages_.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            EXPECT_EQ(messages_.lastPrompt(), message);
            EXPECT_EQ(messages_.lastTitle(), dialog->windowTitle());
        }
    }

    // 試算 names it too, before anything is built.
    const QStringList before = priceState(doc_);
    dialog->txtSuryo->setText(QStringLiteral("abc"));
    messages_.clear();
    EXPECT_FALSE(dialog->CheckInput());
    EXPECT_EQ(messages_.lastPrompt(), QStringLiteral("数量が数値ではありません"));
    messages_.clear();
    dialog->cmdTestRun_Click();
    EXPECT_EQ(messages_.count(), 1);
    EXPECT_EQ(dialog->txtSuryo->text(), QStringLiteral("abc"));
    EXPECT_EQ(priceState(doc_), before);
}

// A quantity stored with the sheet that is no number, or past what a figure
// holds ("1e2000000", a million digits written out), shows in 数量 as it is
// stored and is named at 試算 as a typed one is, with nothing built. The
// window opens at once, where it took a quarter of a minute to write out the
// million digits into the box; the quantity that is no number was emptied and
// asked for again as 0.
TEST_F(JokenDialog, AStoredQuantityThatCannotBeReadOrHeldShowsAsStoredAndIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(createSheet());
    ASSERT_TRUE(sheet_.JKTParam.flg);
    const struct
    {
        const char* stored;
        QString message;
    } cases[] = {
        {"1e2000000", vb::TooLargeMessage(QStringLiteral("数量"))},
        {"abc", QStringLiteral("数量が数値ではありません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sheet_.JKTParam.Suryo = QString::fromUtf8(c.stored);
        const QStringList before = priceState(doc_);
        std::unique_ptr<frmVrkSekkeiJoken> dialog;
        {
            const Deadline guard(std::chrono::seconds(30), "opening 設計条件");
            dialog = open(sheet_, false);
        }
        // Shown otherwise, 試算 would open a dialog nothing here answers.
        ASSERT_EQ(dialog->txtSuryo->text(), QString::fromUtf8(c.stored));
        messages_.clear();
        dialog->cmdTestRun_Click();
        EXPECT_EQ(messages_.count(), 1);
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        EXPECT_EQ(dialog->txtSuryo->text(), QString::fromUtf8(c.stored));
        EXPECT_EQ(priceState(doc_), before);
        EXPECT_EQ(sheet_.JKTParam.Suryo, QString::fromUtf8(c.stored));
    }
}

// A variable's 小数桁 or 丸め stored as no figure can be read or held: the
// answer of 日当たり施工量 was rounded as if its 小数桁 were 0, and priced
// without a word. The condition input names it with the table and the
// variable as soon as it opens and at 単価作成＞, and builds nothing.
TEST_F(JokenDialog, AVariablesFigureThatCannotBeReadIsNamedAndNothingIsBuiltOnIt)
{
    const QString variable = QStringLiteral("条件単価表「掘削」の変数「日当たり施工量」の");
    const struct
    {
        const char* column;
        const char* stored;
        QString message;
    } cases[] = {
        {"小数桁", "'abc'", variable + QStringLiteral("小数桁が数値ではありません")},
        {"丸め", "1e2000000", vb::TooLargeMessage(variable + QStringLiteral("丸め"))},
    };
    // The display a build would open is closed and counted.
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++opened;
            d->done(0);
        }
    });
    closer.start(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        {
            auto db =
                db::Database::open(jkd(), QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
            ASSERT_TRUE(db.ok());
            ASSERT_TRUE(
                db->execute(QStringLiteral("UPDATE 条件単価表変数 SET \"%1\" = %2 "
                                           "WHERE 管理番号 = 1 AND 変数名 = 'sekou'")
                                .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.stored)))
                    .ok());
        }
        const QStringList before = priceState(doc_);
        messages_.clear();
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        auto dialog = open(sheet);
        QApplication::processEvents();
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        messages_.clear();
        dialog->cmdTestRun_Click();
        EXPECT_EQ(messages_.count(), 1);
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        EXPECT_EQ(dialog->Status(), 2);
        EXPECT_EQ(priceState(doc_), before);
        EXPECT_TRUE(sheet.Gen.gyo.isEmpty());
        auto db = db::Database::open(jkd(), QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE 条件単価表変数 SET \"%1\" = 0 "
                                               "WHERE 管理番号 = 1 AND 変数名 = 'sekou'")
                                    .arg(QString::fromUtf8(c.column)))
                        .ok());
    }
    EXPECT_EQ(opened, 0);
}

// The condition input holds no control box and keeps its designed size; it
// closes through ｷｬﾝｾﾙ.
TEST_F(JokenDialog, TheConditionInputHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    auto dialog = open(sheet_, false);
    titlebar::expectAsDesigned(dialog.get(), {.controlBox = false});
    const QSize designed = ui::twipsToPixels(QSize(11205, 7260), dialog.get());
    EXPECT_EQ(dialog->size().expandedTo(designed), dialog->size()) << "not below its design";
    titlebar::expectClosesThrough(dialog.get(), "cmdCancel");
    EXPECT_EQ(dialog->Status(), 2);
}

// ｷｬﾝｾﾙ passes at the first click while 数量 holds a figure it refused, where
// the refusal came again at every click; turning to another window and back
// asks nothing. Esc and the title bar close nothing here, and say nothing.
TEST_F(JokenDialog, CancelLetsTheUserGoWithARefusedQuantity)
{
    ModalMessages modal;
    waysout::expectEveryWayPasses({"条件入力",
                                   QStringLiteral("abc"),
                                   QStringLiteral("数量が数値ではありません"),
                                   {},
                                   [this](const waysout::Step& step) {
                                       auto dialog = open(sheet_);
                                       const QStringList prices = priceState(doc_);
                                       step(dialog.get(), dialog->txtSuryo, dialog->cmdCancel);
                                       EXPECT_EQ(dialog->Status(), 2);
                                       EXPECT_EQ(priceState(doc_), prices);
                                       EXPECT_TRUE(sheet_.Gen.gyo.isEmpty());
                                   },
                                   {},
                                   {waysout::Way::Cancel}},
                                  modal);
}

// No to 単価を作成しますか closes with nothing made; Cancel stays.
TEST_F(JokenDialog, NoClosesWithNothingMadeAndCancelStays)
{
    auto dialog = open(sheet_);
    const QStringList before = priceState(doc_);
    for (const int answer : {vbCancel, vbNo}) {
        messages_.answer(answer);
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdCreate));
        dialog->cmdTestRun_Click();
        EXPECT_EQ(priceState(doc_), before);
        EXPECT_TRUE(sheet_.Gen.gyo.isEmpty());
        EXPECT_FALSE(sheet_.JKTParam.flg);
    }
    EXPECT_EQ(dialog->Status(), 2);
    EXPECT_FALSE(dialog->isVisible());
}

// The input check in its order; the first failure is shown and its field or
// cell becomes active, and nothing is built.
TEST_F(JokenDialog, InputCheckInOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(frmVrkSekkeiJoken&)> spoil;
        QString message;
        int col;
    };
    const QList<Case> cases{
        {"name", [](frmVrkSekkeiJoken& d) { d.txtMeisyo->clear(); }, "名称を入力して下さい", 0},
        {"method",
         [](frmVrkSekkeiJoken& d) {
             d.txtMeisyo->clear();
             d.txtMeisyo->setText(QStringLiteral("掘削"));
             d.cboJoken->setCurrentIndex(-1);
         },
         "工法条件を選択してください", 0},
        {"table value", [](frmVrkSekkeiJoken& d) { setVariable(d, 2, QString()); },
         "データが指定されていません\r\n\r\n「日当たり施工量」の値を数値式表から選択してください",
         ColButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(sheet_);
        const QStringList before = priceState(doc_);
        c.spoil(*dialog);
        messages_.clear();
        EXPECT_FALSE(dialog->CheckInput());
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        EXPECT_EQ(messages_.lastTitle(), QStringLiteral("条件入力"));
        if (c.col != 0) {
            EXPECT_EQ(dialog->ssJ->activeCol(), c.col);
            EXPECT_EQ(dialog->ssJ->activeRow(), variableRow(*dialog, 2));
        }
        dialog->cmdTestRun_Click();
        EXPECT_EQ(priceState(doc_), before);
    }

    // An empty quantity asks for it first; cancelling keeps the dialog.
    auto dialog = open(sheet_);
    dialog->txtSuryo->clear();
    ModalScript script;
    script.then([](QDialog* d) {
        if (auto* f = as<frmVrkSekkeiSuryoInput>(d))
            f->cmdOK[1]->click();
    });
    messages_.clear();
    EXPECT_FALSE(dialog->CheckInput());
    EXPECT_EQ(messages_.count(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

// Re-opening a created sheet restores its answers and corrections without
// touching the client ini; ｷｬﾝｾﾙ writes nothing either.
TEST_F(JokenDialog, ReopenRestoresAnswersAndCorrectionsWithoutIniWrites)
{
    setIni({QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0.9"), QStringLiteral("1")});
    {
        auto dialog = open(sheet_);
        dialog->txtMemo->setPlainText(QStringLiteral("メモ"));
        setVariable(*dialog, 2, QStringLiteral("250"));
        messages_.answer(vbYes);
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdCreate));
        dialog->cmdTestRun_Click();
        ASSERT_EQ(dialog->Status(), 1);
    }
    EXPECT_EQ(sheet_.Gen.RWari, QStringLiteral("15"));
    EXPECT_EQ(sheet_.JKTParam.RWari, QStringLiteral("15"));
    EXPECT_EQ(sheet_.JKTParam.KikaiHosei1, QStringLiteral("0.9"));

    const std::array<QString, 4> other{QStringLiteral("5"), QStringLiteral("0"), QString(),
                                       QString()};
    setIni(other);
    auto dialog = open(sheet_, false);
    EXPECT_EQ(ini(), other);
    EXPECT_EQ(dialog->input.corrections[0], QStringLiteral("15"));
    EXPECT_EQ(dialog->txtMemo->toPlainText(), QStringLiteral("メモ"));
    EXPECT_EQ(dialog->txtSuryo->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog->ssJ->text(ColData, variableRow(*dialog, 2)), QStringLiteral("250"));
    dialog->cmdCancel->click();
    EXPECT_EQ(dialog->Status(), 2);
    EXPECT_EQ(ini(), other);
}

// A re-created sheet and its stored answers get the memo as the answers held
// it, or as typed.
TEST_F(JokenDialog, MemoKeepsItsStoredBreaksAndTypedLinesEndInCrLf)
{
    ASSERT_NO_FATAL_FAILURE(createSheet());
    for (const formtesting::MemoCase& c : formtesting::memoCases()) {
        sheet_.JKTParam.memo = c.stored;
        auto dialog = open(sheet_, false);
        if (!c.typed.isEmpty())
            formtesting::typeMemo(dialog->txtMemo, c.typed);
        messages_.answer(vbYes);
        ModalScript script;
        script.then(display(&frmVrkSekkeiTestRun::cmdCreate));
        dialog->cmdTestRun_Click();
        ASSERT_EQ(dialog->Status(), 1);
        EXPECT_EQ(sheet_.memo, c.saved) << c.stored.toStdString();
        EXPECT_EQ(sheet_.JKTParam.memo, c.saved) << c.stored.toStdString();
    }
}

// 単価入れ替え: the used prices listed once each; a replacement applied and
// shown without external save, going back undoes it; applied and created,
// the sheet keeps it.
TEST_F(JokenDialog, ReplacementBackUndoesAndCreateKeeps)
{
    auto dialog = open(sheet_);
    const QStringList before = priceState(doc_);
    const auto replaceFirstBasic = [](frmVrkSekkeiTankaRepl& f) {
        const auto& entries = f.entries();
        ASSERT_FALSE(entries.isEmpty());
        QStringList seen;
        for (const TankaRepl::Entry& e : entries) {
            const QString key = e.code + u'|' + e.tani;
            EXPECT_FALSE(seen.contains(key)) << key.toStdString();
            seen << key;
        }
        int row = 0;
        for (int i = 0; i < entries.size() && row == 0; ++i)
            if (entries[i].code == u"T000000030")
                row = i + 1;
        ASSERT_GT(row, 0);
        f.Replace(row, QStringLiteral("特殊作業員"), {}, QStringLiteral("人"),
                  QStringLiteral("30,000"), {});
    };

    ModalScript script;
    script
        .then([&](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d)) {
                EXPECT_EQ(f->lblHouhou->text(), QStringLiteral("工事内優先"));
                EXPECT_FALSE(f->cmdSearch->isEnabled());
                replaceFirstBasic(*f);
                f->cmdCreate->click();
            }
        })
        .then(display(&frmVrkSekkeiTestRun::cmdBack,
                      [](frmVrkSekkeiTestRun& f) {
                          EXPECT_FALSE(f.cmdGaibu->isEnabled());
                          EXPECT_EQ(f.tanka->Gen.gyo[1].meisyo, QStringLiteral("特殊作業員"));
                          EXPECT_EQ(f.tanka->Gen.gyo[1].gyotype, 4);
                      }))
        .then([](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d))
                f->cmdBack->click();
        });
    dialog->cmdTankaRepl->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(priceState(doc_), before);
    EXPECT_TRUE(dialog->isVisible());

    messages_.answer(vbYes);
    ModalScript create;
    create
        .then([&](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d)) {
                replaceFirstBasic(*f);
                f->cmdCreate->click();
            }
        })
        .then(display(&frmVrkSekkeiTestRun::cmdCreate));
    dialog->cmdTankaRepl->click();
    EXPECT_EQ(dialog->Status(), 1);
    ASSERT_EQ(sheet_.Gen.gyo.size(), 6);
    for (const CVrkTankaS* side : {&sheet_.Gen, &sheet_.Hen}) {
        EXPECT_EQ(side->gyo[1].gyotype, 4);
        EXPECT_EQ(side->gyo[1].tanka, QStringLiteral("30000"));
        EXPECT_TRUE(side->gyo[5].siki.contains(QStringLiteral("#2_K")))
            << side->gyo[5].siki.toStdString();
    }
}

// The built unit price and the list of the prices it uses are shown, not
// edited: a code typed over in the display was taken by 運転単価表示, and
// nothing stored what was typed over in either.
TEST_F(JokenDialog, TheBuiltPriceAndTheReplacementListTakeNoTyping)
{
    auto dialog = open(sheet_);
    // Every cell, clicked, typed over and left with Enter, is as it was.
    const auto typedOver = [](Grid& grid) {
        QApplication::setActiveWindow(grid.window());
        QStringList changed;
        for (int row = 1; row <= grid.maxRows(); ++row) {
            for (int col = 1; col <= grid.maxCols(); ++col) {
                if (grid.isColHidden(col))
                    continue;
                const QString before = grid.text(col, row);
                grid.setFocus();
                grid.setActiveCell(col, row);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                if (grid.text(col, row) != before)
                    changed << QStringLiteral("%1,%2").arg(col).arg(row);
            }
        }
        return changed;
    };
    QStringList built;
    QStringList list;
    int rows = 0;
    ModalScript script;
    script
        .then([&](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d)) {
                rows += f->ssT->maxRows();
                list = typedOver(*f->ssT);
                f->cmdCreate->click();
            }
        })
        .then(display(&frmVrkSekkeiTestRun::cmdBack,
                      [&](frmVrkSekkeiTestRun& f) {
                          rows += f.ssT->maxRows();
                          built = typedOver(*f.ssT);
                      }))
        .then([](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d))
                f->cmdBack->click();
        });
    dialog->cmdTankaRepl->click();
    EXPECT_TRUE(script.done());
    EXPECT_GT(rows, 0);
    EXPECT_EQ(list, QStringList());
    EXPECT_EQ(built, QStringList());
}

// External save data needs every operation price in side 0 of the document.
TEST_F(JokenDialog, ExternalSaveDataNeedsEveryOperationPrice)
{
    auto dialog = open(sheet_);
    CVrkTanka work;
    ASSERT_EQ(dialog->input.Build(dialog->answers(), dialog->texts(), work).result, 0);
    QList<QPair<qint32, CSekou>> unten;
    ASSERT_TRUE(dialog->input.GetUntenSekou(work, unten));
    ASSERT_EQ(unten.size(), 2);
    EXPECT_EQ(unten[0].first, 1);
    EXPECT_EQ(unten[0].second.CODE, work.Gen.gyo[0].Code);
    const CSekou whole = JokenInput::TankaToSekou(work);
    EXPECT_EQ(whole.gyo.size(), work.Gen.gyo.size());
    EXPECT_EQ(whole.gyo[1].Attrib, 0);
    EXPECT_EQ(whole.gyo[0].Attrib, 1);
    EXPECT_EQ(whole.gyo[4].Attrib, -1);

    doc_.SekouTanGen.removeLast();
    unten.clear();
    EXPECT_FALSE(dialog->input.GetUntenSekou(work, unten));
    EXPECT_TRUE(unten.isEmpty());
}

// ------------------------------------------------------------ sheet commands

namespace {

class JokenCommands : public JokenFixture
{
protected:
    // Dialogs that pick table kno and answer the condition input with a
    // sheet of the given rows, counting their calls.
    JokenTanka::Dialogs fakes(qint32 kno, QList<CVrkTankaGyo> rows)
    {
        JokenTanka::Dialogs d;
        d.tableSelector = [this, kno](QWidget*, const QString&) {
            ++selected_;
            return kno;
        };
        d.conditionInput = [this, rows](QWidget*, CVrkSekkei& sekkei, int, std::shared_ptr<ClsJKT>,
                                        const QString&, CVrkTanka& t) {
            ++inputs_;
            sekkei.SekouTanGen.append(CVrkSekouTan());
            for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
                side->gyo = rows;
                side->Suryo = QStringLiteral("10");
            }
            t.JKTParam.flg = true;
            return 1;
        };
        return d;
    }

    static CVrkTankaGyo basic(const QString& code)
    {
        CVrkTankaGyo g;
        g.gyotype = 1;
        g.Code = code;
        g.Suryo = QStringLiteral("2");
        return g;
    }

    int selected_ = 0;
    int inputs_ = 0;
};

} // namespace

TEST_F(JokenCommands, ReNewRefusesAndLeavesTheSheetAsItWas)
{
    CVrkTanka sheet;
    sheet.sakuseikubun = 2;
    sheet.JKTParam.kno = 1;
    sheet.meisyo = QStringLiteral("元");
    SekkeiWindows::Call call;
    call.sekkei = &doc_;
    call.tanka = &sheet;
    const auto dialogs = fakes(1, {basic(QStringLiteral("T000000010"))});
    const QString title = QStringLiteral("条件単価による再作成");

    EXPECT_NE(JokenTanka::ReNew(nullptr, call, dialogs), 0);
    EXPECT_EQ(messages_.lastPrompt(),
              QStringLiteral("この単価は、条件単価から作成されたものではありません"));
    EXPECT_EQ(messages_.lastTitle(), title);

    sheet.sakuseikubun = 1;
    messages_.answer(vbNo);
    EXPECT_NE(JokenTanka::ReNew(nullptr, call, dialogs), 0);
    EXPECT_EQ(messages_.lastPrompt(),
              QStringLiteral("表示データを消去します。よろしいですか？\n（一位単価「元」）"));

    sheet.JKTParam.kno = 999;
    messages_.answer(vbYes);
    EXPECT_NE(JokenTanka::ReNew(nullptr, call, dialogs), 0);
    EXPECT_TRUE(
        messages_.lastPrompt().startsWith(QStringLiteral("条件単価が読み込めませんでした")));
    EXPECT_EQ(messages_.lastTitle(), title);
    EXPECT_EQ(inputs_, 0);

    // The recalculation of a side fails (a price no book holds): the model's
    // message, the sheet and the document put back.
    sheet.JKTParam.kno = 1;
    const QStringList before = priceState(doc_);
    messages_.answer(vbYes);
    const auto failing = fakes(1, {basic(QStringLiteral("T999999999"))});
    EXPECT_NE(JokenTanka::ReNew(nullptr, call, failing), 0);
    EXPECT_EQ(inputs_, 1);
    EXPECT_EQ(messages_.lastTitle(), title);
    EXPECT_EQ(sheet.meisyo, QStringLiteral("元"));
    EXPECT_TRUE(sheet.Gen.gyo.isEmpty());
    EXPECT_EQ(priceState(doc_), before);

    // A row formula that fails: the evaluator's message is the one box after
    // the question.
    CVrkTankaGyo misc;
    misc.gyotype = 3;
    misc.meisyo = QStringLiteral("諸雑費");
    misc.Suryo = QStringLiteral("1");
    misc.siki = QStringLiteral("<K>#9_K|");
    messages_.clear();
    messages_.answer(vbYes);
    EXPECT_NE(
        JokenTanka::ReNew(nullptr, call, fakes(1, {basic(QStringLiteral("T000000010")), misc})), 0);
    EXPECT_EQ(messages_.count(), 2) << messages_.lastPrompt().toStdString();
    EXPECT_EQ(messages_.lastTitle(), QStringLiteral("計算式ｴﾗｰ"));
    EXPECT_EQ(sheet.meisyo, QStringLiteral("元"));

    messages_.answer(vbYes);
    EXPECT_EQ(JokenTanka::ReNew(nullptr, call, dialogs), 0) << messages_.lastPrompt().toStdString();
    ASSERT_EQ(sheet.Gen.gyo.size(), 1);
    EXPECT_GT(sheet.Gen.kingaku.toDouble(), 0);
}

// Re-creating a sheet on one side puts the quantity typed into that side;
// the other side keeps its own where it is its own, where 条件単価による再作成
// on 当初 set 変更・予算's 2,100 back to the 1,800 typed with only
// 「表示データを消去します」 said. A 変更・予算 side that follows 当初 takes it.
TEST_F(JokenCommands, ReNewKeepsTheQuantityOfTheOtherSideWhereItIsItsOwn)
{
    const struct
    {
        const char* name;
        int shownSide;
        bool henOwn;
        const char* gen;
        const char* hen;
    } cases[] = {
        {"当初, 変更 its own", 0, true, "10", "2100"},
        {"当初, 変更 a copy", 0, false, "10", "10"},
        {"変更 shown", 1, true, "1800", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        sheet.JKTParam.kno = 1;
        sheet.meisyo = QStringLiteral("掘削");
        sheet.flgHenko = c.henOwn;
        sheet.Gen.Suryo = QStringLiteral("1800");
        sheet.Hen.Suryo = QStringLiteral("2100");
        doc_.sekkeitaisyo = 1;
        doc_.Sekkeikubun = c.shownSide;
        SekkeiWindows::Call call;
        call.sekkei = &doc_;
        call.tanka = &sheet;
        messages_.answer(vbYes);
        ASSERT_EQ(JokenTanka::ReNew(nullptr, call, fakes(1, {basic(QStringLiteral("T000000010"))})),
                  0)
            << messages_.lastPrompt().toStdString();
        EXPECT_EQ(sekkeinum::num(sheet.Gen.Suryo), QString::fromLatin1(c.gen).toDouble());
        EXPECT_EQ(sekkeinum::num(sheet.Hen.Suryo), QString::fromLatin1(c.hen).toDouble());
    }
    doc_.Sekkeikubun = 0;
}

// A sheet whose 変更 side follows 当初, re-created on 当初: its 変更 side is
// 当初's rows priced at 当初's prices, where it was priced at the price 変更
// kept from before (1,095 against 当初's 1,096). A 変更 side the user made
// their own keeps its price.
TEST_F(JokenCommands, ReNewOfAFollowingSheetPricesItsHenkoSideAtTojosPrices)
{
    const struct
    {
        const char* name;
        int sekkeitaisyo;
        bool henOwn;
        const char* henPrice;
    } cases[] = {
        {"当初 only", 0, false, "1096"},
        {"both sides, 変更 a copy", 1, false, "1096"},
        {"both sides, 変更 its own", 1, true, "1095"},
    };
    const QString code = QStringLiteral("T000000010");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto price = [&code](const char* tanka) {
            CVrkKisoTan k;
            k.kisotan.CODE = code;
            k.kisotan.Name = QStringLiteral("土木一般世話役");
            k.kisotan.Tani = QStringLiteral("人");
            k.kisotan.HimokuCode = QStringLiteral("02");
            k.kisotan.tanka = QString::fromLatin1(tanka);
            return k;
        };
        doc_.KisoTanGen = {price("1096")};
        doc_.KisoTanHen = {price("1095")};
        doc_.sekkeitaisyo = c.sekkeitaisyo;
        doc_.Sekkeikubun = 0;
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        sheet.JKTParam.kno = 1;
        sheet.meisyo = QStringLiteral("掘削");
        sheet.flgHenko = c.henOwn;
        SekkeiWindows::Call call;
        call.sekkei = &doc_;
        call.tanka = &sheet;
        messages_.answer(vbYes);
        ASSERT_EQ(JokenTanka::ReNew(nullptr, call, fakes(1, {basic(code)})), 0)
            << messages_.lastPrompt().toStdString();
        ASSERT_EQ(sheet.Gen.gyo.size(), 1);
        ASSERT_EQ(sheet.Hen.gyo.size(), 1);
        EXPECT_EQ(sekkeinum::num(sheet.Gen.gyo[0].tanka), 1096);
        EXPECT_EQ(sekkeinum::num(sheet.Hen.gyo[0].tanka),
                  QString::fromLatin1(c.henPrice).toDouble());
        if (!c.henOwn) {
            EXPECT_EQ(sheet.Hen.kingaku, sheet.Gen.kingaku);
            EXPECT_EQ(sheet.Hen.Suryo, sheet.Gen.Suryo);
        }
    }
    doc_.sekkeitaisyo = 1;
}

TEST_F(JokenCommands, MakeCancelledUnreadableOrFailingStoresNothing)
{
    CVrkTanka work;
    work.sakuseikubun = 1;
    SekkeiWindows::Call call;
    call.sekkei = &doc_;
    call.tanka = &work;
    const QStringList before = priceState(doc_);

    EXPECT_EQ(JokenTanka::Make(nullptr, call, fakes(0, {})), -1);
    EXPECT_EQ(inputs_, 0);

    EXPECT_NE(JokenTanka::Make(nullptr, call, fakes(999, {})), 0);
    EXPECT_TRUE(
        messages_.lastPrompt().startsWith(QStringLiteral("条件単価が読み込めませんでした")));
    EXPECT_EQ(messages_.lastTitle(), QStringLiteral("単価作成"));

    EXPECT_NE(JokenTanka::Make(nullptr, call, fakes(1, {basic(QStringLiteral("T999999999"))})), 0);
    EXPECT_EQ(messages_.lastTitle(), QStringLiteral("単価作成"));
    EXPECT_EQ(priceState(doc_), before);

    EXPECT_EQ(JokenTanka::Make(nullptr, call, fakes(1, {basic(QStringLiteral("T000000010"))})), 0);
    EXPECT_EQ(work.JKTParam.kno, 1);
    EXPECT_GT(work.Hen.kingaku.toDouble(), 0);
}

TEST_F(JokenDialog, AnswerColumnIsInSightAtTheOpeningSize)
{
    const ProgramFont font;
    auto dialog = open(sheet_, false);
    const Grid& grid = *dialog->ssJ;
    ASSERT_GT(grid.maxRows(), 0);
    // The answer and the button beside it, without scrolling sideways.
    for (int col : {ColData, ColButton}) {
        const int left = grid.columnViewportPosition(col - 1);
        EXPECT_GE(left, 0) << col;
        EXPECT_LE(left + grid.columnWidth(col - 1), grid.viewport()->width()) << col;
    }
}

// For a look at the windows on a display (not run by default):
// --gtest_also_run_disabled_tests --gtest_filter='*Look*' with VRK_LOOK set
// to 条件入力 or 一位単価表示.
TEST_F(JokenDialog, DISABLED_Look)
{
    auto dialog = open(sheet_);
    if (qEnvironmentVariable("VRK_LOOK") == QStringLiteral("一位単価表示")) {
        dialog->input.Backup();
        CVrkTanka work;
        ASSERT_EQ(dialog->input.Build(dialog->answers(), dialog->texts(), work).result, 0);
        frmVrkSekkeiTestRun display;
        display.sekkei = &doc_;
        display.tanka = &work;
        display.UntenIdx = dialog->input.untenRows;
        dialog->hide();
        display.exec();
        return;
    }
    dialog->hide();
    dialog->exec();
}

namespace {

// The excavation table and the price books at the lengths their fields
// hold: conditions, choices and variables named at 50 bytes, basic and
// construction prices named, specified and remarked at their limits, and
// basic prices of 7 digits (a row of the build is refused past 10).
class JokenAtTheLimits : public JokenDialog
{
protected:
    void SetUp() override
    {
        JokenDialog::SetUp();
        for (const auto& [file, sql] :
             {std::pair{QStringLiteral("Tan.ktd"),
                        QStringLiteral("UPDATE D_基礎単価 SET 名称 = ?1, 規格 = ?2, 摘要 = ?3, "
                                       "単価 = ?4")},
              std::pair{
                  QStringLiteral("Tan.std"),
                  QStringLiteral("UPDATE D_施工単価G SET 名称 = ?1, 規格 = ?2, 摘要 = ?3")}}) {
            const QString folder =
                file == u"Tan.ktd" ? JKTEditCom::CurKisotanFol : JKTEditCom::CurSekotanFol;
            auto db = db::Database::open(folder + u'/' + file, QStringLiteral(";pwd=dozoruz"));
            ASSERT_TRUE(bool(db)) << file.toStdString();
            QVariantList values{fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark()};
            if (file == u"Tan.ktd")
                values << QStringLiteral("1234567");
            ASSERT_TRUE(db->execute(sql, values).ok()) << file.toStdString();
        }
    }

    std::unique_ptr<frmVrkSekkeiJoken> openLengthened()
    {
        auto table = shipped(1);
        for (qint32 i = 1; i <= table->TankaCnt(); ++i) {
            const auto row = table->TankaGyo(i);
            row->meisyo = fieldlimits::name();
            for (qint32 j = 1; j <= row->TankaCnt(); ++j) {
                if (const auto choice = row->TankaSel(j)) {
                    choice->meisyo = fieldlimits::name();
                    choice->Kikaku = fieldlimits::kikaku();
                }
            }
        }
        for (qint32 i = 1; i <= table->HensuCnt(); ++i) {
            const auto variable = table->HensuGyo(i);
            variable->Title = fieldlimits::name();
            for (qint32 j = 1; j <= variable->ShikiCnt(); ++j) {
                if (const auto choice = variable->ShikiSel(j))
                    choice->SelectName = fieldlimits::name();
            }
        }
        auto dialog = std::make_unique<frmVrkSekkeiJoken>();
        dialog->input.sekkei = &doc_;
        dialog->input.Corvan = table;
        dialog->input.dbname = jkd();
        dialog->input.tanka = &sheet_;
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
};

// A number typed at the longest its cell takes comes back formed with its
// variable's decimals, and shows whole: 922337203685477 as
// 922337203685477.00.
TEST_F(JokenAtTheLimits, ANumberTypedAtItsLongestShowsWhole)
{
    auto table = shipped(1);
    table->AddHensu(
        CorvanFixture::numberVariable(QStringLiteral("延長"), QStringLiteral("enchou"), 2));
    const qint32 numeric = table->HensuCnt();
    auto dialog = std::make_unique<frmVrkSekkeiJoken>();
    dialog->input.sekkei = &doc_;
    dialog->input.Corvan = table;
    dialog->input.dbname = jkd();
    dialog->input.tanka = &sheet_;
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*dialog));
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    Grid& ssJ = *dialog->ssJ;
    const int row = variableRow(*dialog, numeric);
    ASSERT_GT(row, 0);
    ssJ.setFocus();
    ssJ.setActiveCell(ColData, row);
    for (const QChar c : QStringLiteral("922337203685477"))
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ssJ.text(ColData, row), QStringLiteral("922337203685477.00"));
    EXPECT_EQ(cuttexts::inGrid(ssJ, {ColData}), QStringList());
    EXPECT_EQ(cuttexts::outOfView(ssJ), QStringList());
}

// The numbers, variable names and answers of the condition input, the codes
// and prices of the replacement list and the codes and figures of the built
// price stay whole and in view; the names, 規格 and remarks give way.
TEST_F(JokenAtTheLimits, EveryListKeepsItsCodesAndFiguresWholeInView)
{
    auto dialog = openLengthened();
    Grid& ssJ = *dialog->ssJ;
    ASSERT_GT(ssJ.maxRows(), 0);
    ASSERT_EQ(ssJ.text(1, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(ssJ), QStringList());
    EXPECT_EQ(cuttexts::inGrid(ssJ, {2, 3, ColData}), QStringList());
    dialog->txtSuryo->setText(QStringLiteral("100"));
    setVariable(*dialog, 1, QStringLiteral("1"));
    setVariable(*dialog, 2, QStringLiteral("500"));

    const auto audit = [](Grid& grid, const QList<int>& whole, const char* window) {
        // The fit the grid queued as the dialog filled it.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_GT(grid.maxRows(), 0) << window;
        EXPECT_EQ(cuttexts::outOfView(grid), QStringList()) << window;
        EXPECT_EQ(cuttexts::inGrid(grid, whole), QStringList()) << window;
    };
    bool replaced = false;
    bool displayed = false;
    ModalScript script;
    script
        .then([&](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d)) {
                // 費目, ｺｰﾄﾞ, 区分, 単位 and 単価.
                audit(*f->ssT, {1, 2, 3, 6, 7}, "単価入れ替え");
                EXPECT_EQ(f->ssT->text(4, 1), fieldlimits::name());
                replaced = true;
                f->cmdCreate->click();
            }
        })
        .then(display(&frmVrkSekkeiTestRun::cmdBack,
                      [&](frmVrkSekkeiTestRun& f) {
                          // ｺｰﾄﾞ, 区分, 数量, 単位, 単価 and 金額.
                          audit(*f.ssT, {2, 3, 6, 7, 8, 9}, "一位単価表示");
                          displayed = true;
                      }))
        .then([](QDialog* d) {
            if (auto* f = as<frmVrkSekkeiTankaRepl>(d))
                f->cmdBack->click();
        });
    dialog->cmdTankaRepl->click();
    EXPECT_TRUE(script.done()) << messages_.lastPrompt().toStdString();
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(displayed);
    dialog->close();
}

} // namespace
