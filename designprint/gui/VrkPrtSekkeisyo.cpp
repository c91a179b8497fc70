/*
 * Records a whole design document as pages: an optional cover, then the tables of each chosen
 * family in the order of kSekkeiFamilies. RecordPages has SekkeiTables::Collect build a family's
 * tables and hands them one by one to a Recorder, which starts pages, prints rows and places the
 * totals. The Recorder carries the printed page number, the next free line and the current table
 * head from call to call. The layout comes from gFmt, the titles, footer and page style from the
 * VrkDec globals, and drawing is left to TablePage. A result other than 0 ends the run at once.
 */
#include "designprint/gui/VrkPrtSekkeisyo.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/SekkeiCover.h"
#include "designprint/core/SekkeiGrid.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "job/core/VrkDec.h"
#include "report/core/OstrelSub.h"
#include "report/gui/MakeMeta.h"
#include "report/gui/TablePage.h"

#include <array>
#include <cmath>

namespace VrkPrtSekkeisyo {
namespace {

// One run's pages and counters.
class Recorder
{
public:
    // Column grid and rows per page are worked out once from gFmt, while fmt_ and s_ go on
    // referring to it. The format must therefore stay unchanged until the run ends.
    Recorder(const CVrkSekkei& doc, const PrtSekkeiParam& req, Pages& pages)
        : doc_(doc), req_(req), fmt_(gFmt), s_(gFmt.HyoSet2), pages_(pages),
          grid_(SekkeiGrid::CalcColumnEdges(gFmt)), n_(SekkeiGrid::rowsPerPage(gFmt))
    {
        // newTablePage counts up before it draws, so a FirstPageNo of 5 starts here as 4 and the
        // first table page shows 5.
        page_ = req.FirstPageNo - 1;
    }

    // The cover takes a page from the limit but leaves page_ alone, so numbering begins with the
    // first table page.
    int cover()
    {
        const CoverData data = FillCoverData(doc_.Title);
        if (addPageCanvas() != 0)
            return -1;
        TablePage::drawCover(canvas(), fmt_,
                             [&data](const QString& name) { return data.item(name); });
        return 0;
    }

    int table(const SekkeiTable& t)
    {
        // Has to be set before the first page is opened, because pageForm draws the head from it;
        // continuation pages repeat the same head.
        head_ = t.head;
        // Each table begins on a page of its own, even when it has no rows.
        if (newTablePage(t.kind) != 0)
            return -1;
        bool blankDone = false;
        for (qsizetype i = 0; i < t.rows.size(); ++i) {
            const SheetRowRec& row = t.rows[i];
            // Skipped rows use up no line on the page.
            if (row.kind == SheetRowRec::Unresolved)
                continue;
            // Leaves one line free between the sub-folder rows and the sheet rows of this kind.
            // With three sub-folder rows printed, r_ goes from 3 to 4 and the next row lands on
            // the fifth line. At the top of a page no gap is left.
            if (t.kind == kUchiwake && i == t.subFolderRows && !blankDone) {
                blankDone = true;
                if (r_ > 0 && t.sheetRows > 0)
                    ++r_;
            }
            // Tested just before a row is printed, so a table that exactly fills its page does not
            // open an empty one. It comes after the gap, which may itself have used the last line.
            if (r_ >= n_ && newTablePage(t.kind) != 0)
                return -1;
            printTableRow(row);
        }
        if (t.hasTotals)
            return printTotalRows(t.kind, t.total, t.label2, t.amount2);
        return 0;
    }

private:
    // The page being drawn is the last in the list, so a page must have been added before the
    // first call.
    MakeMeta& canvas() { return *pages_.back(); }

    int addPageCanvas() { return TablePage::addPageCanvas(pages_, fmt_, MaxPages) ? 0 : -1; }

    // Needs page_ already advanced and head_ already set. The title is looked up by kind, which
    // must be a valid index of Hyoudai.
    void pageForm(int kind)
    {
        const PageOptRec& o = VrkDec::gPageOpt;
        TablePage::Frame frame;
        frame.title = VrkDec::gHyomeiFoot.Hyoudai[size_t(kind)];
        frame.pageNumber = req_.PageDisp == 1;
        frame.pageText = o.IPageStyle1 + QString::number(page_) + o.IPageStyle2;
        frame.pagePoint = o.IPagePoint;
        frame.pagePointV = o.IPagePoint_V;
        frame.pagePointH = o.IPagePoint_H;
        frame.footer = req_.FooterDisp == 1;
        frame.footerText = VrkDec::gHyomeiFoot.Footer;
        frame.footerPos = req_.FooterPoint_H;
        const TablePage::HeadTexts head = headTexts();
        TablePage::drawPageForm(canvas(), fmt_, frame, &head, shownOn(kind));
    }

    // What a table kind shows of its header: the unit-price tables (一位単価,
    // 施工単価, 共通単価) all of it, 号 where chosen and コード only on the
    // construction unit prices; 設計内訳書 its name and total; 基礎単価
    // nothing.
    TablePage::HeadShown shownOn(int kind) const
    {
        const bool sheet = kind >= kIchii && kind <= kKyotu;
        return {.items = kind != kKiso,
                .gou = sheet && req_.GouDisp == 1,
                .code = (kind == kSekou || kind == kKyotu) && req_.CodeDisp == 1,
                .details = sheet,
                .money = req_.Kananuki != 1};
    }

