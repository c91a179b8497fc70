/*
 * Reads and writes the machine-loss records, and converts between typed text, stored values and
 * numbers. Every database operation opens Tan.jkd for itself and keeps nothing between calls, so
 * two calls in a row are not one atomic step. Typed text is checked by a refusal function, then
 * formatted with its field's pattern, and the formatted text gives the number to store. Values
 * that cannot be read travel beside the numbers in separate unread members, so that a caller can
 * show or refuse them instead of taking the 0 for real.
 */
#include "apps/Quillet/corvan/SonryoStore.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/JktSub.h"

#include <QSet>

#include <cmath>
#include <limits>

namespace SonryoStore {
namespace {

// Tan.jkd of the working folder: 0 or the error number, with its text.
qint32 openTable(db::Database& database, QString* errorText = nullptr)
{
    QString text;
    // The text is copied out whatever the result, so a caller's errorText is overwritten even when
    // opening succeeds.
    const qint32 number = VrkDBIO::OpenDB(11, JKTEditCom::CurCorvanFol, {}, database, text);
    if (errorText)
        *errorText = text;
    return number;
}

// Blank text is stored as Null, not as an empty string, and other text loses its outer spaces.
QVariant textOrNull(const QString& text)
{
    const QString trimmed = vb::Trim(text);
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

qint32 failed(const db::Error& error, QString& errorText)
{
    errorText = error.text;
    // Callers take 0 as success, so an error that carries no number of its own is reported as 1.
    return error.number != 0 ? error.number : 1;
}

// The whole-number fields are read into 32 bits by both programs' loaders.
constexpr qint64 kWholeLimit = std::numeric_limits<qint32>::max();

// Picks the fields held to 32 bits: the base price, the annual hours and days, and the four hourly
// or daily amounts. A new whole-number field has to be added here as well as to NumberFields(), or
// its range goes unchecked.
bool wholeField(NumberField field)
{
    switch (field) {
    case KisoKakaku:
    case UntenJikan:
    case UntenNissu:
    case KyoyoNissu:
    case Unten1JikanSonryo:
    case Kyoyo1NichiSonryo:
    case Unten1JikanKansan:
    case Kyoyo1NichiKansan:
        return true;
    default:
        return false;
    }
}

QString wholeTooLarge(const QString& name)
{
    return name + QStringLiteral("が大きすぎます\r\n\r\n扱える数値は ±2,147,483,647 までです");
}

// A number field as stored. What the record cannot hold (text that is no
// number, a figure past Currency's range, and for the whole-number fields
// one the calculations cannot read into a Long) is kept in unread as stored
// and reads as 0: read as 0 it was shown as an empty box, and OK stored 0
// over it.
double storedNumber(NumberField field, const QVariant& stored, QVariant& unread)
{
    double value = 0;
    // Only text, integers and doubles are converted. Any other type, Null among them, reads as 0
    // without being marked unread, so an absent figure is not reported as a bad one.
    switch (stored.typeId()) {
    case QMetaType::QString: {
        const QString text = stored.toString();
        if (vb::IsBlankFigure(text))
            return 0;
        const vb::TypedFigure figure = vb::TypedFigure::read(text);
        if (!figure.isNumber()) {
            unread = stored;
            return 0;
        }
        value = figure.toDouble();
        break;
    }
    case QMetaType::LongLong:
    case QMetaType::Double:
        value = stored.toDouble();
        if (!vb::CCur(value)) {
            unread = stored;
            return 0;
        }
        break;
    default:
        return 0;
    }
    // This tests the stored value itself, after the wider Currency check. 3000000000 passes as a
    // kW figure, but as 基礎価格 it does not fit a qint32 and goes to unread.
    if (wholeField(field) && !JktSub::StoredWhole(stored)) {
        unread = stored;
        return 0;
    }
    return value;
}

} // namespace

// The rows are indexed by NumberField, so their order must match the enum exactly; a row out of
// place would send a figure to another column. In a pattern such as "0.00;;#" the sections stand
// for positive, negative and zero: the empty second one falls back to the first, and the third
// shows nothing for zero.
const std::array<NumberBox, NumberFieldCount>& NumberFields()
{
    // The patterns fix what is stored: two decimals for output and mass, one
    // for years and fuel, whole numbers for the annual figures and amounts.
    static const std::array<NumberBox, NumberFieldCount> fields{{
        {u"kW", u"0.00;;#", 5, u"KW", 0},
        {u"PS", u"0.00;;#", 5, u"PS", 0},
        {u"機械質量", u"0.00;;#", 7, u"ｔ", 0},
        {u"基礎価格", u"###,###", 8, u"千円", 1},
        {u"標準使用年数", u"0.0;;#", 6, u"年", 2},
        {u"年間標準運転時間", u"0;;#", 4, u"時間", 3},
        {u"年間標準運転日数", u"0;;#", 4, u"日", 4},
        {u"年間標準供用日数", u"0;;#", 4, u"日", 5},
        {u"運転1時間損料", u"###,###", 8, u"円", 9},
        {u"供用1日損料", u"###,###", 8, u"円", 11},
        {u"運転1時間換算値", u"###,###", 8, u"円", 13},
        {u"供用1日換算値", u"###,###", 8, u"円", 15},
        {u"軽油", u"0.0;;#", 6, u"Ｌ", 0},
        {u"電力", u"0.0;;#", 6, u"kwh", 0},
        {u"ガソリン", u"0.0;;#", 6, u"Ｌ", 0},
    }};
    return fields;
}

QString BoxText(NumberField field, const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (!figure.isNumber())
        return text;
    // Formatting starts from the digits typed, not from a double. For 基礎価格, 1234.6 becomes
    // "1,235".
    return vb::Format(figure.plain(), NumberFields()[field].pattern);
}

// The result is the rounded figure the user sees, not the one typed: 5.678 in the kW box is
// formatted as "5.68" and stored as 5.68. The value is set to 0 first, so a caller that ignores a
// false return holds 0, not an old number.
bool BoxValue(NumberField field, const QString& text, double& value)
{
    value = 0;
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.isEmpty())
        return true;
    // Only whether there is a refusal matters here, so no box name is passed.
    if (!BoxRefusal(field, text, {}).isEmpty())
        return false;
    const QString shown = vb::Format(figure.plain(), NumberFields()[field].pattern);
    // A figure whose pattern shows nothing, such as zero, counts as a valid 0; CDbl would fail on
    // the empty text.
    if (shown.isEmpty())
        return true;
    const auto number = vb::CDbl(shown);
    if (!number)
        return false;
    value = number.value();
    return true;
}

QString BoxRefusal(NumberField field, const QString& text, const QString& name)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.isEmpty())
        return {};
    if (!figure.isNumber())
        return figure.refusal(name);
    if (!wholeField(field))
        return {};
    // The limit applies after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.6 is refused. A zero formats to empty text, which CDbl cannot read, so valueOr
    // lets it pass as 0. The range is symmetrical, so -2147483648 is refused too.
    const auto shown = vb::CDbl(vb::Format(figure.plain(), NumberFields()[field].pattern));
    return shown.valueOr(0) > kWholeLimit || shown.valueOr(0) < -kWholeLimit ? wholeTooLarge(name)
                                                                             : QString();
}

