/*
 * Builds the unit-price list, the summary by element and the labour, material and machine usage
 * statements as plain rows, then sends them to paper or to CSV. statements() resolves the
 * request's keys in the document and returns the chosen statements in a fixed order. RecordCyosyo
 * draws them through one PageRun, and WriteCyosyoCsv writes the same list as text lines. Both
 * start a new page with its headings after RowsPerPage rows, so their page numbers agree and a
 * change to that rule has to be made in both.
 */
#include "designprint/gui/VrkPrtCyosyo.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/CsvRecord.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/VrkPrtCyosyoData.h"
#include "designprint/core/VrkPrtSub.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "report/gui/MakeMeta.h"

#include <algorithm>
#include <vector>

namespace VrkPrtCyosyo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");

constexpr int Left = MakeMeta::TA_LEFT;
constexpr int Right = MakeMeta::TA_RIGHT;
constexpr int Center = MakeMeta::TA_CENTER;
constexpr int Bottom = MakeMeta::TA_BOTTOM;

// The space between HeadBottom and TableBottom is 1680, which holds 14 rows of 120; RowsPerPage
// must agree with it.
constexpr double TableLeft = 150, TableRight = 2750, TableTop = 250, HeadBottom = 330,
                 TableBottom = 2010, RowHeight = 120;

// One row as it is printed: seven columns (施工単価一覧表 and the usage
// statements) or the ten of 要素別集計書.
struct Row
{
    // All columns but the last: six cells in the seven-column table, nine in the ten-column one.
    // The last column is filled from tekiyo.
    QStringList cells;
    QStringList tekiyo; // the 摘要 lines
};

struct Statement
{
    Statement(QString t, bool y = false) : title(std::move(t)), yoso(y) {}

    QString title;
    bool yoso = false;
    QList<Row> rows;
    // Usage statements: the total line's label and amount.
    bool total = false;
    QString label;
    QString amount;
};

// One more edge than columns, the outer two equal to TableLeft and TableRight. draw() has the
// limits of the last column written out as numbers, so they must move together with these.
const double kEdges7[] = {150, 550, 950, 1100, 1400, 1700, 2050, 2750};
const double kEdges10[] = {150, 450, 750, 1050, 1260, 1470, 1680, 1890, 2100, 2310, 2750};

// The order here has to match the order in which statements() fills the cells.
QStringList headings(bool yoso)
{
    if (yoso)
        return {QStringLiteral("号 番 号"), QStringLiteral("名   称"),
                QStringLiteral("規   格"),  QStringLiteral("労 務 費"),
                QStringLiteral("資  材"),   QStringLiteral("機械・損料"),
                QStringLiteral("外 注 費"), QStringLiteral("そ の 他"),
                QStringLiteral("合   計"),  QStringLiteral("摘   要")};
    return {QStringLiteral("名   称"), QStringLiteral("規   格"), QStringLiteral("単 位"),
            QStringLiteral("数   量"), QStringLiteral("単   価"), QStringLiteral("金   額"),
            QStringLiteral("摘   要")};
}

QString num(const QString& text)
{
    return SekkeiTables::amountText(text);
}

