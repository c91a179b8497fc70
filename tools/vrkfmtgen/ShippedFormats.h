#pragma once

#include "report/core/OstrelSub.h"

#include <QString>

// The report formats the system ships: "標準", an upright 設計書 on A4, and
// "標準横", the same lying.
namespace ShippedFormats {

[[nodiscard]] FmtRecord upright();
[[nodiscard]] FmtRecord lying();

// Writes the format as folder/name.Fmt, replacing a file of that name; an
// empty text, or what went wrong.
[[nodiscard]] QString write(const QString& folder, const QString& name, FmtRecord format);

} // namespace ShippedFormats
