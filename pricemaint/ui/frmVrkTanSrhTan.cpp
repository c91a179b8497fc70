/*
 * Offers the search-price files found under the program path and hands the picked name back
 * through FileName, with the outcome in RtStatus. Loading fills the list and selects the caller's
 * present file; OK and a double click run the same checks, and the window title decides whether
 * the pick is treated as a deletion. FileName has to be set before the form loads, since the
 * preselection and the ban on deleting the file in use both compare against it.
 */
#include "pricemaint/ui/frmVrkTanSrhTan.h"

#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricemaint/core/TanSrhFiles.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Compared with the window title when OK is pressed, so a caller that wants deletion has to set
// exactly this text.
const QString DeleteMode = QStringLiteral("検索対象削除");
}

frmVrkTanSrhTan::frmVrkTanSrhTan(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTanSrhTan"));
    setWindowTitle(QStringLiteral("検索単価変更"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* label = new QLabel(QStringLiteral("検索単価一覧"), this);
    lstTanMei = new QListWidget(this);
    lstTanMei->setObjectName(QStringLiteral("lstTanMei"));
    lstTanMei->setMinimumSize(320, 200);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstTanMei, 1);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkTanSrhTan::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkTanSrhTan::cmdCancel_Click);
    // The press that starts a double click already makes the item current, so the slot can read it
    // from the list and ignore the argument.
    connect(lstTanMei, &QListWidget::itemDoubleClicked, this, &frmVrkTanSrhTan::cmdOK_Click);
}

void frmVrkTanSrhTan::formLoad()
{
    ui::centreOnScreen(this);
    lstTanMei->clear();
    const QString folder = TanSrhFiles::folder(VrkDec::gProgPath);
    // A folder that does not exist is not reported here; only one that exists but cannot be read
    // gets this message, followed by the one in noFile().
    if (QDir(folder).exists() && !QDir(folder).isReadable()) {
        MsgBox(QStringLiteral("テーブル名が不正です"), vbCritical,
               QStringLiteral("検索単価ファイル名の表示"));
        noFile();
        return;
    }
    const QStringList names = TanSrhFiles::names(VrkDec::gProgPath);
    for (const QString& name : names) {
        lstTanMei->addItem(name);
        if (name == FileName)
            lstTanMei->setCurrentRow(lstTanMei->count() - 1);
    }
    if (names.isEmpty())
        noFile();
}

void frmVrkTanSrhTan::noFile()
{
    MsgBox(QStringLiteral("検索単価が有りません"), vbCritical, QStringLiteral("検索単価変更"));
    // Set before the deferred close, because resultCode() returns it.
    RtStatus = 2;
    // Closed once the dialog is up, so that a modal caller's loop ends.
    QTimer::singleShot(0, this, &QWidget::close);
}

void frmVrkTanSrhTan::cmdOK_Click()
{
    QListWidgetItem* item = lstTanMei->currentItem();
    // A list can have a current item that is not selected, for instance after a Ctrl+click, so
    // both are tested.
    if (!item || !item->isSelected()) {
        MsgBox(QStringLiteral("対象となる単価が選択されていません"), vbCritical,
               QStringLiteral("検索単価変更"));
        return;
    }
    const QString chosen = item->text();
    if (windowTitle() == DeleteMode) {
        // FileName still holds the caller's file here. It is overwritten only after the checks
        // below have passed, so a refusal or a declined confirmation leaves the dialog open with
        // nothing changed.
        if (chosen == FileName) {
            MsgBox(QStringLiteral("現在使用単価は、削除できません"), vbCritical, DeleteMode);
            return;
        }
        if (MsgBox(chosen + QStringLiteral("を削除します。よろしいですか？"),
                   vbExclamation | vbOKCancel, QStringLiteral("検索単価削除")) != vbOK)
            return;
    }
    FileName = chosen;
    RtStatus = 1;
    close();
}

void frmVrkTanSrhTan::cmdCancel_Click()
{
    // FileName stays as the caller set it, so only the status tells a cancel from a choice.
    RtStatus = 0;
    close();
}