QList<Statement> statements(const CVrkSekkei& doc, const PrtCyosyoParam& r)
{
    QList<Statement> out;
    // Any Sekkeikubun other than 1 is read as side 0.
    const int side = r.Sekkeikubun == 1 ? 1 : 0;
    if (r.Itiran.TgtFlag == 1) {
        Statement s(QStringLiteral("施 工 単 価 一 覧 表"));
        for (const QString& key : r.Itiran.TgtKeys) {
            const CVrkTanka* sheet = nullptr;
            // A key that no longer leads to a sheet is passed over without a message, and the list
            // is simply shorter. The unit-price keys below are treated the same way.
            if (VrkPrtSub::SheetByKey(doc, key, sheet) != 0 || !sheet)
                continue;
            const CVrkTankaS& t = side == 1 ? sheet->Hen : sheet->Gen;
            // A list of unit prices has no quantity or amount, so those cells stay empty to keep
            // the seven columns in step with the headings.
            s.rows.append(
                Row{QStringList{sheet->meisyo, sheet->Kikaku, sheet->Tani, QString(), num(t.tanka),
                                QString()},
                    QStringList{sheet->Tekiyo, sheet->gou + sheet->gouHyomei, QString()}});
        }
        // Both key lists are looked up in the same collection of the chosen side; the Sekou keys
        // are listed before the Kyotu ones.
        for (const QStringList* keys : {&r.Itiran.SekouKeys, &r.Itiran.KyotuKeys}) {
            for (const QString& key : *keys) {
                const CVrkSekouTan* t = nullptr;
                if (VrkPrtSub::SekouTanByKey(side, doc, key, t) != 0 || !t)
                    continue;
                s.rows.append(
                    Row{QStringList{t->Sekou.Name, t->Sekou.kikaku, t->Sekou.Tani, QString(),
                                    num(t->Sekou.tanka), QString()},
                        QStringList{t->Sekou.Tekiyou, t->gou + t->gouHyomei, t->Sekou.CODE}});
            }
        }
        // Added even when no key was found. Without rows or a total line it yields neither a page
        // nor a CSV line.
        out.append(s);
    }
    if (r.Yoso.TgtFlag == 1) {
        Statement s(QStringLiteral("要 素 別 集 計 書"), true);
        for (const QString& key : r.Yoso.TgtKeys) {
            const CVrkTanka* sheet = nullptr;
            if (VrkPrtSub::SheetByKey(doc, key, sheet) != 0 || !sheet)
                continue;
            const CVrkTankaS& t = side == 1 ? sheet->Hen : sheet->Gen;
            QStringList amounts;
            // With GaicyuKeijo on, a sheet marked as subcontracted shows its whole amount under
            // 外注費 and 0 under the other four, instead of its own split.
            if (r.GaicyuKeijo == 1 && t.Gaicyu == 1) {
                const QString zero = QStringLiteral("0");
                amounts = {zero, zero, zero, num(t.kingaku), zero};
            } else {
                // The stored order of the cost items differs from the printed one: labour is item
                // 2, material 1, machinery 4, subcontract 3 and the rest 0.
                for (int item : {2, 1, 4, 3, 0})
                    amounts << num(t.Himokus[size_t(item)].Gaku);
            }
            s.rows.append(Row{QStringList{sheet->gou, sheet->meisyo, sheet->Kikaku} + amounts +
                                  QStringList{num(t.kingaku)},
                              QStringList{sheet->Tekiyo, t.Gyosyamei}});
        }
        out.append(s);
    }
    const struct
    {
        const StatementList* list;
        const char* title;
        const char* label;
    } usage[] = {{&r.Roumu, "使 用 労 務 調 書", "労 務 計"},
                 {&r.Sizai, "使 用 資 材 調 書", "資 材 計"},
                 {&r.Kikai, "使 用 機 械 調 書", "機 械 計"}};
    for (const auto& u : usage) {
        if (u.list->TgtFlag != 1)
            continue;
        Statement s(QString::fromUtf8(u.title));
        // The empty middle entry keeps the code on the third 摘要 line, where the unit-price list
        // has it too.
        for (const CyosyoGyo& g : u.list->Rows)
            s.rows.append(Row{QStringList{g.Meisyo, g.Kikaku, g.Tani,
                                          VrkKiteiDec::FormatFixed(g.Suryo, 3, 15), num(g.Tanka),
                                          num(g.Kingaku)},
                              QStringList{g.Tekiyo, QString(), g.Code}});
        // The total line belongs to the usage statements alone. It is printed even when there are
        // no rows.
        s.total = true;
        s.label = QString::fromUtf8(u.label);
        // Summed in 64-bit fixed point: a total past 2,147,483,647 yen prints.
        s.amount = VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(Total(u.list->Rows)));
        out.append(s);
    }
    return out;
}

QString pageText(int n)
{
    return VrkDec::gPageOpt.IPageStyle1 + QString::number(n) + VrkDec::gPageOpt.IPageStyle2;
}

// One object serves all statements of a run: number_ starts again with each statement, while
// pages_ keeps growing, so MaxPages limits the run as a whole.
class PageRun
{
public:
    PageRun(const PrtCyosyoParam& r, VrkPrt::Pages& pages) : r_(r), pages_(pages) {}

