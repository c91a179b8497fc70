/*
 * Turns the chosen tables of a design document into a workbook with one sheet per family.
 * PrintSekkeisyoExcel calls BuildPlan, which has CollectBlocks cut each family's tables into
 * fixed-height blocks and writeBlock place them one below another on the family's sheet; the
 * finished plan then goes to the workbook writer. Blocks keep the full data, and the options for
 * amounts, 号 and code are applied only when cells are written. Errors come back as a status and
 * message text, and nothing is shown here.
 */
#include "designprint/core/VrkPrtSekkeisyoExcel.h"

#include "designprint/core/SekkeiTables.h"
#include "designprint/core/SheetPlan.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/core/XlsxWriter.h"
#include "job/core/VrkDec.h"

#include <array>

namespace VrkPrtSekkeisyoExcel {
namespace {

using xlsx::CellFormat;
using xlsx::HAlign;
using xlsx::VAlign;

const QString kMincho = QStringLiteral("ＭＳ 明朝");
// The style word of a header font: "Regular" is what the file format
// documents, and every spreadsheet program reads it.
const QString kHeadFont = QStringLiteral("&\"ＭＳ 明朝,Regular\"");

struct Family
{
    int kind;
    const PrtTarget PrtSekkeiParam::*target;
    const char* sheetName;
};
// The order here is the order of the sheets. BuildPlan reports progress over this list while the
// total comes from keyCount over kSekkeiFamilies, so both have to cover the same targets. The
// cover is not among them, so a request for the cover alone gives no sheet.
const std::array<Family, 5> kFamilies = {{
    {kUchiwake, &PrtSekkeiParam::TgtUchiwake, "設計内訳書"},
    {kIchii, &PrtSekkeiParam::TgtIchii, "一位単価"},
    {kSekou, &PrtSekkeiParam::TgtSekou, "施工単価"},
    {kKyotu, &PrtSekkeiParam::TgtKyotu, "共通単価"},
    {kKiso, &PrtSekkeiParam::TgtKiso, "基礎単価"},
}};

ExcelRow excelRow(const SheetRowRec& r)
{
    ExcelRow e;
    e.Meisyo = r.Meisyo;
    e.Kikaku = r.Kikaku;
    e.Tani = r.Tani;
    e.Suryo = r.Suryo;
    e.Tanka = r.Tanka;
    e.Kingaku = r.Kingaku;
    e.Tekiyo = r.Tekiyo;
    e.GouLabel = r.GouLabel;
    e.Code = r.CodeLine;
    e.kind = r.kind;
    return e;
}

// The result has no rows yet; tableBlocks copies it each time it opens a block, which repeats the
// header.
ExcelBlock header(const SheetHeadRec& h)
{
    ExcelBlock b;
    b.Gou = h.Gou;
    b.Meisyo = h.Meisyo;
    b.KSuryo = h.KSuryo;
    b.Tani = h.Tani;
    b.Tanka = h.Tanka;
    b.Code = h.Code;
    b.Kikaku = h.Kikaku;
    b.Tekiyo = h.Tekiyo;
    b.Gokei = h.Gokei;
    return b;
}

// A table's blocks: its rows twelve at a time under the same header; a table
// without rows gives one header-only block.
void tableBlocks(const SekkeiTable& t, QList<ExcelBlock>& blocks)
{
    const ExcelBlock head = header(t.head);
    if (t.rows.isEmpty()) {
        blocks.append(head);
        return;
    }
    // open points into blocks, and an append may move the elements, so it is set again right after
    // each one.
    ExcelBlock* open = nullptr;
    auto add = [&](const ExcelRow& row) {
        if (!open || open->rows.size() >= BlockRows) {
            blocks.append(head);
            open = &blocks.last();
        }
        open->rows.append(row);
    };
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        // A blank row parts sub-folders from sheets and uses up one of the block's rows. After 5
        // sub-folder rows it is the sixth; after exactly twelve it is left out, since the next row
        // opens a new block anyway.
        if (t.kind == kUchiwake && i == t.subFolderRows && t.subFolderRows > 0 && open &&
            open->rows.size() < BlockRows)
            open->rows.append(ExcelRow());
        add(excelRow(t.rows[i]));
    }
}

// Pads on the left so that amounts line up behind their label: "1,234,567" has 9 characters and
// gets 7 spaces. Text of 16 or more is returned whole, never cut.
QString rightIn16(const QString& text)
{
    return text.size() >= 16 ? text : QString(16 - text.size(), u' ') + text;
}

void setupPage(xlsx::Sheet& sheet, int kind, const PrtSekkeiParam& req)
{
    xlsx::PageSetup& p = sheet.page;
    // Header codes act on what follows them, so the order is section, font, size, then text. &P
    // stands for the page number.
    p.header = QStringLiteral("&C") + kHeadFont + QStringLiteral("&16") +
               headerText(VrkDec::gHyomeiFoot.Hyoudai[size_t(kind)]);
    if (req.PageDisp == 1)
        p.header += QStringLiteral("&R") + kHeadFont + QStringLiteral("&10P.&P");
    if (req.FooterDisp == 1) {
        static const char* const places[] = {"&L", "&C", "&R"};
        // A position outside 0 to 2 falls back to the left, which also keeps the index inside
        // places.
        const int at = req.FooterPoint_H >= 0 && req.FooterPoint_H <= 2 ? req.FooterPoint_H : 0;
        p.footer = QString::fromLatin1(places[at]) + kHeadFont + QStringLiteral("&10") +
                   headerText(VrkDec::gHyomeiFoot.Footer);
    }
    p.marginLeft = 0.590551181102362;
    p.marginRight = 0.511811023622047;
    p.marginTop = 0.984251968503937;
    p.marginBottom = 0.78740157480315;
    p.marginHeader = 0.590551181102362;
    p.marginFooter = 0.511811023622047;
    p.landscape = true;
    p.paperSize = 9;
    p.scale = 100;
    const double widths[] = {25, 25, 7.63, 15, 15, 18, 27.5};
    for (int c = 0; c < 7; ++c)
        sheet.setColumnWidth(c, widths[c]);
}

// A block is two header rows, a title row and then data from b + 3, so BlockHeight has to be at
// least BlockRows + 3 or the last rows would run into the next block.
void writeBlock(xlsx::Sheet& sheet, int index, const ExcelBlock& block, const PrtSekkeiParam& req)
{
    const int b = BlockHeight * index; // 0-based first row
    sheet.setRowHeight(b, 30.75);
    sheet.setRowHeight(b + 1, 30.75);
    sheet.setRowHeight(b + 2, 24.5);
    for (int r = b + 3; r < b + BlockHeight; ++r)
        sheet.setRowHeight(r, 35.5);

    sheet.borders(b, 0, b + 1, 6, true, false, false);
    sheet.borders(b + 2, 0, b + BlockHeight - 1, 6, true, true, true);

    const int last = b + BlockHeight - 1;
    sheet.format(b, 0, b + 1, 6, [](CellFormat& f) { f.vAlign = VAlign::Center; });
    sheet.format(b + 2, 0, b + 2, 6, [](CellFormat& f) {
        f.hAlign = HAlign::Center;
        f.vAlign = VAlign::Center;
    });
    sheet.format(b + 3, 0, last, 1, [](CellFormat& f) {
        f.vAlign = VAlign::Top;
        f.wrap = true;
    });
    sheet.format(b + 3, 2, last, 2, [](CellFormat& f) { f.vAlign = VAlign::Center; });
    // Quantity, unit price and amount arrive as finished strings; the cells are marked as text and
    // aligned right to look like numbers.
    sheet.format(b + 3, 3, last, 5, [](CellFormat& f) {
        f.textFormat = true;
        f.hAlign = HAlign::Right;
        f.vAlign = VAlign::Center;
    });
    // 摘要 holds three lines (the 号 label and the code below it); without
    // wrapping they would show as one.
    sheet.format(b + 3, 6, last, 6, [](CellFormat& f) {
        f.vAlign = VAlign::Top;
        f.wrap = true;
    });

    // With Kananuki 1 the labels 単価 and 合計金額 stay, but their values and the price cells of the
    // rows are left out.
    const bool money = req.Kananuki != 1;
    sheet.setText(b, 0, req.GouDisp == 1 ? block.Gou : QString());
    sheet.setText(b, 1, block.Meisyo);
    sheet.setText(b, 4, QStringLiteral("基準数量"));
    sheet.setText(b, 5, block.KSuryo + QStringLiteral("  ") + block.Tani);
    sheet.setText(b, 6, QStringLiteral("単価    ") + (money ? rightIn16(block.Tanka) : QString()));
    sheet.setText(b + 1, 0, req.CodeDisp == 1 ? block.Code : QString());
    sheet.setText(b + 1, 1, block.Kikaku);
    sheet.setText(b + 1, 3, block.Tekiyo);
    sheet.setText(b + 1, 6, QStringLiteral("合計金額") + (money ? rightIn16(block.Gokei) : QString()));
    const char* const titles[] = {"名    称", "規    格", "単位", "数    量",
                                  "単    価", "金    額", "摘    要"};
    for (int c = 0; c < 7; ++c)
        sheet.setText(b + 2, c, QString::fromUtf8(titles[c]));
    for (qsizetype j = 0; j < block.rows.size(); ++j) {
        const ExcelRow& row = block.rows[j];
        const int r = b + 3 + int(j);
        sheet.setText(r, 0, row.Meisyo);
        sheet.setText(r, 1, row.Kikaku);
        sheet.setText(r, 2, row.Tani);
        sheet.setText(r, 3, row.Suryo);
        if (money) {
            sheet.setText(r, 4, row.Tanka);
            sheet.setText(r, 5, row.Kingaku);
        }
        // Both line breaks are written whatever the options, so each part keeps its line: 摘要 "A"
        // with the 号 off and code "B" gives "A", an empty line, "B".
        sheet.setText(r, 6, row.Tekiyo + u'\n' + (req.GouDisp == 1 ? row.GouLabel : QString()) +
                                u'\n' + (req.CodeDisp == 1 ? row.Code : QString()));
    }
}

} // namespace

