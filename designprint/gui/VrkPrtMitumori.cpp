/*
 * Prints a list of jobs as a ruled table, three text lines to a job, or writes it as CSV with
 * three records to a job. RecordMitumori opens a page through newPage at every tenth job, fills
 * the cells on the last page and closes all pages at the end. WriteMitumoriCsv breaks at the same
 * jobs, so its page numbers agree with the printed ones. Both take dates and amounts through
 * dateText and amountText, and both read page style and footer from the VrkDec globals, which must
 * be set beforehand.
 */
#include "designprint/gui/VrkPrtMitumori.h"

#include "designprint/core/CsvRecord.h"
#include "designprint/core/VrkPrtParam.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "report/gui/MakeMeta.h"

namespace VrkPrtMitumori {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kTitle = QStringLiteral("見 積 工 事 一 覧 表");

// Column c, counted from 0, lies between C[c + 1] and C[c + 2]; C[1] and C[7] are the outer edges
// of the table.
constexpr double C[8] = {0, 150, 400, 600, 1350, 1550, 2450, 2750};
// R1 is the top of the heading, R2 the top of the first job and R3 the bottom: 450 + 10 * 150 =
// 1950. JobsPerPage and RowHeight can only change together with R3.
constexpr double R1 = 300, R2 = 450, R3 = 1950, RowHeight = 150;
constexpr int JobsPerPage = 10;

constexpr int Left = MakeMeta::TA_LEFT;
constexpr int Right = MakeMeta::TA_RIGHT;
constexpr int Center = MakeMeta::TA_CENTER;
constexpr int Bottom = MakeMeta::TA_BOTTOM;

QString pageText(int n)
{
    return VrkDec::gPageOpt.IPageStyle1 + QString::number(n) + VrkDec::gPageOpt.IPageStyle2;
}

// Position and alignment are chosen together, so that text at the right edge runs inwards. Values
// other than 1 and 2 mean left.
std::pair<double, int> across(qint32 where)
{
    if (where == 1)
        return {1450, Center};
    if (where == 2)
        return {C[7], Right};
    return {C[1], Left};
}

void text(MakeMeta& m, const QString& s, double x, double y, double size, int align = Left)
{
    m.PrintMeta(s, x, y, true, size, false, {}, align);
}

// Draws what is the same on each page and appends the page last; the caller then reaches it as
// pages.back().
void newPage(VrkPrt::Pages& pages, int number, const MituParam& o, const QString& kojiFol)
{
    auto page = std::make_shared<MakeMeta>();
    MakeMeta& m = *page;
    m.CreateMeta(2850, 2100);
    m.FontName(kMincho);
    m.BoxMeta2(C[1], R1, C[7], R3, 0, 2, 0);
    for (int l = 0; l < JobsPerPage; ++l)
        m.LineMeta(C[1], R2 + RowHeight * l, C[7], R2 + RowHeight * l, 0, 2, 0);
    for (int i = 2; i <= 6; ++i)
        m.LineMeta(C[i], R1, C[i], R3, 0, 2, 0);
    text(m, kTitle, 1350, 150, 50, Center);
    text(m, QStringLiteral("工事フォルダ："), 200, 230, 40);
    m.printInCell(kojiFol, 500, C[7], 230, true, 40, false);
    if (o.PageDisp == 1) {
        const auto [x, align] = across(VrkDec::gPageOpt.IPagePoint_H);
        const double offset = 10.0 * VrkDec::gPageOpt.IPagePoint_V;
        // A nonzero IPagePoint puts the number below the table, zero above it, where bottom
        // alignment keeps the text clear of the frame at R1.
        if (VrkDec::gPageOpt.IPagePoint != 0)
            text(m, pageText(number), x, R3 + offset, 40, align);
        else
            text(m, pageText(number), x, R1 - offset, 40, align | Bottom);
    }
    // Three heading lines per column, in the same order as the cells in RecordMitumori; the two
    // tables must be changed together. The literals are read with fromUtf8, so they have to be
    // compiled as UTF-8.
    static const char* const headings[6][3] = {{"見積書NO", "", ""},
                                               {"年   度", "", "年月日"},
                                               {"発   注   者", "工   事   名", "工  事  場  所"},
                                               {"工  期 自", "", "       至"},
                                               {"", "工   事   概   要", ""},
                                               {"工 事 価 格", "消  費  税", "工  事  費"}};
    for (int c = 0; c < 6; ++c) {
        for (int l = 0; l < 3; ++l) {
            const QString h = QString::fromUtf8(headings[c][l]);
            // Centred in the column, with the lines at 311, 357 and 403 inside the heading band
            // from 300 to 450.
            if (!h.isEmpty())
                text(m, h, (C[c + 1] + C[c + 2]) / 2, R1 + 11 + 46 * l, 35, Center);
        }
    }
    if (o.FooterDisp == 1) {
        const auto [x, align] = across(o.FooterPoint_H);
        text(m, VrkDec::gHyomeiFoot.Footer, x, R3 + 10, 35, align);
    }
    pages.push_back(std::move(page));
}

} // namespace

