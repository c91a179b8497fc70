/*
 * Asks for one quantity and returns it as the text shown in the box. The caller sets Suryo and
 * Tani, calls showModal and takes Suryo back if the result is 1. takeFigure checks and rewrites
 * the typed text both when the box loses the focus and when OK is pressed, so the two paths apply
 * the same rules. refusing_ keeps the focus changes caused by its own message from starting
 * another check.
 */
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmVrkSekkeiSuryoInput::frmVrkSekkeiSuryoInput(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiSuryoInput"));
    setWindowTitle(QStringLiteral("数量入力"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("数量"), this));
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setAlignment(Qt::AlignRight);
    // Room for 17 zeros in the box's font, two more than the 15 passed to MaxLength below.
    txt->setMinimumWidth(txt->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 17);
    row->addWidget(txt);
    lblTani = new QLabel(this);
    lblTani->setObjectName(QStringLiteral("lblTani"));
    lblTani->setMinimumWidth(
        lblTani->fontMetrics().horizontalAdvance(QStringLiteral("ｍｍｍｍｍ")));
    row->addWidget(lblTani);
    // A twip is 1/1440 inch, so 420 of them make 28 pixels at 96 dpi.
    row->addSpacing(ui::twipsToPixels(420, ui::logicalDpiX(this)));
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        row->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    row->addSpacing(ui::twipsToPixels(420, ui::logicalDpiX(this)));
    hook_ = new CCText(this);
    hook_->Hook(txt);
    hook_->MaxLength(15);
    hook_->LimitFlag(2);
    hook_->SelectText(true);
    hook_->EnterKey(false);
    // Qt runs the filter installed last first, so this form sees the box's events ahead of filters
    // put on it earlier.
    txt->installEventFilter(this);
}

QString frmVrkSekkeiSuryoInput::FormatSuryo(const QString& text)
{
    return VrkKiteiDec::FormatFixed(text, 3, 15);
}

bool frmVrkSekkeiSuryoInput::takeFigure()
{
    // Read as every typed figure is read; the box shows it with three
    // decimals at most, cut. An empty box is left for OK to ask for one.
    const vb::TypedFigure typed = vb::TypedFigure::read(txt->text());
    // Empty text counts as success here, so callers that need a figure must test for it
    // themselves. A number is written back cut, not rounded: 1.2396 becomes 1.239.
    if (typed.isEmpty() || typed.isNumber()) {
        txt->setText(typed.cut(3));
        return true;
    }
    // The message box takes the focus away from the form, and the FocusOut that follows would
    // refuse the same text again. The flag stays set until the box has the keyboard back.
    refusing_ = true;
    MsgBox(typed.refusal(QStringLiteral("数量")), vbCritical, windowTitle());
    txt->setFocus();
    txt->selectAll();
    ui::giveKeyboardBack(txt);
    refusing_ = false;
    return false;
}

int frmVrkSekkeiSuryoInput::showModal()
{
    exec();
    return Status;
}

void frmVrkSekkeiSuryoInput::formLoad()
{
    lblTani->setText(Tani);
    // An empty Suryo starts as zero, and the selection made below lets the first typed digit
    // replace it.
    txt->setText(VrkKiteiDec::FormatFixed(Suryo.isEmpty() ? QStringLiteral("0") : Suryo, 3, 15));
    adjustSize();
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
    txt->setFocus();
    txt->selectAll();
}

bool frmVrkSekkeiSuryoInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txt) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Swallows both the main and the keypad Enter, so the key reaches neither the line
            // edit nor the dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // OK reads the box again itself; ｷｬﾝｾﾙ takes nothing.
            if (!refusing_ && ui::leftForReading(*event, {cmdOK[0], cmdOK[1]}))
                (void)takeFigure();
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiSuryoInput::cmdOK_Click(int index)
{
    if (index == 0) {
        // Runs before the emptiness test and the copy, because it may rewrite the box. On refusal
        // the dialog stays open and Status is unchanged.
        if (!takeFigure())
            return;
        if (txt->text().isEmpty()) {
            MsgBox(QStringLiteral("数量を入力してください"), vbCritical, windowTitle());
            txt->setFocus();
            return;
        }
        Suryo = txt->text();
        Status = 1;
    } else {
        Status = 2;
    }
    close();
}
