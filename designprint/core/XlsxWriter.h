#pragma once

#include <QString>

namespace xlsx {

struct SheetPlan;

// Writes the plan as an .xlsx workbook. The workbook is made in the
// temporary folder first and replaces the file only when it is complete, so a
// failure leaves an earlier file as it was. 0, or the error number
// (io::replaceFile's, or 75 when the workbook could not be made) with its
// description.
[[nodiscard]] int writeWorkbook(const SheetPlan& plan, const QString& path, QString& description);

} // namespace xlsx