    int statement(const Statement& s)
    {
        number_ = 0;
        const double* edges = s.yoso ? kEdges10 : kEdges7;
        const int columns = s.yoso ? 10 : 7;
        // Starting as if a page were full makes the first row open the first page, and lets a
        // statement without rows open none.
        int row = RowsPerPage;
        for (const Row& line : s.rows) {
            if (row == RowsPerPage) {
                if (!newPage(s, edges, columns))
                    return -1;
                row = 0;
            }
            draw(s, line, row, edges);
            ++row;
        }
        if (!s.total)
            return 0;
        // True when the last page is exactly full or there were no rows at all; the total then
        // gets a page of its own, in row 0.
        const bool alone = row == RowsPerPage;
        if (alone) {
            if (!newPage(s, edges, columns))
                return -1;
            row = 0;
        }
        MakeMeta& m = *pages_.back();
        const double y = HeadBottom + RowHeight * row + 45;
        m.printInCell(s.label, edges[1] + 15, edges[2] - 15, y, true, 30, false, {}, Center);
        // The amount keeps to the column its right end stands in.
        const double right = row == 0 ? 2020 : 2035;
        // Finds the column that contains the right end. For 2035 in the seven-column table the
        // first edge not below it is 2050, so left is 1700 and the amount may use 1715 to 2035,
        // which is the 金額 column.
        const double* const after = std::lower_bound(edges, edges + columns + 1, right);
        const double left = after == edges ? edges[0] : *(after - 1);
        m.printInCell(s.amount, left + 15, right, y, true, 30, false, {}, Right);
        return 0;
    }

private:
    static void text(MakeMeta& m, const QString& s, double x, double y, double size, int align)
    {
        m.PrintMeta(s, x, y, true, size, false, {}, align);
    }

    bool newPage(const Statement& s, const double* edges, int columns)
    {
        // Checked before anything is made, so a refused page leaves the list and the number
        // untouched.
        if (int(pages_.size()) >= MaxPages)
            return false;
        auto page = std::make_shared<MakeMeta>();
        MakeMeta& m = *page;
        m.CreateMeta(2850, 2100);
        m.FontName(kMincho);
        ++number_;
        text(m, s.title, 1350, 150, 50, Center);
        if (r_.Sekkeikubun == 1)
            text(m, QStringLiteral("(変更・予算)"), 2150, 180, 40, Left);
        m.BoxMeta2(TableLeft, TableTop, TableRight, TableBottom, 0, 2, 0);
        for (int i = 0; i < RowsPerPage; ++i)
            m.LineMeta(TableLeft, HeadBottom + RowHeight * i, TableRight,
                       HeadBottom + RowHeight * i, 0, 2, 0);
        for (int c = 1; c < columns; ++c)
            m.LineMeta(edges[c], TableTop, edges[c], TableBottom, 0, 2, 0);
        const QStringList heads = headings(s.yoso);
        for (int c = 0; c < columns; ++c)
            text(m, heads[c], (edges[c] + edges[c + 1]) / 2, 272, 35, Center);
        auto across = [](qint32 where) -> std::pair<double, int> {
            if (where == 1)
                return {1450, Center};
            if (where == 2)
                return {TableRight, Right};
            return {TableLeft, Left};
        };
        if (r_.PageDisp == 1) {
            const auto [x, align] = across(VrkDec::gPageOpt.IPagePoint_H);
            const double offset = 10.0 * VrkDec::gPageOpt.IPagePoint_V;
            if (VrkDec::gPageOpt.IPagePoint != 0)
                text(m, pageText(number_), x, TableBottom + offset, 40, align);
            else
                text(m, pageText(number_), x, TableTop - offset, 40, align | Bottom);
        }
        if (r_.FooterDisp == 1) {
            const auto [x, align] = across(r_.FooterPoint_H);
            text(m, VrkDec::gHyomeiFoot.Footer, x, TableBottom + 10, 35, align);
        }
        // Added once its frame is complete. From here on statement() and draw() reach it as the
        // last page, and it stays open until RecordCyosyo closes it.
        pages_.push_back(std::move(page));
        return true;
    }

