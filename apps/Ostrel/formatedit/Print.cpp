/*
 * Fills a format with fixed sample texts and records it as pages for the preview. The cover takes
 * one page, which the renderer fills by asking for each item's value by name. The unit-price sheet
 * runs through a small recorder that keeps the list of pages, opens a new one when the rows run
 * out, places the totals after the last row and then closes every page. The format is held by
 * reference throughout and is not changed, and errors thrown on the way end in a message box.
 */
#include "apps/Ostrel/formatedit/Print.h"

#include "designprint/core/SekkeiGrid.h"
#include "platform/msg/MessageService.h"
#include "report/gui/MakeMeta.h"
#include "report/gui/TablePage.h"
#include "report/ui/OutputPages.h"

#include <QHash>

#include <exception>

namespace Print {

namespace {

// The made-up values of the cover's items. Plainly fictitious: 見本 ("sample")
// names, no real body, person or number. 年度 is the year alone, as a job
// title holds it (four bytes at most): a format prints its own "年度" beside
// the item, and a longer sample would run over that text.
const QHash<QString, QString>& coverSamples()
{
    // Built on the first call and kept from then on. The lookup compares whole names, so a key
    // must be spelled exactly as the item is, full-width digits included. The three amounts agree
    // with each other: 46,371,630 plus 2,318,581 makes 48,690,211.
    static const QHash<QString, QString> samples = {
        {QStringLiteral("見積書番号"), QStringLiteral("Mitumori-001-001")},
        {QStringLiteral("年度"), QStringLiteral("１２")},
        {QStringLiteral("年号"), QStringLiteral("平成")},
        {QStringLiteral("年月日"), QStringLiteral("11 年 11 月 11 日")},
        {QStringLiteral("宛て先１"), QStringLiteral("見本県見本土木部")},
        {QStringLiteral("発注者"), QStringLiteral("見本県見本土木部")},
        {QStringLiteral("宛て先２"), QStringLiteral("見本土木事務所")},
        {QStringLiteral("住所"), QStringLiteral("見本県見本市中央一丁目２番３号")},
        {QStringLiteral("会社"), QStringLiteral("見本建設株式会社")},
        {QStringLiteral("契約者名"), QStringLiteral("見本　一郎")},
        {QStringLiteral("担当者"), QStringLiteral("見本　花子")},
        {QStringLiteral("工事価格"), QStringLiteral("46,371,630")},
        {QStringLiteral("消費税"), QStringLiteral("2,318,581")},
        {QStringLiteral("工事費"), QStringLiteral("48,690,211")},
        {QStringLiteral("工事名"), QStringLiteral("見本川護岸改修工事")},
        {QStringLiteral("工事場所"), QStringLiteral("見本県見本市見本町地内")},
        {QStringLiteral("工期自年月日"), QStringLiteral("10 年 10 月 10 日")},
        {QStringLiteral("工期至年月日"), QStringLiteral("12 年 12 月 12 日")},
        {QStringLiteral("工事概要１"), QStringLiteral("概要01")},
        {QStringLiteral("工事概要２"), QStringLiteral("概要02")},
        {QStringLiteral("工事概要３"), QStringLiteral("概要03")},
        {QStringLiteral("見積有効期限"), QStringLiteral("12 年 10 月 21 日")},
        {QStringLiteral("支払条件"), QStringLiteral("支払条件01")},
        {QStringLiteral("備考"), QStringLiteral("備考01")},
        {QStringLiteral("ＴＥＬ"), QStringLiteral("000-0000-0000")},
        {QStringLiteral("ＦＡＸ"), QStringLiteral("000-0000-0001")},
        {QStringLiteral("施工区分"), QStringLiteral("請負")},
        {QStringLiteral("設計説明１"), QStringLiteral("説明・・・１")},
        {QStringLiteral("設計説明２"), QStringLiteral("説明・・・２")},
        {QStringLiteral("設計説明３"), QStringLiteral("説明・・・３")},
        {QStringLiteral("予算科目"), QStringLiteral("科目－１")},
        {QStringLiteral("目"), QStringLiteral("目－１")},
        {QStringLiteral("目の細分"), QStringLiteral("細分－１")},
        {QStringLiteral("事業名"), QStringLiteral("事業－１")},
    };
    return samples;
}

// The sample unit price of the sheet.
const QString kName = QStringLiteral("筋芝工(芝付工)");
const QString kUnit = QStringLiteral("mm");
const QString kQuantity = QStringLiteral("100.01");
const QString kTableName = QStringLiteral("表名－００１");
const QString kPrice = QStringLiteral("1,290");
const QString kTotal = QStringLiteral("129,024");
// The page count follows from this and the format's rows per page: with 4 rows to a page, ten rows
// fill pages of 4, 4 and 2.
constexpr int kSampleRows = 10;

const TablePage::HeadTexts& sampleHead()
{
    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // a new text goes in at its field's place and not at the end.
    static const TablePage::HeadTexts head{.gou = QStringLiteral("第　 5　 号"),
                                           .gouHyomei = kTableName,
                                           .code = QStringLiteral("コード-01"),
                                           .name = kName,
                                           .kikaku = QStringLiteral("砂・砂質土"),
                                           .tani = kUnit,
                                           .kijunSuryo = kQuantity,
                                           .tanka = kPrice,
                                           .gokei = kTotal,
                                           .tekiyo = QStringLiteral("摘要-----01"),
                                           .memo = {QStringLiteral("メモ・・・０１"),
                                                    QStringLiteral("メモ・・・０２"),
                                                    QStringLiteral("メモ・・・０３")}};
    return head;
}

// The test sheet shows every item a printed sheet can show: a construction
// unit price's sheet with 号, codes and prices all chosen.
constexpr TablePage::HeadShown kShowAll{.gou = true, .code = true};

// Numbers every text so that a reader can tell which row and line landed where: row 3 gives 名称03,
// and its second remark line gives 摘要03-2. The quantities and amounts are the same fixed texts in
// each row and are not calculated.
TablePage::RowTexts sampleRow(int n)
{
    const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    TablePage::RowTexts row{.name = QStringLiteral("名称") + nn,
                            .kikaku = QStringLiteral("規格") + nn,
                            .tani = QStringLiteral("単位") + nn,
                            .suryo = QStringLiteral("1000.01"),
                            .tanka = QStringLiteral("20,000"),
                            .kingaku = QStringLiteral("300,000"),
                            .tekiyo = {},
                            .memo = {}};
    // Remarks and memos have three lines each, and both arrays are indexed by the same k, so the
    // limit has to fit the two of them.
    for (int k = 0; k < 3; ++k) {
        const QString line = nn + u'-' + QString::number(k + 1);
        row.tekiyo[std::size_t(k)] = QStringLiteral("摘要") + line;
        row.memo[std::size_t(k)] = QStringLiteral("メモ--") + line;
    }
    return row;
}

// Hands back the last entry of the list, so it relies on addPageCanvas having appended the new
// page there. The list shares ownership, which keeps the page alive after the returned pointer is
// dropped.
std::shared_ptr<MakeMeta> newPage(std::vector<std::shared_ptr<MakeMeta>>& pages,
                                  const FmtRecord& fmt)
{
    (void)TablePage::addPageCanvas(pages, fmt, kCountLimit);
    return pages.back();
}

// The unit-price sheet drawn as a printed sheet is, page after page, with
// the sample data. Only the data differ from a print: the placeholders stand
// for the table name and the footer, which the print takes from the client's
// settings, the footer stands where the format puts it, and no page number
// is printed.
class Sheet
{
public:
    // The column edges and the rows per page are worked out once here, so every page of the sheet
    // uses the same grid.
    explicit Sheet(const FmtRecord& fmt)
        : fmt_(fmt), grid_(SekkeiGrid::CalcColumnEdges(fmt)), rows_(SekkeiGrid::rowsPerPage(fmt))
    {}

