/*
 * Lets the user name one database file, checks the name in steps and, after a confirmation, hands
 * the file to VrkDBHosyu::compact. The constructor builds the window, formLoad sets the starting
 * status and cmdExec_Click does the work. status_ carries the outcome: it becomes 6 when compact
 * returns 0 and is 7 in the other cases, and showModal returns it once the dialog has closed. A
 * refused name leaves the dialog open for another try, while a finished run closes it whether it
 * succeeded or failed.
 */
#include "apps/Vrk5/forms/frmVrkDBHosyu.h"

#include "base/ui/CCText.h"
#include "job/core/VrkDBHosyu.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QDir>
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
    // Qt makes push buttons in a dialog auto-default, so Enter in the text box could press one of
    // them.
    button->setAutoDefault(false);
    return button;
}

// Pairs of label and pattern, parted by bars. A semicolon joins two spellings that differ in case,
// as a case-sensitive file system takes Tan.jkd and tan.jkd for different files.
const QString kFilter = QStringLiteral(
    "工事データ (*.qe5)|*.qe5|工事リスト (*.lst)|*.lst|条件単価 (tan.jkd)|Tan.jkd;tan.jkd|"
    "施工単価 (tan.std)|Tan.std;tan.std|基礎単価 (tan.ktd)|Tan.ktd;tan.ktd|"
    "帳表様式 (*.fmt)|*.fmt");

} // namespace

frmVrkDBHosyu::frmVrkDBHosyu(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("データベース保守"));
    lblFileName = new QLabel(QStringLiteral("データベースファイル名"), this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(420);
    auto* hook = new CCText(this);
    hook->Hook(txtFileName);
    hook->MaxLength(240);
    hook->SelectText(true);
    hook->EnterKey(false);
    cmdRef = makeButton(this, QStringLiteral("参照"), QStringLiteral("cmdRef"));
    cmdExec = makeButton(this, QStringLiteral("実行"), QStringLiteral("cmdExec"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFileName, 1);
    fileRow->addWidget(cmdRef);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExec);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblFileName);
    top->addLayout(fileRow);
    top->addSpacing(8);
    top->addLayout(buttons);
    // A fixed frame without control box: a title and no buttons on it; Esc and
    // ｷｬﾝｾﾙ close the dialog.
    ui::setWindowChrome(this, {.controlBox = false});
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdRef, &QPushButton::clicked, this, &frmVrkDBHosyu::cmdRef_Click);
    connect(cmdExec, &QPushButton::clicked, this, &frmVrkDBHosyu::cmdExec_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 7;
        close();
    });
}

frmVrkDBHosyu::~frmVrkDBHosyu() = default;

int frmVrkDBHosyu::showModal()
{
    exec();
    return status_;
}

void frmVrkDBHosyu::formLoad()
{
    // Set before the user can act, so that a close without a finished run reports 7.
    status_ = 7;
    // Read once at load: the caller must set exetype beforehand. The title chosen here is also the
    // caption of the messages in cmdExec_Click.
    if (exetype == 1) {
        setWindowTitle(QStringLiteral("最適化・修復"));
        lblFileName->setText(QStringLiteral("データベースファイル名"));
    }
    ui::centreOnScreen(this);
}

void frmVrkDBHosyu::cmdRef_Click()
{
    const QString chosen = ui::openFileName(this, QStringLiteral("ファイル選択"), kFilter,
                                            QString(), txtFileName->text());
    // An empty answer from the picker keeps the name already typed.
    if (!chosen.isEmpty())
        txtFileName->setText(chosen);
}

void frmVrkDBHosyu::cmdExec_Click()
{
    const QString caption = windowTitle();
    const QString name = vb::Trim(txtFileName->text());
    // Shows the message and, if asked, puts the cursor back in the box. It does not end the
    // handler, so each use is followed by a return.
    const auto refuse = [&](const QString& prompt, bool focus) {
        MsgBox(prompt, vbCritical, caption);
        if (focus)
            txtFileName->setFocus();
    };
    if (name.isEmpty()) {
        refuse(QStringLiteral("データベースファイル名を指定してください"), true);
        return;
    }
    // A name without a folder is taken in the program folder, where the
    // program has always looked for it.
    const QString path = QDir::cleanPath(QDir(VrkDec::gProgPath).absoluteFilePath(name));
    // A folder of that name fails here just as a missing file does.
    if (!QFileInfo(path).isFile()) {
        refuse(QStringLiteral("指定データベースファイルが存在しません"), true);
        return;
    }
    // Kind 0 is a file that cannot be handled. It is turned away before the user is asked to
    // confirm.
    if (VrkDBHosyu::kindOf(path) == 0) {
        refuse(QStringLiteral("処理対象外のファイルが指定されています"), false);
        return;
    }
    if (MsgBox(QStringLiteral("処理を開始します。よろしいですか"), vbYesNo + vbQuestion,
               caption) != vbYes)
        return;

    QString description;
    int number = 0;
    {
        // The inner block ends the busy scope before a result message opens.
        ui::BusyScope busy({cmdExec, cmdCancel, cmdRef});
        number = VrkDBHosyu::compact(path, description);
    }
    if (number != 0) {
        MsgBox(QStringLiteral("処理中にエラーが発生しました\n\n") + description, vbExclamation,
               caption);
        status_ = 7;
    } else {
        ui::beep();
        MsgBox(QStringLiteral("処理が終了しました"), vbInformation, caption);
        status_ = 6;
    }
    close();
}
