/*
 * Lays out the summary of a design document as a workbook plan and has it written to a file. Rows
 * walks the folders and sheets into rows of texts, split into pages; headerSheet fills a title
 * sheet from the document's title data, and tableSheet sets the pages one below another on a sheet
 * of their own. Both sheet functions apply general looks first and exceptions after, since a later
 * format or border call overrides an earlier one. WriteSoukatuExcel runs the whole path and turns
 * failures into a message.
 */
#include "designprint/core/VrkPrtExcel.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/SheetPlan.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSekkeisyoExcel.h"
#include "designprint/core/VrkPrtSoukatuData.h"
#include "designprint/core/XlsxWriter.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"

namespace VrkPrtExcel {

namespace {

using xlsx::CellFormat;
using xlsx::HAlign;
using xlsx::VAlign;

const QString kMincho = QStringLiteral("ＭＳ 明朝");
// The style word of a header font: "Regular" is what the file format knows.
const QString kHeadFont = QStringLiteral("&\"ＭＳ 明朝,Regular\"");

// A folder with this Kubun shows its title and amounts but no unit or quantity.
constexpr qint32 SummaryKubun = 5;

QString quantity(const QString& value)
{
    return VrkKiteiDec::FormatFixed(value, 3, 15);
}

// Fills fields by position: 0 to 2 folder titles, 3 to 5 name, standard and unit, 6 to 8 quantity,
// unit price and amount of the Gen side, 9 to 11 the same of the Hen side, 12 the remark and 13
// the 号 label. tableSheet relies on these positions.
class Rows
{
public:
    explicit Rows(qint32 kananuki) : kananuki_(kananuki) {}

    void folder(const CVrkFol& f)
    {
        // The reference points into the last page's list; the calls below add rows and may move
        // it, so this row is finished first.
        SoukatuExcelRow& r = add();
        // The level picks the title's column; at another level the row still comes, without a
        // title.
        if (f.Level >= 1 && f.Level <= 3)
            r[size_t(f.Level - 1)] = f.Title;
        if (f.Kubun != SummaryKubun) {
            r[5] = f.Tani;
            // A folder has one quantity, which serves both sides.
            r[6] = r[9] = quantity(f.Suryo);
        }
        // At 1, unit prices and amounts stay empty here and in sheet(), while quantities are still
        // given.
        if (kananuki_ != 1) {
            r[8] = SekkeiTables::amountText(f.kingakuGen);
            r[11] = SekkeiTables::amountText(f.kingakuHen);
        }
        for (const CVrkFol& sub : f.fol)
            folder(sub);
        for (const CVrkTanka& t : f.tanka)
            sheet(t);
    }

    QList<SoukatuExcelPage> pages;

private:
    void sheet(const CVrkTanka& t)
    {
        SoukatuExcelRow& r = add();
        r[3] = t.meisyo;
        r[4] = t.Kikaku;
        r[5] = t.Tani;
        r[6] = quantity(t.Gen.Suryo);
        r[9] = quantity(t.Hen.Suryo);
        if (kananuki_ != 1) {
            r[7] = SekkeiTables::amountText(t.Gen.tanka);
            r[8] = SekkeiTables::amountText(t.Gen.kingaku);
            r[10] = SekkeiTables::amountText(t.Hen.tanka);
            r[11] = SekkeiTables::amountText(t.Hen.kingaku);
        }
        r[12] = t.Tekiyo;
        r[13] = t.gou + t.gouHyomei;
    }

    SoukatuExcelRow& add()
    {
        // A page is opened only when a row needs it, so a document without folders yields no page,
        // and BuildPlan then makes no table sheet. tableSheet formats 13 data rows per block, so
        // BlockRows must not be more than that.
        if (pages.isEmpty() || pages.last().rows.size() >= BlockRows)
            pages.append(SoukatuExcelPage());
        pages.last().rows.append(SoukatuExcelRow());
        return pages.last().rows.last();
    }