    // Can be called once per object, because the finished pages are moved out at the end.
    std::vector<std::shared_ptr<MakeMeta>> record()
    {
        // Starting with a full page makes the first row open page one through the same test that
        // opens the later ones.
        int p = rows_;
        for (int n = 1; n <= kSampleRows; ++n) {
            if (p >= rows_) {
                openPage();
                p = 0;
            }
            TablePage::printTableRow(c(), fmt_, grid_, p, sampleRow(n));
            ++p;
        }
        const FmtHyoSet2& s = fmt_.HyoSet2;
        // Here p is the number of rows already used on the last page. With 4 rows to a page it is
        // 2 after the tenth row; with 5 it is 5, a full page, and the placing rule has to decide
        // from that whether the total needs a new page.
        const SekkeiGrid::TotalsPlace place =
            SekkeiGrid::placeTotals(s.GoukeiGyoHyouji, s.GoukeiGyoStyle, kIchiiKind, rows_, p);
        if (place.print) {
            if (place.newPage)
                openPage();
            TablePage::printTotalsLine(c(), fmt_, grid_, place.row, QStringLiteral("合 計 金 額"),
                                       kTotal);
            // The second line can need a page of its own even when the first did not, so it has
            // its own flag. The page must be opened before c() is asked for, or the line would
            // land on the previous one.
            if (place.second) {
                if (place.newPage2)
                    openPage();
                TablePage::printTotalsLine(c(), fmt_, grid_, place.row2,
                                           kQuantity + kUnit + QStringLiteral("当たり単価"),
                                           kPrice);
            }
        }
        // Pages are closed only after the totals, since until then the last one may still be drawn
        // on.
        for (const auto& page : pages_)
            page->CloseMeta();
        // A member is not moved implicitly on return; without the move the whole list would be
        // copied.
        return std::move(pages_);
    }

private:
    // The totals follow the rule of a unit-price table, which has the
    // second line.
    static constexpr int kIchiiKind = 1;

