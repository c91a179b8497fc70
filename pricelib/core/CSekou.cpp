/*
 * Loads, writes and sums a construction unit price: the header is held in the object itself and
 * its rows in gyo. GetTanka reads the header by its code, then the rows whose parent is that code,
 * and lets CalcHimoku add up the rows' cost items into those of the header. Add, insertInto,
 * Update and replaceIn write the header record alone, through one shared statement builder and
 * bindHeader. The Query methods and OpenTable fill rs, on which Move, GetData and Update depend.
 * Changing the database ends rs and the kept statements.
 */
#include "pricelib/core/CSekou.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CCDebug.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/TanDbNames.h"
#include "pricelib/core/TanRecordSupport.h"

#include <QStringList>

using namespace TanDbNames;
namespace support = TanRecordSupport;

namespace {

// Returned by Update when rs stands on no record.
constexpr int NoCurrentRecord = 3021;

// This order is shared by three places: the column list in headerSql, parameters 1 to 13 in
// bindHeader and the positions read in readHeader. A field moved or added here must be moved or
// added there too, or values land in the wrong column. 使用フラグ is left out because a table may lack
// it.
const QStringView headerFields[13] = {
    FldKanriNo, FldCode,   FldBunrui, FldName, FldKikaku,  FldTani,        FldTanka,
    FldSuryo,   FldSogaku, FldTekiyo, FldMemo, FldSaibetu, FldHyojunSuryo,
};

const QString& headerByCodeSql()
{
    // Looks in generation 0 only, as does the query for the rows below.
    static const QString sql = TanRecordSupport::selectAll(TblSekouH) +
                               QStringLiteral(" WHERE \"単価管理番号\" = 0 AND \"コード\" = ?1");
    return sql;
}

const QString& rowsByParentSql()
{
    // The row number decides the order of gyo. The columns come from selectFields(), which is what
    // lets GetTanka use CGyo::selectedColumns() instead of looking them up.
    static const QString sql =
        CGyo::selectFields() +
        QStringLiteral(" WHERE \"単価管理番号\" = 0 AND \"親コード\" = ?1 ORDER BY \"行番号\"");
    return sql;
}

// The header's INSERT, or its UPDATE of the record whose key is bound after
// the fields, naming 使用フラグ last when withFlag.
QString headerSql(bool update, bool withFlag)
{
    QStringList names;
    for (QStringView name : headerFields)
        names << db::quoteName(name);
    if (withFlag)
        names << db::quoteName(FldUseFlag);
    // One placeholder is written for each name, so the list of values grows with the list of
    // columns.
    if (!update)
        return QStringLiteral("INSERT INTO \"D_施工単価H\" (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The separator carries the " = ?" of each name but the last, which gets its own from the text
    // here: a and b give "a = ?, b = ?". The key placeholders follow as 14 and 15, or as 15 and 16
    // with the flag.
    return QStringLiteral("UPDATE \"D_施工単価H\" SET %1 = ? WHERE \"単価管理番号\" = ? AND "
                          "\"コード\" = ?")
        .arg(names.join(QStringLiteral(" = ?, ")));
}

// A table made before 使用フラグ existed takes every other field all the
// same. Whether it has the flag is left to the engine: the statement that
// names it is refused there, which costs nothing where the flag exists while
// asking for the table's fields would cost a query on every write.
db::Result<db::Statement> headerStatement(db::Database& database, bool update, bool& withFlag)
{
    // Indexed by update and then by the flag, each false = 0 and true = 1. The four texts are
    // built once, on the first write.
    static const QString sqls[2][2] = {{headerSql(false, false), headerSql(false, true)},
                                       {headerSql(true, false), headerSql(true, true)}};
    // The form with the flag is tried first. withFlag tells the caller which form it got, and must
    // be handed on to bindHeader so that the parameters match.
    auto flagged = database.prepare(sqls[update][1]);
    withFlag = flagged.ok();
    if (withFlag)
        return flagged;
    // Only a missing column means an older table; a busy or failing file
    // must fail the write rather than store the price without its flag.
    if (!flagged.error().text.contains(QLatin1String("no such column")))
        return flagged;
    // withFlag is false here, so parameter 14 is not bound as the flag.
    return database.prepare(sqls[update][0]);
}

} // namespace

CSekou::CSekou() = default;
CSekou::~CSekou() = default;
CSekou::CSekou(const CSekou&) = default;
CSekou& CSekou::operator=(const CSekou&) = default;
CSekou::CSekou(CSekou&&) noexcept = default;
CSekou& CSekou::operator=(CSekou&&) noexcept = default;

void CSekou::setDb(db::Database* database)
{
    // Both hold statements of the old database, so they go before ownDb_ is released, which may
    // close it.
    rs.close();
    cache_.clear();
    ownDb_.reset();
    db_ = database;
}

int CSekou::OpenDB(const QString& fname)
{
    msg.clear();
    // Lets go of the old database first, so a failed open does not leave the object working on it.
    setDb(nullptr);
    return support::openOwn(fname, ownDb_, db_, msg);
}

int CSekou::runQuery(const QString& sql, const QVariantList& values)
{
    return support::runQuery(db_, rs, sql, values, msg);
}

int CSekou::OpenTable()
{
    msg.clear();
    // A column added here changes what the kept look-ups return.
    cache_.clear();
    // Done before the select, so that the recordset opened below includes the column.
    support::upgradeUseFlag(db_, TblSekouH);
    const int rc = runQuery(support::selectAll(TblSekouH) +
                                QStringLiteral(" ORDER BY \"単価管理番号\", \"コード\""),
                            {});
    // -1 without a text means that no row was found; an empty table still counts as opened.
    return rc == -1 && msg.isEmpty() ? 0 : rc;
}

int CSekou::QueryCode(const QString& code, qint32 kanriNo)
{
    msg.clear();
    return runQuery(support::selectAll(TblSekouH) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"コード\" = ?2"),
                    {kanriNo, code});
}

