/*
 * Builds the rows of the usage statements and the keys that put sheets and construction unit
 * prices in print order. A Builder serves one run: it first lists the side's price rows with a sum
 * of 0, then walks the folders to add quantities to those sums, then appends the free rows, and
 * last works out amounts and sorts. rows_ and sums_ run in parallel, and the two hashes lead from
 * a code to its position in both. The listing must come before the walk, because a quantity whose
 * code is not in a hash is dropped.
 */
#include "designprint/core/VrkPrtCyosyoData.h"

#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/text/ByteText.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CKisotan.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace VrkPrtCyosyo {

namespace {

// Goes down into sub-folders before taking the folder's own sheets, and counts from 1: the third
// sheet of the second sub-folder of the first folder gets 1/2/3_.
void sheetKeys(const CVrkFol& folder, const QString& prefix, QStringList& keys)
{
    for (qsizetype j = 0; j < folder.fol.size(); ++j)
        sheetKeys(folder.fol[j], prefix + QString::number(j + 1) + u'/', keys);
    for (qsizetype n = 0; n < folder.tanka.size(); ++n)
        keys.append(prefix + QString::number(n + 1) + u'_');
}

// Brings a text to a fixed width in bytes, so that keys joined from several such parts compare
// part by part; without the blanks a short code would run into the name after it.
QString padBytes(const QString& text, int n)
{
    const QString cut = text::leftBytesWhole(text, n);
    return cut + QString(std::max<qsizetype>(0, n - text::byteLength(cut)), u' ');
}

double number(const QString& text)
{
    return vb::StoredNumber(text);
}

// For example 12.5 becomes 12.500000 and then 12.5, 3 loses its point as well, and a tiny negative
// such as -0.0000001 comes out as -0 and is turned into 0.
QString plain(double value)
{
    // Quantities are rounded to at most a few decimals: 15 significant digits
    // give them back exactly, without an exponent for any real quantity.
    QString s = QString::number(value, 'f', 6);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == u"-0" ? QStringLiteral("0") : s;
}

double rounded(double value)
{
    const vb::Result<double> r = VrkKiteiDec::RoundSuryo(value);
    return r.ok() ? r.value() : 0;
}

// Holds references into the document, which must outlive it. One object is good for one run, as
// rows_ and sums_ are not emptied at the start.
class Builder
{
public:
    Builder(const CVrkSekkei& document, int himoku, int side)
        : doc_(document), himoku_(himoku), side_(side),
          sekou_(side == 1 ? document.SekouTanHen : document.SekouTanGen)
    {}

    // Why run() failed when a price it prices by is no number.
    QString message;

