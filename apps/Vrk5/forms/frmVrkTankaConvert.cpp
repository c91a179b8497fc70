/*
 * Copies one unit-price file from a source folder to a destination folder. The caller sets
 * exetype, and MotoFol as the source to start with, before showModal; formLoad looks the kind up
 * in kKinds and words the dialog for it. The two browse buttons only fill the text boxes, and
 * cmdExec_Click reads the boxes afresh, so typed and browsed folders go through the same checks.
 * VrkTankaCopy supplies the file name, tests the source and does the copy; the dialog closes
 * itself once a copy reports no error.
 */
#include "apps/Vrk5/forms/frmVrkTankaConvert.h"

#include "apps/Vrk5/forms/VrkSubFolUi.h"
#include "base/ui/CCText.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkFileCopy.h"
#include "job/core/VrkSubFol.h"
#include "job/core/VrkTankaCopy.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDestLabel = QStringLiteral("複写先のフォルダ");

struct Kind
{
    int exetype;
    const char16_t* caption;
    const char16_t* pickerTitle;
    const char16_t* filter;
};

// Rows are found by their exetype and not by position, so 12 gives the texts for Tan.std wherever
// its row stands.
constexpr Kind kKinds[] = {
    {11, u"条件単価複写", u"条件単価ﾌｧｲﾙ選択", u"条件単価ﾌｧｲﾙ(Tan.jkd)|Tan.jkd"},
    {12, u"施工単価複写", u"施工単価ﾌｧｲﾙ選択", u"施工単価ﾌｧｲﾙ(Tan.std)|Tan.std"},
    {13, u"基礎単価複写", u"基礎単価ﾌｧｲﾙ選択", u"基礎単価ﾌｧｲﾙ(Tan.ktd)|Tan.ktd"},
};

// Null means that exetype has no row: formLoad then keeps the constructor's texts and
// cmdRefSource_Click does nothing.
const Kind* kindOf(int exetype)
{
    for (const Kind& kind : kKinds) {
        if (kind.exetype == exetype)
            return &kind;
    }
    return nullptr;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumWidth(420);
    auto* hook = new CCText(parent);
    hook->Hook(box);
    hook->MaxLength(240);
    hook->SelectText(true);
    hook->EnterKey(false);
    return box;
}

