/*
 * Reads and writes the records of the basic unit price table. The Query methods and OpenTable put
 * their result into rs, and Move, GetData and Update then work on the record where rs stands.
 * GetTanka goes past rs and loads a price by its code through a statement kept in cache_. The
 * database is either borrowed through setDb or opened and held by OpenDB, and changing it ends the
 * recordset and the kept statements. Failures come back as a return value with the text in msg.
 */
#include "pricelib/core/CKisotan.h"

#include "platform/db/Database.h"
#include "pricelib/core/CCDebug.h"
#include "pricelib/core/TanDbNames.h"
#include "pricelib/core/TanRecordSupport.h"

#include <QStringList>

using namespace TanDbNames;
namespace support = TanRecordSupport;

namespace {

// Returned by Update when rs stands on no record.
constexpr int NoCurrentRecord = 3021;

// 費目 in two digits: a single digit gets a leading zero.
QString twoDigits(const QString& code)
{
    // Any other text, such as "" or "03", comes back unchanged, so the same step can run on both
    // reading and writing.
    if (code.size() == 1 && code.front().isDigit())
        return QLatin1Char('0') + code;
    return code;
}

const QString& byCodeSql()
{
    // Looks in generation 0 only, which GetTanka takes as the current price.
    static const QString sql = TanRecordSupport::selectAll(TblKisotan) +
                               QStringLiteral(" WHERE \"単価管理番号\" = 0 AND \"コード\" = ?1");
    return sql;
}

} // namespace

CKisotan::CKisotan() = default;
CKisotan::~CKisotan() = default;
CKisotan::CKisotan(const CKisotan&) = default;
CKisotan& CKisotan::operator=(const CKisotan&) = default;
CKisotan::CKisotan(CKisotan&&) noexcept = default;
CKisotan& CKisotan::operator=(CKisotan&&) noexcept = default;

void CKisotan::setDb(db::Database* database)
{
    // The recordset and the kept statements belong to the old database, so they must go before
    // ownDb_ is released, which may close it.
    rs.close();
    cache_.clear();
    ownDb_.reset();
    db_ = database;
}

int CKisotan::OpenDB(const QString& fname)
{
    msg.clear();
    // The old database is let go before the new file is tried, so a failed open does not leave the
    // object working on the old one.
    setDb(nullptr);
    return support::openOwn(fname, ownDb_, db_, msg);
}

int CKisotan::OpenTable()
{
    msg.clear();
    // A column added here changes what the kept look-ups return.
    cache_.clear();
    // The column has to be there before the table is selected, so that the recordset opened below
    // includes it.
    support::upgradeUseFlag(db_, TblKisotan);
    const int rc = runQuery(support::selectAll(TblKisotan) +
                                QStringLiteral(" ORDER BY \"単価管理番号\", \"コード\""),
                            {});
    // A query without rows gives -1 and no text. For the whole table that is no failure, as an
    // empty table is still open; the Query methods pass the -1 on.
    return rc == -1 && msg.isEmpty() ? 0 : rc;
}

int CKisotan::runQuery(const QString& sql, const QVariantList& values)
{
    return support::runQuery(db_, rs, sql, values, msg);
}

int CKisotan::QueryCode(const QString& code, qint32 kanriNo)
{
    msg.clear();
    return runQuery(support::selectAll(TblKisotan) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"コード\" = ?2"),
                    {kanriNo, code});
}

int CKisotan::QueryCodeAnyGeneration(const QString& code)
{
    msg.clear();
    // The lowest generation comes first, so rs starts on generation 0 if that one holds the code.
    return runQuery(support::selectAll(TblKisotan) +
                        QStringLiteral(" WHERE \"コード\" = ?1 ORDER BY \"単価管理番号\""),
                    {code});
}

int CKisotan::QueryLetter(QChar letter, qint32 kanriNo)
{
    msg.clear();
    // A range of the key rather than substr(), so that the look-up walks the
    // key's index; in the binary order the range is exactly the codes whose
    // first character is the letter.
    return runQuery(support::selectAll(TblKisotan) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"コード\" >= ?2 AND "
                                       "\"コード\" < ?3 ORDER BY \"コード\""),
                    {kanriNo, QString(letter), QString(QChar(letter.unicode() + 1))});
}

