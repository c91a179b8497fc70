#include "pricelib/core/CGyo.h"

#include "platform/db/Database.h"
#include "pricelib/core/CCDebug.h"
#include "pricelib/core/TanDbNames.h"
#include "pricelib/core/TanRecordSupport.h"

#include <QStringList>

using namespace TanDbNames;
namespace support = TanRecordSupport;

namespace {

constexpr int NoCurrentRecord = 3021;

// The order in which a row is written and read.
const QStringView rowFields[20] = {
    FldKanriNo, FldGyoNo, FldParentCode, FldCode,  FldBunrui, FldName,    FldKikaku,
    FldTani,    FldSuryo, FldSogaku,     FldTanka, FldTekiyo, FldSaibetu, FldMemo,
    FldSiki,    u"費目0", u"費目1",      u"費目2", u"費目3",  u"費目4",
};

} // namespace

CGyo::CGyo() = default;
CGyo::~CGyo() = default;
CGyo::CGyo(const CGyo&) = default;
CGyo& CGyo::operator=(const CGyo&) = default;
CGyo::CGyo(CGyo&&) noexcept = default;
CGyo& CGyo::operator=(CGyo&&) noexcept = default;

void CGyo::setDb(db::Database* database)
{
    rs.close();
    ownDb_.reset();
    db_ = database;
}

int CGyo::OpenDB(const QString& fname)
{
    msg.clear();
    setDb(nullptr);
    return support::openOwn(fname, ownDb_, db_, msg);
}

int CGyo::runQuery(const QString& sql, const QVariantList& values)
{
    return support::runQuery(db_, rs, sql, values, msg);
}

int CGyo::OpenTable()
{
    msg.clear();
    const int rc = runQuery(selectFields() + QStringLiteral(" ORDER BY \"単価管理番号\", "
                                                            "\"親コード\", \"行番号\""),
                            {});
    return rc == -1 && msg.isEmpty() ? 0 : rc;
}

int CGyo::QueryParent(const QString& parentCode, qint32 kanriNo)
{
    msg.clear();
    return runQuery(selectFields() +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"親コード\" = ?2 "
                                       "ORDER BY \"行番号\""),
                    {kanriNo, parentCode});
}

int CGyo::QueryReferences(const QString& code, qint32 kanriNo)
{
    msg.clear();
    return runQuery(selectFields() +
                        QStringLiteral(" WHERE \"単価管理番号\" = ?1 AND \"コード\" = ?2 "
                                       "ORDER BY \"親コード\", \"行番号\""),
                    {kanriNo, code});
}

void CGyo::bindValues(db::Statement& statement)
{
    statement.bind(1, qint64(KanriNo));
    statement.bind(2, qint64(SeqNo));
    const QString* texts[13] = {&pCode, &CODE,  &Kubun,   &Name,    &kikaku, &Tani, &amount,
                                &total, &tanka, &Tekiyou, &saibetu, &memo,   &siki};
    for (int i = 0; i < 13; ++i)
        statement.bind(3 + i, *texts[i]);
    for (int k = 0; k < 5; ++k)
        statement.bind(16 + k, Himokus[k].Gaku);
}

int CGyo::Add()
{
    msg.clear();
    if (!db_ || !db_->isOpen()) {
        msg = support::noDatabase();
        return -1;
    }
    return insertInto(*db_, msg);
}

int CGyo::insertInto(db::Database& database, QString& error)
{
    static const QString sql = [] {
        QStringList names;
        for (QStringView name : rowFields)
            names << db::quoteName(name);
        return QStringLiteral("INSERT INTO \"D_施工単価G\" (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")),
                 QStringList(20, QStringLiteral("?")).join(QStringLiteral(", ")));
    }();
    auto statement = database.prepare(sql);
    if (!statement)
        return support::fail(statement.error(), error);
    bindValues(*statement);
    const db::Error failed = statement->exec();
    return failed.ok() ? 0 : support::fail(failed, error);
}