    // The page now being drawn, which is the last one opened. It must not be called before the
    // first openPage, as the list is then empty.
    MakeMeta& c() { return *pages_.back(); }

    void openPage()
    {
        // The reference stays valid because pages_ holds the page, even if the list itself is
        // reallocated later.
        MakeMeta& page = *newPage(pages_, fmt_);
        TablePage::Frame frame;
        frame.title = QStringLiteral("××××表（表名・フッタで入力）");
        frame.footer = true;
        frame.footerText = QStringLiteral("××××会社（表名・フッタで入力）");
        frame.footerPos = fmt_.Footer.HPos;
        TablePage::drawPageForm(page, fmt_, frame, &sampleHead(), kShowAll);
        TablePage::drawTableGrid(page, fmt_, grid_);
    }

    // Not a copy: the caller's format must outlive this object. SheetPages meets this by using the
    // object up within one call.
    const FmtRecord& fmt_;
    SekkeiGrid::ColumnGrid grid_;
    int rows_;
    std::vector<std::shared_ptr<MakeMeta>> pages_;
};

} // namespace

QString CoverSample(const QString& item)
{
    return coverSamples().value(item);
}

// Goes through the renderer's own item lookup with the same head texts and switches as the drawn
// sheet, so both show the same value for an item.
QString SheetSample(const QString& item)
{
    return TablePage::headItem(item, sampleHead(), kShowAll);
}

std::vector<std::shared_ptr<MakeMeta>> CoverPages(const FmtRecord& fmt)
{
    std::vector<std::shared_ptr<MakeMeta>> pages;
    MakeMeta& c = *newPage(pages, fmt);
    TablePage::drawCover(c, fmt, &CoverSample);
    c.CloseMeta();
    return pages;
}

std::vector<std::shared_ptr<MakeMeta>> SheetPages(const FmtRecord& fmt)
{
    return Sheet(fmt).record();
}

void Preview(const FmtRecord& fmt, int target, QWidget* parent)
{
    try {
        // Recording is inside the try block too, so an error while drawing is reported like one
        // from the output. Any target other than 0 means the sheet, and any paper direction other
        // than 2 is passed on as 1.
        const auto pages = target == 0 ? CoverPages(fmt) : SheetPages(fmt);
        (void)report::OutputPages(pages, fmt.HyoSet2.YousiHoukou == 2 ? 2 : 1,
                                  report::Output::Preview, parent, true, kCountLimit);
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), vbCritical, QStringLiteral("テストプレビュー"));
    }
}

} // namespace Print
