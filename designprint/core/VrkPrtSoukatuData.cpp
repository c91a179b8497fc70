/*
 * Flattens the folder tree of the print copy into rows of finished text and writes them as a paged
 * CSV, with helpers for the job's dates and totals. Walk goes through the tree and hands its rows
 * to a callback, which keeps the traversal apart from the layout. WriteSoukatuCsv connects that
 * callback to a CsvRun, which counts rows and starts a new page block when the current one is
 * full. The page counters live in the CsvRun, so a file needs a fresh one, and the rows must
 * arrive in print order.
 */
#include "designprint/core/VrkPrtSoukatuData.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/CsvRecord.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/VrkPrtParam.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"

#include <QDate>

#include <algorithm>

namespace VrkPrtSoukatu {

namespace {

using Out = std::function<void(const SoukatuRow&)>;

// The summary lines of the print copy (直接工事費 … 工事費計) carry a title
// and the two amounts only.
constexpr qint32 SummaryKubun = 5;

// column must be 1 to 4, because it indexes Name unchecked. A folder has one quantity, which fills
// both sides, while its amounts are kept per side.
SoukatuRow folderRow(const CVrkFol& f, int column, qint32 kananuki)
{
    SoukatuRow r;
    r.Name[size_t(column - 1)] = f.Title;
    if (f.Kubun != SummaryKubun) {
        r.Tani = f.Tani;
        r.SuryoGen = r.SuryoHen = quantityText(f.Suryo);
    }
    if (kananuki != 1) {
        r.KingakuGen = SekkeiTables::amountText(f.kingakuGen);
        r.KingakuHen = SekkeiTables::amountText(f.kingakuHen);
    }
    return r;
}

// Unlike a folder, a sheet brings its own quantity for each side. column is again 1 to 4.
SoukatuRow sheetRow(const CVrkTanka& t, int column, qint32 kananuki)
{
    SoukatuRow r;
    r.Name[size_t(column - 1)] = t.meisyo;
    r.Kikaku = t.Kikaku;
    r.Tani = t.Tani;
    r.SuryoGen = quantityText(t.Gen.Suryo);
    r.SuryoHen = quantityText(t.Hen.Suryo);
    if (kananuki != 1) {
        r.TankaGen = SekkeiTables::amountText(t.Gen.tanka);
        r.KingakuGen = SekkeiTables::amountText(t.Gen.kingaku);
        r.TankaHen = SekkeiTables::amountText(t.Hen.tanka);
        r.KingakuHen = SekkeiTables::amountText(t.Hen.kingaku);
    }
    r.Tekiyo = t.Tekiyo;
    r.Gou = t.gou;
    r.GouHyomei = t.gouHyomei;
    return r;
}

// Only the column is held at 4; depth itself goes on growing with the recursion. The sheets of a
// folder at depth 2 land in column 3, those of a folder at depth 4 or 5 in column 4.
void walkFolder(const CVrkFol& f, int depth, qint32 kananuki, const Out& out)
{
    out(folderRow(f, std::min(depth, 4), kananuki));
    for (const CVrkFol& sub : f.fol)
        walkFolder(sub, depth + 1, kananuki, out);
    for (const CVrkTanka& t : f.tanka)
        out(sheetRow(t, std::min(depth + 1, 4), kananuki));
}

// The compatibility normalisation turns full-width digits into ASCII ones, so １２ reads as 12. ok
// becomes false for an empty text or when something other than a number is left.
int numberOf(const QString& text, bool& ok)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed().toInt(&ok);
}

// The parts are not checked: three empty ones still give 年月日.
QString dateText(const QString& y, const QString& m, const QString& d)
{
    return y + QStringLiteral("年") + m + QStringLiteral("月") + d + QStringLiteral("日");
}

QString pageText(int n)
{
    return VrkDec::gPageOpt.IPageStyle1 + QString::number(n) + VrkDec::gPageOpt.IPageStyle2;
}

// A value of the first CSV line: apostrophe, bracketed when asked.
QString csvValue(const QString& value, bool bracket)
{
    // An empty value gets neither apostrophe nor brackets, so its cell stays empty. 1,200 becomes
    // '1,200 or, bracketed, '(1,200).
    if (value.isEmpty())
        return QString();
    return bracket ? QStringLiteral("'(") + value + u')' : u'\'' + value;
}

// Keeps references to the copy and the parameters, so both must outlive the run.
class CsvRun
{
public:
    CsvRun(const CVrkSekkei& copy, const SoukatuParam& p) : copy_(copy), p_(p) {}

