/*
 * Keeps the reference tables in process-wide lists, reads and writes them through short-lived
 * database connections, and works out machine costs from the loaded rows. A load without a
 * database argument empties its list, opens the file of the current folder and fills the list.
 * GroupKisoTanka and CalcSonryo look only at the lists in memory, so the loads must come first,
 * and the groups must be rebuilt after a reload because they hold copies. The basic operation
 * being edited lives in three globals that ReadKihonUntenData and WriteKihonUnten use as their
 * input and output.
 */
#include "conditional/core/CorvanSub.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace CorvanSub {

// The key for both reading and saving the current operation. WriteKihonUnten stores title and rows
// under this value and ignores the codes held inside the title and row records, so setting it
// before a save is what files the operation under another code.
QString KihonUntenCode;
KihonUntenTitleRec KihonUntenTitle;
QList<KihonUntenDataRec> KihonUntenData;

namespace {

// The list is built on the first call rather than at program start, so it is ready even when
// another unit's static initialisation asks for it. The accessors below follow the same pattern.
QList<SonryoRec>& sonryo()
{
    static QList<SonryoRec> rows;
    return rows;
}

QList<KihonUntenTitleRec>& untenList()
{
    static QList<KihonUntenTitleRec> rows;
    return rows;
}

QList<KisoTankaRec>& kisoTanka()
{
    static QList<KisoTankaRec> rows;
    return rows;
}

// Indexed by group number 0 to 4. Group 2 is filled from the machine-loss rows, the other four
// from the basic unit prices.
std::array<QList<KisoGroupEntry>, GroupCount>& groups()
{
    static std::array<QList<KisoGroupEntry>, GroupCount> lists;
    return lists;
}

bool openCorvan(db::Database& database)
{
    return jktdb::openFolder(JKTEditCom::CurCorvanFol, database) == 0;
}

// Left-aligned in width characters, padded with blanks or cut.
QString fixed(const QString& text, int width)
{
    // Cutting comes first, so the padding step only ever lengthens. Width counts QString
    // characters, not bytes or columns on screen: "T01" at width 6 becomes "T01" and three blanks,
    // and a full-width character counts as one.
    return text.left(width).leftJustified(width, u' ');
}

// A column the result may lack reads as empty.
QString textOf(db::Statement& q, int index)
{
    return index >= 0 ? q.text(index) : QString();
}

} // namespace

const QList<SonryoRec>& SonryoTable()
{
    return sonryo();
}

QList<KosyuBunruiRec>& KosyuBunrui()
{
    static QList<KosyuBunruiRec> rows;
    return rows;
}

const QList<KihonUntenTitleRec>& KihonUntenList()
{
    return untenList();
}

const QList<KisoTankaRec>& KisoTanka()
{
    return kisoTanka();
}

const std::array<QList<KisoGroupEntry>, GroupCount>& KisoGroups()
{
    return groups();
}

void LoadSonryoTable(db::Database& jkd)
{
    // Rows are gathered in a local list and moved over at the end, so the former table stays in
    // place while the read runs. References obtained from SonryoTable() stay valid but show the
    // new rows afterwards; references to single rows do not survive.
    QList<SonryoRec> rows;
    QString msg;
    // A table that cannot be read leaves the rows read so far.
    (void)JktSub::ReadSonryoRows(jkd, rows, msg);
    sonryo() = std::move(rows);
}

void LoadSonryoTable()
{
    sonryo().clear();
    db::Database database;
    if (!openCorvan(database))
        return;
    LoadSonryoTable(database);
}

db::Error ReadKosyuBunrui(db::Database& database, QList<KosyuBunruiRec>& rows)
{
    rows.clear();
    // rowid settles ties, so rows sharing a 表示順 come back in a steady order. Columns are then
    // looked up by name, because SELECT * promises no positions.
    auto q =
        database.prepare(QStringLiteral("SELECT * FROM \"工種分類\" ORDER BY \"表示順\", rowid"));
    if (!q)
        return q.error();
    const int order = q->columnIndex(u"表示順"), d = q->columnIndex(u"大分類"),
              t = q->columnIndex(u"中分類"), s = q->columnIndex(u"小分類"),
              a = q->columnIndex(u"細分類");
    while (q->next())
        rows.append({order >= 0 ? qint32(q->integer(order)) : 0, textOf(*q, d), textOf(*q, t),
                     textOf(*q, s), textOf(*q, a)});
    // next() returns false on a failure as well as after the last row, so only this error tells
    // the two apart. The rows read before a failure stay in the list.
    return q->error();
}

