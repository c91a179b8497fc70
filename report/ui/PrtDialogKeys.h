#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The keys of the print-option dialogs: Enter on an option button moves on as
// Tab does, and Enter in a text box does nothing.
namespace PrtDialogKit {

// Installs the Enter handling on every option button and text box of form.
void handleEnter(QWidget* form);

// A command button of a print dialog: named, never pressed by Enter.
QPushButton* commandButton(QWidget* form, const QString& text, const QString& name);

} // namespace PrtDialogKit
