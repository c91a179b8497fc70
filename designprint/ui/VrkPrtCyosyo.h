#pragma once

#include "designprint/gui/VrkPrtCyosyo.h"
#include "designprint/ui/VrkPrt.h"

class QWidget;

// The window half of the statements' print.
namespace VrkPrtCyosyo {

// Records and previews or prints. 0; -1 after "ページ数が多すぎます。印刷対象を減らしてください".
int PrintCyosyo(const CVrkSekkei& document, const PrtCyosyoParam& request, bool preview,
                QWidget* parent, const VrkPrt::OutputStep& output = {});

} // namespace VrkPrtCyosyo