    qint32 kananuki_;
};

// Keeps one-digit months and days in line: 3 gets a blank in front, while an empty text stays
// empty.
QString pad2(const QString& s)
{
    return s.size() == 1 ? u' ' + s : s;
}

// "(" & the value right-aligned in width characters & ")".
QString bracketed(const QString& value, bool on, int width)
{
    // With width 11, 1,200 gets six blanks in front inside the brackets; a longer value is not
    // cut. An empty value gets no empty brackets.
    if (!on || value.isEmpty())
        return value;
    return u'(' + value.rightJustified(width, u' ') + u')';
}

// Kind 1 is the title sheet, any other the table sheet. Margins are in inches, so 0.78740157480315
// is 20 mm.
void pageSetup(xlsx::Sheet& sheet, int kind, const CVrkSekkei& copy, const SoukatuParam& p)
{
    xlsx::PageSetup& s = sheet.page;
    using VrkPrtSekkeisyoExcel::headerText;
    if (kind == 1) {
        s.header = QStringLiteral("&C") + kHeadFont + QStringLiteral("&16") +
                   (p.HyoNameDisp == 1 ? headerText(p.HyoName) : QString());
        s.marginLeft = 1;
        s.marginTop = 1.25;
        s.marginHeader = 0.590551181102362;
    } else {
        s.header = QStringLiteral("&L") + kHeadFont + QStringLiteral("&10") +
                   (p.KojiNameDisp == 1 ? u'\n' + headerText(copy.Title.Kojimei) : QString());
        if (p.PageDisp == 1)
            s.header += QStringLiteral("&R") + kHeadFont + QStringLiteral("&10P.&P");
        if (p.FooterDisp == 1) {
            static const char* const places[] = {"&L", "&C", "&R"};
            // A position outside 0 to 2 falls back to the left, which keeps the index inside
            // places.
            const int at = p.FooterPoint_H >= 0 && p.FooterPoint_H <= 2 ? p.FooterPoint_H : 0;
            s.footer = QString::fromLatin1(places[at]) + kHeadFont + QStringLiteral("&10") +
                       headerText(VrkDec::gHyomeiFoot.Footer);
        }
        s.marginLeft = 0.590551181102362;
        s.marginTop = 0.984251968503937;
        s.marginHeader = 0.7;
    }
    s.marginRight = 0.511811023622047;
    s.marginBottom = 0.78740157480315;
    s.marginFooter = 0.511811023622047;
    s.landscape = true;
    s.paperSize = 9;
    s.scale = 100;
}

void headerSheet(xlsx::Sheet& sheet, const CVrkSekkei& copy)
{
    const double widths[] = {10, 17.5, 7.5, 17.5, 10, 20, 15, 27.5};
    for (int c = 0; c < 8; ++c)
        sheet.setColumnWidth(c, widths[c]);
    sheet.setRowHeight(0, 52.19);
    for (int r = 1; r <= 10; ++r)
        sheet.setRowHeight(r, 35.5);
    // Sets the whole area first; the larger title and the centred labels below then override it.
    sheet.format(0, 0, 10, 7, [](CellFormat& f) {
        f.hAlign = HAlign::Left;
        f.vAlign = VAlign::Center;
    });
    sheet.format(0, 0, 0, 0, [](CellFormat& f) { f.fontSize = 14; });
    auto centre = [&](int r1, int c1, int r2, int c2, bool merge) {
        sheet.format(r1, c1, r2, c2, [](CellFormat& f) {
            f.hAlign = HAlign::Center;
            f.vAlign = VAlign::Center;
            f.wrap = false;
        });
        if (merge)
            sheet.merge(r1, c1, r2, c2);
    };
    centre(1, 0, 1, 1, true);
    centre(2, 0, 2, 1, true);
    centre(3, 0, 5, 1, true);
    centre(8, 0, 10, 1, true);
    // Row 6 alternates labels in the even columns with values in the odd ones; only the labels are
    // centred.
    for (int c : {0, 2, 4, 6})
        centre(6, c, 6, c, false);
    // borders() replaces all sides of each cell, so the boxes must be drawn before the dotted
    // lines are added with |= below; the other way round would take those sides away.
    auto box = [&](int r1, int c1, int r2, int c2) {
        sheet.borders(r1, c1, r2, c2, true, false, false);
    };
    box(0, 0, 0, 7);
    box(1, 0, 1, 1);
    box(1, 2, 1, 7);
    box(2, 0, 2, 1);
    box(2, 2, 2, 7);
    box(3, 0, 5, 1);
    box(3, 2, 5, 7);
    for (int c = 0; c < 8; ++c)
        box(6, c, 6, c);
    box(7, 0, 7, 7);
    box(8, 0, 10, 1);
    box(8, 2, 10, 7);
    // The three lines of 工事内容 are parted by dotted lines.
    sheet.format(8, 2, 8, 7, [](CellFormat& f) {
        // The line between two rows is set on both, as bottom of the upper and top of the lower
        // cell, so the two agree.
        f.borders |= xlsx::BorderBottom;
        f.dotted |= xlsx::BorderBottom;
    });
    sheet.format(9, 2, 9, 7, [](CellFormat& f) {
        f.borders |= xlsx::BorderTop | xlsx::BorderBottom;
        f.dotted |= xlsx::BorderTop | xlsx::BorderBottom;
    });
    sheet.format(10, 2, 10, 7, [](CellFormat& f) {
        f.borders |= xlsx::BorderTop;
        f.dotted |= xlsx::BorderTop;
    });

    const CVrkKojiTitle& t = copy.Title;
    sheet.setText(0, 0, t.Kojimei + QStringLiteral("設計書"));
    sheet.setText(0, 7, QStringLiteral("施工区分（") + t.SekouKubun + QStringLiteral("）"));
    sheet.setText(1, 0, QStringLiteral("工事地名 (箇所)"));
    sheet.setText(1, 2, t.KojiBasyo);
    sheet.setText(2, 0, QStringLiteral("工      期"));
    sheet.setText(2, 2, periodText(copy));
    sheet.setText(3, 0, QStringLiteral("設 計 説 明"));
    // Three lines in rows of their own, beside one label merged over rows 3 to 5.
    sheet.setText(3, 2, t.Setumei1);
    sheet.setText(4, 2, t.Setumei2);
    sheet.setText(5, 2, t.Setumei3);
    sheet.setText(6, 0, QStringLiteral("予算科目"));
    sheet.setText(6, 1, t.YosanKamoku);
    sheet.setText(6, 2, QStringLiteral("目"));
    sheet.setText(6, 3, t.Moku);
    sheet.setText(6, 4, QStringLiteral("目の細分"));
    sheet.setText(6, 5, t.MokuSaibun);
    sheet.setText(6, 6, QStringLiteral("事業名"));
    sheet.setText(6, 7, t.JigyoMei);
    sheet.setText(7, 2, VrkPrtSoukatu::totalText(t, true));
    sheet.setText(7, 7, VrkPrtSoukatu::priceText(t));
    sheet.setText(8, 0, QStringLiteral("工 事 内 容"));
    sheet.setText(8, 2, t.Gaiyo1);
    sheet.setText(9, 2, t.Gaiyo2);
    sheet.setText(10, 2, t.Gaiyo3);
}

// Each page becomes a block: a merged title row, a heading row and 13 data rows, repeated every
// BlockHeight rows. BlockHeight must be at least 15, or a block would run into the next.
void tableSheet(xlsx::Sheet& sheet, const QList<SoukatuExcelPage>& pages, const SoukatuParam& p)
{
    const double widths[] = {12.5, 12.5, 12.5, 16, 16, 6, 10, 10, 14, 20};
    for (int c = 0; c < 10; ++c)
        sheet.setColumnWidth(c, widths[c]);
    static const QString headings[] = {QStringLiteral("工事区分"), QStringLiteral("工    種"),
                                       QStringLiteral("種    別"), QStringLiteral("細    別"),
                                       QStringLiteral("規    格"), QStringLiteral("単位"),
                                       QStringLiteral("数    量"), QStringLiteral("単    価"),
                                       QStringLiteral("金    額"), QStringLiteral("摘    要")};
    // With one line per cell the numbers sit in the middle; otherwise at the top, level with the
    // names.
    const VAlign numbers = p.DanSu == 1 ? VAlign::Center : VAlign::Top;
    for (qsizetype b = 0; b < pages.size(); ++b) {
        const int r = int(b) * BlockHeight;
        for (int i = 0; i < BlockHeight; ++i)
            sheet.setRowHeight(r + i, 34);
        sheet.borders(r, 0, r, 9, true, false, false);
        sheet.borders(r + 1, 0, r + 14, 9, true, true, true);
        sheet.format(r, 0, r + 1, 9, [](CellFormat& f) {
            f.hAlign = HAlign::Center;
            f.vAlign = VAlign::Center;
            f.wrap = false;
        });
        sheet.merge(r, 0, r, 9);
        sheet.format(r, 0, r, 0, [](CellFormat& f) { f.fontSize = 14; });
        sheet.format(r + 2, 0, r + 14, 4, [](CellFormat& f) {
            f.hAlign = HAlign::General;
            f.vAlign = VAlign::Top;
            f.wrap = true;
        });
        sheet.format(r + 2, 5, r + 14, 5, [](CellFormat& f) {
            f.hAlign = HAlign::General;
            f.vAlign = VAlign::Center;
        });
        // A cell shows its second line (the comparison's 変更 values, the 号
        // under 摘要) only when it wraps.
        const bool twoLines = p.DanSu == 2;
        sheet.format(r + 2, 6, r + 14, 8, [numbers, twoLines](CellFormat& f) {
            // Text format shows the numbers as typed, with their separators, brackets and leading
            // blanks.
            f.textFormat = true;
            f.hAlign = HAlign::Right;
            f.vAlign = numbers;
            f.wrap = twoLines;
        });
        sheet.format(r + 2, 9, r + 14, 9, [](CellFormat& f) {
            f.hAlign = HAlign::General;
            f.vAlign = VAlign::Top;
            f.wrap = true;
        });
        sheet.setText(r, 0, p.UtiTitle);
        for (int c = 0; c < 10; ++c)
            sheet.setText(r + 1, c, headings[c]);
        const QList<SoukatuExcelRow>& rows = pages[b].rows;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const SoukatuExcelRow& f = rows[i];
            const int row = r + 2 + int(i);
            for (int c = 0; c < 6; ++c) {
                if (!f[size_t(c)].isEmpty())
                    sheet.setText(row, c, f[size_t(c)]);
            }
            // Quantity, unit price and amount: the two sides lie three fields apart and share one
            // column.
            for (int c = 0; c < 3; ++c) {
                const int width = c == 2 ? 16 : 11;
                const QString gen = bracketed(f[size_t(6 + c)], p.KakkoGen == 1, width);
                const QString hen = bracketed(f[size_t(9 + c)], p.KakkoHen == 1, width);
                QString value;
                // The line break stays even if one side is empty, so the Hen value keeps to the
                // second line. With one line Sekkeikubun picks the side.
                if (p.DanSu == 2)
                    value = gen + u'\n' + hen;
                else
                    value = p.Sekkeikubun == 1 ? hen : gen;
                if (!value.isEmpty())
                    sheet.setText(row, 6 + c, value);
            }
            sheet.setText(row, 9, f[12] + u'\n' + f[13]);
        }
    }
}

} // namespace

