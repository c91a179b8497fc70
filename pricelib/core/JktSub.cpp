/*
 * Loads the rows of 損料算定表 into one list shared by the process and computes a machine's loss value
 * from the row with its code. LoadSonryoTable has to run before GetSonryo can find a code; after
 * ClearSonryoTable each lookup ends with a message. Reading and pricing are linked by
 * SonryoRec::Unread: a priced figure that StoredWhole refuses becomes 0 in its field, and its
 * stored form is kept there. GetSonryo asks UnreadRefusal about the columns of the branch it takes
 * before using them, so that such a 0 is not priced as a real one.
 */
#include "pricelib/core/JktSub.h"

#include "platform/db/Database.h"
#include "platform/vb/DecimalRound.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JktSub {

namespace {

// Process-wide, as the library's module was: filled when the explorer opens.
QList<SonryoRec>& table()
{
    // Built on first use and shared by the load, clear and lookup functions below.
    static QList<SonryoRec> records;
    return records;
}

// One column of the table, its position resolved once for all records; a
// column the table lacks reads as empty or 0.
class Column
{
public:
    Column(const db::Statement& s, QStringView name) : index_(s.columnIndex(name)), name_(name) {}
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
    // A priced whole number. Read with integer(), text that is no number was
    // 0 and a figure past the range clipped, and the machine was priced on
    // it; what cannot be read or held is kept in the record's Unread, as
    // stored, and reads as 0.
    [[nodiscard]] qint32 priced(db::Statement& s, SonryoRec& record) const
    {
        // A column the database lacks counts as empty, not as unreadable: it leaves no entry in
        // Unread, so calculations go on with 0.
        if (index_ < 0)
            return 0;
        const QVariant stored = s.value(index_);
        const vb::Result<qint32> read = StoredWhole(stored);
        if (!read)
            record.Unread.insert(name_.toString(), stored);
        return read.value();
    }

private:
    int index_;
    // Only a view: the text behind it must outlive the Column. The names passed here are literals
    // and constants, which do.
    QStringView name_;
};

} // namespace

bool LoadSonryoTable(db::Database& database, QString& msg)
{
    // Emptied before reading, so a failed load leaves no rows of a database opened earlier.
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
    // Looked up by name because SELECT * leaves the column order to the database.
    const Column code(q, u"コード"), kikaiMei(q, u"機械名"), kikaku(q, u"規格"), tani(q, u"単位"),
        haisyutu(q, u"排出ガス対策型"), kw(q, u"kW"), ps(q, u"PS"), situryo(q, u"機械質量"),
        kisoKakaku(q, u"基礎価格"), siyoNensu(q, u"標準使用年数"),
        untenJikan(q, SonryoColumn::UntenJikan), untenNissu(q, SonryoColumn::UntenNissu),
        kyoyoNissu(q, SonryoColumn::KyoyoNissu), hiKubun(q, SonryoColumn::HiKubun),
        unten1JikanSonryo(q, SonryoColumn::Unten1JikanSonryo),
        kyoyo1NichiSonryo(q, SonryoColumn::Kyoyo1NichiSonryo),
        unten1JikanKansan(q, SonryoColumn::Unten1JikanKansan),
        kyoyo1NichiKansan(q, SonryoColumn::Kyoyo1NichiKansan), tekiyo(q, u"摘要"),
        keiyu(q, u"軽油"), denryoku(q, u"電力"), gasoline(q, u"ガソリン");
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
        // Read with integer(), as no calculation here uses 基礎価格; it therefore never appears in
        // Unread.
        r.kisoKakaku = kisoKakaku.integer(q);
        r.siyoNensu = siyoNensu.single(q);
        // The record is passed along so that a refused figure lands in its own Unread; append
        // copies the record only after all columns are read.
        r.untenJikan = untenJikan.priced(q, r);
        r.untenNissu = untenNissu.priced(q, r);
        r.kyoyoNissu = kyoyoNissu.priced(q, r);
        r.hiKubun = hiKubun.priced(q, r);
        r.unten1JikanSonryo = unten1JikanSonryo.priced(q, r);
        r.kyoyo1NichiSonryo = kyoyo1NichiSonryo.priced(q, r);
        r.unten1JikanKansan = unten1JikanKansan.priced(q, r);
        r.kyoyo1NichiKansan = kyoyo1NichiKansan.priced(q, r);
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
    // This is the shared list itself, not a copy: a later load or clear changes it and invalidates
    // references to its records.
    return table();
}

vb::Result<vb::Currency> RoundSignificant(double value, qint32 n)
{
    if (!(value > 0))
        return vb::CCur(value);
    // Counts the digits before the decimal point: 12170 has 5, so n = 3 gives places -2 and the
    // result 12200. With n digits or fewer places stays 0, so 12.6 becomes 13 and no decimals
    // survive.
    const double digits = std::floor(std::log10(value)) + 1;
    const int places = n < digits ? n - static_cast<int>(digits) : 0;
    return vb::CCur(vb::FloorAtPlaces(value, places, 0.5));
}

