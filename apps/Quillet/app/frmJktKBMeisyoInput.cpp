/*
 * Asks for the name of one classification entry and hands it back through the request. ask()
 * builds the dialog on a copy of the request, runs it modally and reads status and name
 * afterwards. Each way out sets the status first: OK gives 1 after its checks, while the cancel
 * button and Esc both pass through cmdCancel_Click and give 2.
 */
#include "apps/Quillet/app/frmJktKBMeisyoInput.h"

#include "base/ui/CCText.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kLevelNames[4] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                                QStringLiteral("小分類"), QStringLiteral("細分類")};

} // namespace

frmJktKBMeisyoInput::frmJktKBMeisyoInput(const JktMainController::NameRequest& request,
                                         QWidget* parent)
    : QDialog(parent), request_(request)
{
    const int level = std::clamp(request.level, 1, 4);
    setWindowTitle(kLevelNames[level - 1] +
                   (request.exetype == 0 ? QStringLiteral(" 新規作成") : QStringLiteral(" 名称変更")));
    // No control box: the dialog ends through its buttons or Esc.
    ui::setWindowChrome(this, {.controlBox = false});

    auto* grid = new QGridLayout;
    const QString parents[3] = {request.d, request.t, request.s};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(kLevelNames[i], this);
        auto* value = new QLabel(parents[i], this);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(320);
        // Only the levels above the edited one are enabled. With level 3 the rows for i = 0 and 1
        // are enabled and i = 2 is grey; with level 1 all three are grey.
        const bool above = i + 1 < level;
        caption->setEnabled(above);
        value->setEnabled(above);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("名称"), this), 3, 0);
    txtMeisyo = new QLineEdit(request.meisyo, this);
    grid->addWidget(txtMeisyo, 3, 1);
    hook_ = new CCText(this);
    hook_->Hook(txtMeisyo);
    hook_->MaxLength(50);
    hook_->EnterKey(false);
    txtMeisyo->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmJktKBMeisyoInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJktKBMeisyoInput::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    adjustSize();
    ui::centreOnScreen(this);
}

bool frmJktKBMeisyoInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtMeisyo) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Swallowing Enter keeps it from the line edit and the dialog, so a name is accepted
            // only through the OK button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            txtMeisyo->setText(vb::Trim(txtMeisyo->text()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmJktKBMeisyoInput::cmdOK_Click()
{
    // Trimmed again rather than relying on the FocusOut handler, since pressing OK need not take
    // the focus from the box.
    const QString name = vb::Trim(txtMeisyo->text());
    QString refusal;
    if (name.isEmpty()) {
        refusal = QStringLiteral("名称を入力してください");
    } else {
        // A level without siblings skips the loop and takes any name that is not blank; otherwise
        // the first match settles the refusal.
        for (const QString& sibling : request_.siblings) {
            if (text::equalsText(sibling, name)) {
                refusal = QStringLiteral("指定された名称は既に存在します");
                break;
            }
        }
    }
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, windowTitle());
        txtMeisyo->setFocus();
        return;
    }
    meisyo_ = name;
    status_ = 1;
    accept();
}

void frmJktKBMeisyoInput::cmdCancel_Click()
{
    status_ = 2;
    // The qualified call matters: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

void frmJktKBMeisyoInput::reject()
{
    cmdCancel_Click();
}

bool frmJktKBMeisyoInput::ask(JktMainController::NameRequest& request, QWidget* parent)
{
    frmJktKBMeisyoInput dialog(request, parent);
    dialog.exec();
    if (dialog.status() != 1)
        return false;
    // The caller's request changes only here, so after a cancel its meisyo is still the initial
    // name.
    request.meisyo = dialog.meisyo();
    return true;
}
