/*
 * Runs the code change dialog: the user edits an old and a new code, and the execute button has
 * JKTChangeCode check the pair against Tan.jkd and then carry out the change. The dialog itself
 * adds the length limits, the capitals, the confirmation and the messages. A successful change
 * leaves it open for the next one. The close button accepts whether or not anything changed, so
 * status() and not the dialog result tells a caller about a change.
 */
#include "apps/Quillet/app/frmJKTChangeCode.h"

#include "base/ui/CCText.h"
#include "conditional/core/JKTChangeCode.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Letters become capitals as they are typed.
void upperAsTyped(QLineEdit* box)
{
    // textEdited comes from typing, not from setText, so the handler does not call itself. setText
    // sends the cursor to the end: b typed into AC after the A gives AbC with the cursor at 2, and
    // without the restore it would jump to 3.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
}

} // namespace

frmJKTChangeCode::frmJKTChangeCode(int taisyo, const QString& oldcode, QWidget* parent)
    : QDialog(parent), taisyo_(taisyo == 2 ? 2 : 1)
{
    setWindowTitle(QStringLiteral("コード変更"));
    ui::setWindowChrome(this, {.controlBox = false});
    txtOldCode = new QLineEdit(oldcode.toUpper(), this);
    txtNewCode = new QLineEdit(oldcode.toUpper(), this);
    const int limit = taisyo_ == 1 ? 15 : 10;
    for (QLineEdit* box : {txtOldCode, txtNewCode}) {
        auto* hook = new CCText(box);
        hook->Hook(box);
        hook->MaxLength(limit);
        upperAsTyped(box);
        box->setMinimumWidth(200);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("旧コード"), this), 0, 0);
    grid->addWidget(txtOldCode, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("新コード"), this), 1, 0);
    grid->addWidget(txtNewCode, 1, 1);
    cmdExec = new QPushButton(QStringLiteral("実行"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    // Without this, Enter in a code box would press a button, because a dialog makes an
    // auto-default button its default.
    cmdExec->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    connect(cmdExec, &QPushButton::clicked, this, &frmJKTChangeCode::cmdExec_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExec);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    adjustSize();
    ui::centreOnScreen(this);
}

void frmJKTChangeCode::cmdExec_Click()
{
    const QString caption = windowTitle();
    if (MsgBox(QStringLiteral("コードを変更してよろしいですか"), vbYesNo | vbQuestion, caption) !=
        vbYes)
        return;
    const QString path = JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
    const QString oldCode = txtOldCode->text();
    const QString newCode = txtNewCode->text();
    JKTChangeCode::Refusal refusal;
    {
        // The busy pointer lives only in this block, so it is gone before a message box opens.
        const ui::BusyScope busy;
        refusal = JKTChangeCode::Validate(path, taisyo_, oldCode, newCode,
                                          JKTChangeCode::MinDigits(taisyo_));
    }
    if (!refusal.message.isEmpty()) {
        MsgBox(refusal.message, vbCritical, QStringLiteral("コード変更"));
        QLineEdit* box = refusal.focus == JKTChangeCode::Box::Old ? txtOldCode : txtNewCode;
        box->setFocus();
        box->selectAll();
        return;
    }
    QString errorText;
    qint32 result = 0;
    {
        const ui::BusyScope busy;
        result = JKTChangeCode::ChangeCode(path, taisyo_, oldCode, newCode, errorText);
    }
    if (result != 0) {
        // The status is left alone here, so a 6 from an earlier change in the same dialog survives
        // a later failure.
        MsgBox(QStringLiteral("コード変更中にエラーが発生しました\r\n\r\n") + errorText, vbCritical,
               caption);
        return;
    }
    status_ = 6;
    MsgBox(QStringLiteral("正常に終了しました"), vbInformation, caption);
}