int CSekou::QueryCodeAnyGeneration(const QString& code)
{
    msg.clear();
    // The lowest generation comes first in rs.
    return runQuery(support::selectAll(TblSekouH) +
                        QStringLiteral(" WHERE \"コード\" = ?1 ORDER BY \"単価管理番号\""),
                    {code});
}

int CSekou::QueryLetter(QChar letter, qint32 kanriNo)
{
    msg.clear();
    // A range of the key rather than substr(), so that the look-up walks the
    // key's index; in the binary order the range is exactly the codes whose
    // first character is the letter.
    return runQuery(support::selectAll(TblSekouH) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"コード\" >= ?2 AND "
                                       "\"コード\" < ?3 ORDER BY \"コード\""),
                    {kanriNo, QString(letter), QString(QChar(letter.unicode() + 1))});
}

int CSekou::QueryBunrui(const QString& bunruiPrefix, qint32 kanriNo)
{
    msg.clear();
    // NULL counts as "", so an empty prefix finds every header of the generation, including those
    // without a classification.
    return runQuery(support::selectAll(TblSekouH) +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND "
                                       "substr(ifnull(\"分類\", ''), 1, length(?2)) = ?2 "
                                       "ORDER BY \"コード\""),
                    {kanriNo, bunruiPrefix});
}

void CSekou::bindHeader(db::Statement& statement, bool withFlag) const
{
    // Parameters are numbered from 1: the generation is 1, the twelve texts are 2 to 13 and the
    // flag, if the statement names it, is 14. The texts follow headerFields, where amount is 数量
    // and total is 総額.
    statement.bind(1, qint64(KanriNo));
    const QString* texts[12] = {&CODE,   &Kubun, &Name,    &kikaku, &Tani,    &tanka,
                                &amount, &total, &Tekiyou, &memo,   &saibetu, &SekouRyou};
    for (int i = 0; i < 12; ++i)
        statement.bind(2 + i, *texts[i]);
    if (withFlag)
        statement.bind(14, qint64(JkSFlag ? 1 : 0));
}

int CSekou::Add()
{
    msg.clear();
    if (!db_ || !db_->isOpen()) {
        msg = support::noDatabase();
        return -1;
    }
    // msg serves as the error text here, while other callers of insertInto pass a text of their
    // own.
    return insertInto(*db_, msg);
}

