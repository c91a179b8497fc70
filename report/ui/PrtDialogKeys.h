#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// The keys of the print-option dialogs: Enter on an option button moves on as
// Tab does, Enter in a text box does nothing, and a text stored in a comma
// list of an ini file takes no comma.
namespace PrtDialogKit {

// Installs the Enter handling on every option button and text box of form.
void handleEnter(QWidget* form);

// The box refuses "," typed or pasted.
void refuseComma(QLineEdit* box);

// A command button of a print dialog: named, never pressed by Enter.
QPushButton* commandButton(QWidget* form, const QString& text, const QString& name);

} // namespace PrtDialogKit