QString ShowValue(NumberField field, double value)
{
    return vb::Format(value, NumberFields()[field].pattern);
}

QString UnreadText(const QVariant& stored)
{
    return JktSub::StoredText(stored);
}

QString UnreadRefusal(NumberField field, const QVariant& stored, const QString& name)
{
    // Stored text is judged as if it had been typed, which gives it the same wording. Text that
    // passes that test, and stored numbers, fall through to the range message.
    if (stored.typeId() == QMetaType::QString) {
        if (QString refused = BoxRefusal(field, stored.toString(), name); !refused.isEmpty())
            return refused;
    }
    // A number the record cannot hold is past the range.
    return wholeField(field) ? wholeTooLarge(name) : vb::TooLargeMessage(name);
}

// Expects a value that StoredWhole has already refused, since only its error decides the wording;
// anything but a type mismatch is reported as too large.
QString HiKubunRefusal(const QVariant& stored, const QString& name)
{
    return JktSub::StoredWhole(stored).error() == vb::Error::TypeMismatch
               ? name + QStringLiteral("が数値ではありません")
               : wholeTooLarge(name);
}

qint64 KansanValue(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    // Text that is no number gives 0 just as an empty cell does, so KansanRefusal has to be asked
    // first to tell them apart.
    if (!figure.isNumber())
        return 0;
    // The pattern has no thousands separator because Val stops reading at a comma: "1,235" would
    // give 1. So 1234.6 becomes "1235" and then 1235, and a zero becomes empty text and then 0.
    const QString whole = vb::Format(figure.plain(), u"###");
    return whole.isEmpty() ? 0 : qint64(vb::Val(whole));
}

