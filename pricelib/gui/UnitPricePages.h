#pragma once

#include "pricelib/core/LibraryPrint.h"
#include "report/core/FmtGrid.h"
#include "report/core/OstrelSub.h"
#include "report/gui/TablePage.h"

#include <QString>

#include <memory>
#include <vector>

class CVrkKitei;
class MakeMeta;

namespace Melwick {

// A construction unit price as its sheet's header or a row of the
// construction list. The library never fills 号番号 and 号表名.
struct SekouHeadRec
{
    QString Gou;
    QString GouHyomei;
    QString Code;
    QString Bunrui;
    QString Name;
    QString Kikaku;
    QString Tani;
    QString KijunSuryo;
    QString Tanka;
    QString Gokei;
    QString Tekiyo;
    QString Memo1;
    QString Memo2;
    QString Memo3;
};

// One row of a sheet.
struct SheetRowRec
{
    QString Name;
    QString Kikaku;
    QString Tani;
    QString Suryo;
    QString Tanka;
    QString Kingaku;
    QString Tekiyo;
    QString Code;
    QString Memo1;
    QString Memo2;
    QString Memo3;
};

// A basic unit price of the basic list.
struct KisoListRec
{
    QString Code;
    QString Bunrui;
    QString Name;
    QString Kikaku;
    QString Tani;
    QString Tanka;
    QString Tekiyo;
};

// The texts of the client ini a run prints around its tables.
struct PrintTexts
{
    QString IHyoudai;
    QString SHyoudai;
    QString IFooter;
    QString IPageStyle1;
    QString IPageStyle2;
    qint32 IPagePoint = 0;
    double IPagePoint_V = 0;
    qint32 IPagePoint_H = 0;

    [[nodiscard]] static PrintTexts of(const CVrkKitei& kit);
};

// The pages of one library print run on a loaded format: sheet pages under a
// construction unit price's header, or list pages, at most MaxPages of them.
// A page that would be one too many is refused and the run should end.
class UnitPricePages
{
public:
    static constexpr int MaxPages = 50;

    UnitPricePages(const FmtRecord& fmt, const PrintOptions& options, const PrintTexts& texts,
                   const QString& title);

    // Begins the next page; false when it would be page MaxPages + 1.
    [[nodiscard]] bool newSheetPage(const SekouHeadRec& head);
    [[nodiscard]] bool newListPage();

    // Rows, each beginning a new page of the current kind when the page is
    // full; false when that page was refused.
    [[nodiscard]] bool printSheetRow(const SheetRowRec& row);
    [[nodiscard]] bool printSekouListRow(const SekouHeadRec& row);
    [[nodiscard]] bool printKisoListRow(const KisoListRec& row);

    [[nodiscard]] const std::vector<std::shared_ptr<MakeMeta>>& pages() const { return pages_; }
    [[nodiscard]] const FmtGrid::ColumnGrid& grid() const { return grid_; }

private:
    [[nodiscard]] bool beginPage();
    [[nodiscard]] bool printRow(const TablePage::RowTexts& texts);

    const FmtRecord& fmt_;
    PrintOptions options_;
    PrintTexts texts_;
    QString title_;
    FmtGrid::ColumnGrid grid_;
    int rows_ = 1;
    std::vector<std::shared_ptr<MakeMeta>> pages_;
    int page_ = 0;
    int row_ = 0;
    bool sheet_ = false;
    SekouHeadRec head_;
};

} // namespace Melwick
