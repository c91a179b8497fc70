/*
 * Draws the summary sheet on recorded MakeMeta pages. RecordSoukatu runs a SoukatuPages, which
 * puts the table name and the job's header block on the first page and then lets
 * VrkPrtSoukatu::Walk feed the rows one at a time to row(). That method opens a numbered block,
 * and a page where the layout asks for one, whenever there is no block with room. beginBlock
 * leaves the block's position and row count in members that row() draws from, so it has to run
 * before a row is placed.
 */
#include "designprint/gui/VrkPrt.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSoukatuData.h"
#include "job/core/VrkDec.h"
#include "report/gui/MakeMeta.h"

namespace VrkPrt {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");

// Column k of the table runs from X[k] to X[k + 1] for k from 1 to 10, so the quantity, column 7,
// stands between 1620 and 1820. X[1] and X[11] are the table's outer edges.
constexpr double X[12] = {0, 200, 450, 700, 950, 1200, 1500, 1620, 1820, 2020, 2300, 2700};
constexpr double RowHeight = 110;

constexpr int Left = MakeMeta::TA_LEFT;
constexpr int Right = MakeMeta::TA_RIGHT;
constexpr int Center = MakeMeta::TA_CENTER;
constexpr int Bottom = MakeMeta::TA_BOTTOM;

// Holds references to the copy, the parameters and the page list, so it must not outlive the call
// that made it.
class SoukatuPages
{
public:
    SoukatuPages(const CVrkSekkei& copy, const SoukatuParam& p, Pages& pages)
        : copy_(copy), p_(p), pages_(pages)
    {}

    int run()
    {
        pages_.clear();
        // page() is the last entry of the list, so a page has to exist before anything is drawn.
        newPage();
        if (p_.HyoNameDisp == 1)
            text(p_.HyoName, 1450, 200, 60, Center | Bottom);
        if (p_.HeaderDisp == 1)
            headerBlock();
        VrkPrtSoukatu::Walk(copy_, p_.Kananuki, [this](const SoukatuRow& r) { row(r); });
        // newPage leaves the page before it recording, so the pages are closed together here, once
        // the last row is down.
        for (const auto& page : pages_) {
            if (page->isRecording())
                page->CloseMeta();
        }
        return yoko() ? 2 : 1;
    }

private:
    // InsatuYoshiki 3 is the lying layout and 2 the two-block one; any other value falls through
    // to upright with one block a page.
    [[nodiscard]] bool yoko() const { return p_.InsatuYoshiki == 3; }
    [[nodiscard]] bool nidan() const { return p_.InsatuYoshiki == 2; }
    [[nodiscard]] bool header() const { return p_.HeaderDisp == 1; }
    MakeMeta& page() { return *pages_.back(); }

    void newPage()
    {
        auto m = std::make_shared<MakeMeta>();
        m->CreateMeta(2850, yoko() ? 2100 : 4000);
        m->FontName(kMincho);
        pages_.push_back(std::move(m));
    }

    void text(const QString& s, double x, double y, double size, int align = Left)
    {
        page().PrintMeta(s, x, y, true, size, false, {}, align);
    }
    // A text of the data in its cell from x1 to x2, narrowed when longer.
    void cellText(const QString& s, double x1, double x2, double y, double size, int align = Left)
    {
        page().printInCell(s, x1, x2, y, true, size, false, {}, align);
    }
    void line(double x1, double y1, double x2, double y2, double width = 2, int style = 0)
    {
        page().LineMeta(x1, y1, x2, y2, 0, width, style);
    }

    // x and alignment of the page number and the footer: 0 left, 1 centre,
    // 2 right of the table.
    static std::pair<double, int> across(qint32 where)
    {
        if (where == 1)
            return {1450, Center};
        if (where == 2)
            return {X[11], Right};
        return {X[1], Left};
    }