void LoadKosyuBunrui()
{
    QList<KosyuBunruiRec>& rows = KosyuBunrui();
    rows.clear();
    db::Database database;
    if (!openCorvan(database))
        return;
    // A table that cannot be read leaves the rows read so far.
    (void)ReadKosyuBunrui(database, rows);
}

db::Error WriteKosyuBunrui(db::Database& database, const QList<KosyuBunruiRec>& rows)
{
    auto writing = database.transaction();
    if (!writing)
        return writing.error();
    // The stored table is emptied before the inserts, so an empty list leaves an empty table. The
    // commit is reached only once every insert has succeeded.
    if (db::Error e = database.execute(QStringLiteral("DELETE FROM \"工種分類\"")); !e.ok())
        return e;
    auto insert = database.prepare(
        QStringLiteral("INSERT INTO \"工種分類\" (\"表示順\", \"大分類\", \"中分類\", \"小分類\", "
                       "\"細分類\") VALUES (?1, ?2, ?3, ?4, ?5)"));
    if (!insert)
        return insert.error();
    // Numbers come from the position in the list, not from hyojijun: rows holding 5 and 9 are
    // stored as 1 and 2. The records in memory keep their old hyojijun until the next load.
    qint32 order = 0;
    for (const KosyuBunruiRec& row : rows) {
        insert->bindAll({++order, row.daiBunrui, row.chuBunrui, row.syoBunrui, row.saiBunrui});
        if (db::Error e = insert->exec(); !e.ok())
            return e;
    }
    return writing->commit();
}

bool WriteKosyuBunrui()
{
    db::Database database;
    if (!openCorvan(database))
        return false;
    return WriteKosyuBunrui(database, KosyuBunrui()).ok();
}

// Reads titles only; the component rows of one operation are fetched by code through
// ReadKihonUntenData.
void LoadKihonUntenList()
{
    untenList().clear();
    db::Database database;
    if (!openCorvan(database))
        return;
    auto q = database.prepare(QStringLiteral("SELECT \"基本運転コード\", \"名称\", \"規格\", "
                                             "\"単位\", \"摘要\" FROM \"基本運転タイトル\" "
                                             "ORDER BY \"基本運転コード\" ASC"));
    if (!q)
        return;
    while (q->next())
        untenList().append({q->text(0), q->text(1), q->text(2), q->text(3), q->text(4)});
}

qint32 ReadKihonUntenTitle(db::Database& jkd, const QString& code, KihonUntenTitleRec& title)
{
    auto q = jkd.prepare(
        QStringLiteral("SELECT \"基本運転コード\", \"名称\", \"規格\", \"単位\", \"摘要\" FROM "
                       "\"基本運転タイトル\" "
                       "WHERE \"基本運転コード\" = ?1 COLLATE VBTEXT ORDER BY rowid LIMIT 1"));
    if (!q)
        return q.error().number;
    q->bind(1, code);
    // No row and no error means the operation does not exist. In both failing cases title keeps
    // what the caller had in it, since it is assigned only after a row was found.
    if (!q->next())
        return q->error().ok() ? -1 : q->error().number;
    title = {q->text(0), q->text(1), q->text(2), q->text(3), q->text(4)};
    return 0;
}

bool ReadKihonUntenTitle(const QString& code, KihonUntenTitleRec& title)
{
    db::Database database;
    if (!openCorvan(database))
        return false;
    // A missing operation and a read error both come back as false; a caller that must tell them
    // apart needs the overload on an open database.
    return ReadKihonUntenTitle(database, code, title) == 0;
}

qint32 ReadKihonUntenData(db::Database& jkd, const QString& code, QList<KihonUntenDataRec>& rows)
{
    rows.clear();
    // A basic operation's rows come back in the order they were stored.
    auto q = jkd.prepare(QStringLiteral(
        "SELECT \"基本運転コード\", \"単価コード\", \"区分\", \"名称\", \"規格\", \"単位\", "
        "\"数量\", "
        "\"摘要\" FROM \"基本運転データ\" WHERE \"基本運転コード\" = ?1 COLLATE VBTEXT ORDER BY "
        "rowid"));
    if (!q)
        return q.error().number;
    q->bind(1, code);
    while (q->next())
        rows.append({q->text(0), q->text(1), q->text(2), q->text(3), q->text(4), q->text(5),
                     q->text(6), q->text(7)});
    // Asked after the loop, since a failure ends it just as the last row does. A code without rows
    // gives an empty list and no error.
    return q->error().number;
}