vb::Result<qint32> StoredWhole(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong: {
        const qlonglong value = stored.toLongLong();
        if (value < std::numeric_limits<qint32>::min() ||
            value > std::numeric_limits<qint32>::max())
            return vb::Error::Overflow;
        return qint32(value);
    }
    case QMetaType::Double: {
        // NaN never arrives: SQLite stores it as Null.
        const double value = stored.toDouble();
        // The bounds lie one past the range because the fraction is cut afterwards: 2147483647.9
        // still fits as 2147483647, while 2147483648.0 does not.
        if (!(value > -2147483649.0 && value < 2147483648.0))
            return vb::Error::Overflow;
        return qint32(value);
    }
    case QMetaType::QString: {
        const QString text = stored.toString();
        if (vb::IsBlankFigure(text))
            return 0;
        const vb::TypedFigure figure = vb::TypedFigure::read(text);
        if (!figure.isNumber())
            return figure.error();
        return vb::CLng(figure.currency());
    }
    default:
        // Null ends here, as does any other type that is neither number nor text.
        return 0;
    }
}

QString StoredText(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::Double)
        return stored.toString();
    const double value = stored.toDouble();
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    return vb::CStr(value);
}

QString StoredFigureRefusal(const QString& code, const QString& column, const QVariant& stored)
{
    // Meant for a value StoredWhole refuses; the value is read again because Unread keeps the
    // stored form, not the error.
    const vb::Error error = StoredWhole(stored).error();
    return CKisotan::figureUnusable(QStringLiteral("条件単価データ（Tan.jkd）の損料算定表"), code,
                                    column,
                                    error == vb::Error::TypeMismatch ? error : vb::Error::Overflow);
}

vb::Error UnreadRefusal(const SonryoRec& record, std::initializer_list<QStringView> columns,
                        QString& message)
{
    // A record read whole, as nearly every one is, asks nothing more.
    if (record.Unread.isEmpty())
        return vb::Error::None;
    // The order of the columns decides which figure is named when several are unread. When none
    // is, message stays untouched.
    for (const QStringView column : columns) {
        const QString name = column.toString();
        const auto stored = record.Unread.constFind(name);
        if (stored == record.Unread.cend())
            continue;
        message = StoredFigureRefusal(record.code, name, *stored);
        const vb::Error error = StoredWhole(*stored).error();
        return error == vb::Error::TypeMismatch ? error : vb::Error::Overflow;
    }
    return vb::Error::None;
}

vb::Currency GetSonryo(const QString& code, qint32 unitKind, double q, double r, QString& message,
                       vb::Error* refused)
{
    message.clear();
    if (refused)
        *refused = vb::Error::None;
    const QList<SonryoRec>& records = table();
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&](const SonryoRec& rec) { return rec.code == code; });
    if (found == records.cend()) {
        message = QStringLiteral("算定表に対象データありません");
        return {};
    }
    const SonryoRec& rec = *found;
    // A figure the value reads that was stored as none can be read is no
    // missing value, whose row keeps its own price: it is refused.
    const auto unread = [&](std::initializer_list<QStringView> columns) {
        const vb::Error error = UnreadRefusal(rec, columns, message);
        if (refused)
            *refused = error;
        return error != vb::Error::None;
    };
    using namespace SonryoColumn;
    // Checked before anything else: an unread 日区分 holds 0 and would pass for a machine charged per
    // operating hour.
    if (unread({HiKubun}))
        return {};
    const qint32 d = rec.hiKubun;
    // Kind 2 goes with every class; kinds 0 and 1 only with the class of the same number.
    const bool unitFits = (unitKind == 0 && d == 0) || (unitKind == 1 && d == 1) || unitKind == 2;
    if (!unitFits) {
        message = QStringLiteral("単位タイプが不正です");
        return {};
    }
    // A Long always fits.
    if (q == 0 && r == 0) {
        // Only the converted value about to be returned is checked, so an unreadable figure
        // elsewhere in the row does not block it.
        if (unread({unitKind == 2 ? Kyoyo1NichiKansan : Unten1JikanKansan}))
            return {};
        return vb::Currency::fromInteger(unitKind == 2 ? rec.kyoyo1NichiKansan
                                                       : rec.unten1JikanKansan)
            .value();
    }
    // Class 2 uses r alone, so q = 0 with r = 1 is accepted there but refused for the other
    // classes.
    if ((d != 2 && (q == 0 || r == 0)) || (d == 2 && r == 0)) {
        message = QStringLiteral("補正区分が誤っています");
        return {};
    }
    double value = 0;
    if (d == 0 || d == 1) {
        if (unread({d == 0 ? UntenJikan : UntenNissu, KyoyoNissu, Unten1JikanSonryo,
                    Kyoyo1NichiSonryo}))
            return {};
        const qint32 worked = d == 0 ? rec.untenJikan : rec.untenNissu;
        // Both are divisors: 供用日数 in f, and the hours or days worked through the division by f.
        if (worked <= 0 || rec.kyoyoNissu <= 0) {
            message = QStringLiteral("算定表データが不正です");
            return {};
        }
        // Operating hours or days per service day. With 800 hours, 160 service days, losses of
        // 1234 and 6000 and q = r = 1, f is 5 and perUnit is 1234 + 6000 / 5 = 2434, rounded below
        // to 2430; per service day it is 2434 * 5 = 12170, rounded to 12200. The division is in
        // single precision; in double, an inexact ratio could tip a value at a rounding edge.
        const float f = float(worked) / float(rec.kyoyoNissu);
        const double perUnit = rec.unten1JikanSonryo * q + rec.kyoyo1NichiSonryo * r / f;
        if (unitKind == 2)
            value = perUnit * f;
        else if (unitKind == d)
            value = perUnit;
    } else if (unitKind == 2) {
        if (unread({Kyoyo1NichiSonryo}))
            return {};
        value = rec.kyoyo1NichiSonryo * r;
    }
    // A computed 0 is an answer, not a failure: message stays empty.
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