    void headerBlock()
    {
        const CVrkKojiTitle& t = copy_.Title;
        // H1 to H3 are the block's vertical edges and V the heights of its horizontal rules; A
        // divides the one band between V[5] and V[6]. The box draws V[1] and V[8], which is why
        // the loop covers 2 to 7.
        constexpr double H1 = 200, H2 = 750, H3 = 2700;
        constexpr double V[9] = {0, 300, 480, 600, 720, 1080, 1200, 1320, 1680};
        constexpr double A[10] = {0, 200, 400, 750, 900, 1250, 1450, 1850, 2150, 2700};
        page().BoxMeta2(H1, V[1], H3, V[8], 0, 2, 0);
        for (int i = 2; i <= 7; ++i)
            line(H1, V[i], H3, V[i]);
        line(H2, V[2], H2, V[5]);
        line(H2, V[7], H2, V[8]);
        for (int i = 2; i <= 8; ++i)
            line(A[i], V[5], A[i], V[6]);
        // Two thin rules split the band from 1320 to 1680 into three lines of 120.
        line(H2, 1440, H3, 1440, 1, 2);
        line(H2, 1560, H3, 1560, 1, 2);

        // The band's texts share it: the job's name, centred, keeps clear of
        // 施工区分, and 施工区分 of its closing bracket.
        cellText(t.Kojimei + QStringLiteral("設計書"), 615, 2285, 365, 50, Center);
        cellText(QStringLiteral("施工区分 (") + t.SekouKubun, 2300, 2645, 365, 40);
        text(QStringLiteral(")"), 2670, 365, 40, Right);
        text(QStringLiteral("工事地名 (箇所)"), 475, 520, 40, Center);
        cellText(t.KojiBasyo, 780, H3 - 15, 520, 40);
        // One era name serves the start date, the end date and the count of days between them.
        const QString era = VrkPrtSoukatu::eraName();
        text(QStringLiteral("工     期"), 475, 640, 40, Center);
        text(era, 780, 640, 40);
        text(t.KokiJiNen + QStringLiteral("年"), 940, 640, 40, Right);
        text(t.KokiJiTuki + QStringLiteral("月"), 1020, 640, 40, Right);
        text(t.KokiJiHi + QStringLiteral("日から"), 1180, 640, 40, Right);
        text(era, 1220, 640, 40);
        text(t.KokiItNen + QStringLiteral("年"), 1380, 640, 40, Right);
        text(t.KokiItTuki + QStringLiteral("月"), 1460, 640, 40, Right);
        text(t.KokiItHi + QStringLiteral("日まで"), 1620, 640, 40, Right);
        text(VrkPrtSoukatu::kikanDays(t, era) + QStringLiteral("日間"), 1750, 640, 40);
        text(QStringLiteral("設 計 説 明"), 475, 880, 40, Center);
        cellText(t.Setumei1, 780, H3 - 15, 780, 40);
        cellText(t.Setumei2, 780, H3 - 15, 880, 40);
        cellText(t.Setumei3, 780, H3 - 15, 980, 40);
        text(QStringLiteral("予算科目"), 300, 1120, 40, Center);
        cellText(t.YosanKamoku, 430, A[3] - 15, 1120, 40);
        text(QStringLiteral("目"), 825, 1120, 40, Center);
        cellText(t.Moku, 930, A[5] - 15, 1120, 40);
        text(QStringLiteral("目の細分"), 1350, 1120, 40, Center);
        cellText(t.MokuSaibun, 1480, A[7] - 15, 1120, 40);
        text(QStringLiteral("事 業 名"), 2000, 1120, 40, Center);
        cellText(t.JigyoMei, 2180, A[9] - 15, 1120, 40);
        // The total and the price share their band; each keeps to its part.
        cellText(VrkPrtSoukatu::totalText(t, false), 850, 1910, 1240, 40);
        cellText(VrkPrtSoukatu::priceText(t), 1940, 2400, 1240, 40, Right);
        text(QStringLiteral("工 事 内 容"), 475, 1480, 40, Center);
        cellText(t.Gaiyo1, 780, H3 - 15, 1360, 40);
        cellText(t.Gaiyo2, 780, H3 - 15, 1480, 40);
        cellText(t.Gaiyo3, 780, H3 - 15, 1600, 40);
    }

