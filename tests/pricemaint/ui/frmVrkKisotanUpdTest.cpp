/*
 * Drives the labour-price download form against a local download server, with scripted answers
 * standing in for message boxes and file pickers. The fixture writes a target price file holding
 * one record, publishes a list of sets and one downloadable set, and points the global folder
 * settings at the target. Each test then goes through the form's two stages: connecting fetches
 * the list, updating fetches the chosen set and writes it into the target. Results are read from
 * the controls, the recorded messages, the server's request log and a dump of the target file.
 */
#include "pricemaint/ui/frmVrkKisotanUpd.h"

#include "DownloadServer.h"
#include "KisotanFixture.h"
#include "ScriptedMessages.h"
#include "base/core/CFolTbl.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedPickers.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using kisotanfixture::dump;
using kisotanfixture::makeKtd;
const QString Caption = QStringLiteral("労務単価ﾀﾞｳﾝﾛｰﾄﾞ");
const QString Reminder = QStringLiteral("この先インターネットを使用しない場合は、切断してください");
const QString SetPath = QStringLiteral("/Kisotan/東京都/公共工事設計労務単価/Tan.ktd");

class KisotanUpdTest : public ::testing::Test
{
protected:
    // The global folder table and kit must be filled before a test constructs its form, because
    // the tests expect the form to show this folder's Tan.ktd as soon as it opens.
    KisotanUpdTest()
    {
        kisotanFol = download.state.programDir() + "/Kisotan";
        QDir().mkpath(kisotanFol);
        // The one record shares its code with a record of the downloaded set but has the price
        // 30000, so an update in place can be told from an insertion.
        makeKtd(kisotanFol + "/Tan.ktd", {{0, "T000000010", "土木一般世話役", "30000"}});
        CFolTblRec row;
        row.Title = QStringLiteral("標準単価");
        row.kisotanfol = kisotanFol;
        VrkDec::gFolTbl.gyo = {row};
        VrkDec::gKit.kisotanfol = kisotanFol;

        // Only the first of the two listed sets gets a file on the server; the second is there to
        // fill a list row.
        download.server.setFile("/Kisotan/kisotan.inf",
                                DownloadServer::cp932("\"東京都\",\"公共工事設計労務単価\"\n"
                                                      "\"サンプル県（架空）\",\"サンプル単価\"\n"));
        // The Tokyo set of the download fixture.
        const QString set = QDir(download.state.folders().workDir()).filePath("Tan.ktd");
        {
            // The block closes the database before bytesOf reads the file, so the served bytes
            // include what the script wrote.
            db::Database database = makeKtd(set);
            QFile script(shippedData("download-fixture/Kisotan/roumu-tokyo.sql"));
            EXPECT_TRUE(script.open(QIODevice::ReadOnly));
            EXPECT_TRUE(database.executeScript(QString::fromUtf8(script.readAll())).ok());
        }
        download.server.setFile(SetPath, DownloadServer::bytesOf(set));
    }

    void connectList(frmVrkKisotanUpd& form)
    {
        form.show();
        form.cmdConnect->click();
    }

    DownloadServer download;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QString kisotanFol;
};

TEST_F(KisotanUpdTest, ConnectListsTheSetsAndUpdateWritesTheChosenOneIntoASetUnitPrice)
{
    // Before connecting, only the first stage is visible, with the first target option checked and
    // the default file already named.
    frmVrkKisotanUpd form;
    form.show();
    EXPECT_EQ(form.windowTitle(), Caption);
    EXPECT_TRUE(form.cmdConnect->isVisible());
    EXPECT_FALSE(form.fra->isVisible());
    EXPECT_EQ(form.txtFileName->text(), kisotanFol + "/Tan.ktd");
    EXPECT_TRUE(form.optK[0]->isChecked());

    form.cmdConnect->click();
    EXPECT_FALSE(form.cmdConnect->isVisible());
    EXPECT_TRUE(form.fra->isVisible());
    ASSERT_EQ(form.ssK->maxRows(), 2);
    EXPECT_EQ(form.ssK->text(1, 1), QStringLiteral("東京都"));
    EXPECT_EQ(form.ssK->text(2, 2), QStringLiteral("サンプル単価"));
    EXPECT_EQ(form.ssK->activeRow(), 1);
    EXPECT_EQ(messages.count(), 0);

    // No title has been picked yet, so the form asks for a target instead of starting.
    form.cmdKisoUpdate->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("更新先を選択してください"));

    form.cboTitle->setCurrentIndex(0);
    EXPECT_EQ(form.TargetFile(), kisotanFol + "/Tan.ktd");
    messages.clear();
    // The answer is queued before the click, since the question is raised while the click is being
    // handled.
    messages.answer(vbOK);
    form.cmdKisoUpdate->click();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.shown()[0].prompt, QStringLiteral("労務単価の更新を開始します"));
    EXPECT_EQ(messages.shown()[1].prompt, QStringLiteral("労務単価の更新が完了しました(13件)"));
    EXPECT_EQ(messages.shown()[1].title, Caption);
    EXPECT_EQ(messages.shown()[2].prompt, Reminder);
    EXPECT_EQ(form.Status(), 6);
    EXPECT_FALSE(form.isVisible());

    // The set brings 13 records and the target already held one of them, so the total is 13 and
    // not 14. The price of T000000010 goes from 30000 to 34400.
    const QStringList rows = dump(kisotanFol + "/Tan.ktd");
    EXPECT_EQ(rows.size(), 13);
    // The code it had is repriced, the others come with all their fields.
    EXPECT_TRUE(rows.contains("0|T000000010|010101|02|土木一般世話役||人|34400|摘要|''"));
    EXPECT_TRUE(
        rows.contains("0|T000000150|010210|02|軌道工||人|58700|東京都 公共工事設計労務単価|''"));
    // The exact list shows that each file was requested once, the list on connecting and the set
    // on updating.
    EXPECT_EQ(download.server.requests(),
              QStringList({"/Kisotan/kisotan.inf", SetPath}));
}

