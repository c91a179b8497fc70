#pragma once

#include "designprint/gui/VrkPrt.h"
#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

class CVrkKojiTitle;
struct MituParam;

// The estimate-job list (見積工事一覧表): the title data of every job of a job
// folder, ten jobs a page on A4 lying paper, or as CSV with the same pages.
namespace VrkPrtMitumori {

// year/month/day, formed when any part is filled (an empty part stays
// empty between the slashes).
[[nodiscard]] QString dateText(const QString& year, const QString& month, const QString& day);
// The amount with separators; empty for 0.
[[nodiscard]] QString amountText(const vb::Currency& amount);

// Records the pages of the list.
void RecordMitumori(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                    const QString& kojiFol, VrkPrt::Pages& pages);

// Writes the CSV file. 0 after "CSVファイルを作成しました"; otherwise the error
// number after its message, and nothing is written.
int WriteMitumoriCsv(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                     const QString& kojiFol, const QString& fileName);

} // namespace VrkPrtMitumori