// Works only on the database and the text passed in and leaves db_, rs and msg alone. The rows in
// gyo are not written.
int CSekou::insertInto(db::Database& database, QString& error) const
{
    bool withFlag = false;
    auto statement = headerStatement(database, false, withFlag);
    if (!statement)
        return support::fail(statement.error(), error);
    bindHeader(*statement, withFlag);
    const db::Error failed = statement->exec();
    return failed.ok() ? 0 : support::fail(failed, error);
}

int CSekou::Update()
{
    msg.clear();
    // Needs an earlier query or OpenTable that left rs on the header to be changed.
    if (!db_ || !db_->isOpen() || !rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return NoCurrentRecord;
    }
    // The key of the stored record, not KanriNo and CODE, picks what is overwritten. This way a
    // changed CODE renames the record instead of looking for one that already has the new code.
    qint64 keyKanriNo = 0;
    QString keyCode;
    if (!support::currentKey(rs.statement(), keyKanriNo, keyCode)) {
        msg = QStringLiteral("項目がありません。");
        return -1;
    }
    bool withFlag = false;
    auto statement = headerStatement(*db_, true, withFlag);
    if (!statement)
        return support::fail(statement.error(), msg);
    bindHeader(*statement, withFlag);
    // The 13 fields take 1 to 13 and the flag, if there is one, takes 14, so the old generation is
    // 15 or 14 and the old code comes right after it.
    const int key = withFlag ? 15 : 14;
    statement->bind(key, keyKanriNo);
    statement->bind(key + 1, keyCode);
    const db::Error error = statement->exec();
    return error.ok() ? 0 : support::fail(error, msg);
}

// Unlike Update this needs no recordset: the object's own KanriNo and CODE are the key, so it
// overwrites the header with the same key and cannot rename one.
int CSekou::replaceIn(db::Database& database, QString& error) const
{
    bool withFlag = false;
    auto statement = headerStatement(database, true, withFlag);
    if (!statement)
        return support::fail(statement.error(), error);
    bindHeader(*statement, withFlag);
    const int key = withFlag ? 15 : 14;
    statement->bind(key, qint64(KanriNo));
    statement->bind(key + 1, CODE);
    const db::Error failed = statement->exec();
    if (!failed.ok())
        return support::fail(failed, error);
    // An UPDATE that matches no record is not an error to the engine. The count of changed records
    // tells it apart: -1 with error left untouched means that no such header exists.
    return database.changes() > 0 ? 0 : -1;
}

int CSekou::GetData()
{
    msg.clear();
    if (!rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return -1;
    }
    return readHeader(rs.statement());
}