int CKisotan::QueryBunrui(const QString& bunruiPrefix, qint32 kanriNo)
{
    msg.clear();
    // A classification of NULL counts as "", so that an empty prefix finds it too: substr with
    // length 0 gives "", which equals ?2. Comparing with substr also keeps % and _ in the prefix
    // as plain characters, which LIKE would not.
    return runQuery(support::selectAll(TblKisotan) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND "
                                       "substr(ifnull(\"分類\", ''), 1, length(?2)) = ?2 "
                                       "ORDER BY \"コード\""),
                    {kanriNo, bunruiPrefix});
}

int CKisotan::Add()
{
    msg.clear();
    if (!db_ || !db_->isOpen()) {
        msg = QStringLiteral("データベースが開かれていません。");
        return -1;
    }
    // A table without 使用フラグ (opened without OpenTable) takes every other
    // field all the same. A look-up that fails is no answer: writing on
    // without the flag would drop it from a table that has one.
    const auto flagged = db_->hasField(TblKisotan.toString(), FldUseFlag.toString());
    if (!flagged)
        return support::fail(flagged.error(), msg);
    const bool withFlag = *flagged;
    // %1 and %2 add the flag's column and its placeholder together, or both stay empty; one
    // without the other would make the counts differ.
    QString sql = QStringLiteral("INSERT INTO \"D_基礎単価\" (\"単価管理番号\", \"コード\", "
                                 "\"分類\", \"名称\", \"規格\", \"単位\", \"単価\", \"摘要\", "
                                 "\"メモ\", \"費目\"%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
                      .arg(withFlag ? QStringLiteral(", \"使用フラグ\"") : QString(),
                           withFlag ? QStringLiteral(", ?") : QString());
    // The values are bound by position, so their order must be that of the column list above, with
    // the flag last.
    QVariantList values{KanriNo, CODE,  Kubun,   Name, kikaku,
                        Tani,    tanka, Tekiyou, memo, twoDigits(HimokuCode)};
    if (withFlag)
        values << (JkSFlag ? 1 : 0);
    const db::Error error = db_->execute(sql, values);
    if (!error.ok())
        return support::fail(error, msg);
    return 0;
}

int CKisotan::Update()
{
    msg.clear();
    // Needs an earlier query or OpenTable that left rs on the record to be changed.
    if (!db_ || !db_->isOpen() || !rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return NoCurrentRecord;
    }
    // The key is taken from the record in rs and not from KanriNo and CODE, which may already hold
    // new values. With rs on "S0010" and CODE set to "S0020", the WHERE still finds S0010 and the
    // record gets the new code.
    qint64 keyKanriNo = 0;
    QString keyCode;
    if (!support::currentKey(rs.statement(), keyKanriNo, keyCode)) {
        msg = QStringLiteral("項目がありません。");
        return -1;
    }
    const auto flagged = db_->hasField(TblKisotan.toString(), FldUseFlag.toString());
    if (!flagged)
        return support::fail(flagged.error(), msg);
    const bool withFlag = *flagged;
    QString sql = QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価管理番号\" = ?, \"コード\" = ?, "
                                 "\"分類\" = ?, \"名称\" = ?, \"規格\" = ?, \"単位\" = ?, "
                                 "\"単価\" = ?, \"摘要\" = ?, \"メモ\" = ?, \"費目\" = ?%1 "
                                 "WHERE \"単価管理番号\" = ? AND \"コード\" = ?")
                      .arg(withFlag ? QStringLiteral(", \"使用フラグ\" = ?") : QString());
    QVariantList values{KanriNo, CODE,  Kubun,   Name, kikaku,
                        Tani,    tanka, Tekiyou, memo, twoDigits(HimokuCode)};
    if (withFlag)
        values << (JkSFlag ? 1 : 0);
    // The old key fills the two placeholders of the WHERE, so it follows the fields and the
    // optional flag.
    values << keyKanriNo << keyCode;
    const db::Error error = db_->execute(sql, values);
    if (!error.ok())
        return support::fail(error, msg);
    return 0;
}

int CKisotan::GetData()
{
    msg.clear();
    if (!rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return -1;
    }
    return readRecord(rs.statement());
}