TEST_F(KisotanUpdTest, CancellingTheQuestionOrTheFilePickerChangesNothing)
{
    frmVrkKisotanUpd form;
    connectList(form);
    const QStringList before = dump(kisotanFol + "/Tan.ktd");

    form.optK[2]->click();
    EXPECT_FALSE(form.cboTitle->isEnabled());
    EXPECT_TRUE(form.cmdRef->isEnabled());
    // A null string plays the cancelled picker; the file name shown before must stay.
    pickers.answer(QString());
    form.cmdRef->click();
    EXPECT_EQ(form.txtFileName->text(), kisotanFol + "/Tan.ktd");
    EXPECT_EQ(pickers.lastRequest().title, QStringLiteral("更新先ﾌｧｲﾙ選択"));
    EXPECT_EQ(pickers.lastRequest().startFolder, kisotanFol);

    messages.answer(vbCancel);
    form.cmdKisoUpdate->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("労務単価の更新を開始します"));
    EXPECT_EQ(dump(kisotanFol + "/Tan.ktd"), before);
    // The set is not requested when the question is declined: the log still holds only the list
    // from connecting.
    EXPECT_EQ(download.server.requests(), QStringList{"/Kisotan/kisotan.inf"});

    // No search file: nothing to choose, and the update asks for a target.
    form.optK[1]->click();
    EXPECT_EQ(form.cboTanMei->count(), 0);
    form.cmdKisoUpdate->click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("更新先を選択してください"));

    // Leaving after a successful connection brings up the reminder, and Status is 7 here where a
    // completed update gave 6.
    form.cmdExit->click();
    EXPECT_EQ(messages.lastPrompt(), Reminder);
    EXPECT_EQ(form.Status(), 7);
}

TEST_F(KisotanUpdTest, AListThatCannotBeReadOrFetchedKeepsTheFirstStage)
{
    // The second line has one field instead of two. The valid first line is not kept either: the
    // grid must end with no rows and the connect button must stay usable.
    download.server.setFile("/Kisotan/kisotan.inf",
                            DownloadServer::cp932("\"東京都\",\"公共工事設計労務単価\"\n\"大阪府\"\n"));
    frmVrkKisotanUpd form;
    connectList(form);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("情報テーブル表示中にエラーが発生しました\n\n")));
    EXPECT_EQ(form.ssK->maxRows(), 0);
    EXPECT_TRUE(form.cmdConnect->isVisible());
    EXPECT_TRUE(form.cmdConnect->isEnabled());

    messages.clear();
    // Without a server address the failure comes from the configuration check, and the message
    // names the missing setting.
    download.setServer(QString());
    frmVrkKisotanUpd unset;
    connectList(unset);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("情報テーブルのダウンロードでエラが発生しました\n\n"
                             "ダウンロードサーバが設定されていません（Vrk.ini [Download] Server）\n\n"));
    EXPECT_TRUE(unset.cmdConnect->isEnabled());
    // Closing after a failed connection adds no reminder, so the count stays at the one error
    // message.
    unset.cmdCancel->click();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(unset.Status(), 7);
}

TEST_F(KisotanUpdTest, AFileChosenByNameIsUpdated)
{
    // This target lies outside the configured folder and starts without records, so all 13 rows in
    // the final dump come from the downloaded set.
    const QString other = QDir(download.state.folders().workDir()).filePath("other/Tan.ktd");
    QDir().mkpath(QFileInfo(other).absolutePath());
    makeKtd(other);
    frmVrkKisotanUpd form;
    connectList(form);
    form.optK[2]->click();
    pickers.answer(other);
    form.cmdRef->click();
    EXPECT_EQ(form.txtFileName->text(), other);
    messages.answer(vbOK);
    form.cmdKisoUpdate->click();
    EXPECT_TRUE(messages.anyContains(QStringLiteral("労務単価の更新が完了しました(13件)")));
    EXPECT_EQ(dump(other).size(), 13);
}

} // namespace
