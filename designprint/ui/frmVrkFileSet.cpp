/*
 * Asks for an output file name and keeps it with a status for the caller. The constructor builds
 * the widgets, formLoad adapts them to the public settings, and the buttons fill in the result.
 * The caller therefore sets InitFol, flgInput and exetype before showModal, and reads FileName
 * after a status of 1. A derived dialog can reuse all this by passing its own Kind and adding to
 * the layout above the name row.
 */
#include "designprint/ui/frmVrkFileSet.h"

#include "base/ui/CCText.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmVrkFileSet::frmVrkFileSet(QWidget* parent)
    : frmVrkFileSet(parent, Kind{QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*"),
                                 QStringLiteral(".csv")})
{
}

frmVrkFileSet::frmVrkFileSet(QWidget* parent, Kind kind) : FormDialog(parent), kind_(std::move(kind))
{
    setObjectName(QStringLiteral("frmVrkFileSet"));
    setWindowTitle(QStringLiteral("ファイル設定"));
    // No control box: the dialog closes through its buttons.
    ui::setWindowChrome(this, {.controlBox = false});

    lbl_ = new QLabel(QStringLiteral("ファイル名"), this);
    lbl_->setObjectName(QStringLiteral("lbl_0"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(ui::twipsToPixels(QSize(6075, 360), this).width());
    auto* hook = new CCText(this);
    hook->Hook(txtFileName);
    hook->MaxLength(240);
    hook->LimitFlag(0);
    hook->SelectText(true);
    hook->EnterKey(false);

    auto* cmdRef = new QPushButton(QStringLiteral("参照"), this);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK_0"));
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdOK_1"));
    // Auto-default buttons in a dialog answer Enter, so without this an Enter in the name box
    // could press one of them.
    for (QPushButton* b : {cmdRef, cmdOK, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdRef, &QPushButton::clicked, this, &frmVrkFileSet::cmdRef_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkFileSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkFileSet::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    // Stays empty here and takes no part in the plain dialog; a derived class fills it.
    top_ = new QVBoxLayout;
    layout->addLayout(top_);
    layout->addWidget(lbl_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtFileName, 1);
    nameRow->addWidget(cmdRef);
    layout->addLayout(nameRow);
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addSpacing(24);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it follows a change of captions or added
    // widgets and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// status_ starts as 2, so a first showing that ends without an accepted OK counts as cancelled.
int frmVrkFileSet::showModal()
{
    exec();
    return status_;
}

// The settings are applied here and not in the constructor, since the caller can assign them only
// once the object exists. The title set here is also the caption of the later messages.
void frmVrkFileSet::formLoad()
{
    if (exetype == 1 && csvCaptions_) {
        setWindowTitle(QStringLiteral("ＣＳＶ出力"));
        lbl_->setText(QStringLiteral("出力先指定"));
    }
    if (!flgInput) {
        // The locked box takes no focus, no typing and no text cursor, and
        // while empty it says where its name comes from: a box that looked
        // open to typing and then asked for a name misled.
        txtFileName->setReadOnly(true);
        txtFileName->setFocusPolicy(Qt::NoFocus);
        txtFileName->setCursor(Qt::ArrowCursor);
        txtFileName->setPlaceholderText(QStringLiteral("「参照」で指定してください"));
        QPalette palette = txtFileName->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        txtFileName->setPalette(palette);
    }
    ui::centreOnScreen(this);
}

void frmVrkFileSet::cmdRef_Click()
{
    // A save picker, since the file is usually a new one; the overwrite
    // question comes with OK.
    QString chosen = ui::saveFileName(this, QStringLiteral("ファイル選択"), kind_.filter, InitFol,
                                      txtFileName->text());
    if (chosen.isEmpty())
        return;
    // Looks at the file name alone, so a dot in a folder does not count: "v1.2/list" becomes
    // "v1.2/list.csv", while "list.txt" is kept. Adding the extension now means that the overwrite
    // question in OK tests the completed name.
    if (!QFileInfo(chosen).fileName().contains(u'.'))
        chosen += kind_.extension;
    txtFileName->setText(chosen);
}

// The dialog closes with status 1 only after a name that is not blank and, if that name exists, a
// yes to overwriting. Either refusal leaves the dialog open with the name box unchanged and
// fileName_ and status_ untouched.
void frmVrkFileSet::cmdOK_Click()
{
    // Back to where the name is chosen: the box, or 参照 for the locked box,
    // which takes no focus.
    const auto focusName = [this] {
        if (flgInput)
            txtFileName->setFocus();
        else if (auto* ref = findChild<QPushButton*>(QStringLiteral("cmdRef")))
            ref->setFocus();
    };
    const QString name = txtFileName->text().trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("ファイル名を指定してください") +
                   (flgInput ? QString()
                             : QStringLiteral("\n\n「参照」で出力先のファイルを選んでください")),
               vbCritical, windowTitle());
        focusName();
        return;
    }
    // The existence test comes first, so a new file brings no question. The file is not touched
    // here; replacing it is left to whoever writes to FileName.
    if (QFileInfo::exists(name) &&
        MsgBox(QStringLiteral("指定されたファイルは既に存在します\n上書きしますか？"),
               vbExclamation | vbYesNo, windowTitle()) == vbNo) {
        focusName();
        return;
    }
    fileName_ = txtFileName->text();
    status_ = 1;
    close();
}

void frmVrkFileSet::cmdCancel_Click()
{
    // Clears the name as well, so FileName cannot return one accepted in an earlier showing.
    fileName_.clear();
    status_ = 2;
    close();
}
