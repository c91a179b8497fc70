#include "pricelib/core/JktSub.h"

#include "platform/db/Database.h"
#include "platform/vb/DecimalRound.h"

#include <algorithm>
#include <cmath>

namespace JktSub {

namespace {

// Process-wide, as the library's module was: filled when the explorer opens.
QList<SonryoRec>& table()
{
    static QList<SonryoRec> records;
    return records;
}

// One column of the table, its position resolved once for all records; a
// column the table lacks reads as empty or 0.
class Column
{
public:
    Column(const db::Statement& s, QStringView name) : index_(s.columnIndex(name)) {}
    [[nodiscard]] QString text(db::Statement& s) const
    {
        return index_ >= 0 ? s.text(index_) : QString();
    }
    [[nodiscard]] qint32 integer(db::Statement& s) const
    {
        return index_ >= 0 ? qint32(s.integer(index_)) : 0;
    }
    [[nodiscard]] float single(db::Statement& s) const
    {
        return index_ >= 0 ? float(s.real(index_)) : 0.0f;
    }
    [[nodiscard]] bool boolean(db::Statement& s) const { return index_ >= 0 && s.boolean(index_); }

private:
    int index_;
};

} // namespace

bool LoadSonryoTable(db::Database& database, QString& msg)
{
    table().clear();
    QList<SonryoRec> records;
    if (!ReadSonryoRows(database, records, msg))
        return false;
    table() = std::move(records);
    return true;
}

bool ReadSonryoRows(db::Database& database, QList<SonryoRec>& records, QString& msg)
{
    msg.clear();
    records.clear();
    auto query =
        database.prepare(QStringLiteral("SELECT * FROM \"損料算定表\" ORDER BY \"コード\" ASC"));
    if (!query) {
        msg = query.error().text;
        return false;
    }
    db::Statement& q = *query;
    const Column code(q, u"コード"), kikaiMei(q, u"機械名"), kikaku(q, u"規格"), tani(q, u"単位"),
        haisyutu(q, u"排出ガス対策型"), kw(q, u"kW"), ps(q, u"PS"), situryo(q, u"機械質量"),
        kisoKakaku(q, u"基礎価格"), siyoNensu(q, u"標準使用年数"),
        untenJikan(q, u"年間標準運転時間"), untenNissu(q, u"年間標準運転日数"),
        kyoyoNissu(q, u"年間標準供用日数"), hiKubun(q, u"日区分"),
        unten1JikanSonryo(q, u"運転1時間損料"), kyoyo1NichiSonryo(q, u"供用1日損料"),
        unten1JikanKansan(q, u"運転1時間換算値"), kyoyo1NichiKansan(q, u"供用1日換算値"),
        tekiyo(q, u"摘要"), keiyu(q, u"軽油"), denryoku(q, u"電力"), gasoline(q, u"ガソリン");
    // A failure while reading keeps the records read so far.
    while (q.next()) {
        SonryoRec r;
        r.code = code.text(q);
        r.kikaiMei = kikaiMei.text(q);
        r.kikaku = kikaku.text(q);
        r.tani = tani.text(q);
        r.haisyutu = haisyutu.boolean(q);
        r.kw = kw.single(q);
        r.ps = ps.single(q);
        r.situryo = situryo.single(q);
        r.kisoKakaku = kisoKakaku.integer(q);
        r.siyoNensu = siyoNensu.single(q);
        r.untenJikan = untenJikan.integer(q);
        r.untenNissu = untenNissu.integer(q);
        r.kyoyoNissu = kyoyoNissu.integer(q);
        r.hiKubun = hiKubun.integer(q);
        r.unten1JikanSonryo = unten1JikanSonryo.integer(q);
        r.kyoyo1NichiSonryo = kyoyo1NichiSonryo.integer(q);
        r.unten1JikanKansan = unten1JikanKansan.integer(q);
        r.kyoyo1NichiKansan = kyoyo1NichiKansan.integer(q);
        r.tekiyo = tekiyo.text(q);
        r.keiyu = keiyu.single(q);
        r.denryoku = denryoku.single(q);
        r.gasoline = gasoline.single(q);
        records.append(r);
    }
    return true;
}

void ClearSonryoTable()
{
    table().clear();
}

const QList<SonryoRec>& SonryoTable()
{
    return table();
}

vb::Result<vb::Currency> RoundSignificant(double value, qint32 n)
{
    if (!(value > 0))
        return vb::CCur(value);
    const double digits = std::floor(std::log10(value)) + 1;
    const int places = n < digits ? n - static_cast<int>(digits) : 0;
    return vb::CCur(vb::FloorAtPlaces(value, places, 0.5));
}

vb::Currency GetSonryo(const QString& code, qint32 unitKind, double q, double r, QString& message)
{
    message.clear();
    const QList<SonryoRec>& records = table();
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&](const SonryoRec& rec) { return rec.code == code; });
    if (found == records.cend()) {
        message = QStringLiteral("算定表に対象データありません");
        return {};
    }
    const SonryoRec& rec = *found;
    const qint32 d = rec.hiKubun;
    const bool unitFits = (unitKind == 0 && d == 0) || (unitKind == 1 && d == 1) || unitKind == 2;
    if (!unitFits) {
        message = QStringLiteral("単位タイプが不正です");
        return {};
    }
    // A Long always fits.
    if (q == 0 && r == 0)
        return vb::Currency::fromInteger(unitKind == 2 ? rec.kyoyo1NichiKansan
                                                       : rec.unten1JikanKansan)
            .value();
    if ((d != 2 && (q == 0 || r == 0)) || (d == 2 && r == 0)) {
        message = QStringLiteral("補正区分が誤っています");
        return {};
    }
    double value = 0;
    if (d == 0 || d == 1) {
        const qint32 worked = d == 0 ? rec.untenJikan : rec.untenNissu;
        if (worked <= 0 || rec.kyoyoNissu <= 0) {
            message = QStringLiteral("算定表データが不正です");
            return {};
        }
        const float f = float(worked) / float(rec.kyoyoNissu);
        const double perUnit = rec.unten1JikanSonryo * q + rec.kyoyo1NichiSonryo * r / f;
        if (unitKind == 2)
            value = perUnit * f;
        else if (unitKind == d)
            value = perUnit;
    } else if (unitKind == 2) {
        value = rec.kyoyo1NichiSonryo * r;
    }
    if (value == 0)
        return {};
    const vb::Result<vb::Currency> rounded = RoundSignificant(value, 3);
    // Taken as 0 it would price the machine at nothing; the row keeps its
    // own price, as it does for every value the table cannot give.
    if (!rounded)
        message = QStringLiteral("算定表データが不正です");
    return rounded.value();
}

} // namespace JktSub
