#include "FormTesting.h"
#include "ModalScript.h"
#include "SampleJobWindow.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <functional>

// 設計書作成 on the shipped sample job whose copy of コンクリート打設
// (A000000020) holds 基準数量 0.0004, which its rows no longer give as stored:
// 基礎コンクリート shows 36 / 35,830 / 1,289,880 and 直工計 24,573,278, and a
// recalculation gives 248,300 / 8,938,800 and 70,470,398. Every command that
// prices the side again (a view, a print, the reverse calculation, a row
// command) asks first, as 保存 does; いいえ leaves the window and the file
// as they were, and the command does nothing.

// Named: the test sources of this folder are compiled together.
namespace stale_commands {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class SekkeiStaleCommandsTest : public SampleJobWindowTest
{
protected:
    void SetUp() override
    {
        SampleJobWindowTest::SetUp();
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE "
                                                   "コード = 'A000000020' AND 設計区分 = 0"));
    }

    void expectAsShownAtOpening()
    {
        select(QStringLiteral("基礎コンクリート"));
        EXPECT_EQ(window->txtSuryo->text(), QStringLiteral("36"));
        EXPECT_EQ(window->lblTanka->text(), QStringLiteral("35,830"));
        EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("1,289,880"));
        EXPECT_EQ(window->state().sekkei.cyokkoGen, QStringLiteral("24573278"));
    }
};

// Each command that views, prints or recalculates: the question names what
// it would price again, under the command's own title; いいえ does nothing
// else, and 保存 → いいえ afterwards finds the file byte for byte as it was.
// はい prices the side, opens the command, and the save that follows has
// nothing left to ask.
TEST_F(SekkeiStaleCommandsTest, ACommandThatPricesTheSideAgainAsksFirst)
{
    const struct
    {
        const char* title;
        std::function<void(frmVrkSekkeiMain&)> run;
        // The dialog the command opens once it may, closed by the script.
        std::function<void(QDialog*)> close;
    } cases[] = {
        {"費目表示", [](frmVrkSekkeiMain& w) { w.cmdTanka[3]->click(); },
         [](QDialog* d) {
             d->accept();
         }},
        {"階層表示", [](frmVrkSekkeiMain& w) { w.cmdTanka[5]->click(); },
         [](QDialog* d) {
             d->reject();
         }},
        {"逆計算", [](frmVrkSekkeiMain& w) { w.mnuOptGyaku->trigger(); },
         [](QDialog* d) {
             auto* dialog = qobject_cast<frmVrkCyokkoGyakusan*>(d);
             ASSERT_NE(dialog, nullptr);
             // It starts from the direct cost the window shows.
             EXPECT_EQ(dialog->lblCyokkoCur->text(), QStringLiteral("70,470,398"));
             dialog->cmdCancel->click();
         }},
        {"行追加", [](frmVrkSekkeiMain& w) { w.cmdTankaGyo[0]->click(); },
         [](QDialog* d) {
             d->reject();
         }},
    };
    int job = 0;
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        window.reset();
        copySample(QStringLiteral("stale-%1").arg(++job));
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE "
                                                   "コード = 'A000000020' AND 設計区分 = 0"));
        open();
        const QByteArray before = bytesOf(jobPath());
        expectAsShownAtOpening();

        messages.clear();
        messages.answer(vbNo);
        c.run(*window);
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.shown().first().title, title);
        const QString prompt = messages.shown().first().prompt;
        EXPECT_TRUE(prompt.startsWith(
            QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                           "再計算すると次のとおりになります。")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("直工計　24,573,278 → 70,470,398")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("基礎コンクリート"))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("基準数量　0.0004 → 1")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith(QStringLiteral("このまま再計算しますか？")));
        expectAsShownAtOpening();

        messages.clear();
        messages.answer(vbNo);
        window->mnuFileSave->trigger();
        EXPECT_EQ(bytesOf(jobPath()), before);

        // はい: the command goes on from the side priced as its rows give it.
        messages.clear();
        messages.answer(vbYes);
        {
            ModalScript script;
            script.then(c.close);
            c.run(*window);
        }
        EXPECT_EQ(messages.shown().value(0).title, title);
        select(QStringLiteral("基礎コンクリート"));
        EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("8,938,800"));
        EXPECT_EQ(window->state().sekkei.cyokkoGen, QStringLiteral("70470398"));
        messages.clear();
        window->mnuFileSave->trigger();
        ASSERT_EQ(messages.count(), 1) << messages.shown().first().prompt.toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    }
}

// A job price whose header 単価 is stored as 20,000 while its rows give
// 23,610: 施工単価の編集 showed 20,000, and the save stored 23,610 without a
// word. The question names the price by its code with the figure it would
// replace; いいえ stores nothing, はい stores the price as its rows give it.
using SekkeiStoredPriceHeaderTest = SampleJobWindowTest;