// Drops one final slash, so D:/tan/ becomes D:/tan. A lone / stays as it is, because removing it
// would leave an empty path.
QString withoutTrailingSlash(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

frmVrkTankaConvert::frmVrkTankaConvert(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("単価コンバート"));
    ui::setWindowChrome(this, {.controlBox = false});
    lblSource = new QLabel(QStringLiteral("コンバート元のフォルダ"), this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblDest = new QLabel(QStringLiteral("コンバート先のフォルダ"), this);
    lblDest->setObjectName(QStringLiteral("lblDest"));
    txtSource = makeBox(this, QStringLiteral("txtSource"));
    txtDest = makeBox(this, QStringLiteral("txtDest"));
    cmdRefSource = makeButton(this, QStringLiteral("参照"), QStringLiteral("cmdRef_0"));
    cmdRefDest = makeButton(this, QStringLiteral("参照"), QStringLiteral("cmdRef_1"));
    cmdExec = makeButton(this, QStringLiteral("ｺﾝﾊﾞｰﾄ実行"), QStringLiteral("cmdExec"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblSource, 0, 0, 1, 2);
    grid->addWidget(txtSource, 1, 0);
    grid->addWidget(cmdRefSource, 1, 1);
    grid->addWidget(lblDest, 2, 0, 1, 2);
    grid->addWidget(txtDest, 3, 0);
    grid->addWidget(cmdRefDest, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExec);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(8);
    top->addLayout(buttons);
    // The window keeps to the size its layout asks for and the user cannot resize it, so it also
    // adapts when formLoad changes the labels.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdRefSource, &QPushButton::clicked, this, &frmVrkTankaConvert::cmdRefSource_Click);
    connect(cmdRefDest, &QPushButton::clicked, this, &frmVrkTankaConvert::cmdRefDest_Click);
    connect(cmdExec, &QPushButton::clicked, this, &frmVrkTankaConvert::cmdExec_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkTankaConvert::~frmVrkTankaConvert() = default;

// The result is 7 however the dialog was closed, so a caller cannot learn from it whether a file
// was copied.
int frmVrkTankaConvert::showModal()
{
    exec();
    return 7;
}

void frmVrkTankaConvert::formLoad()
{
    if (const Kind* kind = kindOf(exetype)) {
        setWindowTitle(QString::fromUtf16(kind->caption));
        txtSource->setText(MotoFol);
        lblSource->setText(QStringLiteral("複写元のフォルダ"));
        lblDest->setText(kDestLabel);
        cmdExec->setText(QStringLiteral("複写実行"));
    }
    ui::centreOnScreen(this);
}

void frmVrkTankaConvert::cmdRefSource_Click()
{
    const Kind* kind = kindOf(exetype);
    if (!kind)
        return;
    const QString fileName = VrkTankaCopy::fileNameOf(exetype);
    // The picker may return a file of another name, so it is shown again until the name matches,
    // letter case aside, or the user cancels. Only the folder is kept: choosing Tan.std in D:/tan
    // puts D:/tan in the box.
    for (;;) {
        const QString chosen = ui::openFileName(this, QString::fromUtf16(kind->pickerTitle),
                                                QString::fromUtf16(kind->filter),
                                                txtSource->text(), fileName);
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen);
        if (info.fileName().compare(fileName, Qt::CaseInsensitive) == 0) {
            txtSource->setText(info.absolutePath());
            return;
        }
    }
}

void frmVrkTankaConvert::cmdRefDest_Click()
{
    const QString text = txtDest->text();
    const QString chosen = VrkSubFol::BrowseFolder(this, text, withoutTrailingSlash(text));
    // An empty result leaves the box as it was.
    if (!chosen.isEmpty())
        txtDest->setText(withoutTrailingSlash(chosen));
}

void frmVrkTankaConvert::cmdExec_Click()
{
    // Taken from the window because formLoad sets the title by kind, so the messages below carry
    // the title the user sees.
    const QString caption = windowTitle();
    const auto refuse = [&](const QString& prompt, QLineEdit* focus) {
        MsgBox(prompt, vbCritical, caption);
        if (focus)
            focus->setFocus();
    };
    const QString source = VrkSubFol::folderFromText(txtSource->text());
    if (source.isEmpty()) {
        refuse(QStringLiteral("フォルダを指定してください"), txtSource);
        return;
    }
    const QString dest = VrkSubFol::folderFromText(txtDest->text());
    if (dest.isEmpty()) {
        refuse(QStringLiteral("フォルダを指定してください"), txtDest);
        return;
    }
    // A file that is absent gets its own message. Only for an existing one is sourceError asked,
    // and its text, when not empty, is added to the refusal.
    if (!QFileInfo(VrkTankaCopy::filePath(exetype, source)).isFile()) {
        refuse(QStringLiteral("指定フォルダには単価ファイルが存在しません"), txtSource);
        return;
    }
    if (const QString error = VrkTankaCopy::sourceError(exetype, source); !error.isEmpty()) {
        refuse(QStringLiteral("指定フォルダの単価ファイルが使用できません\n\n") + error, txtSource);
        return;
    }
    if (!VrkSubFol::isSettableFolder(dest)) {
        refuse(QStringLiteral("ﾌｫﾙﾀﾞの設定が不正です"), txtDest);
        return;
    }
    // A copy onto itself would destroy the file.
    if (VrkFileCopy::sameFolder(source, dest)) {
        refuse(QStringLiteral("同一ﾌｫﾙﾀﾞは指定できません"), txtDest);
        return;
    }
    // Worked out before the folder need exist, since both the program-folder test and the
    // overwrite question use the full file path.
    const QString destFile = VrkTankaCopy::filePath(exetype, dest);
    // Before anything is made: a user without master rights makes no folder
    // inside the program folder either.
    if (VrkDec::gMasterFlag != 1 && paths::isInsideFolder(destFile, VrkDec::gProgPath)) {
        refuse(QStringLiteral("マスター以外は、") + kDestLabel +
                   QStringLiteral("にシステムのフォルダを指定することはできません"),
               nullptr);
        return;
    }
    if (!QFileInfo(dest).isDir()) {
        if (MsgBox(QStringLiteral("指定されたフォルダは存在しません\n新規に作成しますか？"),
                   vbYesNo + vbExclamation, caption) != vbYes)
            return;
        if (!VrkSubFol::MakeFolder(dest)) {
            refuse(QStringLiteral("フォルダが作成できません"), nullptr);
            return;
        }
    }
    // A folder just made holds no such file, so this question comes up only for a folder that was
    // already there.
    if (QFileInfo::exists(destFile) &&
        MsgBox(QStringLiteral("指定フォルダには既に単価ファイルがあります\n上書きしますか？"),
               vbYesNo + vbExclamation, caption) != vbYes)
        return;

    if (MsgBox(QStringLiteral("処理を開始します。よろしいですか"), vbYesNo + vbQuestion,
               caption) != vbYes)
        return;
    QString reason;
    {
        // The inner block ends the busy state before the outcome is shown or the dialog closes.
        ui::BusyScope busy({cmdExec, cmdCancel, cmdRefSource, cmdRefDest});
        reason = VrkTankaCopy::copy(exetype, source, dest);
    }
    // copy reports a failure by a non-empty reason. The dialog then stays open with both folders
    // still filled in, so the user can correct them and try again.
    if (!reason.isEmpty()) {
        MsgBox(QStringLiteral("単価が複写できません\n（") + reason + u'）', vbCritical, caption);
        return;
    }
    close();
}