    void header()
    {
        const CVrkKojiTitle& t = copy_.Title;
        out_.texts({t.Kojimei + QStringLiteral("設計書")});
        out_.texts({QStringLiteral("施工区分 (") + t.SekouKubun + u')'});
        out_.texts({QStringLiteral("工事地名 (箇所)"), t.KojiBasyo});
        // kikanDays is empty for incomplete or impossible dates; 日間 then stands without a number.
        out_.texts({QStringLiteral("工     期"),
                    dateText(t.KokiJiNen, t.KokiJiTuki, t.KokiJiHi) + QStringLiteral("から"),
                    dateText(t.KokiItNen, t.KokiItTuki, t.KokiItHi) + QStringLiteral("まで"),
                    kikanDays(t, eraName()) + QStringLiteral("日間")});
        out_.texts({QStringLiteral("設 計 説 明"), t.Setumei1});
        // The empty first field keeps this continuation line in the second column, under Setumei1.
        out_.line({csv::Field::none(), csv::Field::text(t.Setumei2)});
        out_.line({csv::Field::none(), csv::Field::text(t.Setumei3)});
        out_.texts({QStringLiteral("予算科目"), t.YosanKamoku, QStringLiteral("目"), t.Moku,
                    QStringLiteral("目の細分"), t.MokuSaibun, QStringLiteral("事 業 名"),
                    t.JigyoMei});
        out_.texts({totalText(t, false), priceText(t)});
        out_.texts({QStringLiteral("工 事 内 容"), t.Gaiyo1});
        out_.line({csv::Field::none(), csv::Field::text(t.Gaiyo2)});
        out_.line({csv::Field::none(), csv::Field::text(t.Gaiyo3)});
    }

    // A row takes two CSV lines but counts once towards the page. The column headings are written
    // from here too, so a copy that yields no rows gets none.
    void row(const SoukatuRow& r)
    {
        const bool header = p_.HeaderDisp == 1;
        // In layout 1 with the header block, page 1 takes 13 rows and later pages 30. The 14th row
        // finds counter_ at 13 and raises page_ to 2, so from the 15th on the limit is 30.
        const int perPage = p_.InsatuYoshiki == 1 ? (header && page_ == 1 ? 13 : 30) : 13;
        if (first_ && p_.InsatuYoshiki == 3 && header) {
            // The lying layout keeps page 1 for the header block.
            counter_ = perPage;
            // The full counter_ forces a page change before the first row. Taking n_ down to 0
            // here lets the increment below bring it back to 1, so the first table page is
            // numbered 1.
            --n_;
        }
        first_ = false;
        if (counter_ >= perPage) {
            ++page_;
            ++n_;
            counter_ = 0;
        }
        if (counter_ == 0) {
            if (p_.PageDisp == 1)
                out_.texts({pageText(n_)});
            if (p_.KojiNameDisp == 1)
                out_.texts({copy_.Title.Kojimei});
            out_.texts({p_.UtiTitle});
            out_.texts({QStringLiteral("工事区分"), QStringLiteral("工   種"),
                        QStringLiteral("種   別"), QStringLiteral("細   別"),
                        QStringLiteral("規   格"), QStringLiteral("単位"),
                        QStringLiteral("数   量"), QStringLiteral("単   価"),
                        QStringLiteral("金   額"), QStringLiteral("摘      要")});
        }
        // With a single line per row, Sekkeikubun 1 puts the Hen figures on the first line. In the
        // other cases that line shows Gen, and the bracket setting follows the side shown.
        const bool henOnly = p_.DanSu == 1 && p_.Sekkeikubun == 1;
        const bool bracket = henOnly ? p_.KakkoHen == 1 : p_.KakkoGen == 1;
        QStringList first{r.Name[0], r.Name[1], r.Name[2], r.Name[3], r.Kikaku, r.Tani};
        first << csvValue(henOnly ? r.SuryoHen : r.SuryoGen, bracket)
              << csvValue(henOnly ? r.TankaHen : r.TankaGen, bracket)
              << csvValue(henOnly ? r.KingakuHen : r.KingakuGen, bracket) << r.Tekiyo;
        out_.texts(first);
        // Six empty fields stand under the four names, Kikaku and Tani. The Hen figures thus fall
        // under quantity, unit price and amount, and the Gou text under the remarks column.
        QStringList second(6);
        if (p_.DanSu == 2) {
            const bool kakko = p_.KakkoHen == 1;
            second << (kakko && !r.SuryoHen.isEmpty() ? QStringLiteral("'(") + r.SuryoHen + u')'
                                                      : r.SuryoHen)
                   << csvValue(r.TankaHen, kakko) << csvValue(r.KingakuHen, kakko);
        } else {
            second << QString() << QString() << QString();
        }
        second << r.Gou + r.GouHyomei;
        out_.texts(second);
        ++counter_;
    }

