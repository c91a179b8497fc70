#pragma once

#include <QString>

#include <array>
#include <functional>

class CVrkKojiTitle;
class CVrkSekkei;
struct SoukatuParam;

// One line of the summary sheet (設計総括表): a folder or a unit-price sheet
// with the quantity, unit price and amount of both sides, as printed texts.
struct SoukatuRow
{
    // 工事区分, 工種, 種別, 細別; at most one is filled.
    std::array<QString, 4> Name;
    QString Kikaku;
    QString Tani;
    QString SuryoGen;
    QString SuryoHen;
    QString TankaGen;
    QString TankaHen;
    QString KingakuGen;
    QString KingakuHen;
    QString Tekiyo;
    QString Gou;
    QString GouHyomei;
};

// What the summary sheet's print, CSV and workbook share: the walk over the
// print copy, the texts of the job's header block and the CSV file.
namespace VrkPrtSoukatu {

// The walk of the printed sheet and its CSV: each top folder's row, then its
// sub-folders, each with its row, its own sub-folders and everything below
// them, then its own sheets. The sheets that sit directly in a top folder are
// not listed. Folders deeper than the four name columns, and the sheets of a
// fourth-level folder, are listed under 細別 and the walk goes on below them.
// With kananuki 1 unit prices and amounts stay empty.
void Walk(const CVrkSekkei& copy, qint32 kananuki,
          const std::function<void(const SoukatuRow&)>& row);

// Quantities with separators and at most two decimals, cut.
[[nodiscard]] QString quantityText(const QString& value);

// The Western year of an era year: 令和, 平成, 昭和, 大正, 明治; a year of
// four digits or more is taken as Western already; 0 for an era not known.
[[nodiscard]] int westernYear(const QString& era, int year);

// The days of the work period, start and end counted, both dates read as
// years of era; empty unless all six parts are filled and form real dates
// with the end not before the start.
[[nodiscard]] QString kikanDays(const CVrkKojiTitle& title, const QString& era);

// The era printed before the work-period dates: the defaults' 年号.
[[nodiscard]] QString eraName();

// "合計<工事費>円 (消費税等相当額<税>円を含む)" and "工事価格<価格>円", the
// amounts as amount texts; bracket is "(" / ")" for print and CSV or the
// full-width pair for the workbook.
[[nodiscard]] QString totalText(const CVrkKojiTitle& title, bool fullWidth);
[[nodiscard]] QString priceText(const CVrkKojiTitle& title);

// Writes the CSV file: the table name, the header lines and the table in
// the page blocks of the chosen layout, every field a quoted text. 0 after
// "CSVファイルを作成しました"; otherwise the error number after its message,
// and nothing is written.
[[nodiscard]] int WriteSoukatuCsv(const CVrkSekkei& copy, const SoukatuParam& param,
                                  const QString& fileName);

} // namespace VrkPrtSoukatu