    // Places block n_ on the current page and draws everything but its rows. c_ is the block's
    // offset down the page: 0 for the upper place, 1900 for the lower one, which clears the header
    // block ending at 1680.
    void beginBlock()
    {
        if (yoko()) {
            rows_ = 13;
            c_ = 0;
        } else if (nidan()) {
            rows_ = 13;
            const bool odd = n_ % 2 == 1;
            // With the header block filling the upper half of page 1, block 1 goes low, block 2 to
            // the top of page 2 and block 3 below it. Without it, block 1 is the upper one and
            // block 2 the lower.
            c_ = (header() && odd) || (!header() && !odd) ? 1900 : 0;
        } else if (header() && pages_.size() == 1) {
            // On the upright page that carries the header there is room for 13 rows; the pages
            // after it take 30.
            rows_ = 13;
            c_ = 1900;
        } else {
            rows_ = 30;
            c_ = 0;
        }
        // From the top: title strip, heading row, then the rows. A lower block of 13 has y1_ 2200,
        // y3_ 2420 and y4_ 3850, inside the page height of 4000; an upper one of 30 ends at 3820.
        y1_ = c_ + 300;
        y2_ = y1_ + RowHeight;
        y3_ = y2_ + RowHeight;
        y4_ = y3_ + RowHeight * rows_;

        page().BoxMeta2(X[1], y1_, X[11], y4_, 0, 2, 0);
        line(X[1], y2_, X[11], y2_);
        for (int i = 0; i < rows_; ++i)
            line(X[1], y3_ + RowHeight * i, X[11], y3_ + RowHeight * i);
        for (int i = 2; i <= 10; ++i)
            line(X[i], y2_, X[i], y4_);
        // The number printed is the block's, so a page with two blocks shows two numbers. A
        // nonzero IPagePoint puts it below the table; otherwise it stands above, bottom-aligned so
        // that the text grows away from the frame.
        if (p_.PageDisp == 1) {
            const auto [x, align] = across(VrkDec::gPageOpt.IPagePoint_H);
            const QString number =
                VrkDec::gPageOpt.IPageStyle1 + QString::number(n_) + VrkDec::gPageOpt.IPageStyle2;
            const double offset = 10.0 * VrkDec::gPageOpt.IPagePoint_V;
            if (VrkDec::gPageOpt.IPagePoint != 0)
                text(number, x, y4_ + offset, 40, align);
            else
                text(number, x, y1_ - offset, 40, align | Bottom);
        }
        if (p_.KojiNameDisp == 1)
            text(copy_.Title.Kojimei, X[1], y1_, 35, Left | Bottom);
        text(p_.UtiTitle, 1450, y1_ + 30, 50, Center);
        static const QString headings[] = {
            QStringLiteral("工事区分"),  QStringLiteral("工   種"), QStringLiteral("種   別"),
            QStringLiteral("細   別"),   QStringLiteral("規   格"), QStringLiteral("単位"),
            QStringLiteral("数   量"),   QStringLiteral("単   価"), QStringLiteral("金   額"),
            QStringLiteral("摘      要")};
        for (int i = 0; i < 10; ++i)
            text(headings[i], (X[i + 1] + X[i + 2]) / 2, y2_ + 40, 30, Center);
        if (p_.FooterDisp == 1) {
            const auto [x, align] = across(p_.FooterPoint_H);
            text(VrkDec::gHyomeiFoot.Footer, x, y4_ + 10, 35, align);
        }
    }

