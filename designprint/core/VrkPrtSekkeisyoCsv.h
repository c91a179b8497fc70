#pragma once

#include <QString>

#include <functional>

class CVrkSekkei;
struct PrtSekkeiParam;

// The design-document report's steps that need no window: the current
// format, and the CSV files of both layouts.
namespace VrkPrtSekkeisyo {

// Told how far a run has come: done of total keys.
using Progress = std::function<void(qsizetype done, qsizetype total)>;

// The report format named in Fmt.ini [書式] 書式名, loaded into gFmt from the
// format folder. 0, or the loader's error number after "書式を読めません".
[[nodiscard]] int LoadCurrentFormat();

// Number of keys a request prints, for progress.
[[nodiscard]] qsizetype keyCount(const PrtSekkeiParam& request);

// Layout A: the printed report's pages, rows and totals on the current
// format, one line per printed line of a cell, page heads as lines of their
// own. Layout B: the fixed statement layout of 18 rows a page with a totals
// block per table; date is the era, year and month of the job. Both begin
// with the cover section when the cover is chosen. The file is replaced only
// when it is complete. 0 after "CSVファイルを作成しました"; otherwise the error
// number after its message (nothing is written then).
[[nodiscard]] int WriteCsvA(const CVrkSekkei& document, const PrtSekkeiParam& request,
                            const QString& fileName, const Progress& progress = {});
[[nodiscard]] int WriteCsvB(const CVrkSekkei& document, const PrtSekkeiParam& request,
                            const QString& fileName, const QString& date,
                            const Progress& progress = {});

// The message of a run that failed on the way: "印刷前処理中にエラーが発生しました",
// a line break and the description (critical icon, title "印刷").
void showRunError(const QString& description);

} // namespace VrkPrtSekkeisyo