QString KansanRefusal(const QString& text, const QString& name)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.isEmpty())
        return {};
    if (!figure.isNumber())
        return figure.refusal(name);
    // The 64-bit result lets a figure such as 3000000000 arrive whole and be compared with the
    // limit, where a 32-bit one could not hold it.
    const qint64 value = KansanValue(text);
    return value > kWholeLimit || value < -kWholeLimit ? wholeTooLarge(name) : QString();
}

bool LoadLines(QList<Line>& lines)
{
    lines.clear();
    db::Database database;
    if (openTable(database) != 0)
        return false;
    auto q = database.prepare(QStringLiteral(
        "SELECT \"コード\", \"機械名\", \"規格\", \"運転1時間換算値\", \"供用1日換算値\" "
        "FROM \"損料算定表\" ORDER BY \"コード\""));
    if (!q)
        return false;
    // A converted value is read as the calculations read it; one they refuse
    // is shown as stored, where it showed as 0.
    const auto kansan = [&q](int column, qint64& value, QString& unread) {
        const QVariant stored = q->value(column);
        const vb::Result<qint32> read = JktSub::StoredWhole(stored);
        if (read)
            value = read.value();
        else
            unread = JktSub::StoredText(stored);
    };
    while (q->next()) {
        Line line;
        line.code = q->text(0);
        line.kikaiMei = q->text(1);
        line.kikaku = q->text(2);
        kansan(3, line.unten1JikanKansan, line.unten1JikanUnread);
        kansan(4, line.kyoyo1NichiKansan, line.kyoyo1NichiUnread);
        lines.append(line);
    }
    // next() returns false at the end of the rows and on a failure alike, so the error tells them
    // apart. After a failure, lines may still hold the rows read until then.
    return q->error().ok();
}