void ReadKihonUntenData()
{
    KihonUntenData.clear();
    db::Database database;
    if (!openCorvan(database)) {
        // The empty code tells the caller that no database was there, as opposed to an operation
        // without rows. KihonUntenTitle is not touched on either path and has to be read
        // separately.
        KihonUntenCode.clear();
        return;
    }
    (void)ReadKihonUntenData(database, KihonUntenCode, KihonUntenData);
}

bool WriteKihonUnten()
{
    db::Database database;
    if (!openCorvan(database))
        return false;
    auto writing = database.transaction();
    if (!writing)
        return false;
    // The old rows go as every read finds them, without regard to case and
    // width: a code stored as qa0001 and saved as QA0001 is one table, not
    // two whose rows read back doubled.
    const QString code = KihonUntenCode;
    if (!database
             .execute(
                 QStringLiteral("DELETE FROM \"基本運転タイトル\" WHERE \"基本運転コード\" = ?1 "
                                "COLLATE VBTEXT"),
                 {code})
             .ok())
        return false;
    if (!database
             .execute(
                 QStringLiteral("INSERT INTO \"基本運転タイトル\" (\"基本運転コード\", \"名称\", "
                                "\"規格\", \"単位\", \"摘要\") VALUES (?1, ?2, ?3, ?4, ?5)"),
                 {code, KihonUntenTitle.meisyo, KihonUntenTitle.kikaku, KihonUntenTitle.tani,
                  KihonUntenTitle.tekiyo})
             .ok())
        return false;
    if (!database
             .execute(QStringLiteral("DELETE FROM \"基本運転データ\" WHERE \"基本運転コード\" = ?1 "
                                     "COLLATE VBTEXT"),
                      {code})
             .ok())
        return false;
    auto insert = database.prepare(QStringLiteral(
        "INSERT INTO \"基本運転データ\" (\"基本運転コード\", \"単価コード\", \"区分\", \"名称\", "
        "\"規格\", \"単位\", \"数量\", \"摘要\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    if (!insert)
        return false;
    // List order is insertion order, and reading sorts by rowid, so the order of this list is the
    // order the rows come back in. Each row takes the current code, even if its untenCode names
    // another operation.
    for (const KihonUntenDataRec& row : KihonUntenData) {
        insert->bindAll({code, row.tankaCode, row.kubun, row.meisyo, row.kikaku, row.tani,
                         row.suryo, row.tekiyo});
        if (!insert->exec().ok())
            return false;
    }
    return writing->commit().ok();
}

bool DeleteKihonUnten(const QString& code)
{
    db::Database database;
    if (!openCorvan(database))
        return false;
    // Title and rows go together or not at all.
    auto deleting = database.transaction();
    if (!deleting)
        return false;
    for (const char16_t* table : {u"基本運転タイトル", u"基本運転データ"}) {
        if (!database
                 .execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"基本運転コード\" = ?1 "
                                         "COLLATE VBTEXT")
                              .arg(QString::fromUtf16(table)),
                          {code})
                 .ok())
            return false;
    }
    // A code that matches nothing still counts as success, because a DELETE without matching rows
    // is no error. KihonUntenList() keeps the deleted title until it is loaded again.
    return deleting->commit().ok();
}

bool ExistsKihonUntenData(const QString& code)
{
    db::Database database;
    if (!openCorvan(database))
        return false;
    auto q = database.prepare(QStringLiteral(
        "SELECT 1 FROM \"基本運転データ\" WHERE \"基本運転コード\" = ?1 COLLATE VBTEXT LIMIT 1"));
    if (!q)
        return false;
    // Looks at the component rows, not the title, so an operation with a title alone gives false.
    // A failed open or query gives false too, so false does not prove that the code is free.
    q->bind(1, code);
    return q->next();
}