    void values(const QString& suryo, const QString& tanka, const QString& kingaku, double y,
                bool bracket)
    {
        const QString* texts[] = {&suryo, &tanka, &kingaku};
        for (int i = 0; i < 3; ++i) {
            // Skipping an empty figure also skips its brackets, so no empty pair is printed.
            if (texts[i]->isEmpty())
                continue;
            const double left = X[7 + i];
            const double right = X[8 + i];
            cellText(*texts[i], left + 15, right - 15, y, 30, Right);
            if (bracket) {
                text(QStringLiteral("("), left + 2, y, 30);
                text(QStringLiteral(")"), right - 2, y, 30, Right);
            }
        }
    }

    void row(const SoukatuRow& r)
    {
        // A full block is left when the next row arrives, not when its last row is drawn; a run
        // that ends exactly on a full block therefore adds no empty one.
        if (blockOpen_ && counter_ >= rows_) {
            // Tells whether the block just filled was the lower one, by the same rule as in
            // beginBlock. It has to be read before n_ moves on. In the two-block layout a filled
            // upper block keeps the page.
            const bool lower = nidan() && (header() ? n_ % 2 == 1 : n_ % 2 == 0);
            if (!nidan() || lower)
                newPage();
            ++n_;
            counter_ = 0;
            blockOpen_ = false;
        }
        if (!blockOpen_) {
            // A lying page is too low for header and table together, so the header keeps page 1 to
            // itself and the table starts on page 2. This must precede beginBlock, which draws on
            // the newest page.
            if (first_ && yoko() && header())
                newPage();
            beginBlock();
            blockOpen_ = true;
        }
        first_ = false;

        const double top = y3_ + RowHeight * counter_;
        const bool both = p_.DanSu == 2;
        // With two tiers the sides stand 10 and 70 below the row's top. With one tier both heights
        // fall on the middle, 40, and Sekkeikubun picks the single side printed.
        const double yM = top + 40;
        const double yA = both ? top + 10 : yM;
        const double yB = both ? top + 70 : yM;
        // NameWrap 1 spreads a name over two lines of at most the given bytes; otherwise it is
        // narrowed into one.
        auto cell = [&](const QString& s, int column, int bytes) {
            if (s.isEmpty())
                return;
            if (p_.NameWrap == 1)
                page().printInLines(s, X[column] + 15, X[column + 1] - 15, {top + 10, top + 70},
                                    bytes, true, 30);
            else
                cellText(s, X[column] + 15, X[column + 1] - 15, yM, 30);
        };
        for (int i = 0; i < 4; ++i)
            cell(r.Name[size_t(i)], i + 1, 14);
        cell(r.Kikaku, 5, 18);
        cellText(r.Tani, X[6] + 15, X[7] - 15, yM, 30);
        if (both || p_.Sekkeikubun == 0)
            values(r.SuryoGen, r.TankaGen, r.KingakuGen, yA, p_.KakkoGen == 1);
        if (both || p_.Sekkeikubun == 1)
            values(r.SuryoHen, r.TankaHen, r.KingakuHen, yB, p_.KakkoHen == 1);
        cellText(r.Tekiyo, X[10] + 15, X[11] - 15, yM - 30, 30);
        cellText(r.Gou + r.GouHyomei, X[10] + 15, X[11] - 15, yM + 30, 30);
        ++counter_;
    }

    const CVrkSekkei& copy_;
    const SoukatuParam& p_;
    Pages& pages_;
    // The number of the current block, counted from 1 over the whole run; counter_ is the rows
    // already in that block.
    int n_ = 1;
    int counter_ = 0;
    int rows_ = 0;
    bool blockOpen_ = false;
    bool first_ = true;
    double c_ = 0;
    double y1_ = 0, y2_ = 0, y3_ = 0, y4_ = 0;
};

} // namespace

int RecordSoukatu(const CVrkSekkei& copy, const SoukatuParam& param, Pages& pages)
{
    return SoukatuPages(copy, param, pages).run();
}

} // namespace VrkPrt