QList<SoukatuExcelPage> CollectRows(const CVrkSekkei& copy, qint32 kananuki)
{
    Rows rows(kananuki);
    for (const CVrkFol& top : copy.fol)
        rows.folder(top);
    return rows.pages;
}

// The era name stands before both dates and is also passed to kikanDays for the day count.
QString periodText(const CVrkSekkei& copy)
{
    const CVrkKojiTitle& t = copy.Title;
    const QString era = VrkPrtSoukatu::eraName();
    return era + t.KokiJiNen + QStringLiteral("年") + pad2(t.KokiJiTuki) + QStringLiteral("月") +
           pad2(t.KokiJiHi) + QStringLiteral("日から  ") + era + t.KokiItNen +
           QStringLiteral("年") + pad2(t.KokiItTuki) + QStringLiteral("月") + pad2(t.KokiItHi) +
           QStringLiteral("日まで      ") + VrkPrtSoukatu::kikanDays(t, era) +
           QStringLiteral("日間");
}

int BuildPlan(const CVrkSekkei& copy, const SoukatuParam& param, xlsx::SheetPlan& plan)
{
    plan = xlsx::SheetPlan();
    if (param.HeaderDisp == 1) {
        CellFormat base;
        base.fontName = kMincho;
        base.fontSize = 11;
        // The base look reaches each cell made later, so the font is set before any cell exists.
        plan.sheets.emplace_back(QStringLiteral("ヘッダ"), base);
        pageSetup(plan.sheets.back(), 1, copy, param);
        headerSheet(plan.sheets.back(), copy);
    }
    const QList<SoukatuExcelPage> pages = CollectRows(copy, param.Kananuki);
    if (!pages.isEmpty()) {
        CellFormat base;
        base.fontName = kMincho;
        base.fontSize = 8;
        plan.sheets.emplace_back(QStringLiteral("表"), base);
        pageSetup(plan.sheets.back(), 2, copy, param);
        tableSheet(plan.sheets.back(), pages, param);
    }
    plan.activeSheet = 0;
    // A title sheet alone is enough for a workbook; -1 means neither sheet came about.
    return plan.sheets.empty() ? -1 : 0;
}

int WriteSoukatuExcel(const CVrkSekkei& copy, const SoukatuParam& param, const QString& fileName,
                      QString& message)
{
    message.clear();
    xlsx::SheetPlan plan;
    if (BuildPlan(copy, param, plan) != 0) {
        message = QStringLiteral("出力すべきデータがありません");
        return -1;
    }
    QString description;
    // The writer's status is returned as it is, and on failure its description goes below the
    // general error text.
    const int written = xlsx::writeWorkbook(plan, fileName, description);
    if (written != 0)
        message = QStringLiteral("処理中にエラーが発生しました\n") + description;
    return written;
}

} // namespace VrkPrtExcel
