#pragma once

#include "report/format/OstrelSub.h"

#include <QString>

#include <memory>
#include <vector>

class MakeMeta;
class QWidget;

// The test preview of a format being edited: its cover or its unit-price
// sheet filled with fixed sample data, recorded through the report engine in
// 0.1 mm and shown in the engine's preview, from which it can be printed. It
// reads the format in memory, unsaved edits included, and writes nothing.
namespace Print {

// The format editor's documents stay within 16-bit page and layer counts.
inline constexpr int kCountLimit = 32767;

// The sample value of a cover or sheet data item; empty for a name it does
// not know.
[[nodiscard]] QString CoverSample(const QString& item);
[[nodiscard]] QString SheetSample(const QString& item);

// Font heights in 0.1 mm for a point size: texts placed at a point round
// halves to even, texts placed in a box round up from 0.1 below a whole.
[[nodiscard]] int PointTextHeight(double points);
[[nodiscard]] int BoxTextHeight(double points);

// The brush of a figure's fill style: none for 1 (transparent), solid for 0,
// the hatches 0 to 5 for 2 to 7.
struct FillBrush
{
    bool filled = false;
    int brushStyle = 1; // 0 solid, 1 hollow, 2 hatched
    int hatch = 0;
};
[[nodiscard]] FillBrush BrushOf(qint32 fillStyle);

// Where the total line and the per-unit line of the sample sheet stand after
// the last row, at row position p of pages of R rows: their rows and whether
// each opens a new page.
struct TotalPlace
{
    bool shown = false;
    bool newPage = false;
    int row = 0;
    bool perUnit = false;
    bool perUnitNewPage = false;
    int perUnitRow = 0;
};
[[nodiscard]] TotalPlace PlaceTotals(bool shown, int style, int rows, int p);

// The recorded pages of the two previews.
[[nodiscard]] std::vector<std::shared_ptr<MakeMeta>> CoverPages(const FmtRecord& fmt);
[[nodiscard]] std::vector<std::shared_ptr<MakeMeta>> SheetPages(const FmtRecord& fmt);

// Records the cover (target 0) or the unit-price sheet and opens the preview
// over parent. An error is shown under "テストプレビュー"; the format is
// untouched either way.
void Preview(const FmtRecord& fmt, int target, QWidget* parent);

} // namespace Print