TEST_F(SekkeiStoredPriceHeaderTest, AJobPriceHeaderTheRowsNoLongerGiveIsNamedBeforeTheSave)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE 施工単価Ｈ SET 単価 = '20000' WHERE "
                                               "コード = 'A000000020' AND 設計区分 = 0"));
    open();
    const QByteArray before = bytesOf(jobPath());
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    ASSERT_EQ(messages.count(), 1);
    const QString prompt = messages.lastPrompt();
    EXPECT_TRUE(prompt.contains(QStringLiteral("A000000020"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("　単価　20,000 → 23,610"))) << prompt.toStdString();
    EXPECT_EQ(bytesOf(jobPath()), before);

    messages.clear();
    messages.answer(vbYes);
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    db::Database database = jobfixture::open(jobPath());
    auto query = database.prepare(
        QStringLiteral("SELECT 単価 FROM 施工単価Ｈ WHERE コード = 'A000000020' AND 設計区分 = 0"));
    ASSERT_TRUE(query && query->next());
    EXPECT_EQ(query->text(0), QStringLiteral("23610"));
}

// The same job with, besides, 掘削's 当初 row 1 数量 stored as "abc": the
// side as a whole cannot be priced (named at opening). A command that prices
// one sheet checks that sheet and the prices it uses, and asks about what the
// file held that its rows no longer give, as on a side that can be priced;
// いいえ leaves the sheet as shown. 基礎コンクリート was re-priced to 8,938,800
// with no word, and a save after 掘削's mend asked about a 直工計 of
// 32,222,198, never shown. A command that prices the whole side is refused
// naming what cannot be priced, before it changes anything.
class SekkeiUnpriceableSideTest : public SekkeiStaleCommandsTest
{
protected:
    void SetUp() override
    {
        SekkeiStaleCommandsTest::SetUp();
        breakExcavation();
    }

    // The print and the bulk correction offered, each opening nothing.
    static SekkeiWindows stubbed()
    {
        SekkeiWindows windows;
        for (const SekkeiWindows::Id id :
             {SekkeiWindows::Id::frmVrkPrtTankahyo, SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl})
            windows.add(id, [](QWidget*, SekkeiWindows::Call&) { return 7; });
        return windows;
    }

    void breakExcavation()
    {
        jobfixture::exec(
            jobPath(), QStringLiteral("UPDATE [1位の単価明細] SET 数量 = 'abc' WHERE 設計区分 = 0 "
                                      "AND 行番号 = 1 AND 親no = (SELECT no FROM "
                                      "[1位の単価ヘッダ] WHERE 名称 = '掘削')"));
    }
};

TEST_F(SekkeiUnpriceableSideTest, ACommandOnOneSheetAsksAboutThatSheetAndItsPrices)
{
    const struct
    {
        const char* title;
        std::function<void(frmVrkSekkeiMain&)> run;
        std::function<void(QDialog*)> close;
    } cases[] = {
        {"費目表示", [](frmVrkSekkeiMain& w) { w.cmdTanka[3]->click(); },
         [](QDialog* d) {
             d->accept();
         }},
        {"階層表示", [](frmVrkSekkeiMain& w) { w.cmdTanka[5]->click(); },
         [](QDialog* d) {
             d->reject();
         }},
        {"単価表印刷", [](frmVrkSekkeiMain& w) { w.mnuFilePrint->trigger(); }, nullptr},
        {"行編集",
         [](frmVrkSekkeiMain& w) {
             w.ssT->setActiveCell(4, 1);
             w.cmdTankaGyo[1]->click();
         },
         [](QDialog* d) {
             auto* edit = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
             ASSERT_NE(edit, nullptr);
             edit->cmdOK[0]->click();
         }},
        {"行移動",
         [](frmVrkSekkeiMain& w) {
             w.ssT->setActiveCell(4, 1);
             w.cmdTankaGyo[4]->click();
         },
         nullptr},
        {"再計算", [](frmVrkSekkeiMain& w) { w.cmdTankaGyo[7]->click(); },
         [](QDialog* d) {
             auto* param = qobject_cast<frmVrkRecalcParam*>(d);
             ASSERT_NE(param, nullptr);
             param->cmdOK[0]->click();
         }},
    };
    int job = 0;
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        window.reset();
        copySample(QStringLiteral("unpriceable-%1").arg(++job));
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE "
                                                   "コード = 'A000000020' AND 設計区分 = 0"));
        breakExcavation();
        messages.clear();
        open(stubbed());
        ASSERT_TRUE(messages.anyContains(QStringLiteral("掘削"))) << "named at opening";
        expectAsShownAtOpening();

        messages.clear();
        messages.answer(vbNo);
        {
            ModalScript none;
            none.closeUnexpected();
            c.run(*window);
        }
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.shown().first().title, title);
        const QString prompt = messages.shown().first().prompt;
        EXPECT_TRUE(prompt.startsWith(QStringLiteral("保存されている金額が")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("基礎コンクリート"))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("1,289,880 → 8,938,800")))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains(QStringLiteral("基準数量　0.0004 → 1")))
            << prompt.toStdString();
        // 直工計 as shown, and as the sheet's new figure makes it.
        EXPECT_TRUE(prompt.contains(QStringLiteral("直工計　24,573,278 → ")))
            << prompt.toStdString();
        expectAsShownAtOpening();

        messages.clear();
        messages.answer(vbYes);
        {
            ModalScript script;
            if (c.close)
                script.then(c.close);
            c.run(*window);
        }
        select(QStringLiteral("基礎コンクリート"));
        EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("8,938,800"));
    }
}

