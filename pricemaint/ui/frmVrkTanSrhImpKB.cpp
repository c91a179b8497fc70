#include "pricemaint/ui/frmVrkTanSrhImpKB.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/KbPriceBook.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("建設物価ﾃﾞｰﾀ取込み");
}

frmVrkTanSrhImpKB::frmVrkTanSrhImpKB(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTanSrhImpKB"));
    setWindowTitle(Title);
    ui::setWindowChrome(this, {.controlBox = false});

    auto* frame = new QGroupBox(QStringLiteral("建設物価ファイル"), this);
    txtFile = new QLineEdit(frame);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    // Typing is shut out so that each change is a whole path; fileChanged would otherwise judge,
    // and reject with a message, every half-typed one.
    txtFile->setReadOnly(true);
    txtFile->setMinimumWidth(360);
    cmdBrose = new QPushButton(QStringLiteral("参照"), frame);
    cmdBrose->setObjectName(QStringLiteral("cmdBrose"));
    lblYYMM = new QLineEdit(frame);
    lblYYMM->setObjectName(QStringLiteral("lblYYMM"));
    lblYYMM->setReadOnly(true);
    lblToshi = new QLineEdit(frame);
    lblToshi->setObjectName(QStringLiteral("lblToshi"));
    lblToshi->setReadOnly(true);
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(new QLabel(QStringLiteral("単価ファイル名：")), 0, 0);
    frameLayout->addWidget(txtFile, 0, 1, 1, 3);
    frameLayout->addWidget(cmdBrose, 0, 4);
    frameLayout->addWidget(new QLabel(QStringLiteral("運用年月")), 1, 0);
    frameLayout->addWidget(lblYYMM, 1, 1);
    frameLayout->addWidget(new QLabel(QStringLiteral("提供都市")), 1, 2);
    frameLayout->addWidget(lblToshi, 1, 3);

    txtfMeisyo = new QLineEdit(this);
    txtfMeisyo->setObjectName(QStringLiteral("txtfMeisyo"));
    txtfMeisyo->setMaxLength(30);
    txtfMeisyo->installEventFilter(this);
    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    // The import reports progress as a share, which is multiplied by 1000 and cut to a whole
    // number: 0.2567 sets the bar to 256.
    prgBar->setRange(0, 1000);
    prgBar->hide();
    cmdOK = new QPushButton(QStringLiteral("実　行"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Auto-default buttons in a Qt dialog answer to Enter, so Enter in the name box could
    // otherwise press one of them.
    for (QPushButton* b : {cmdBrose, cmdOK, cmdCancel})
        b->setAutoDefault(false);

    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("取込み後単価ファイル名：")));
    name->addWidget(txtfMeisyo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(prgBar, 1);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(name);
    layout->addLayout(buttons);

    connect(cmdBrose, &QPushButton::clicked, this, &frmVrkTanSrhImpKB::cmdBrose_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkTanSrhImpKB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkTanSrhImpKB::cmdCancel_Click);
    connect(txtFile, &QLineEdit::textChanged, this, &frmVrkTanSrhImpKB::fileChanged);
}

void frmVrkTanSrhImpKB::formLoad()
{
    ui::centreOnScreen(this);
}

bool frmVrkTanSrhImpKB::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse press that brings the focus places the cursor afterwards and would undo a
    // selection made here. The zero timer selects once control is back in the event loop.
    if (watched == txtfMeisyo && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtfMeisyo, &QLineEdit::selectAll);
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkTanSrhImpKB::queryUnload()
{
    // The import runs to its end: its file must not be left half made.
    return !running_;
}

void frmVrkTanSrhImpKB::cmdBrose_Click()
{
    const QString path = ui::openFileName(this, QStringLiteral("建設物価ﾌｧｲﾙを開く"),
                                          QStringLiteral("All Files (*.*)|*.*|"));
    if (!path.isEmpty())
        setFile(path);
}

void frmVrkTanSrhImpKB::setFile(const QString& path)
{
    // setText raises textChanged only for a different text. Choosing the same file again therefore
    // calls fileChanged directly, so its header is read afresh and the proposed name is restored.
    if (txtFile->text() == path)
        fileChanged();
    else
        txtFile->setText(path);
}

void frmVrkTanSrhImpKB::fileChanged()
{
    const QString path = txtFile->text();
    if (path.isEmpty()) {
        cmdOK->setEnabled(false);
        return;
    }
    const QByteArray header = kb::firstLine(path);
    if (!kb::isHeader(header)) {
        MsgBox(QStringLiteral("建設物価ﾌｧｲﾙではありません"), vbCritical, Title);
        // Clearing the box would raise textChanged and run fileChanged a second time from within
        // itself. With the signal blocked, this branch has to empty the other boxes and disable
        // the button on its own.
        const QSignalBlocker block(txtFile);
        txtFile->clear();
        lblYYMM->clear();
        lblToshi->clear();
        txtfMeisyo->clear();
        cmdOK->setEnabled(false);
        return;
    }
    lblYYMM->setText(kb::editionText(header));
    lblToshi->setText(kb::cityName(header));
    // The proposal replaces whatever name was typed before. The box holds 30 characters, so a
    // longer proposal is cut there.
    txtfMeisyo->setText(QStringLiteral("建設物価 ") + vb::Trim(lblToshi->text()) + u' ' +
                        vb::Trim(lblYYMM->text()));
    cmdOK->setEnabled(true);
}

void frmVrkTanSrhImpKB::cmdOK_Click()
{
    ui::beep();
    const QString name = vb::Trim(txtfMeisyo->text());
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("取込み後単価ファイル名称を入力して下さい"), vbCritical, Title);
        return;
    }
    // The name is tested together with the extension it will carry; a non-empty answer is the
    // reason to show the user.
    if (const QString why = paths::fileNameError(name, QStringLiteral(".kts"),
                                                 paths::kDatabaseNameReserve);
        !why.isEmpty()) {
        MsgBox(why, vbCritical, Title);
        txtfMeisyo->setFocus();
        return;
    }
    const QString target = TanSrhFiles::pathOf(VrkDec::gProgPath, name);
    // The question comes up only when the target exists. Nothing is deleted at this point: OK
    // merely lets the remaining checks go on, and the user can still cancel at the last question.
    if (QFileInfo::exists(target) &&
        MsgBox(QStringLiteral("同一名称のファイルが存在します。旧データは削除されます。"),
               vbExclamation | vbOKCancel, Title) != vbOK)
        return;
    // This file and the conversion file are looked for before the import begins, so a missing one
    // is named to the user at once. isFile also turns down a folder of that name.
    if (!QFileInfo(VrkDec::gProgPath + QStringLiteral("/kts.def")).isFile()) {
        MsgBox(QStringLiteral("定義ファイル（kts.def）がありません"), vbCritical, Title);
        return;
    }
    if (!QFileInfo(ImportDBName).isFile()) {
        MsgBox(QStringLiteral("変換ファイル（KBImport.inf）がありません"), vbCritical, Title);
        return;
    }
    if (MsgBox(QStringLiteral("建設物価ﾃﾞｰﾀ取込みを実行します。\rしばらく時間がかかります。\r"
                              "よろしいでしょうか？"),
               vbInformation | vbOKCancel, Title) != vbOK)
        return;

    TanSrhImportRequest request;
    request.priceBook = txtFile->text();
    request.name = name;
    request.programFolder = VrkDec::gProgPath;
    request.importDb = ImportDBName;
    request.password = VrkDBIO::SharedPassword();
    TanSrhImportResult result;
    {
        // Set before the import because the progress callback processes events, among which a
        // request to close the window can arrive. The block also ends busy before a result message
        // is shown.
        running_ = true;
        ui::BusyScope busy({cmdOK, cmdBrose, cmdCancel, txtfMeisyo});
        QElapsedTimer clock;
        clock.start();
        // The bar appears only for an import that runs over a second.
        result = importPriceBookToSearchFile(request, [this, &clock](qint64 lines, double share) {
            if (clock.elapsed() < 1000 && !prgBar->isVisible())
                return;
            prgBar->show();
            prgBar->setValue(int(share * 1000));
            prgBar->setFormat(QStringLiteral("%1 行").arg(lines));
            // The import call holds up the event loop, so the bar is repainted through this call.
            // Leaving out user input keeps clicks and keys from acting on the dialog in
            // mid-import.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        prgBar->hide();
        running_ = false;
    }
    if (!result.ok) {
        QString text = result.error;
        if (result.failedLine > 0)
            text = QStringLiteral("%1 行目: ").arg(result.failedLine) + text;
        MsgBox((text.isEmpty() ? QString() : text + QStringLiteral("\r\n\r\n")) +
                   QStringLiteral("建設物価ﾃﾞｰﾀ取込み失敗しました"),
               vbCritical, Title);
        return;
    }
    // The path comes from the import's result. running_ is already false here, so queryUnload lets
    // the close below go through.
    KenTanDBName = result.path;
    ui::beep();
    MsgBox(QStringLiteral("建設物価ﾃﾞｰﾀ取込みが完了しました"), vbInformation, Title);
    close();
}

void frmVrkTanSrhImpKB::cmdCancel_Click()
{
    // resultCode is 0 however this dialog ends, so the empty name is what marks a cancel for the
    // caller.
    KenTanDBName.clear();
    close();
}
