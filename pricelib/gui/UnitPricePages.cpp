/*
 * Lays text records out as pages on a loaded format. Each public row member fills a RowTexts, and
 * printRow draws it at row_ on the newest canvas, beginning another page when the current one is
 * full. sheet_ and head_ hold the kind and header of the current page, so a follow-on page repeats
 * them. newSheetPage or newListPage must have succeeded before the first row, because printRow
 * draws on pages_.back() without checking that there is a page.
 */
#include "pricelib/gui/UnitPricePages.h"

#include "pricelib/core/CVrkKitei.h"
#include "report/gui/MakeMeta.h"

namespace Melwick {

// Copies the values, so the pages need no CVrkKitei afterwards. The heading in use reaches
// UnitPricePages separately as title, because the caller chooses between IHyoudai and SHyoudai.
PrintTexts PrintTexts::of(const CVrkKitei& kit)
{
    PrintTexts t;
    t.IHyoudai = kit.IHyoudai;
    t.SHyoudai = kit.SHyoudai;
    t.IFooter = kit.IFooter;
    t.IPageStyle1 = kit.IPageStyle1;
    t.IPageStyle2 = kit.IPageStyle2;
    t.IPagePoint = kit.IPagePoint;
    t.IPagePoint_V = kit.IPagePoint_V;
    t.IPagePoint_H = kit.IPagePoint_H;
    return t;
}

// The format is held by reference and must outlive this object. It must also stay unchanged, since
// the column edges and the rows per page are worked out from it only once.
UnitPricePages::UnitPricePages(const FmtRecord& fmt, const PrintOptions& options,
                               const PrintTexts& texts, const QString& title)
    : fmt_(fmt), options_(options), texts_(texts), title_(title),
      grid_(FmtGrid::CalcColumnEdges(fmt)), rows_(FmtGrid::rowsPerPage(fmt))
{}

bool UnitPricePages::beginPage()
{
    // A refusal leaves page_ and row_ as they were, so after a full page the next row finds it
    // full again and asks for a page once more.
    if (!TablePage::addPageCanvas(pages_, fmt_, MaxPages))
        return false;
    ++page_;
    row_ = 0;
    TablePage::Frame frame;
    frame.title = title_;
    frame.pageNumber = options_.PageDisp == 1;
    // page_ has already been raised, hence the - 1: with FirstPageNo 5 the first page shows 1 + 5
    // - 1 = 5 and the second 6.
    frame.pageText =
        texts_.IPageStyle1 + QString::number(page_ + options_.FirstPageNo - 1) + texts_.IPageStyle2;
    frame.pagePoint = texts_.IPagePoint;
    frame.pagePointV = texts_.IPagePoint_V;
    frame.pagePointH = texts_.IPagePoint_H;
    frame.footer = options_.FooterDisp == 1;
    frame.footerText = texts_.IFooter;
    frame.footerPos = options_.FooterPoint_H;
    if (!sheet_) {
        TablePage::drawPageForm(*pages_.back(), fmt_, frame, nullptr);
        return true;
    }
    const SekouHeadRec& h = head_;
    // 号番号 and 号表名 belong to design documents; the library has none, and
    // its 合成タイトル ends without a 号表名.
    const TablePage::HeadTexts head{.gou = QString(),
                                    .gouHyomei = QString(),
                                    .code = h.Code,
                                    .name = h.Name,
                                    .kikaku = h.Kikaku,
                                    .tani = h.Tani,
                                    .kijunSuryo = h.KijunSuryo,
                                    .tanka = h.Tanka,
                                    .gokei = h.Gokei,
                                    .tekiyo = h.Tekiyo,
                                    .memo = {h.Memo1, h.Memo2, h.Memo3}};
    // Kananuki 1 hides the header's money; the row members pass the same switch to applyOptions,
    // so header and rows must keep to the same test.
    const TablePage::HeadShown shown{.code = options_.CodeDisp == 1,
                                     .money = options_.Kananuki != 1};
    TablePage::drawPageForm(*pages_.back(), fmt_, frame, &head, shown);
    return true;
}

bool UnitPricePages::newSheetPage(const SekouHeadRec& head)
{
    // Kind and header are set before beginPage, which reads both to draw the form. On a follow-on
    // page head is head_ itself, and the assignment changes nothing.
    sheet_ = true;
    head_ = head;
    if (!beginPage())
        return false;
    TablePage::drawTableGrid(*pages_.back(), fmt_, grid_);
    return true;
}

bool UnitPricePages::newListPage()
{
    sheet_ = false;
    if (!beginPage())
        return false;
    TablePage::drawTableGrid(*pages_.back(), fmt_, grid_);
    return true;
}

bool UnitPricePages::printRow(const TablePage::RowTexts& texts)
{
    // With rows_ at 3, three rows take positions 0 to 2; the fourth call finds row_ at 3, and the
    // new page sets it back to 0 before the row is drawn.
    if (row_ >= rows_) {
        const bool begun = sheet_ ? newSheetPage(head_) : newListPage();
        if (!begun)
            return false;
    }
    TablePage::printTableRow(*pages_.back(), fmt_, grid_, row_, texts);
    ++row_;
    return true;
}

// A sheet row has no 号 text, so the middle tekiyo entry is empty and the switch for it is fixed at
// false.
bool UnitPricePages::printSheetRow(const SheetRowRec& row)
{
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = row.Suryo,
                          .tanka = row.Tanka,
                          .kingaku = row.Kingaku,
                          .tekiyo = {row.Tekiyo, QString(), row.Code},
                          .memo = {row.Memo1, row.Memo2, row.Memo3}};
    TablePage::applyOptions(t, options_.Kananuki == 1, false, options_.CodeDisp == 1);
    return printRow(t);
}

// A price of the list goes through the same columns as a sheet row: its base quantity stands as
// the quantity and its total as the amount.
bool UnitPricePages::printSekouListRow(const SekouHeadRec& row)
{
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = row.KijunSuryo,
                          .tanka = row.Tanka,
                          .kingaku = row.Gokei,
                          .tekiyo = {row.Tekiyo, row.Gou, row.Code},
                          .memo = {row.Memo1, row.Memo2, row.Memo3}};
    TablePage::applyOptions(t, options_.Kananuki == 1, options_.GouDisp == 1,
                            options_.CodeDisp == 1);
    return printRow(t);
}

bool UnitPricePages::printKisoListRow(const KisoListRec& row)
{
    // The basic list has no quantity and no amount.
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = QString(),
                          .tanka = row.Tanka,
                          .kingaku = QString(),
                          .tekiyo = {row.Tekiyo, QString(), row.Code},
                          .memo = {}};
    TablePage::applyOptions(t, options_.Kananuki == 1, false, options_.CodeDisp == 1);
    return printRow(t);
}

} // namespace Melwick