// With year "6", no month and day "1" the result is "6//1"; only three empty parts give an empty
// text.
QString dateText(const QString& year, const QString& month, const QString& day)
{
    if (year.isEmpty() && month.isEmpty() && day.isEmpty())
        return QString();
    return year + u'/' + month + u'/' + day;
}

// A zero amount gives an empty text, which leaves the printed cell blank and becomes a single
// space in the CSV.
QString amountText(const vb::Currency& amount)
{
    if (amount.isZero())
        return QString();
    return VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(amount));
}

void RecordMitumori(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                    const QString& kojiFol, VrkPrt::Pages& pages)
{
    pages.clear();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // k is the job's place on its page. Job index 23 gives k = 3 on the third page, and each k
        // of 0 opens a page, so an empty list records none.
        const int k = int(i % JobsPerPage);
        if (k == 0)
            newPage(pages, int(pages.size()) + 1, options, kojiFol);
        MakeMeta& m = *pages.back();
        const CVrkKojiTitle& t = titles[i];
        // For k = 3 the job's box runs from 900 to 1050 and its lines stand at 911, 957 and 1003.
        const double l1 = R2 + RowHeight * k + 11;
        const double line[3] = {l1, l1 + 46, l1 + 92};
        // First index the column, second the line within the job's box. Empty strings hold the
        // places that have no value.
        const QString cells[6][3] = {
            {t.MituNo, QString(), t.KojiHozonmei},
            {t.nendo, QString(), dateText(t.Nen, t.Tuki, t.hi)},
            {t.haccyusya, t.Kojimei, t.KojiBasyo},
            {dateText(t.KokiJiNen, t.KokiJiTuki, t.KokiJiHi), QString(),
             dateText(t.KokiItNen, t.KokiItTuki, t.KokiItHi)},
            {t.Gaiyo1, t.Gaiyo2, t.Gaiyo3},
            {amountText(t.Kakaku), amountText(t.Zei), amountText(t.kojihi)}};
        for (int c = 0; c < 6; ++c) {
            for (int l = 0; l < 3; ++l) {
                if (cells[c][l].isEmpty())
                    continue;
                // Texts keep 15 units from the rulings. Only the last column, the amounts, is set
                // to the right.
                m.printInCell(cells[c][l], C[c + 1] + 15, C[c + 2] - 15, line[l], true, 35, false,
                              {}, c == 5 ? Right : Left);
            }
        }
    }
    for (const auto& page : pages)
        page->CloseMeta();
}

int WriteMitumoriCsv(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                     const QString& kojiFol, const QString& fileName)
{
    csv::Writer out;
    // Puts a single space in place of an empty date or amount; the other texts are written as they
    // are.
    auto orBlank = [](const QString& s) {
        return s.isEmpty() ? QStringLiteral(" ") : s;
    };
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The title and heading records are repeated for each page, so job index 20 starts page 3.
        // The page number stands before the title.
        if (i % JobsPerPage == 0) {
            if (options.PageDisp == 1)
                out.texts({pageText(int(i / JobsPerPage) + 1)});
            out.texts({kTitle});
            out.texts({QStringLiteral("工事フォルダ："), kojiFol});
            out.texts({QStringLiteral("見積書NO"), QStringLiteral("年   度"),
                       QStringLiteral("発   注   者"), QStringLiteral("工  期 自"),
                       QStringLiteral("工   事   概   要"), QStringLiteral("工 事 価 格")});
            out.texts({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("工   事   名"),
                       QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("消  費  税")});
            out.texts({QStringLiteral(" "), QStringLiteral("年月日"),
                       QStringLiteral("工  事  場  所"), QStringLiteral("       至"),
                       QStringLiteral(" "), QStringLiteral("工  事  費")});
        }
        const CVrkKojiTitle& t = titles[i];
        // The apostrophe is written even when the number is empty, so this field always holds at
        // least one character.
        out.texts({u'\'' + t.MituNo, t.nendo, t.haccyusya,
                   orBlank(dateText(t.KokiJiNen, t.KokiJiTuki, t.KokiJiHi)), t.Gaiyo1,
                   orBlank(amountText(t.Kakaku))});
        // Second of the job's three records. The fields follow the heading records above column by
        // column, so a new column has to be added to all six.
        out.texts(
            {QString(), QString(), t.Kojimei, QString(), t.Gaiyo2, orBlank(amountText(t.Zei))});
        out.texts({t.KojiHozonmei, orBlank(dateText(t.Nen, t.Tuki, t.hi)), t.KojiBasyo,
                   orBlank(dateText(t.KokiItNen, t.KokiItTuki, t.KokiItHi)), t.Gaiyo3,
                   orBlank(amountText(t.kojihi))});
    }
    // With no jobs the loop writes no headings either, but the save still takes place.
    return out.saveTold(fileName);
}

} // namespace VrkPrtMitumori