// A single & starts a control code in a header or footer, so "A&B" has to be passed as "A&&B" to
// print as typed.
QString headerText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QStringLiteral("&"), QStringLiteral("&&"));
    return escaped;
}

int CollectBlocks(int kind, int side, const CVrkSekkei& document, const PrtTarget& target,
                  QList<ExcelBlock>& blocks)
{
    // Cleared first, so a failed collection leaves an empty list and not blocks from an earlier
    // call.
    blocks.clear();
    QList<SekkeiTable> tables;
    const int status = SekkeiTables::Collect(kind, side, document, target, tables);
    if (status != 0)
        return status;
    if (kind != kKiso) {
        for (const SekkeiTable& t : tables)
            tableBlocks(t, blocks);
        return 0;
    }
    // The basic list opens a block before a key whenever none is open or the
    // open one is full, whether or not the key names a unit price.
    ExcelBlock* open = nullptr;
    // The basic list is read from the first table alone, so a successful Collect has to supply one
    // for kKiso.
    for (const SheetRowRec& row : tables.first().rows) {
        if (!open || open->rows.size() >= BlockRows) {
            blocks.append(ExcelBlock());
            open = &blocks.last();
        }
        // An unresolved row may open a block but takes no place in it: twelve resolved rows
        // followed by an unresolved one give two blocks, the second empty.
        if (row.kind != SheetRowRec::Unresolved)
            open->rows.append(excelRow(row));
    }
    return 0;
}

