#pragma once

#include "report/engine/PrtDialogKeys.h"

#include <QString>

// What the main program's print-option dialogs share beyond their keys: the
// settings they store go through CVrkKiteiIO.
namespace PrtDialogKit {

// Writes a settings section through CVrkKiteiIO; a failure is reported with
// the form's caption. True when written.
bool saveKitei(int section, const QString& caption);

} // namespace PrtDialogKit
