#pragma once

#include <QString>

class QButtonGroup;
class QLineEdit;
class QWidget;

// What the print-option dialogs share: Enter on an option button moves on as
// Tab does, Enter in a text box does nothing, and a text stored in a comma
// list of the client ini takes no comma.
namespace PrtDialogKit {

// Installs the Enter handling on every option button and text box of form.
void handleEnter(QWidget* form);

// The box refuses "," typed or pasted.
void refuseComma(QLineEdit* box);

// Writes a settings section through CVrkKiteiIO; a failure is reported with
// the form's caption. True when written.
bool saveKitei(int section, const QString& caption);

} // namespace PrtDialogKit
