/*
 * Turns ready-formatted grid rows into recorded pages or into CSV text. RecordHyo walks the rows
 * once: newPage draws the frame, headings, page number and footer and appends the page, and the
 * rows after it are drawn on the last page of the list. WriteHyoCsv makes the same walk with its
 * own block length and shares levelOf, opensBlock and pageText with the printed form. Page number
 * style and footer text come from the globals in VrkDec, so these must be filled before either
 * function is called.
 */
#include "designprint/gui/VrkPrtHyo.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/CsvRecord.h"
#include "designprint/core/VrkPrtParam.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "report/gui/MakeMeta.h"

namespace VrkPrtHyo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kCyokko = QStringLiteral("直接工事費");

constexpr int Left = MakeMeta::TA_LEFT;
constexpr int Right = MakeMeta::TA_RIGHT;
constexpr int Center = MakeMeta::TA_CENTER;
constexpr int Bottom = MakeMeta::TA_BOTTOM;

// The frame holds exactly RowsPerPage rows: 450 + 15 * 100 = 1950. A change to the row height, an
// edge or the row count has to keep this sum.
constexpr double TableLeft = 130, TableRight = 2810, TableTop = 350, HeadBottom = 450,
                 TableBottom = 1950, RowHeight = 100;
// Column c lies between kEdges[c] and kEdges[c + 1], so eight edges make seven columns. The outer
// two must equal TableLeft and TableRight.
constexpr double kEdges[] = {130, 640, 1050, 1330, 1480, 1840, 2200, 2810};

// n counts from 1. QList::value gives an empty string past the end, so a short row needs no length
// check by the callers.
QString field(const HyoPrtGyo& row, int n)
{
    return row.value(n - 1);
}

// Only the first level name is compared, with surrounding blanks ignored.
bool opensBlock(const HyoPrtGyo& row)
{
    return field(row, 1).trimmed() == kCyokko;
}

QString pageText(int n)
{
    return VrkDec::gPageOpt.IPageStyle1 + QString::number(n) + VrkDec::gPageOpt.IPageStyle2;
}

void text(MakeMeta& m, const QString& s, double x, double y, double size, int align = Left)
{
    m.PrintMeta(s, x, y, true, size, false, {}, align);
}

// A value in column c (from 0), narrowed when longer than the column.
void cell(MakeMeta& m, const QString& s, int c, double y, int align)
{
    m.printInCell(s, kEdges[c] + 10, kEdges[c + 1] - 10, y, true, 30, false, {}, align);
}

// Gives the x position together with the alignment that belongs to it: 1 is the centre, 2 the
// right edge, and other values fall back to the left edge.
std::pair<double, int> across(qint32 where)
{
    if (where == 1)
        return {1470, Center};
    if (where == 2)
        return {TableRight, Right};
    return {TableLeft, Left};
}

void newPage(VrkPrt::Pages& pages, const CVrkSekkei& doc, const QString& title,
             const QString& sideText, const HyoInpParam& o)
{
    auto page = std::make_shared<MakeMeta>();
    MakeMeta& m = *page;
    m.CreateMeta(2850, 2100);
    m.FontName(kMincho);
    text(m, title, 1350, 150, 60, Center);
    m.printInCell(doc.Title.Kojimei, TableLeft, TableRight, 220, true, 40, false);
    // The side's name stands at the end of the description's line.
    m.printInCell(doc.Title.Setumei1, TableLeft, 2330, 270, true, 40, false);
    text(m, sideText, 2350, 270, 35);
    m.BoxMeta2(TableLeft, TableTop, TableRight, TableBottom, 0, 2, 0);
    // The lines run from 450 to 1850; the bottom edge at 1950 is already part of the box.
    for (int i = 0; i < RowsPerPage; ++i)
        m.LineMeta(TableLeft, HeadBottom + RowHeight * i, TableRight, HeadBottom + RowHeight * i, 0,
                   2, 0);
    for (int c = 1; c < 7; ++c)
        m.LineMeta(kEdges[c], TableTop, kEdges[c], TableBottom, 0, 2, 0);
    static const QString heads[] = {QStringLiteral("工事区分・工種・種別・細別"),
                                    QStringLiteral("規   格"),
                                    QStringLiteral("数   量"),
                                    QStringLiteral("単 位"),
                                    QStringLiteral("単   価"),
                                    QStringLiteral("金   額"),
                                    QStringLiteral("備   考")};
    for (int c = 0; c < 7; ++c)
        text(m, heads[c], (kEdges[c] + kEdges[c + 1]) / 2, 385, 30, Center);
    // The new page is not in the list yet, hence the + 1.
    const int number = int(pages.size()) + 1;
    if (o.PageDisp == 1) {
        const auto [x, align] = across(VrkDec::gPageOpt.IPagePoint_H);
        // Ten units per step: a setting of 5 puts the number at 2000 below the table or at 300
        // above it. Above the table the text hangs from its bottom edge, so that it grows away
        // from the frame.
        const double offset = 10.0 * VrkDec::gPageOpt.IPagePoint_V;
        if (VrkDec::gPageOpt.IPagePoint != 0)
            text(m, pageText(number), x, TableBottom + offset, 35, align);
        else
            text(m, pageText(number), x, TableTop - offset, 35, align | Bottom);
    }
    if (o.FooterDisp == 1) {
        const auto [x, align] = across(o.FooterPoint_H);
        text(m, VrkDec::gHyomeiFoot.Footer, x, 1960, 35, align);
    }
    pages.push_back(std::move(page));
}

} // namespace

