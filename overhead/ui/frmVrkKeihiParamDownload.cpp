/*
 * Runs a small modal dialog that replaces one overhead parameter file with the server's newest
 * copy. FormShow() stores the rule family before the dialog runs, and that number decides both the
 * title and which file the download button fetches. The button's handler takes the address and
 * temporary folder from service_, downloads through inet_, checks the temporary copy and then
 * writes its content over the family's file. Each step runs only if the ones before it succeeded,
 * and the first failure becomes the single message shown. downloaded_ carries over to the closing
 * of the window, where it decides whether the user is reminded to disconnect.
 */
#include "overhead/ui/frmVrkKeihiParamDownload.h"

#include "net/core/CNetService.h"
#include "net/core/NetTransfer.h"
#include "net/ui/NetProgress.h"
#include "overhead/core/KeihiInfCheck.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/io/FileWrite.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString DownloadError = QStringLiteral("ダウンロードでエラーが発生しました");

// Puts the checked file in place of the target in one step; the message of a
// failure, "" when done.
QString replaceTarget(const QString& checked, const QString& target)
{
    QFile file(checked);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("エラーが発生しました\n\n") + file.errorString();
    const io::WriteResult written = io::replaceFile(target, file.readAll());
    return written.ok() ? QString() : QStringLiteral("エラーが発生しました\n\n") + written.message();
}

} // namespace

frmVrkKeihiParamDownload::frmVrkKeihiParamDownload(QWidget* parent)
    : FormDialog(parent), inet_(std::make_unique<net::NetTransfer>()),
      service_(std::make_unique<CNetService>())
{
    setObjectName(QStringLiteral("frmVrkKeihiParamDownload"));
    setWindowTitle(QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ"));
    // The window closes only through its buttons.
    ui::setWindowChrome(this, {.controlBox = false});

    lblMessage = new QLabel(QStringLiteral("最も新しい経費パラメータをダウンロードします。"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: blue"));
    cmdKeihiUpdate = new QPushButton(QStringLiteral("ダウンロード"), this);
    cmdKeihiUpdate->setObjectName(QStringLiteral("cmdKeihiUpdate"));
    cmdExit = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdKeihiUpdate);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    progress_ = new NetProgress(this);
    inet_->setObserver(progress_);
    // service_ gets a bare pointer while the form keeps ownership. inet_ is declared before
    // service_, so it is destroyed after it and the pointer holds for the service's whole life.
    service_->ctlInet(inet_.get());
    connect(cmdKeihiUpdate, &QPushButton::clicked, this,
            &frmVrkKeihiParamDownload::cmdKeihiUpdate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkKeihiParamDownload::~frmVrkKeihiParamDownload()
{
    // Members are destroyed before the child widgets, so progress_ outlives inet_; detaching it
    // here keeps the transfer from reporting to it during the teardown.
    inet_->setObserver(nullptr);
}

int frmVrkKeihiParamDownload::FormShow(QWidget* parent, int keihiType)
{
    frmVrkKeihiParamDownload form(parent);
    // Must come before exec(), since formLoad() builds the title from it.
    form.KeihiType(keihiType);
    return form.exec();
}

void frmVrkKeihiParamDownload::formLoad()
{
    // The ministry goes in front of the title already set, so a second run would add it twice. A
    // value other than 1 or 2 leaves the title bare, yet the download treats it as the land
    // family.
    if (keihiType_ == 1)
        setWindowTitle(QStringLiteral("国土交通省") + windowTitle());
    else if (keihiType_ == 2)
        setWindowTitle(QStringLiteral("農林水産省") + windowTitle());
    // The size has to be settled first, as the centred position depends on it.
    adjustSize();
    ui::centreOnScreen(this);
}

bool frmVrkKeihiParamDownload::queryUnload()
{
    if (downloaded_)
        MsgBox(QStringLiteral("この先インターネットを使用しない場合は、切断してください"),
               vbInformation, windowTitle());
    return true;
}

void frmVrkKeihiParamDownload::cmdKeihiUpdate_Click()
{
    const bool agriculture = keihiType_ == 2;
    // The server keeps the agriculture file under a lower-case n; here it
    // replaces keihiN.inf whatever its letter case.
    const QString name = agriculture ? QStringLiteral("keihin.inf") : QStringLiteral("keihi.inf");
    const KeihiFamily family = agriculture ? KeihiFamily::Agriculture : KeihiFamily::Land;
    QString message;
    bool done = false;
    {
        // Lives only to the end of this block, so it is gone before a message box opens or the
        // form closes.
        const ui::BusyScope busy({cmdKeihiUpdate, cmdExit});
        const QString folder = service_->TempFolder();
        const QString temporary = folder + u'/' + name;
        int result = 0;
        const QString address =
            service_->ServerAddress({QStringLiteral("Keihiinf"), name}, result);
        // With an empty folder, temporary would be "/keihi.inf", in the root directory, so the
        // download is not started.
        if (result == 0 && folder.isEmpty())
            message = DownloadError + QStringLiteral("\n\n一時フォルダを作成できません");
        else if (result == 0)
            result =
                service_->DownLoad_File_BinFile(address, temporary, VrkKeihi::KeihiInfSizeLimit);
        // Covers a failed address lookup and a failed download alike; a missing folder leaves
        // result at 0 and has its message already.
        if (message.isEmpty() && result != 0)
            message = DownloadError + QStringLiteral("\n\n") + service_->errmsg();
        if (message.isEmpty()) {
            // Set before the check, because the connection was used even if the file is then
            // refused.
            downloaded_ = true;
            QString check;
            if (VrkKeihi::CheckKeihiInfFile(temporary, family, check) != 0)
                message = DownloadError + QStringLiteral("\n\n") + check;
            else
                message = replaceTarget(temporary, VrkKeihi::KeihiInfPath(family));
            done = message.isEmpty();
        }
        // replaceTarget() copies the content rather than moving the file, so the temporary is
        // still there after a success too.
        QFile::remove(temporary);
    }
    if (done) {
        MsgBox(QStringLiteral("処理が正常に終了しました"), vbInformation, windowTitle());
        close();
        return;
    }
    if (!message.isEmpty())
        MsgBox(message, vbCritical, windowTitle());
}
