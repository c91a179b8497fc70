/*
 * Reads and writes a job's two expense records, Gen as side 0 and Hen as side 1, one table row for
 * each. Columns fixes the order of the fields: reading finds each column's place in the result by
 * name, and writing numbers the parameters in the same order. The overloads without a database
 * open the job named by KojiFol and KojiHozonmei and pass it to the others. A result other than 0
 * means failure, with its text in msg.
 */
#include "overhead/core/CVrkKeihi.h"

#include "base/core/VrkDBIO.h"
#include "job/core/KojiDbNames.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/db/Database.h"

#include <optional>

namespace {

const QString NoData = QStringLiteral("経費データがありません");

// The columns in the order a write stores them, 設計区分 first.
const QStringList Columns = {
    QStringLiteral("設計区分"),
    QStringLiteral("直接工事費"),
    QStringLiteral("共通仮設費"),
    QStringLiteral("共通仮設費積上分"),
    QStringLiteral("イメージアップ経費積上分"),
    QStringLiteral("共通仮設費率分"),
    QStringLiteral("イメージアップ経費率分"),
    QStringLiteral("純工事費"),
    QStringLiteral("現場管理費"),
    QStringLiteral("現場管理費積上分"),
    QStringLiteral("現場管理費率分"),
    QStringLiteral("工事原価"),
    QStringLiteral("一般管理費"),
    QStringLiteral("一般管理費積上分"),
    QStringLiteral("一般管理費率分"),
    QStringLiteral("工事価格"),
    QStringLiteral("消費税等相当額"),
    QStringLiteral("工事費計"),
    QStringLiteral("工種区分"),
    QStringLiteral("地域場所"),
    QStringLiteral("支給品費"),
    QStringLiteral("無償貸付機械等評価額"),
    QStringLiteral("事業損失防止施設費"),
    QStringLiteral("直工費から控除額"),
    QStringLiteral("現場管理比率加算値"),
    QStringLiteral("積雪寒冷地域"),
    QStringLiteral("冬期率"),
    QStringLiteral("前払金支出割合"),
    QStringLiteral("契約保証"),
    QStringLiteral("契約保証率"),
    QStringLiteral("現場管理費率使用"),
    QStringLiteral("一般管理費率使用"),
};

// The amount fields in column order after 設計区分.
vb::Currency CVrkKeihiRec::*const Amounts[] = {
    &CVrkKeihiRec::Cyokko,    &CVrkKeihiRec::Kyotu,     &CVrkKeihiRec::KyotuTumi,
    &CVrkKeihiRec::ImageTumi, &CVrkKeihiRec::KyotuRitu, &CVrkKeihiRec::ImageRitu,
    &CVrkKeihiRec::JunKojihi, &CVrkKeihiRec::Genba,     &CVrkKeihiRec::GenbaTumi,
    &CVrkKeihiRec::GenbaRitu, &CVrkKeihiRec::KOJIGENKA, &CVrkKeihiRec::Ippan,
    &CVrkKeihiRec::IppanTumi, &CVrkKeihiRec::IppanRitu, &CVrkKeihiRec::kojikakaku,
    &CVrkKeihiRec::Zei,       &CVrkKeihiRec::KojihiKei,
};

// The fallback stands in for null alone; a stored empty text is returned as it is. realOr and
// flagOr treat zero and false the same way.
QString textOr(db::Statement& row, int column, const QString& fallback)
{
    return row.isNull(column) ? fallback : row.text(column);
}

double realOr(db::Statement& row, int column, double fallback)
{
    return row.isNull(column) ? fallback : row.real(column);
}

bool flagOr(db::Statement& row, int column, bool fallback)
{
    return row.isNull(column) ? fallback : row.boolean(column);
}

// An empty column reads as the value a job starts with, which is not always
// the value of a new record.
CVrkKeihiRec readRecord(db::Statement& row, const QList<int>& at)
{
    CVrkKeihiRec rec;
    // at[0] is the side, which the record does not hold, so counting starts at 1. The 17 amounts
    // take at[1] to at[17] and KosyuKubun at[18]; the reads below must stay in the order of
    // Columns.
    int i = 1;
    for (vb::Currency CVrkKeihiRec::*field : Amounts)
        rec.*field = row.currency(at[i++]);
    rec.KosyuKubun = textOr(row, at[i++], QStringLiteral("01"));
    rec.ChiikiBasyo = textOr(row, at[i++], QStringLiteral("01"));
    rec.Shikyuhin = row.currency(at[i++]);
    rec.Kikai = row.currency(at[i++]);
    rec.Sonshitu = row.currency(at[i++]);
    rec.Koujo = row.currency(at[i++]);
    rec.GenbaKasan = realOr(row, at[i++], 0);
    rec.Sekisetu = qint32(row.integer(at[i++]));
    rec.Toukiritu = realOr(row, at[i++], 0.5);
    // A null here reads as 40, while a stored 0 stays 0.
    rec.MaebaraiWari = realOr(row, at[i++], 40);
    rec.Hosyo = flagOr(row, at[i++], false);
    rec.HosyoRitu = realOr(row, at[i++], 0);
    rec.GenbaRituUse = flagOr(row, at[i++], true);
    rec.IppanRituUse = flagOr(row, at[i++], true);
    return rec;
}

void bindRecord(db::Statement& insert, int side, const CVrkKeihiRec& rec)
{
    // SQL parameters count from 1: the side is ?1, the amounts ?2 to ?18, KosyuKubun ?19 and the
    // last flag ?32. A field added here needs its column at the same place in Columns and its read
    // in readRecord.
    int i = 1;
    insert.bind(i++, side);
    for (vb::Currency CVrkKeihiRec::*field : Amounts)
        insert.bind(i++, rec.*field);
    insert.bind(i++, rec.KosyuKubun);
    insert.bind(i++, rec.ChiikiBasyo);
    insert.bind(i++, rec.Shikyuhin);
    insert.bind(i++, rec.Kikai);
    insert.bind(i++, rec.Sonshitu);
    insert.bind(i++, rec.Koujo);
    insert.bind(i++, rec.GenbaKasan);
    insert.bind(i++, rec.Sekisetu);
    insert.bind(i++, rec.Toukiritu);
    insert.bind(i++, rec.MaebaraiWari);
    insert.bind(i++, rec.Hosyo);
    insert.bind(i++, rec.HosyoRitu);
    insert.bind(i++, rec.GenbaRituUse);
    insert.bind(i++, rec.IppanRituUse);
}

// Three outcomes: an error, a record, or neither of them, which means the side has no row.
struct SideRead
{
    db::Error error;
    std::optional<CVrkKeihiRec> record;
};

SideRead readSide(db::Database& database, int side)
{
    // If a side has several rows, the one with the lowest rowid is taken.
    auto query =
        database.prepare(QStringLiteral("SELECT * FROM %1 WHERE 設計区分 = ?1 ORDER BY rowid")
                             .arg(db::quoteName(KojiDbNames::TblKeihi)));
    if (!query)
        return {query.error(), {}};
    // SELECT * returns the columns in the table's own order, so their places are looked up by
    // name. A missing column ends the read with its name in the message and is not replaced by a
    // fallback.
    QList<int> at;
    for (const QString& column : Columns) {
        const int index = query->columnIndex(column);
        if (index < 0)
            return {{db::ItemNotFound, QStringLiteral("項目 %1 がありません").arg(column)}, {}};
        at.append(index);
    }
    query->bind(1, side);
    // next is false both at the end of the rows and on a failure; the query's error tells the two
    // apart for the caller.
    if (!query->next())
        return {query->error(), {}};
    CVrkKeihiRec rec = readRecord(*query, at);
    // Asked again after the columns are read, so that a failure among them discards the record.
    if (!query->error().ok())
        return {query->error(), {}};
    return {{}, rec};
}

} // namespace

