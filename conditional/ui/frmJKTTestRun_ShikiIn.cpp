/*
 * Asks for the formula or number of one variable in a small modal box. FormShow is the way in: it
 * lends the dialog the variable and a copy of the text, runs it, and hands the text back only
 * after OK. Leaving the box and pressing OK both run the same pair of steps, formatValue to
 * rewrite a figure and then refusal to stop one that is too large. The dialog closes only through
 * cmdOK_Click, because queryUnload answers false until closing_ is set there.
 */
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JktUiKit.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmJKTTestRun_ShikiIn::frmJKTTestRun_ShikiIn(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmJKTTestRun_ShikiIn"));
    setWindowTitle(QStringLiteral("データ入力"));
    ui::setWindowChrome(this, {.controlBox = false});
    lblMsg = new QLabel(QStringLiteral("計算式を入力してください"), this);
    lblMsg->setStyleSheet(QStringLiteral("color: blue;"));
    lblJoken = new QLabel(this);
    lblJoken->setObjectName(QStringLiteral("lblJoken"));
    txtShiki = new QLineEdit(this);
    txtShiki->setObjectName(QStringLiteral("txtShiki"));
    txtShiki->setMinimumWidth(ui::twipsToPixels(QSize(4800, 0), this).width());
    txtShiki->installEventFilter(this);
    auto* hook = new CCText(this);
    hook->Hook(txtShiki);
    hook->MaxLength(50);
    hook->SelectText(true);
    hook->EnterKey(false);
    JktUiKit::forceLetterCase(txtShiki, false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdOK[1] = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    for (int i = 0; i < 2; ++i) {
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        // Enter must not confirm the dialog by way of a default button; eventFilter also swallows
        // the key in the box.
        cmdOK[i]->setAutoDefault(false);
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
        buttons->addWidget(cmdOK[i]);
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblMsg);
    top->addWidget(lblJoken);
    top->addWidget(txtShiki);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

frmJKTTestRun_ShikiIn::~frmJKTTestRun_ShikiIn() = default;

// variable is only borrowed: the dialog keeps its address, which stays good because exec does not
// return before the dialog has ended. Any result_ other than 1, even the 0 set by formLoad, is
// reported as 2.
int frmJKTTestRun_ShikiIn::FormShow(QWidget* owner, const ClsHGyo& variable, QString& text)
{
    frmJKTTestRun_ShikiIn dialog(owner);
    dialog.variable_ = &variable;
    dialog.text_ = text;
    dialog.exec();
    if (dialog.result_ == 1)
        text = dialog.text_;
    return dialog.result_ == 1 ? 1 : 2;
}

QString frmJKTTestRun_ShikiIn::formatValue(const ClsHGyo& variable, const QString& text)
{
    // Read whole, as IsNumeric judged it: "1,000" is 1000, where its leading
    // number would be 1. Rounded on the digits typed, where a trip through a
    // double made 1234567890123456 into 1234567890123460.
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (!figure.isNumber())
        return text;
    return JKTEditCom::RoundSyosuText(figure.plain(), variable.SyosuKeta, variable.marume);
}

QString frmJKTTestRun_ShikiIn::refusal(const ClsHGyo& variable, const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.kind() != vb::TypedFigure::Kind::TooLarge)
        return {};
    return figure.refusal(QStringLiteral("「") + variable.Title + QStringLiteral("」"));
}

void frmJKTTestRun_ShikiIn::formLoad()
{
    result_ = 0;
    closing_ = false;
    // Without a variable the condition label stays blank, and neither leaving the box nor OK
    // formats or refuses anything.
    lblJoken->setText(variable_ ? variable_->Title : QString());
    txtShiki->setText(text_);
    ui::centreOnScreen(this);
    txtShiki->setFocus();
}

bool frmJKTTestRun_ShikiIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtShiki) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true ends the key here, so neither the line edit nor the dialog sees
            // Enter.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut && variable_ && !refusing_ &&
                   ui::leftForReading(*event, {cmdOK[1]})) {
            // OK reads the box again itself; ｷｬﾝｾﾙ takes nothing.
            txtShiki->setText(formatValue(*variable_, txtShiki->text()));
            // The check runs on the text as rewritten by formatValue, the same order as in
            // cmdOK_Click.
            if (const QString refused = refusal(*variable_, txtShiki->text()); !refused.isEmpty()) {
                refusing_ = true;
                MsgBox(refused, vbCritical, windowTitle());
                refusing_ = false;
                ui::giveKeyboardBack(txtShiki);
            }
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmJKTTestRun_ShikiIn::cmdOK_Click(int index)
{
    if (index == 0) {
        if (variable_) {
            txtShiki->setText(formatValue(*variable_, txtShiki->text()));
            if (const QString refused = refusal(*variable_, txtShiki->text()); !refused.isEmpty()) {
                // refusing_ stays up until the focus is back in the box, so a FocusOut raised
                // meanwhile cannot show a second message. The return leaves result_ and closing_
                // untouched and the dialog open.
                refusing_ = true;
                MsgBox(refused, vbCritical, windowTitle());
                txtShiki->setFocus();
                refusing_ = false;
                return;
            }
        }
        // Only OK takes the box's text; after a cancel text_ still holds what FormShow put in.
        text_ = txtShiki->text();
    }
    // Both fields are set before close, since closing asks queryUnload, which reads closing_.
    result_ = index == 0 ? 1 : 2;
    closing_ = true;
    close();
}
