#pragma once

#include "designprint/gui/VrkPrtHyo.h"
#include "designprint/ui/VrkPrt.h"

class QWidget;

// The window half of the table-input document's print.
namespace VrkPrtHyo {

// 0. Previews or prints; output, when given, takes the pages instead.
int PrintHyo(const CVrkSekkei& document, const QString& title, const QString& sideText,
             const QList<HyoPrtGyo>& rows, const HyoInpParam& options, bool preview,
             QWidget* parent, const VrkPrt::OutputStep& output = {});

} // namespace VrkPrtHyo