void LoadKisoTanka(db::Database& ktd)
{
    QList<KisoTankaRec>& rows = kisoTanka();
    rows.clear();
    // The current generation only: the past generations' rows of the same
    // codes came back as duplicates.
    auto q = ktd.prepare(QStringLiteral(
        "SELECT \"コード\", \"分類\", \"名称\", \"規格\", \"単位\", \"単価\", \"摘要\", \"メモ\" "
        "FROM \"D_基礎単価\" WHERE \"単価管理番号\" = 0 AND NOT (\"コード\" LIKE 'S%' OR "
        "\"コード\" LIKE 'Z%') ORDER BY \"コード\""));
    if (!q)
        return;
    // Every field but memo is padded or cut to its width. Code that compares these texts has to
    // allow for the trailing blanks.
    while (q->next())
        rows.append({fixed(q->text(0), 15), fixed(q->text(1), 6), fixed(q->text(2), 40),
                     fixed(q->text(3), 40), fixed(q->text(4), 10), fixed(q->text(5), 15),
                     fixed(q->text(6), 40), q->text(7)});
}

void LoadKisoTanka()
{
    kisoTanka().clear();
    db::Database database;
    QString description;
    // The description is not passed on, so a failed open shows only as an empty list.
    if (VrkDBIO::OpenDB(13, JKTEditCom::CurKisotanFol, {}, database, description) != 0)
        return;
    LoadKisoTanka(database);
}

// Needs both the machine-loss table and the basic unit prices in memory. A price whose code fits
// none of the prefixes lands in no group, and once a group is full, later codes in load order are
// left out of it.
void GroupKisoTanka()
{
    auto& lists = groups();
    for (auto& list : lists)
        list.clear();
    for (const SonryoRec& row : sonryo()) {
        if (lists[2].size() >= GroupLimit)
            break;
        lists[2].append({row.code, row.kikaiMei, row.kikaku, row.tani, row.tekiyo});
    }
    for (const KisoTankaRec& price : kisoTanka()) {
        const QString code = price.code.toUpper();
        // The W bounds compare as text, character by character: W90049 and even the longer W900491
        // fall in group 1, while W90050 does not.
        const QString trimmed = code.trimmed();
        int group = -1;
        if (code.startsWith(u'T'))
            group = 0;
        else if (trimmed >= u"W90000" && trimmed < u"W90050")
            group = 1;
        else if (code.startsWith(u"U1"))
            group = 3;
        else if (code.startsWith(u'V'))
            group = 4;
        // Skips this price only; a full group must not stop the remaining prices from reaching the
        // others.
        if (group < 0 || lists[std::size_t(group)].size() >= GroupLimit)
            continue;
        lists[std::size_t(group)].append(
            {price.code, price.meisyo, price.kikaku, price.tani, price.tekiyo});
    }
}

vb::Currency RoundSonryo(vb::Currency value, qint32 digits)
{
    // raw counts ten-thousandths of a yen, so dividing by 10000 gives the whole yen whose digits
    // are counted below.
    const qint64 raw = value.raw();
    if (raw <= 0)
        return value;
    int integerDigits = 0;
    for (qint64 whole = raw / 10000; whole > 0; whole /= 10)
        ++integerDigits;
    // The step starts at one yen and grows tenfold for each integer digit beyond those kept. With
    // 3 digits, 12345.6 yen has 5 integer digits, the step is 100 yen and the result 12300; 45.5
    // yen leaves the step at one yen and gives 46.
    __int128 step = 10000;
    for (int i = 0; i < integerDigits - digits; ++i)
        step *= 10;
    // Adding half a step could pass the 64-bit range near the top of Currency, hence the wider
    // type. With the 3 digits CalcSonryo asks for, the result fits back into 64 bits.
    const __int128 rounded = ((__int128(raw) + step / 2) / step) * step;
    return vb::Currency::fromRaw(qint64(rounded));
}