CVrkKeihi::CVrkKeihi() = default;
CVrkKeihi::~CVrkKeihi() = default;

// The records are copied, not shared, or a change to one object would show in the other. A record
// that other has not created yet arrives here as a new default one.
CVrkKeihi::CVrkKeihi(const CVrkKeihi& other)
    : KojiFol(other.KojiFol), KojiHozonmei(other.KojiHozonmei), msg(other.msg),
      gen_(std::make_shared<CVrkKeihiRec>(other.Gen())),
      hen_(std::make_shared<CVrkKeihiRec>(other.Hen()))
{}

CVrkKeihi& CVrkKeihi::operator=(const CVrkKeihi& other)
{
    if (this != &other) {
        KojiFol = other.KojiFol;
        KojiHozonmei = other.KojiHozonmei;
        msg = other.msg;
        gen_ = std::make_shared<CVrkKeihiRec>(other.Gen());
        hen_ = std::make_shared<CVrkKeihiRec>(other.Hen());
    }
    return *this;
}

// Creates the record on first use, so callers need no null check. The reference holds as long as
// the record is not replaced by setGen or an assignment.
CVrkKeihiRec& CVrkKeihi::Gen()
{
    if (!gen_)
        gen_ = std::make_shared<CVrkKeihiRec>();
    return *gen_;
}