    TablePage::HeadTexts headTexts() const
    {
        const SheetHeadRec& h = head_;
        return {.gou = h.Gou,
                .gouHyomei = h.GouHyomei,
                .code = h.Code,
                .name = h.Meisyo,
                .kikaku = h.Kikaku,
                .tani = h.Tani,
                .kijunSuryo = h.KSuryo,
                .tanka = h.Tanka,
                .gokei = h.Gokei,
                .tekiyo = h.Tekiyo,
                .memo = {h.Memo1, h.Memo2, h.Memo3}};
    }

    // The canvas comes first because all drawing goes to the last page. When no page can be added,
    // page_ and r_ keep their values.
    int newTablePage(int kind)
    {
        if (addPageCanvas() != 0)
            return -1;
        ++page_;
        r_ = 0;
        pageForm(kind);
        TablePage::drawTableGrid(canvas(), fmt_, grid_);
        return 0;
    }

    void printTableRow(const SheetRowRec& row)
    {
        TablePage::RowTexts texts{.name = row.Meisyo,
                                  .kikaku = row.Kikaku,
                                  .tani = row.Tani,
                                  .suryo = row.Suryo,
                                  .tanka = row.Tanka,
                                  .kingaku = row.Kingaku,
                                  .tekiyo = {row.Tekiyo, row.GouLabel, row.CodeLine},
                                  .memo = {row.Memo1, row.Memo2, row.Memo3}};
        // Works on texts in place, so it has to run before the row is printed.
        TablePage::applyOptions(texts, req_.Kananuki == 1, req_.GouDisp == 1, req_.CodeDisp == 1);
        TablePage::printTableRow(canvas(), fmt_, grid_, r_, texts);
        ++r_;
    }

    // Prints one or two total lines, or none, where SekkeiGrid::placeTotals puts them. Only a page
    // that could not be added gives -1; leaving the totals out counts as success.
    int printTotalRows(int kind, const QString& total, const QString& label2,
                       const QString& amount2)
    {
        // Totals are wanted only when the format shows them and Kananuki is 0. Both places are
        // settled here in one go from the current r_, before either line is drawn.
        const SekkeiGrid::TotalsPlace place = SekkeiGrid::placeTotals(
            s_.GoukeiGyoHyouji && req_.Kananuki == 0, s_.GoukeiGyoStyle, kind, n_, r_);
        if (!place.print)
            return 0;
        if (place.newPage && newTablePage(kind) != 0)
            return -1;
        TablePage::printTotalsLine(canvas(), fmt_, grid_, place.row, QStringLiteral("合 計 金 額"),
                                   total);
        // The place may lie below the next free line, so r_ is set from it rather than counted up.
        r_ = place.row + 1;
        if (!place.second)
            return 0;
        // The second line has its own page flag, so it can move to a new page while the first
        // stays behind.
        if (place.newPage2 && newTablePage(kind) != 0)
            return -1;
        TablePage::printTotalsLine(canvas(), fmt_, grid_, place.row2, label2, amount2);
        r_ = place.row2 + 1;
        return 0;
    }

    // These are references: document, request and page list must outlive the Recorder, which lives
    // only inside RecordPages.
    const CVrkSekkei& doc_;
    const PrtSekkeiParam& req_;
    const FmtRecord& fmt_;
    const FmtHyoSet2& s_;
    Pages& pages_;
    SekkeiGrid::ColumnGrid grid_;
    int n_;
    // Number shown on the current table page, not the index in pages_; the two differ after a
    // cover or with another first number.
    int page_ = 0;
    // Next free line, counted from 0; the page is full when it reaches n_.
    int r_ = 0;
    SheetHeadRec head_;
};

} // namespace

// Earlier contents of pages are dropped at the start. After a failure the pages recorded so far
// remain in the list, so the caller has to go by the result and not by the page count.
int RecordPages(const CVrkSekkei& document, const PrtSekkeiParam& request, Pages& pages,
                const Progress& progress)
{
    pages.clear();
    Recorder recorder(document, request, pages);
    if (request.TgtHyoshi.TgtFlag == 1 && recorder.cover() != 0)
        return -1;
    const qsizetype total = keyCount(request);
    qsizetype done = 0;
    for (const SekkeiFamily& f : kSekkeiFamilies) {
        const PrtTarget& target = request.*(f.target);
        if (target.TgtFlag != 1)
            continue;
        QList<SekkeiTable> tables;
        // A family is collected completely before its first page is drawn. A status other than 0
        // goes to the caller unchanged.
        const int status =
            SekkeiTables::Collect(f.kind, request.Sekkeikubun, document, target, tables);
        if (status != 0)
            return status;
        for (const SekkeiTable& t : tables) {
            if (recorder.table(t) != 0)
                return -1;
        }
        // Progress moves on by a family's whole key count once its tables are recorded, so it
        // advances in steps of families, not pages.
        done += target.TgtCount();
        if (progress)
            progress(done, total);
    }
    return 0;
}

} // namespace VrkPrtSekkeisyo