qint32 Read(const QString& code, Entry& entry)
{
    db::Database database;
    if (const qint32 number = openTable(database); number != 0)
        return number;
    // Should several records share the code, the one with the lowest rowid is taken, so repeated
    // reads pick the same one.
    auto q = database.prepare(QStringLiteral("SELECT * FROM \"損料算定表\" WHERE \"コード\" = ?1 "
                                             "COLLATE VBTEXT ORDER BY rowid LIMIT 1"));
    if (!q)
        return q.error().number;
    q->bind(1, code);
    // No row and no error means the code is absent, reported as -1. The entry is cleared only
    // after this point, so a failed lookup leaves the caller's data as it was.
    if (!q->next())
        return q->error().ok() ? -1 : q->error().number;
    // A column an older file lacks reads as empty.
    const auto text = [&q](const char16_t* column) {
        const int i = q->columnIndex(column);
        return i >= 0 ? q->text(i) : QString();
    };
    entry = {};
    entry.code = text(u"コード");
    entry.kikaiMei = text(u"機械名");
    entry.kikaku = text(u"規格");
    entry.tani = text(u"単位");
    entry.tekiyo = text(u"摘要");
    if (const int i = q->columnIndex(u"排出ガス対策型"); i >= 0)
        entry.haisyutu = q->boolean(i);
    if (const int i = q->columnIndex(u"日区分"); i >= 0) {
        const QVariant stored = q->value(i);
        const vb::Result<qint32> read = JktSub::StoredWhole(stored);
        if (read)
            entry.hiKubun = read.value();
        else
            entry.hiKubunUnread = stored;
    }
    // Columns are found by name, because SELECT * returns them in the file's own order. A missing
    // one leaves the 0 and the invalid unread value set by the reset above.
    for (int f = 0; f < NumberFieldCount; ++f)
        if (const int i = q->columnIndex(NumberFields()[std::size_t(f)].column); i >= 0)
            entry.numbers[std::size_t(f)] =
                storedNumber(NumberField(f), q->value(i), entry.unread[std::size_t(f)]);
    return q->error().number;
}

qint32 Exists(const QString& code, bool& exists)
{
    exists = false;
    db::Database database;
    if (const qint32 number = openTable(database); number != 0)
        return number;
    auto q = database.prepare(QStringLiteral(
        "SELECT 1 FROM \"損料算定表\" WHERE \"コード\" = ?1 COLLATE VBTEXT LIMIT 1"));
    if (!q)
        return q.error().number;
    q->bind(1, code);
    exists = q->next();
    // A failed step leaves exists false as well, so the flag means something only when the
    // returned number is 0.
    return q->error().number;
}

QString ProposeCode(int digits)
{
    const int width = std::max(digits - 2, 0);
    db::Database database;
    if (openTable(database) != 0)
        return QStringLiteral("QS") + QString(width, u'0');
    // The codes are fetched once and tested in memory, which avoids a query for each candidate.
    // The set is finite, so the loop below ends.
    QSet<QString> taken;
    if (auto q = database.prepare(QStringLiteral("SELECT \"コード\" FROM \"損料算定表\""))) {
        while (q->next())
            taken.insert(q->text(0));
    }
    for (qint64 n = 10;; n += 10) {
        // With 10 digits the width is 8, and the first candidate is "QS00000010"; if that is used,
        // "QS00000020" follows.
        const QString candidate =
            QStringLiteral("QS") + QString::number(n).rightJustified(width, u'0');
        if (!taken.contains(candidate))
            return candidate;
    }
}