int CGyo::Update()
{
    msg.clear();
    if (!db_ || !db_->isOpen() || !rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return NoCurrentRecord;
    }
    static const QString sql = [] {
        QStringList sets;
        for (QStringView name : rowFields)
            sets << db::quoteName(name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE \"D_施工単価G\" SET %1 WHERE \"単価管理番号\" = ? AND "
                              "\"親コード\" = ? AND \"行番号\" = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    // The table is kept in key order without a rowid: the current record is
    // the one with the key it was read with.
    db::Statement& current = rs.statement();
    const Columns columns = columnsOf(current);
    if (!columns.complete) {
        msg = QStringLiteral("項目がありません。");
        return -1;
    }
    const qint64 keyKanriNo = current.integer(columns.index[0]);
    const QString keyParent = current.text(columns.index[2]);
    const qint64 keyGyoNo = current.integer(columns.index[1]);
    auto statement = db_->prepare(sql);
    if (!statement)
        return support::fail(statement.error(), msg);
    bindValues(*statement);
    statement->bind(21, keyKanriNo);
    statement->bind(22, keyParent);
    statement->bind(23, keyGyoNo);
    const db::Error error = statement->exec();
    return error.ok() ? 0 : support::fail(error, msg);
}

CGyo::Columns CGyo::columnsOf(db::Statement& statement)
{
    Columns columns;
    columns.complete = true;
    for (int i = 0; i < 20; ++i) {
        columns.index[i] = statement.columnIndex(rowFields[i]);
        if (columns.index[i] < 0)
            columns.complete = false;
    }
    return columns;
}

CGyo::Columns CGyo::selectedColumns()
{
    Columns columns;
    for (int i = 0; i < 20; ++i)
        columns.index[i] = i;
    columns.complete = true;
    return columns;
}

QString CGyo::selectFields()
{
    QStringList names;
    for (QStringView name : rowFields)
        names << db::quoteName(name);
    return QStringLiteral("SELECT %1 FROM \"D_施工単価G\"").arg(names.join(QStringLiteral(", ")));
}

bool CGyo::read(db::Statement& r, const Columns& c)
{
    if (!c.complete)
        return false;
    KanriNo = qint32(r.integer(c.index[0]));
    SeqNo = qint32(r.integer(c.index[1]));
    pCode = r.text(c.index[2]);
    CODE = r.text(c.index[3]);
    Kubun = r.text(c.index[4]);
    Name = r.text(c.index[5]);
    kikaku = r.text(c.index[6]);
    Tani = r.text(c.index[7]);
    amount = r.text(c.index[8]);
    total = r.text(c.index[9]);
    tanka = r.text(c.index[10]);
    Tekiyou = r.text(c.index[11]);
    saibetu = r.text(c.index[12]);
    memo = r.text(c.index[13]);
    siki = r.text(c.index[14]);
    for (int k = 0; k < 5; ++k)
        Himokus[k].Gaku = r.text(c.index[15 + k]);
    return r.error().ok();
}

int CGyo::GetData()
{
    msg.clear();
    if (!rs.isOpen() || rs.atEnd()) {
        msg = QStringLiteral("カレント レコードがありません。");
        return -1;
    }
    db::Statement& r = rs.statement();
    if (!read(r, columnsOf(r))) {
        msg = r.error().ok() ? QStringLiteral("項目がありません。") : r.error().text;
        return -1;
    }
    return 0;
}

int CGyo::Move(qint32 KeyKanriNo, const QString& KeyCode)
{
    msg.clear();
    return rs.seek(KeyKanriNo, KeyCode, FldKanriNo, FldParentCode) ? 0 : -1;
}

int CGyo::Delete(qint32 kanriNo, const QString& parentCode)
{
    msg.clear();
    if (!db_ || !db_->isOpen()) {
        msg = support::noDatabase();
        return -1;
    }
    const db::Error error = db_->execute(
        QStringLiteral(
            "DELETE FROM \"D_施工単価G\" WHERE \"単価管理番号\" = ? AND \"親コード\" = ?"),
        {kanriNo, parentCode});
    return error.ok() ? 0 : support::fail(error, msg);
}

void CGyo::InitHimoku()
{
    for (CHimoku& item : Himokus)
        item.Gaku.clear();
}

bool CGyo::GetHimoku(CHimoku& obj) const
{
    if (!CODE.isEmpty()) {
        const QChar first = CODE.front().toUpper();
        if (first < QLatin1Char('S') || first > QLatin1Char('Z'))
            return false;
    }
    for (int k = 0; k < CHimoku::Count(); ++k) {
        if (!Himokus[k].Gaku.isEmpty()) {
            obj = Himokus[k];
            obj.CODE = QStringLiteral("0%1").arg(k);
            return true;
        }
    }
    return false;
}

QString CGyo::DebugPrint(int DispFlag) const
{
    QStringList lines{
        QStringLiteral("行コード＝") + CODE, QStringLiteral("名称=") + Name,
        QStringLiteral("規格=") + kikaku,    QStringLiteral("区分=") + Kubun,
        QStringLiteral("単位=") + Tani,      QStringLiteral("単価=") + tanka,
        QStringLiteral("数量=") + amount,    QStringLiteral("総額=") + total,
        QStringLiteral("摘要=") + Tekiyou,   QStringLiteral("式=") + siki,
        QStringLiteral("メモ=") + memo,      QStringLiteral("細別=") + saibetu,
        QStringLiteral("[行費目]"),
    };
    const auto line = [](const CHimoku& item, int index) {
        return item.CODE + QStringLiteral("：") + CHimoku::Names(index) + QStringLiteral(" = ") +
               item.Gaku;
    };
    CHimoku single;
    if (GetHimoku(single)) {
        lines << line(single, single.CODE.toInt());
    } else {
        for (int k = 0; k < CHimoku::Count(); ++k)
            lines << line(Himokus[k], k);
    }
    const QString text = lines.join(QStringLiteral("\r\n"));
    if (DispFlag == 1) {
        CCDebug::showDump(text);
        return {};
    }
    return text;
}