int BuildPlan(const CVrkSekkei& document, const PrtSekkeiParam& request, xlsx::SheetPlan& plan,
              const VrkPrtSekkeisyo::Progress& progress)
{
    plan = xlsx::SheetPlan();
    CellFormat base;
    base.fontName = kMincho;
    base.fontSize = 10;
    const qsizetype total = VrkPrtSekkeisyo::keyCount(request);
    qsizetype done = 0;
    for (const Family& f : kFamilies) {
        const PrtTarget& target = request.*(f.target);
        if (target.TgtFlag != 1)
            continue;
        QList<ExcelBlock> blocks;
        const int status = CollectBlocks(f.kind, request.Sekkeikubun, document, target, blocks);
        if (status != 0)
            return status;
        // Counted before the check for empty blocks, so a family that yields no sheet still moves
        // progress on.
        done += target.TgtCount();
        if (progress)
            progress(done, total);
        if (blocks.isEmpty())
            continue;
        plan.sheets.emplace_back(QString::fromUtf8(f.sheetName), base);
        // This reference is used only within the current pass; adding the next sheet may move the
        // earlier ones.
        xlsx::Sheet& sheet = plan.sheets.back();
        setupPage(sheet, f.kind, request);
        for (qsizetype i = 0; i < blocks.size(); ++i)
            writeBlock(sheet, int(i), blocks[i], request);
    }
    plan.activeSheet = 0;
    // -1 stands for a plan without sheets, and PrintSekkeisyoExcel tells it apart from the key
    // errors passed on above.
    return plan.sheets.empty() ? -1 : 0;
}

int PrintSekkeisyoExcel(const CVrkSekkei& document, const PrtSekkeiParam& request,
                        const QString& fileName, QString& message,
                        const VrkPrtSekkeisyo::Progress& progress)
{
    message.clear();
    xlsx::SheetPlan plan;
    const int status = BuildPlan(document, request, plan, progress);
    if (status == -1) {
        message = QStringLiteral("出力すべきデータがありません");
        return -1;
    }
    const QString failed = QStringLiteral("処理中にエラーが発生しました\n");
    if (status != 0) {
        message = failed + VrkPrtSub::keyIndexErrorText();
        return status;
    }
    QString description;
    // The writer's description is used only on failure; after success message stays empty, as
    // cleared at the start.
    const int written = xlsx::writeWorkbook(plan, fileName, description);
    if (written != 0)
        message = failed + description;
    return written;
}

} // namespace VrkPrtSekkeisyoExcel