vb::Currency CalcSonryo(const QString& code, qint32 unitKind, double a, double b, QString& message,
                        vb::Error* refused)
{
    if (refused)
        *refused = vb::Error::None;
    const QList<SonryoRec>& rows = sonryo();
    // The code must match exactly, letter case included, unlike the VBTEXT lookups in the SQL
    // here. The first of several equal codes is taken, and a table that was never loaded ends in
    // the same notice as an unknown code.
    const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                    [&](const SonryoRec& r) { return r.code == code; });
    if (found == rows.cend()) {
        message = QStringLiteral("算定表に対象データありません");
        return {};
    }
    const SonryoRec& r = *found;
    // A figure the cost reads that was stored as none can be read is no
    // missing record, whose cost is 0 with a notice: it is refused.
    const auto unread = [&](std::initializer_list<QStringView> columns) {
        const vb::Error error = JktSub::UnreadRefusal(r, columns, message);
        if (refused)
            *refused = error;
        return error != vb::Error::None;
    };
    using namespace JktSub::SonryoColumn;
    // The basis is checked first because it decides which other figures are needed. Later checks
    // name just the columns their branch uses, so an unreadable figure elsewhere in the row does
    // not block the cost.
    if (unread({HiKubun}))
        return {};
    const qint32 basis = r.hiKubun;
    // Basis 0 goes with unit kinds 0 and 2, basis 1 with 1 and 2, basis 2 with 2 alone. A row of
    // basis 0 asked for unit kind 1 is therefore turned away.
    const bool unitFits = (unitKind == 0 && basis != 1 && basis != 2) ||
                          (unitKind == 1 && basis != 0 && basis != 2) || unitKind == 2;
    if (!unitFits) {
        message = QStringLiteral("単位タイプが不正です");
        return {};
    }
    // Two zero corrections select the ready-converted figure of the row, returned without the
    // three-digit rounding. Unit kinds 0 and 1 share one column.
    if (a == 0 && b == 0) {
        if (unread({unitKind == 2 ? Kyoyo1NichiKansan : Unten1JikanKansan}))
            return {};
        return vb::Currency::fromInteger(unitKind == 2 ? r.kyoyo1NichiKansan : r.unten1JikanKansan)
            .valueOr(vb::Currency());
    }
    // Basis 2 never uses a, so only b has to be non-zero there; the other bases need both, and a =
    // 1 with b = 0 is rejected.
    if ((basis == 2 && b == 0) || (basis != 2 && (a == 0 || b == 0))) {
        message = QStringLiteral("補正区分が誤っています");
        return {};
    }
    // The factor f = operating ÷ service days is kept as the fraction it is;
    // only the sum is rounded, once, through Currency.
    double cost = 0;
    if (basis == 0 || basis == 1) {
        if (unread({basis == 0 ? UntenJikan : UntenNissu, KyoyoNissu, Unten1JikanSonryo,
                    Kyoyo1NichiSonryo}))
            return {};
        const double operating = basis == 0 ? r.untenJikan : r.untenNissu;
        const double service = r.kyoyoNissu;
        // Each figure serves as a divisor in one of the two formulas below, so neither may be 0 or
        // less.
        if (operating <= 0 || service <= 0) {
            message = QStringLiteral("算定表データが不正です");
            return {};
        }
        // Spreads the service-day cost over the operating units. With 1000 per hour, 2000 per
        // service day, 700 hours, 140 service days and both corrections 1, this is 1000 + 2000 ×
        // 140 / 700 = 1400 per hour.
        const double perOperating =
            r.unten1JikanSonryo * a + r.kyoyo1NichiSonryo * b * service / operating;
        // The same row per service day: 1000 × 700 / 140 + 2000 = 7000, which is five operating
        // hours at 1400.
        if (unitKind == 2)
            cost = r.unten1JikanSonryo * a * operating / service + r.kyoyo1NichiSonryo * b;
        else if (unitKind == basis)
            cost = perOperating;
        else
            return {};
    } else if (basis == 2 && unitKind == 2) {
        if (unread({Kyoyo1NichiSonryo}))
            return {};
        cost = r.kyoyo1NichiSonryo * b;
    } else {
        return {};
    }
    // Currency has a limited range, so a cost beyond it ends as a data error instead of a wrong
    // amount.
    const auto exact = vb::CCur(cost);
    if (!exact) {
        message = QStringLiteral("算定表データが不正です");
        return {};
    }
    return RoundSonryo(exact.value(), 3);
}

vb::Error SonryoRefusal(const QString& code, qint32 unitKind, double a, double b, QString& message)
{
    // Takes every notice of the calculation, so an ordinary one, such as a missing record, never
    // reaches the caller's message.
    QString why;
    vb::Error refused = vb::Error::None;
    (void)CalcSonryo(code, unitKind, a, b, why, &refused);
    if (refused != vb::Error::None)
        message = why;
    return refused;
}

} // namespace CorvanSub