// Only numbers and hiKubun are stored; the unread members are not looked at. A figure still marked
// unread would be written as 0, so the caller has to settle those before calling.
qint32 Write(int mode, const Entry& entry, QString& errorText)
{
    db::Database database;
    if (const qint32 number = openTable(database, &errorText); number != 0)
        return number;
    // Every return before commit() abandons the transaction, so in mode 1 a failed insert does not
    // lose the record deleted just before it.
    auto writing = database.transaction();
    if (!writing)
        return failed(writing.error(), errorText);
    const QString code = vb::Trim(entry.code);
    // The delete has to come before the insert, or the old and the new record would stand under
    // the same code. Other modes insert straight away and rely on the caller having checked the
    // code with Exists.
    if (mode == 1) {
        const db::Error removed = database.execute(
            QStringLiteral("DELETE FROM \"損料算定表\" WHERE \"コード\" = ?1 COLLATE VBTEXT"),
            {code});
        if (!removed.ok())
            return failed(removed, errorText);
    }
    QString columns =
        QStringLiteral("\"コード\", \"機械名\", \"規格\", \"単位\", \"排出ガス対策型\"");
    QVariantList values{code, textOrNull(entry.kikaiMei), textOrNull(entry.kikaku),
                        textOrNull(entry.tani), entry.haisyutu};
    // Adds a column name and its value together. Placeholders are matched by position, so
    // extending one list without the other would shift every later value into the wrong column.
    const auto add = [&](const QString& column, const QVariant& value) {
        columns += QStringLiteral(", \"%1\"").arg(column);
        values.append(value);
    };
    for (int f = 0; f < NumberFieldCount; ++f) {
        // 日区分 goes in just before 運転1時間損料, and 摘要 just before 軽油. With the five leading columns
        // and the fifteen numbers that makes 22 values.
        if (f == Unten1JikanSonryo)
            add(QStringLiteral("日区分"), entry.hiKubun);
        if (f == Keiyu)
            add(QStringLiteral("摘要"), textOrNull(entry.tekiyo));
        add(QString::fromUtf16(NumberFields()[std::size_t(f)].column),
            entry.numbers[std::size_t(f)]);
    }
    QString places;
    // Builds "?1, ?2, …" from the number of values, so it follows when a field is added. Column
    // names come from fixed text here, while what the user entered is only bound.
    for (int i = 1; i <= values.size(); ++i)
        places += (i > 1 ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i);
    const db::Error added = database.execute(
        QStringLiteral("INSERT INTO \"損料算定表\" (%1) VALUES (%2)").arg(columns, places), values);
    if (!added.ok())
        return failed(added, errorText);
    const db::Error committed = writing->commit();
    if (!committed.ok())
        return failed(committed, errorText);
    return 0;
}

qint32 Delete(const QString& code, QString& errorText)
{
    db::Database database;
    if (const qint32 number = openTable(database, &errorText); number != 0)
        return number;
    auto deleting = database.transaction();
    if (!deleting)
        return failed(deleting.error(), errorText);
    // A code that matches no record removes nothing and is still a success, so 0 does not prove
    // that a record existed.
    const db::Error removed = database.execute(
        QStringLiteral("DELETE FROM \"損料算定表\" WHERE \"コード\" = ?1 COLLATE VBTEXT"), {code});
    if (!removed.ok())
        return failed(removed, errorText);
    const db::Error committed = deleting->commit();
    return committed.ok() ? 0 : failed(committed, errorText);
}

qint32 UpdateKansan(const QList<Line>& lines, QString& errorText)
{
    db::Database database;
    if (const qint32 number = openTable(database, &errorText); number != 0)
        return number;
    auto writing = database.transaction();
    if (!writing)
        return failed(writing.error(), errorText);
    // A line whose record went meanwhile updates nothing; a value given as
    // unread (Null here) stays as stored.
    auto update = database.prepare(QStringLiteral(
        "UPDATE \"損料算定表\" SET \"運転1時間換算値\" = COALESCE(?1, \"運転1時間換算値\"), "
        "\"供用1日換算値\" = COALESCE(?2, \"供用1日換算値\") WHERE \"コード\" = ?3 COLLATE "
        "VBTEXT"));
    if (!update)
        return failed(update.error(), errorText);
    // An unread text turns into Null, which makes COALESCE fall back to the column's present
    // value. A line with an unread hourly value and a daily value of 1200 therefore binds Null and
    // 1200, and only the daily column changes.
    const auto value = [](qint64 read, const QString& unread) {
        return unread.isEmpty() ? QVariant(read) : QVariant();
    };
    for (const Line& line : lines) {
        update->bindAll({value(line.unten1JikanKansan, line.unten1JikanUnread),
                         value(line.kyoyo1NichiKansan, line.kyoyo1NichiUnread), line.code});
        // The first failure ends the whole update before commit(), so lines already executed in
        // this loop are not kept either.
        if (const db::Error e = update->exec(); !e.ok())
            return failed(e, errorText);
    }
    const db::Error committed = writing->commit();
    return committed.ok() ? 0 : failed(committed, errorText);
}

} // namespace SonryoStore