    void draw(const Statement& s, const Row& line, int row, const double* edges)
    {
        MakeMeta& m = *pages_.back();
        const double t = HeadBottom + RowHeight * row;
        // Every box text stands in the lines of its box, never cut: 名称 and
        // 規格 (and 号) in two, the others in one.
        const QList<double> two{t + 20, t + 70};
        if (s.yoso) {
            for (int c = 0; c < 3; ++c)
                m.printInLines(line.cells[c], edges[c] + 15, edges[c + 1] - 15, two, 18, true, 30);
            // The five cost items and their sum, cells 3 to 8. Their columns are just 210 wide,
            // hence the smaller margins and type than elsewhere in the row.
            for (int c = 3; c < 9; ++c) {
                m.FontWHPortion(0.5);
                m.printInCell(line.cells[c], edges[c] + 10, edges[c + 1] - 10, t + 45, true, 25,
                              false, {}, Right);
            }
            // value() gives an empty string for an entry that is not there, so a row with fewer 摘要
            // lines still prints.
            m.printInLines(line.tekiyo.value(0), 2325, 2735, {t + 20}, 50, true, 30);
            m.printInLines(line.tekiyo.value(1), 2325, 2735, {t + 70}, 50, true, 30);
            return;
        }
        for (int c = 0; c < 2; ++c)
            m.printInLines(line.cells[c], edges[c] + 15, edges[c + 1] - 15, two, 23, true, 30);
        m.printInLines(line.cells[2], edges[2] + 15, edges[3] - 15, {t + 46}, 50, true, 30);
        for (int c = 3; c < 6; ++c)
            m.printInCell(line.cells[c], edges[c] + 15, edges[c + 1] - 15, t + 46, true, 30, false,
                          {}, Right);
        const double ys[] = {t + 8, t + 46, t + 84};
        for (int l = 0; l < 3; ++l)
            m.printInLines(line.tekiyo.value(l), 2065, 2735, {ys[l]}, 50, true, 30);
    }

    const PrtCyosyoParam& r_;
    VrkPrt::Pages& pages_;
    int number_ = 0;
};

} // namespace

int RecordCyosyo(const CVrkSekkei& document, const PrtCyosyoParam& request, VrkPrt::Pages& pages)
{
    pages.clear();
    PageRun run(request, pages);
    for (const Statement& s : statements(document, request)) {
        if (run.statement(s) != 0) {
            // Too many pages: those already drawn are closed and stay in the list, so the caller
            // has to go by the -1 and not by whether pages is empty.
            for (const auto& page : pages)
                page->CloseMeta();
            return -1;
        }
    }
    for (const auto& page : pages)
        page->CloseMeta();
    return 0;
}

int WriteCyosyoCsv(const CVrkSekkei& document, const PrtCyosyoParam& request,
                   const QString& fileName)
{
    csv::Writer out;
    for (const Statement& s : statements(document, request)) {
        int number = 0;
        // Writes what heads a page on paper. The number advances even when it is not printed, so
        // it counts the pages either way.
        auto head = [&] {
            ++number;
            if (request.PageDisp == 1)
                out.texts({pageText(number)});
            out.texts({s.title});
            if (request.Sekkeikubun == 1)
                out.texts({QStringLiteral("(変更・予算)")});
            out.texts(headings(s.yoso));
        };
        int row = RowsPerPage;
        for (const Row& line : s.rows) {
            if (row == RowsPerPage) {
                head();
                row = 0;
            }
            // One row becomes two CSV lines, the second with nine empty fields so that its text
            // falls under 摘要, the tenth column.
            if (s.yoso) {
                out.texts(line.cells + QStringList{line.tekiyo.value(0)});
                out.texts(QStringList(9) + QStringList{line.tekiyo.value(1)});
            } else {
                // Here a row becomes three lines; six empty fields bring the second and third 摘要
                // entries under the seventh column.
                QStringList first = line.cells;
                first << line.tekiyo.value(0);
                out.texts(first);
                out.texts(QStringList(6) + QStringList{line.tekiyo.value(1)});
                out.texts(QStringList(6) + QStringList{line.tekiyo.value(2)});
            }
            ++row;
        }
        if (s.total) {
            // As on paper, a total that follows a full page, or no rows at all, gets headings of
            // its own first.
            if (row == RowsPerPage)
                head();
            // The label goes into the second field and the amount into the sixth, the columns they
            // stand in on paper.
            out.texts({QString(), s.label, QString(), QString(), QString(), s.amount, QString(),
                       QString()});
        }
    }
    return out.saveTold(fileName);
}

} // namespace VrkPrtCyosyo