    csv::Writer out_;

private:
    const CVrkSekkei& copy_;
    const SoukatuParam& p_;
    int page_ = 1;
    int n_ = 1;
    int counter_ = 0;
    bool first_ = true;
};

} // namespace

void Walk(const CVrkSekkei& copy, qint32 kananuki, const Out& row)
{
    for (const CVrkFol& top : copy.fol) {
        row(folderRow(top, 1, kananuki));
        for (const CVrkFol& sub : top.fol)
            walkFolder(sub, 2, kananuki, row);
    }
}

QString quantityText(const QString& value)
{
    return VrkKiteiDec::FormatFixed(value, 2, 15);
}

int westernYear(const QString& era, int year)
{
    if (year >= 1000)
        return year;
    struct Era
    {
        const char16_t* name;
        int base;
    };
    // base is the year before the era's first year, so 令和 6 gives 2018 + 6 = 2024.
    static const Era eras[] = {
        {u"令和", 2018}, {u"平成", 1988}, {u"昭和", 1925}, {u"大正", 1911}, {u"明治", 1867}};
    const QString name = era.trimmed();
    for (const Era& e : eras) {
        if (name == QStringView(e.name))
            return e.base + year;
    }
    return 0;
}

QString kikanDays(const CVrkKojiTitle& t, const QString& era)
{
    const QString parts[] = {t.KokiJiNen, t.KokiJiTuki, t.KokiJiHi,
                             t.KokiItNen, t.KokiItTuki, t.KokiItHi};
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = numberOf(parts[i], ok);
        if (!ok || n[i] <= 0)
            return QString();
    }
    // An era that is not known gives year 0, which QDate treats as invalid, so the check below
    // returns an empty text.
    const QDate start(westernYear(era, n[0]), n[1], n[2]);
    const QDate end(westernYear(era, n[3]), n[4], n[5]);
    if (!start.isValid() || !end.isValid() || end < start || start.year() < 1000)
        return QString();
    // daysTo leaves out the start day: 1 April to 30 April gives 29, and the added 1 makes it 30.
    return QString::number(start.daysTo(end) + 1);
}

QString eraName()
{
    return VrkDec::gKit.nengou;
}

QString totalText(const CVrkKojiTitle& t, bool fullWidth)
{
    const QString amount = VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(t.kojihi));
    const QString tax = VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(t.Zei));
    return QStringLiteral("合計") + amount +
           (fullWidth ? QStringLiteral("円 （消費税等相当額")
                      : QStringLiteral("円 (消費税等相当額")) +
           tax + (fullWidth ? QStringLiteral("円を含む）") : QStringLiteral("円を含む)"));
}

QString priceText(const CVrkKojiTitle& t)
{
    return QStringLiteral("工事価格") + VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(t.Kakaku)) +
           QStringLiteral("円");
}

int WriteSoukatuCsv(const CVrkSekkei& copy, const SoukatuParam& param, const QString& fileName)
{
    CsvRun run(copy, param);
    if (param.HyoNameDisp == 1)
        run.out_.texts({param.HyoName});
    if (param.HeaderDisp == 1)
        run.header();
    // The table name and header lines must already be in the writer, since rows are appended as
    // the walk meets them.
    Walk(copy, param.Kananuki, [&run](const SoukatuRow& r) { run.row(r); });
    return run.out_.saveTold(fileName);
}

} // namespace VrkPrtSoukatu