TEST_F(SekkeiUnpriceableSideTest, ACommandThatPricesTheWholeSideIsRefusedNamingWhatCannotBePriced)
{
    open(stubbed());
    const QByteArray before = bytesOf(jobPath());
    expectAsShownAtOpening();
    messages.clear();
    {
        ModalScript script;
        window->mnuOptKojiKisoIkkatu->trigger();
        EXPECT_TRUE(script.done()) << "no dialog opens";
    }
    ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算"));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("掘削")))
        << messages.lastPrompt().toStdString();
    expectAsShownAtOpening();
    EXPECT_EQ(bytesOf(jobPath()), before);
}

// Once 掘削 is mended, the save names what the window showed: 直工計 as
// shown, and 基礎コンクリート with the job's コンクリート打設.
TEST_F(SekkeiUnpriceableSideTest, TheSaveAfterTheMendNamesWhatTheWindowShowed)
{
    open();
    select(QStringLiteral("基礎コンクリート"));
    messages.clear();
    messages.answer(vbNo);
    {
        ModalScript none;
        none.closeUnexpected();
        window->cmdTanka[3]->click();
    }
    expectAsShownAtOpening();

    select(QStringLiteral("掘削"));
    window->ssT->setActiveCell(4, 1);
    messages.clear();
    {
        ModalScript script;
        script.then([](QDialog* d) {
            auto* edit = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
            ASSERT_NE(edit, nullptr);
            edit->txtSuryoT->selectAll();
            QTest::keyClick(edit->txtSuryoT, Qt::Key_Delete);
            formtesting::typeText(edit->txtSuryoT, QStringLiteral("0.41"));
            edit->cmdOK[0]->click();
        });
        window->cmdTankaGyo[1]->click();
        EXPECT_TRUE(script.done());
    }
    const QString shown = window->state().sekkei.cyokkoGen;
    messages.clear();
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    ASSERT_GE(messages.count(), 1);
    const QString prompt = messages.shown().first().prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("直工計　24,573,278 → 70,470,398")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("基礎コンクリート"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("基準数量　0.0004 → 1"))) << prompt.toStdString();
}

// Whatever keeps the side from being priced (a figure that is no number, one
// past what a figure holds, a quantity of more digits than a figure keeps),
// and whichever figure the file held that its rows no longer give (the
// price's 基準数量, the sheet's own 金額), the sheet a command prices is
// asked about.
TEST_F(SekkeiUnpriceableSideTest, EveryCauseAndEveryStaleFigureIsAskedAbout)
{
    const char* const unreadable[] = {"abc", "1e2000000", "NaN", "1234567890123456"};
    const struct
    {
        const char* sql;
        const char* named;
    } stale[] = {
        {"UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE コード = 'A000000020' AND 設計区分 = 0",
         "基準数量　0.0004 → 1"},
        {"UPDATE [1位の単価ヘッダ] SET 当初金額 = '999' WHERE 名称 = '基礎コンクリート'",
         "金額　999 → 1,289,880"},
    };
    int job = 0;
    for (const char* figure : unreadable) {
        for (const auto& st : stale) {
            SCOPED_TRACE(std::string(figure) + " / " + st.named);
            window.reset();
            copySample(QStringLiteral("cause-%1").arg(++job));
            jobfixture::exec(jobPath(), QString::fromUtf8(st.sql));
            jobfixture::exec(
                jobPath(),
                QStringLiteral("UPDATE [1位の単価明細] SET 数量 = '%1' WHERE 設計区分 = 0 "
                               "AND 行番号 = 1 AND 親no = (SELECT no FROM "
                               "[1位の単価ヘッダ] WHERE 名称 = '掘削')")
                    .arg(QString::fromUtf8(figure)));
            open(stubbed());
            select(QStringLiteral("基礎コンクリート"));
            const QString shown = window->lblKingaku->text();
            messages.clear();
            messages.answer(vbNo);
            {
                ModalScript none;
                none.closeUnexpected();
                window->cmdTanka[3]->click();
            }
            ASSERT_GE(messages.count(), 1);
            const QString prompt = messages.shown().first().prompt;
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("保存されている金額が")))
                << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(QString::fromUtf8(st.named))) << prompt.toStdString();
            EXPECT_EQ(window->lblKingaku->text(), shown);
        }
    }
}

} // namespace stale_commands