int levelOf(const HyoPrtGyo& row)
{
    // The leftmost filled name wins, and a name of blanks alone counts as empty.
    for (int l = 1; l <= 4; ++l) {
        if (!field(row, l).trimmed().isEmpty())
            return l;
    }
    return 0;
}

void RecordHyo(const CVrkSekkei& document, const QString& title, const QString& sideText,
               const QList<HyoPrtGyo>& rows, const HyoInpParam& options, VrkPrt::Pages& pages)
{
    pages.clear();
    // Starting with a full page makes the first row open page one; an empty row list therefore
    // gives no pages at all.
    int r = RowsPerPage;
    for (const HyoPrtGyo& row : rows) {
        // One test covers both reasons, so a block row that falls on a full page opens one page,
        // not two.
        if (r == RowsPerPage || opensBlock(row)) {
            newPage(pages, document, title, sideText, options);
            r = 0;
        }
        MakeMeta& m = *pages.back();
        const double t = HeadBottom + RowHeight * r;
        // The boxes hold two lines; a longer text is narrowed into them.
        const QList<double> two{t + 13, t + 56};
        // Each level moves the name 30 units to the right and lowers the length limit by one:
        // level 3 starts at 200 with a limit of 30. A row without a level prints its other columns
        // only.
        if (const int level = levelOf(row))
            m.printInLines(field(row, level), 140 + 30 * (level - 1), 630, two, 33 - level, true,
                           30);
        m.printInLines(field(row, 5), 650, 1040, two, 26, true, 30);
        cell(m, field(row, 6), 2, t + 35, Right);
        cell(m, field(row, 7), 3, t + 35, Left);
        cell(m, field(row, 8), 4, t + 35, Right);
        cell(m, field(row, 9), 5, t + 35, Right);
        m.printInLines(field(row, 10), 2210, 2800, two, 40, true, 30);
        ++r;
    }
    // Closing waits until all rows are drawn, because rows are still added to a page after newPage
    // has returned.
    for (const auto& page : pages)
        page->CloseMeta();
}

int WriteHyoCsv(const CVrkSekkei& document, const QString& title, const QString& sideText,
                const QList<HyoPrtGyo>& rows, const HyoInpParam& options, const QString& fileName)
{
    csv::Writer out;
    // Blocks here are RowsPerCsvBlock rows long, so their numbers can differ from the printed page
    // numbers: 40 rows without a block row make three pages but two blocks.
    int inBlock = RowsPerCsvBlock;
    int block = 0;
    for (const HyoPrtGyo& row : rows) {
        if (inBlock == RowsPerCsvBlock || opensBlock(row)) {
            ++block;
            out.texts({title});
            out.texts({document.Title.Kojimei});
            out.texts({document.Title.Setumei1});
            out.texts({sideText});
            if (options.PageDisp == 1)
                out.texts({pageText(block)});
            if (options.FooterDisp == 1)
                out.texts({VrkDec::gHyomeiFoot.Footer});
            out.texts({QStringLiteral("名   称"), QStringLiteral("品質・形状・寸法"),
                       QStringLiteral("数   量"), QStringLiteral("単 位"),
                       QStringLiteral("単   価"), QStringLiteral("金   額"),
                       QStringLiteral("備   考")});
            inBlock = 0;
        }
        const int level = levelOf(row);
        // The level shows as two leading blanks per step, so a level 3 name follows four blanks. A
        // row without a name gets eight blanks instead of an empty field.
        const QString name =
            level == 0 ? QString(8, u' ') : QString(2 * (level - 1), u' ') + field(row, level);
        out.texts({name, field(row, 5), field(row, 6), field(row, 7), field(row, 8), field(row, 9),
                   field(row, 10)});
        ++inBlock;
    }
    // The file name is first used here, after all records have been gathered in memory.
    return out.saveTold(fileName);
}

} // namespace VrkPrtHyo