int CKisotan::readRecord(db::Statement& r)
{
    // The positions in this list are the ones used with index below. Columns are found by name, so
    // their order in the table does not matter. All are looked up before the first property is
    // set, so a missing column leaves the object as it was.
    const QStringView names[] = {FldKanriNo, FldCode,  FldBunrui, FldName, FldKikaku,
                                 FldTani,    FldTanka, FldTekiyo, FldMemo, FldHimoku};
    int index[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        index[i] = r.columnIndex(names[i]);
        if (index[i] < 0) {
            msg = QStringLiteral("項目 '%1' がありません。").arg(names[i]);
            return -1;
        }
    }
    KanriNo = qint32(r.integer(index[0]));
    CODE = r.text(index[1]);
    Kubun = r.text(index[2]);
    Name = r.text(index[3]);
    kikaku = r.text(index[4]);
    Tani = r.text(index[5]);
    tanka = r.text(index[6]);
    Tekiyou = r.text(index[7]);
    memo = r.text(index[8]);
    HimokuCode = twoDigits(r.text(index[9]));
    // The flag is the one optional column: a table without it reads as false instead of failing.
    const int flag = r.columnIndex(FldUseFlag);
    JkSFlag = flag >= 0 && r.boolean(flag);
    // Checked once after all the reads; on a failure here the properties have already been
    // overwritten.
    if (!r.error().ok())
        return support::fail(r.error(), msg);
    return 0;
}

int CKisotan::Move(qint32 KeyKanriNo, const QString& KeyCode)
{
    msg.clear();
    // Only moves rs; the properties keep their values until GetData is called.
    return rs.seek(KeyKanriNo, KeyCode, FldKanriNo, FldCode) ? 0 : -1;
}

bool CKisotan::GetTanka(const QString& code)
{
    msg.clear();
    // Ends the last query, so GetData and Update need a new one after this call.
    rs.close();
    db::Error error;
    db::Statement* query = cache_.statement(db_, 0, byCodeSql(), error);
    if (!query) {
        support::fail(error, msg);
        return false;
    }
    query->bind(1, code);
    // False with an empty msg means that no record has the code; a failed read or query leaves its
    // text in msg.
    bool loaded = false;
    if (query->next())
        loaded = readRecord(*query) == 0;
    else if (!query->error().ok())
        support::fail(query->error(), msg);
    // No read lock stays behind on the file.
    query->reset();
    return loaded;
}

QString CKisotan::priceUnusable(const QString& where, const QString& code, vb::Error error)
{
    return figureUnusable(where, code, QStringLiteral("単価"), error);
}

QString CKisotan::figureUnusable(const QString& where, const QString& code, const QString& field,
                                 vb::Error error)
{
    // Two wordings cover all errors: whatever is not a type mismatch is reported as too large.
    const QString why = error == vb::Error::TypeMismatch ? QStringLiteral("が数値ではありません")
                                                         : QStringLiteral("が大きすぎます");
    return where + u'の' + field + why + QStringLiteral("\r\n\r\n単価コード = ") + code;
}

bool CKisotan::ut_IsFields(db::Database* database, const QString& table, const QString& field)
{
    return support::fieldExists(database, table, field);
}

bool CKisotan::fncAddSumFiled(const QString& table, const QString& field, int fieldType)
{
    // Dropped for the same reason as in OpenTable: the kept look-up was made for the table without
    // the new column.
    cache_.clear();
    return support::addField(db_, table, field, fieldType);
}

QString CKisotan::CreateCode(QString& Head)
{
    msg.clear();
    if (!db_)
        return {};
    // Trimming is only for the test. A head that is not blank is used as given, with its spaces.
    if (Head.trimmed().isEmpty())
        Head = QStringLiteral("T");
    return support::freeCode(db_, TblKisotan, Head, 9, msg);
}

QString CKisotan::DebugPrint(int DispFlag) const
{
    const QStringList lines{
        QStringLiteral("施工コード＝") + CODE,
        QStringLiteral("名称=") + Name,
        QStringLiteral("規格=") + kikaku,
        QStringLiteral("単位=") + Tani,
        QStringLiteral("区分=") + Kubun,
        QStringLiteral("単価=") + tanka,
        QStringLiteral("摘要=") + Tekiyou,
        QStringLiteral("メモ=") + memo,
        QStringLiteral("費目コード=") + HimokuCode,
    };
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (DispFlag == 1) {
        CCDebug::showDump(text);
        return {};
    }
    return text;
}
