/*
 * Asks for one name through a small modal form whose input and result both travel in the session.
 * The constructor presets the field from inputText, and each way of closing writes inputText back,
 * so the caller reads the outcome there. OK stores the trimmed text only once it passes the file
 * name check; the other ways out store an empty string.
 */
#include "apps/Ostrel/formatedit/frmInpText.h"

#include "apps/Ostrel/formatedit/CUI.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmInpText::frmInpText(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmInpText"));
    setWindowTitle(session.inputCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    txtText = new QLineEdit(session.inputText, this);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setMaxLength(50);
    // Measured as 24 full-width kana in the field's own font, so the width follows the font.
    txtText->setMinimumWidth(txtText->fontMetrics().horizontalAdvance(QString(24, QChar(0x3042))));
    auto* cui = new CUI(this);
    cui->watch(txtText);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtText);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmInpText::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInpText::cmdCancel_Click);

    adjustSize();
    ui::centreOnScreen(this);
    txtText->setFocus();
}

void frmInpText::cmdOK_Click()
{
    // Trimmed before the checks, so a name of blanks counts as empty: OK then does nothing and the
    // dialog stays open.
    const QString name = vb::Trim(txtText->text());
    if (name.isEmpty())
        return;
    // "\" was the one character refused by name; a path separator, a control
    // character, "." or ".." or a name too long for the file system would
    // put the format somewhere else or nowhere.
    if (name.contains(u'\\') ||
        !paths::fileNameError(name, QStringLiteral(".Fmt"), paths::kDatabaseNameReserve).isEmpty()) {
        MsgBox(QStringLiteral("不正な文字が含まれています"), vbCritical, windowTitle());
        txtText->setFocus();
        return;
    }
    session_.inputText = name;
    accept();
}

void frmInpText::cmdCancel_Click()
{
    session_.inputText.clear();
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this slot again without end.
    QDialog::reject();
}

// Esc arrives here, and going through the Cancel slot makes it clear the input text as well.
void frmInpText::reject()
{
    cmdCancel_Click();
}
