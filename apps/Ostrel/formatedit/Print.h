#pragma once

#include "report/core/OstrelSub.h"

#include <QString>

#include <memory>
#include <vector>

class MakeMeta;
class QWidget;

// The test preview of a format being edited: its cover or its unit-price
// sheet filled with fixed sample data, drawn by the table-page renderer that
// prints every report (so the preview shows what the format prints) and shown
// in the engine's preview, from which it can be printed. It reads the format
// in memory, unsaved edits included, and writes nothing.
namespace Print {

// The format editor's documents stay within 16-bit page and layer counts.
inline constexpr int kCountLimit = 32767;

// The sample value of a cover or sheet data item; empty for a name it does
// not know.
[[nodiscard]] QString CoverSample(const QString& item);
[[nodiscard]] QString SheetSample(const QString& item);

// The recorded pages of the two previews.
[[nodiscard]] std::vector<std::shared_ptr<MakeMeta>> CoverPages(const FmtRecord& fmt);
[[nodiscard]] std::vector<std::shared_ptr<MakeMeta>> SheetPages(const FmtRecord& fmt);

// Records the cover (target 0) or the unit-price sheet and opens the preview
// over parent. An error is shown under "テストプレビュー"; the format is
// untouched either way.
void Preview(const FmtRecord& fmt, int target, QWidget* parent);

} // namespace Print