int CSekou::readHeader(db::Statement& r)
{
    // All columns are found by name before the first property is set, so a missing one leaves the
    // object as it was.
    int index[13];
    for (int i = 0; i < 13; ++i) {
        index[i] = r.columnIndex(headerFields[i]);
        if (index[i] < 0) {
            msg = QStringLiteral("項目 '%1' がありません。").arg(headerFields[i]);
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
    amount = r.text(index[7]);
    total = r.text(index[8]);
    Tekiyou = r.text(index[9]);
    memo = r.text(index[10]);
    saibetu = r.text(index[11]);
    SekouRyou = r.text(index[12]);
    // A table without the flag column reads as false.
    const int flag = r.columnIndex(FldUseFlag);
    JkSFlag = flag >= 0 && r.boolean(flag);
    // One check covers all the reads above; the properties are already overwritten when it fails.
    if (!r.error().ok())
        return support::fail(r.error(), msg);
    return 0;
}

int CSekou::Move(qint32 KeyKanriNo, const QString& KeyCode)
{
    msg.clear();
    // Only moves rs; GetData then loads the record.
    return rs.seek(KeyKanriNo, KeyCode, FldKanriNo, FldCode) ? 0 : -1;
}

bool CSekou::GetTanka(const QString& code)
{
    msg.clear();
    // Cleared before the look-up, so a price that is not found does not keep the rows of the last
    // one. Closing rs means that GetData and Update need a new query afterwards.
    gyo.clear();
    rs.close();
    // Both statements are reset however this ends, so that no read lock
    // stays behind on the file.
    struct ResetOnExit
    {
        // Stays null until the statement has been obtained, so an early return resets only what
        // was in use.
        db::Statement* statement = nullptr;
        ~ResetOnExit()
        {
            if (statement)
                statement->reset();
        }
    } headerReset, rowsReset;

    db::Error error;
    db::Statement* header = cache_.statement(db_, 0, headerByCodeSql(), error);
    if (!header) {
        support::fail(error, msg);
        return false;
    }
    headerReset.statement = header;
    header->bind(1, code);
    // False with an empty msg means that no header has the code; only a real failure leaves a
    // text.
    if (!header->next()) {
        if (!header->error().ok())
            support::fail(header->error(), msg);
        return false;
    }
    if (readHeader(*header) != 0)
        return false;

    // Kept under number 1, apart from the header's statement under 0, which is not reset until the
    // method ends.
    db::Statement* rows = cache_.statement(db_, 1, rowsByParentSql(), error);
    if (!rows) {
        support::fail(error, msg);
        return false;
    }
    rowsReset.statement = rows;
    rows->bind(1, code);
    const CGyo::Columns columns = CGyo::selectedColumns();
    // Rows are collected here and moved to gyo only when all have been read, so a failure halfway
    // leaves gyo empty, never with part of the rows. The header properties are already the new
    // ones by then.
    QList<CGyo> loaded;
    loaded.reserve(32);
    while (rows->next()) {
        if (!loaded.emplaceBack().read(*rows, columns)) {
            // A row can fail without an error of the statement; the text for a missing field is
            // used then.
            msg = rows->error().ok() ? QStringLiteral("項目がありません。") : rows->error().text;
            // Failures while reading the rows are shown to the user as well as kept in msg, while
            // those of the header are only kept in msg.
            MsgBox(msg, vbCritical, QStringLiteral("施工単価取得ｴﾗｰ"));
            return false;
        }
    }
    // The loop ends in the same way after the last row and on an error, so the error has to be
    // asked for.
    if (!rows->error().ok()) {
        support::fail(rows->error(), msg);
        MsgBox(msg, vbCritical, QStringLiteral("施工単価取得ｴﾗｰ"));
        return false;
    }
    gyo = std::move(loaded);
    // A price whose items cannot be summed still loads, to be put right; its
    // header items stay empty, and every calculation of it names the item.
    if (!gyo.isEmpty())
        (void)CalcHimoku();
    return true;
}

bool CSekou::ut_IsFields(db::Database* database, const QString& table, const QString& field)
{
    return support::fieldExists(database, table, field);
}

bool CSekou::fncAddSumFiled(const QString& table, const QString& field, int fieldType)
{
    cache_.clear();
    return support::addField(db_, table, field, fieldType);
}

QString CSekou::rowPriceUnusable(const QString& where, qsizetype index) const
{
    const CGyo& row = gyo[index];
    // Rows of Kubun "00" and rows whose siki begins with "<K>" are passed over whatever their
    // price text holds. "" means that there is nothing to report.
    if (vb::RTrim(row.Kubun) == u"00" || row.siki.startsWith(QLatin1String("<K>")))
        return QString();
    const vb::Result<vb::Currency> stored = vb::CheckedStoredPrice(row.tanka);
    if (stored)
        return QString();
    return rowFigureUnusable(where, index, QStringLiteral("単価"), stored.error());
}

QString CSekou::rowFigureUnusable(const QString& where, qsizetype index, const QString& field,
                                  vb::Error error) const
{
    // The code shown is that of this price, not of the row. The index counts from 0 and the number
    // shown from 1, so index 2 is reported as row 3.
    return CKisotan::figureUnusable(where + QStringLiteral("の明細"), CODE, field, error) +
           QStringLiteral("\r\n\r\n行番号 = ") + QString::number(index + 1);
}

void CSekou::InitHimoku()
{
    // Only the amounts are emptied; the codes "00" to "04" stay.
    for (CHimoku& item : Himokus)
        item.Gaku.clear();
}

bool CSekou::CalcHimoku(QString* field, vb::Error* error)
{
    InitHimoku();
    // Without rows the amounts stay "" and the result is still true.
    if (gyo.isEmpty())
        return true;
    // Summed exactly in Currency and written once.
    vb::Result<vb::Currency> sums[5] = {vb::Currency(), vb::Currency(), vb::Currency(),
                                        vb::Currency(), vb::Currency()};
    // Adds up each cost item over all rows: 100 and 250.5 under item 1 give 350.5 there. An empty
    // amount is skipped, as it means that the row has nothing for that item.
    for (const CGyo& row : gyo) {
        for (int k = 0; k < CHimoku::Count(); ++k) {
            const QString& text = row.Himokus[k].Gaku;
            if (text.isEmpty())
                continue;
            // An amount that cannot be used turns the sum into an error, which is why the sum is
            // tested after every step.
            sums[k] = sums[k] + vb::CheckedStoredPrice(text);
            if (!sums[k]) {
                // Both outputs are optional; GetTanka passes neither. They name the first item
                // that failed, and nothing is written after it.
                if (field)
                    *field = CHimoku::amountField(k);
                if (error)
                    *error = sums[k].error();
                return false;
            }
        }
    }
    // Reached only when every sum is valid, so the header gets all five amounts or none. An item
    // that no row fills is written as a sum of zero.
    for (int k = 0; k < CHimoku::Count(); ++k)
        vb::AssignCStr(Himokus[k].Gaku, sums[k].value());
    return true;
}

QString CSekou::CreateCode(QString& Head, int Mode)
{
    msg.clear();
    if (!db_)
        return {};
    // Mode 0 replaces a blank head with "A" in the caller's variable. Mode 1 takes the head as it
    // is, even a blank one, and passes 0 instead of 9 to freeCode. Any other mode empties the head
    // and gives no code.
    switch (Mode) {
    case 0:
        if (vb::Trim(Head).isEmpty())
            Head = QStringLiteral("A");
        return support::freeCode(db_, TblSekouH, Head, 9, msg);
    case 1:
        return support::freeCode(db_, TblSekouH, Head, 0, msg);
    default:
        Head.clear();
        return {};
    }
}

bool CSekou::AddGyos(int Count)
{
    // Replaces the list instead of adding to it: with 5 rows loaded, a Count of 3 leaves 3 fresh
    // ones. A negative Count gives an empty list.
    gyo = QList<CGyo>(qMax(0, Count));
    return false;
}

QString CSekou::DebugPrint(int DispFlag) const
{
    QStringList lines{
        QStringLiteral("施工コード＝") + CODE + QStringLiteral("、歩掛行数＝") +
            QString::number(gyo.size()) + QStringLiteral("件"),
        QStringLiteral("名称=") + Name,
        QStringLiteral("規格=") + kikaku,
        QStringLiteral("単位=") + Tani,
        QStringLiteral("区分=") + Kubun,
        QStringLiteral("単価=") + tanka,
        QStringLiteral("数量=") + amount,
        QStringLiteral("総領=") + total,
        QStringLiteral("摘要=") + Tekiyou,
        QStringLiteral("メモ=") + memo,
        QStringLiteral("細別=") + saibetu,
        QStringLiteral("標準数量=") + SekouRyou,
        QStringLiteral("[費目（ﾍｯﾀﾞｰ）]"),
    };
    for (int k = 0; k < CHimoku::Count(); ++k)
        lines << QStringLiteral("0%1：").arg(k) + CHimoku::Names(k) + QStringLiteral(" = ") +
                     Himokus[k].Gaku;
    lines << QString(35, QLatin1Char('-'));
    for (qsizetype n = 0; n < gyo.size(); ++n) {
        lines << QStringLiteral("No.") + QString::number(n + 1);
        // Called without DispFlag, so each row returns its text to become part of this dump; with
        // 1 the rows would go out one by one and leave empty lines here.
        lines << gyo[n].DebugPrint();
        lines << QString(16, QLatin1Char('-'));
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (DispFlag == 1) {
        CCDebug::showDump(text);
        return {};
    }
    return text;
}
