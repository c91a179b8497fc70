/*
 * Opens the announcement window against a loopback server and checks what it shows, asks and
 * prints. The form fetches its text by itself, so the server file or fault must be set before the
 * form is created and shown. Message boxes go to ScriptedMessages, which supplies the answers and
 * records the prompts for the checks. Page layout is tested without a window through MakePages,
 * and the progress dialog with a bare NetTransfer.
 */
#include "net/ui/frmVrkNetTankaInfo.h"

#include "DownloadServer.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "net/core/NetTransfer.h"
#include "net/ui/NetProgress.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/PrtDlgApi.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Fault = LoopbackHttpServer::Fault;
const QString InfoPath = QStringLiteral("/vantro_download_tanka/tankainfo.inf");
const QString Reminder = QStringLiteral("この先インターネットを使用しない場合は、切断してください");

// The scripted messages stand ready before any form exists, so a prompt raised on closing is
// recorded and does not wait for a user.
class NetTankaInfoTest : public ::testing::Test
{
protected:
    DownloadServer download;
    ScriptedMessages messages;
};

TEST_F(NetTankaInfoTest, ShowsTheAnnouncementsAndRemindsToDisconnect)
{
    // The marker line must not appear in the window; only the two lines after it do.
    download.server.setFile(InfoPath, DownloadServer::cp932("vrk5net\n新しい単価を公開しました\n以上"));
    frmVrkNetTankaInfo form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("お知らせ"));
    EXPECT_EQ(form.txtInfo->toPlainText(), QStringLiteral("新しい単価を公開しました\n以上"));
    form.cmdClose->click();
    EXPECT_FALSE(form.isVisible());
    // Exactly one prompt is expected, and it comes from closing: a successful fetch makes the
    // reminder due.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), Reminder);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("お知らせ"));
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Information);
}

TEST_F(NetTankaInfoTest, AFailedFetchIsShownInPlaceOfTheTextAndNeedsNoReminder)
{
    download.server.setFault(InfoPath, Fault::NotFound);
    frmVrkNetTankaInfo form;
    form.show();
    EXPECT_TRUE(form.txtInfo->toPlainText().startsWith(
        QStringLiteral("単価情報のダウンロードでエラーが発生しました")));
    // The fetch failed, so there is no connection to be reminded of and closing stays silent.
    form.close();
    EXPECT_EQ(messages.count(), 0);

    // With no server set the window says so and stays usable.
    download.setServer(QString());
    frmVrkNetTankaInfo unset;
    unset.show();
    EXPECT_TRUE(unset.txtInfo->toPlainText().contains(
        QStringLiteral("ダウンロードサーバが設定されていません")));
    EXPECT_TRUE(unset.cmdPrint->isEnabled());
    unset.close();
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(NetTankaInfoTest, PrintsOnTheCurrentPrinterAfterAsking)
{
    download.server.setFile(InfoPath, DownloadServer::cp932("vrk5net\nお知らせの本文"));
    frmVrkNetTankaInfo form;
    form.show();
    const QString pdf = QDir(download.state.folders().workDir()).filePath("info.pdf");
    // The printer is taken by reference, so sending its output to a PDF here also governs what the
    // form prints.
    QPrinter& printer = PrtDlgApi::currentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // The answer has to be queued before the click, as the question is asked and answered within
    // it. With No, no file may appear.
    messages.answer(vbNo);
    form.cmdPrint->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("印刷しますか"));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    messages.answer(vbYes);
    form.cmdPrint->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Clears the path, which the shared printer object would otherwise keep beyond this test.
    printer.setOutputFileName(QString());
    // The fetch succeeded, so closing asks for the reminder to be confirmed and needs an answer of
    // its own.
    messages.answer(vbOK);
    form.close();
}

TEST(NetTankaInfoPages, TheCaptionComesFirstAndTheTextRunsOnToFurtherPages)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("お知らせ %1 行目").arg(i));
    // The last line is 150 characters without a break, too long for the page width, which forces a
    // wrap.
    lines.append(QString(150, QChar(u'長')));
    CLayer doc;
    frmVrkNetTankaInfo::MakePages(doc, lines.join("\r\n"));
    ASSERT_GE(doc.GetPageCount(), 3);

    // Holds pointers into the drawing operations owned by the document, so the document must stay
    // unchanged while they are used. Pages and layers are counted from 1.
    std::vector<const MakeMeta::Op*> texts;
    for (int page = 1; page <= doc.GetPageCount(); ++page) {
        for (const MakeMeta::Op& op : doc.layerAt(page, 1)->meta->ops())
            if (op.kind == MakeMeta::Op::Kind::Text)
                texts.push_back(&op);
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->text, QStringLiteral("お知らせ"));
    EXPECT_EQ(texts.front()->font.face, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(texts[1]->text, QStringLiteral("お知らせ 1 行目"));
    EXPECT_EQ(texts[1]->font.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_LT(texts[1]->font.height, texts.front()->font.height);
    // Every line is there once, the long one wrapped without losing a
    // character.
    QString all;
    // Starts at 1 to leave out the caption. Joining the pieces without a separator restores the
    // wrapped line, so a character lost at a break would make the ending shorter than 150.
    for (std::size_t i = 1; i < texts.size(); ++i)
        all += texts[i]->text;
    EXPECT_TRUE(all.endsWith(QString(150, QChar(u'長'))));
    EXPECT_EQ(all.count(QStringLiteral("行目")), 120);
}

TEST_F(NetTankaInfoTest, ATransferOverASecondShowsAProgressDialogThatCancels)
{
    download.server.setFault("/stall", Fault::Stall);
    QWidget owner;
    owner.show();
    NetProgress progress(&owner);
    net::NetTransfer inet;
    inet.setObserver(&progress);
    inet.setTransferTimeout(20000);

    // Starts as true, so the check below also fails if the early timer never ran.
    bool earlyShown = true;
    // Looks halfway through the delay, when a short transfer should not yet have brought up a
    // dialog.
    QTimer::singleShot(NetProgress::DelayMs / 2, [&] { earlyShown = progress.dialog() != nullptr; });
    QString label;
    // Looks 400 ms after the delay, leaving time for the dialog to appear while the stalled fetch
    // is still waiting.
    QTimer::singleShot(NetProgress::DelayMs + 400, [&] {
        QProgressDialog* dialog = progress.dialog();
        if (!dialog || !dialog->isVisible()) {
            ADD_FAILURE() << "no progress dialog";
            // Without this cancel the fetch would hold the test until the 20 second time-out.
            inet.cancel();
            return;
        }
        label = dialog->labelText();
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
        cancel->click();
    });
    QByteArray body;
    // Blocks until the transfer ends but lets timers and clicks through, which is how the two
    // lambdas above get to run.
    const net::TransferResult result =
        inet.fetch(QUrl(download.server.baseUrl() + "/stall"), body);
    EXPECT_FALSE(earlyShown);
    EXPECT_EQ(result.number, net::Cancelled);
    EXPECT_TRUE(label.contains(QStringLiteral("バイト")));
    EXPECT_EQ(progress.dialog(), nullptr);
}

} // namespace