    int run(QList<CyosyoGyo>& out)
    {
        const QList<CVrkKisoTan>& kiso = side_ == 1 ? doc_.KisoTanHen : doc_.KisoTanGen;
        for (const CVrkKisoTan& k : kiso) {
            if (number(k.kisotan.HimokuCode) != himoku_)
                continue;
            CyosyoGyo g;
            g.Kind = 1;
            g.Meisyo = k.kisotan.Name;
            g.Kikaku = k.kisotan.kikaku;
            g.Tani = k.kisotan.Tani;
            g.Tanka = k.kisotan.tanka;
            g.Tekiyo = k.kisotan.Tekiyou;
            g.Code = k.kisotan.CODE;
            // A code listed twice keeps both rows, but the hash holds the first, so the whole
            // quantity goes there and the later row shows 0.
            add(g, kisoIndex_.contains(g.Code) ? nullptr : &kisoIndex_, g.Code);
        }
        if (himoku_ == 4) {
            for (const CVrkSekouTan& s : sekou_) {
                for (const CGyo& r : s.Sekou.gyo) {
                    if (VrkSubFromVrk4::GetCodeKind(r.CODE) != 4)
                        continue;
                    // The price is part of the key, so one code used at two prices gives two rows,
                    // while repeats at the same price fold into one.
                    const QString key = sonryoKey(r.CODE, r.tanka);
                    if (sonryoIndex_.contains(key))
                        continue;
                    CyosyoGyo g;
                    g.Kind = 3;
                    g.Meisyo = r.Name;
                    g.Kikaku = r.kikaku;
                    g.Tani = r.Tani;
                    g.Tanka = r.tanka;
                    g.Tekiyo = r.Tekiyou;
                    g.Code = r.CODE;
                    add(g, &sonryoIndex_, key);
                }
            }
        }
        // A refusal leaves out as the caller passed it, since it is filled only after the last
        // check.
        for (const CVrkFol& top : doc_.fol) {
            if (sumFolder(top) != 0)
                return -1;
        }
        for (const CVrkFol& top : doc_.fol)
            freeRows(top);

        QList<CyosyoGyo> rows;
        rows.reserve(qsizetype(rows_.size()));
        for (size_t i = 0; i < rows_.size(); ++i) {
            CyosyoGyo& g = rows_[i];
            // Free rows already carry their own quantity; their entry in sums_ stays 0 and only
            // keeps both vectors the same length.
            if (g.Kind != 2)
                g.Suryo = plain(sums_[i]);
            // A job's basic price that is no number would be listed at an
            // amount of 0; the sheets' recalculation refuses it alike. The
            // sheets' own free rows read as their recalculation reads them.
            if (g.Kind == 1 && sums_[i] != 0) {
                if (const vb::Result<vb::Currency> price = vb::CheckedStoredPrice(g.Tanka);
                    !price) {
                    message = CKisotan::priceUnusable(QStringLiteral("工事内の基礎単価"), g.Code,
                                                      price.error());
                    return -1;
                }
            }
            const vb::Result<double> amount =
                VrkKiteiDec::IntCur(number(g.Suryo) * number(g.Tanka));
            g.Kingaku = plain(amount.ok() ? amount.value() : 0);
            rows.append(g);
        }
        // Rows without a code first, then by code and name; equal ones keep
        // their order.
        std::vector<std::pair<QString, qsizetype>> order;
        order.reserve(size_t(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i)
            order.emplace_back(padBytes(rows[i].Code, 15) + padBytes(rows[i].Meisyo, 50), i);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        out.clear();
        out.reserve(rows.size());
        for (const auto& o : order)
            out.append(rows[o.second]);
        return 0;
    }

private:
    // Goes by the price's value, not its text, so equal prices written differently share a key. 17
    // digits keep distinct doubles apart, and the control character keeps the end of the code from
    // running into the price.
    static QString sonryoKey(const QString& code, const QString& tanka)
    {
        return code + u'\x1f' + QString::number(number(tanka), 'g', 17);
    }

    void add(const CyosyoGyo& g, QHash<QString, size_t>* index, const QString& key)
    {
        if (index)
            index->insert(key, rows_.size());
        rows_.push_back(g);
        sums_.push_back(0);
    }

    void addTo(const QHash<QString, size_t>& index, const QString& key, double quantity)
    {
        const auto it = index.constFind(key);
        // This is also the filter by cost item: basic codes of other items were not listed in
        // run(), so they end here without effect.
        if (it == index.constEnd())
            return;
        double& sum = sums_[it.value()];
        sum = rounded(sum + rounded(quantity));
    }

    // Scales a sheet's rows, written for its base quantity: 30 over a base of 10 gives 3, so a row
    // of 2 counts 6. A base of 0 gives 0 and the rows add nothing.
    static double ratioOf(const QString& part, const QString& whole)
    {
        const double w = number(whole);
        return w == 0 ? 0 : number(part) / w;
    }

    int sumFolder(const CVrkFol& folder)
    {
        for (const CVrkFol& sub : folder.fol) {
            if (sumFolder(sub) != 0)
                return -1;
        }
        for (const CVrkTanka& sheet : folder.tanka) {
            const CVrkTankaS& s = side_ == 1 ? sheet.Hen : sheet.Gen;
            if (s.Gaicyu == 1)
                continue;
            const double ratio = ratioOf(s.Suryo, s.Ksuryo);
            for (const CVrkTankaGyo& row : s.gyo) {
                if (row.gyotype == 1) {
                    addTo(kisoIndex_, row.Code, number(row.Suryo) * ratio);
                } else if (row.gyotype == 2) {
                    if (sumSekou(row.Code, s.RWari, s.RWariHyo, number(row.Suryo) * ratio, 1) != 0)
                        return -1;
                }
            }
        }
        return 0;
    }

    int sumSekou(const QString& code, const QString& rwari, qint32 rwariHyo, double q, int depth)
    {
        // Checked before the lookup, so a unit price that refers back to itself ends here instead
        // of recursing forever. With a limit of 5, depth 4 still passes and depth 5 fails. message
        // stays empty, which sets this apart from a refused price.
        if (depth + 1 > VrkDec::gKit.dep)
            return -1;
        const int found = CVrkSekkei::CheckSekoutan_inCollection(sekou_, code, rwari, rwariHyo);
        // Positions count from 1; a code not found adds nothing and is no failure.
        if (found < 1)
            return 0;
        const CSekou& sekou = sekou_[found - 1].Sekou;
        const double amount = number(sekou.amount);
        // With a unit price made for 10 units and q of 100 the ratio is 10, so a row amount of 0.5
        // adds 5.
        const double ratio = amount == 0 ? 0 : q / amount;
        for (qsizetype at = 0; at < sekou.gyo.size(); ++at) {
            const CGyo& r = sekou.gyo[at];
            switch (VrkSubFromVrk4::GetCodeKind(r.CODE)) {
            case 1:
                addTo(kisoIndex_, r.CODE, number(r.amount) * ratio);
                break;
            case 2:
                if (sumSekou(r.CODE, rwari, rwariHyo, number(r.amount) * ratio, depth + 1) != 0)
                    return -1;
                break;
            case 4:
                // The check runs whatever the cost item, though sonryoIndex_ is filled for item 4
                // alone, so a bad price here also stops the labour and material statements.
                message = sekou.rowPriceUnusable(QStringLiteral("工事内の施工単価"), at);
                if (!message.isEmpty())
                    return -1;
                addTo(sonryoIndex_, sonryoKey(r.CODE, r.tanka), number(r.amount) * ratio);
                break;
            default:
                break;
            }
        }
        return 0;
    }

    void freeRows(const CVrkFol& folder)
    {
        for (const CVrkFol& sub : folder.fol)
            freeRows(sub);
        for (const CVrkTanka& sheet : folder.tanka) {
            const CVrkTankaS& s = side_ == 1 ? sheet.Hen : sheet.Gen;
            if (s.Gaicyu == 1)
                continue;
            const double ratio = ratioOf(s.Suryo, s.Ksuryo);
            for (const CVrkTankaGyo& row : s.gyo) {
                // Each free row becomes a row of its own, with no merging, and its quantity is
                // rounded once; run() replaces the 0 amount.
                if (row.gyotype != 4 || number(row.HimokuCode) != himoku_)
                    continue;
                CyosyoGyo g;
                g.Kind = 2;
                g.Meisyo = row.meisyo;
                g.Kikaku = row.Kikaku;
                g.Tani = row.Tani;
                g.Suryo = plain(rounded(number(row.Suryo) * ratio));
                g.Tanka = row.tanka;
                g.Kingaku = QStringLiteral("0");
                g.Tekiyo = row.Tekiyo;
                add(g, nullptr, QString());
            }
        }
    }

    const CVrkSekkei& doc_;
    const int himoku_;
    const int side_;
    const QList<CVrkSekouTan>& sekou_;
    std::vector<CyosyoGyo> rows_;
    std::vector<double> sums_;
    // The first row of each basic code, and of each machine-loss code and
    // unit price.
    QHash<QString, size_t> kisoIndex_;
    QHash<QString, size_t> sonryoIndex_;
};

} // namespace

QStringList CollectSheetKeys(const CVrkSekkei& document)
{
    QStringList keys;
    for (qsizetype i = 0; i < document.fol.size(); ++i)
        sheetKeys(document.fol[i], QString::number(i + 1) + u'/', keys);
    return keys;
}

void CollectSekouKeys(const CVrkSekkei& document, int side, const QString& prefix,
                      QStringList& sekou, QStringList& kyotu)
{
    const QList<CVrkSekouTan>& all = side == 1 ? document.SekouTanHen : document.SekouTanGen;
    std::vector<std::pair<QString, qsizetype>> own;
    std::vector<std::pair<QString, qsizetype>> common;
    for (qsizetype k = 0; k < all.size(); ++k) {
        const CVrkSekouTan& t = all[k];
        // The position from 1, padded to ten digits, ends the key: 2 becomes 0000000002 and sorts
        // before 0000000010. As no two keys are equal, the plain sort gives a fixed order.
        QString sort = padBytes(t.gou, 20) + padBytes(t.Sekou.CODE, 15) +
                       QStringLiteral("%1").arg(k + 1, 10, 10, QLatin1Char('0'));
        (t.Sekou.Kubun.startsWith(prefix) ? common : own).emplace_back(std::move(sort), k + 1);
    }
    auto keys = [](std::vector<std::pair<QString, qsizetype>>& list, QStringList& out) {
        std::sort(list.begin(), list.end());
        out.clear();
        for (const auto& e : list)
            out.append(QString::number(e.second));
    };
    keys(own, sekou);
    keys(common, kyotu);
}

int BuildSiyoRows(const CVrkSekkei& document, int himoku, int side, QList<CyosyoGyo>& rows,
                  QString* message)
{
    Builder builder(document, himoku, side);
    const int built = builder.run(rows);
    if (message)
        *message = builder.message;
    return built;
}

vb::Currency Total(const QList<CyosyoGyo>& rows)
{
    vb::Currency total;
    for (const CyosyoGyo& g : rows) {
        // An amount that does not read as currency, or one whose addition fails, is left out and
        // the total so far goes on.
        const vb::Result<vb::Currency> c = vb::Currency::fromString(g.Kingaku);
        if (c.ok()) {
            const vb::Result<vb::Currency> sum = total + c.value();
            if (sum.ok())
                total = sum.value();
        }
    }
    return total;
}

} // namespace VrkPrtCyosyo
