#include "FormTesting.h"
#include "ModalScript.h"
#include "SampleJobWindow.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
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

} // namespace stale_commands
