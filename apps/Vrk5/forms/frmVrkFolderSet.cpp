/*
 * Asks for one folder in a modal dialog and gives it back through FormShow, the entry point for
 * callers. FormShow sets the texts and the mode, runs the dialog and then reads result_ and
 * folder_, which cmdOk_Click fills once the folder has passed its checks. Cancelling stores
 * nothing, so the 0 set in formLoad remains.
 */
#include "apps/Vrk5/forms/frmVrkFolderSet.h"

#include "apps/Vrk5/forms/VrkSubFolUi.h"
#include "base/ui/CCText.h"
#include "job/core/VrkSubFol.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Removes one slash at the end: "/a/b/" becomes "/a/b". The size test keeps the root "/" from
// turning into an empty text.
QString withoutTrailingSlash(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

frmVrkFolderSet::frmVrkFolderSet(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾌｫﾙﾀﾞ設定"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtSetFol = new QLineEdit(this);
    txtSetFol->setObjectName(QStringLiteral("txtSetFol"));
    txtSetFol->setMinimumWidth(420);
    auto* hook = new CCText(this);
    hook->Hook(txtSetFol);
    hook->SelectText(true);
    cmdRef = makeButton(this, QStringLiteral("参照"), QStringLiteral("cmdRef_0"));
    cmdOk = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOk"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtSetFol, 1);
    folderRow->addWidget(cmdRef);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblCaption);
    top->addLayout(folderRow);
    top->addLayout(buttons);

    connect(cmdRef, &QPushButton::clicked, this, &frmVrkFolderSet::cmdRef_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmVrkFolderSet::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkFolderSet::~frmVrkFolderSet() = default;

int frmVrkFolderSet::FormShow(QWidget* parent, QString& folder, const QString& caption,
                              const QString& label, int mode)
{
    // The form lives for this call alone, so its result is copied out before the function returns.
    frmVrkFolderSet form(parent);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.lblCaption->setText(label);
    form.txtSetFol->setText(folder);
    form.mode_ = mode;
    form.exec();
    // Any result but 1 empties the caller's text, so a caller that wants its old folder after a
    // cancel must keep a copy.
    folder = form.result_ == 1 ? form.folder_ : QString();
    return form.result_;
}

void frmVrkFolderSet::formLoad()
{
    ui::centreOnScreen(this);
    // The cancel button just closes the form and relies on this value.
    result_ = 0;
}

void frmVrkFolderSet::cmdRef_Click()
{
    const QString text = txtSetFol->text();
    // The picker gets the text both as typed and without its closing slash.
    const QString chosen = VrkSubFol::BrowseFolder(this, text, withoutTrailingSlash(text));
    if (!chosen.isEmpty())
        txtSetFol->setText(withoutTrailingSlash(chosen));
}

void frmVrkFolderSet::cmdOk_Click()
{
    const QString caption = windowTitle();
    const QString folder = VrkSubFol::folderFromText(txtSetFol->text());
    // Tests the form of the path before the disk is looked at, so no folder is created from a text
    // that is not settable.
    if (!VrkSubFol::isSettableFolder(folder)) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞの設定が不正です"), vbCritical, caption);
        return;
    }
    // Also true when the path names a plain file, as isDir accepts nothing but a folder.
    if (!QFileInfo(folder).isDir()) {
        if (mode_ != 0) {
            MsgBox(QStringLiteral("指定されたﾌｫﾙﾀﾞは存在しません"), vbCritical, caption);
            return;
        }
        if (MsgBox(QStringLiteral("指定されたﾌｫﾙﾀﾞは存在しません\n新規に作成しますか？"),
                   vbExclamation + vbOKCancel, caption) != vbOK)
            return;
        // When creation fails the dialog stays open and no result is stored.
        if (!VrkSubFol::MakeFolder(folder)) {
            MsgBox(QStringLiteral("ﾌｫﾙﾀﾞは正常に作成されませんでした"), vbCritical, caption);
            return;
        }
    }
    // Reached with a folder that existed or has just been made. Both members are set before close,
    // since FormShow reads them as soon as exec returns.
    folder_ = folder;
    result_ = 1;
    close();
}