CVrkKeihiRec& CVrkKeihi::Hen()
{
    if (!hen_)
        hen_ = std::make_shared<CVrkKeihiRec>();
    return *hen_;
}

// A const object cannot create its record, so a common default one is returned and gen_ stays
// null.
const CVrkKeihiRec& CVrkKeihi::Gen() const
{
    static const CVrkKeihiRec fresh;
    return gen_ ? *gen_ : fresh;
}

const CVrkKeihiRec& CVrkKeihi::Hen() const
{
    static const CVrkKeihiRec fresh;
    return hen_ ? *hen_ : fresh;
}

// The caller's record is shared, not copied. Null is allowed: the next call of Gen then starts a
// new one.
void CVrkKeihi::setGen(std::shared_ptr<CVrkKeihiRec> record)
{
    gen_ = std::move(record);
}

void CVrkKeihi::setHen(std::shared_ptr<CVrkKeihiRec> record)
{
    hen_ = std::move(record);
}

int CVrkKeihi::ReadKeihi()
{
    msg.clear();
    db::Database database;
    QString description;
    // Failing to open the job gives -2, apart from the -1 that means a side has no row.
    if (VrkDBIO::OpenDB(2, KojiFol, KojiHozonmei, database, description) != 0) {
        msg = VrkDBIO::JobOpenFailure(description);
        return -2;
    }
    return ReadKeihi(database);
}

int CVrkKeihi::ReadKeihi(db::Database& database)
{
    msg.clear();
    const SideRead gen = readSide(database, 0);
    if (!gen.error.ok()) {
        msg = gen.error.text;
        return gen.error.number;
    }
    if (!gen.record) {
        msg = NoData;
        return -1;
    }
    // Both sides are read before either is assigned, so a database error on side 1 leaves both
    // records as they were.
    const SideRead hen = readSide(database, 1);
    if (!hen.error.ok()) {
        msg = hen.error.text;
        return hen.error.number;
    }
    Gen() = *gen.record;
    // When side 1 has no row, Gen already holds the new values, Hen keeps its old ones and the
    // result is -1.
    if (!hen.record) {
        msg = NoData;
        return -1;
    }
    Hen() = *hen.record;
    return 0;
}

int CVrkKeihi::WriteKeihi()
{
    msg.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, KojiFol, KojiHozonmei, database, description) != 0) {
        msg = VrkDBIO::JobOpenFailure(description);
        return -2;
    }
    return WriteKeihi(database);
}

int CVrkKeihi::WriteKeihi(db::Database& database)
{
    msg.clear();
    const QString table = db::quoteName(KojiDbNames::TblKeihi);
    const auto fail = [this](const db::Error& error) {
        msg = error.text;
        return error.number;
    };
    // The delete and both inserts belong to one transaction, committed at the end; the error
    // returns before that leave without a commit.
    auto transaction = database.transaction();
    if (!transaction)
        return fail(transaction.error());
    // No condition: the whole table is emptied, and after the write it holds exactly the two rows
    // inserted below.
    if (const db::Error error = database.execute(QStringLiteral("DELETE FROM ") + table);
        !error.ok())
        return fail(error);
    QStringList names;
    QStringList marks;
    // Names and marks grow together, so the first column pairs with ?1 and the last with ?32, the
    // numbers bindRecord counts through.
    for (int i = 0; i < Columns.size(); ++i) {
        names.append(db::quoteName(Columns[i]));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    auto insert = database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, names.join(u','), marks.join(u',')));
    if (!insert)
        return fail(insert.error());
    for (int side = 0; side < 2; ++side) {
        // Gen and Hen create a missing record here, so a side that was not set is stored with the
        // values of a new record.
        bindRecord(*insert, side, side == 0 ? Gen() : Hen());
        if (const db::Error error = insert->exec(); !error.ok())
            return fail(error);
        // One prepared statement serves both sides and is reset before the second side's values
        // are bound.
        insert->reset();
    }
    if (const db::Error error = transaction->commit(); !error.ok())
        return fail(error);
    return 0;
}
