#include "pricemaint/core/TanSrhFiles.h"

#include "base/core/FieldBytes.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"
#include "pricelib/core/TanDbContents.h"
#include "pricemaint/core/TanSrhQuery.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

TanSrhFiles::Failure failureOf(const db::Error& error)
{
    return {error.number, error.text};
}

QString connectOf(const QString& password)
{
    return QStringLiteral(";pwd=") + password;
}

QString code2(qint64 value)
{
    return vb::Format(double(value), u"00");
}

// A search file comes from outside: what the search and the adoption read
// of it, each field no longer than the unit-price field it fills.
db::ReadTable typeTable()
{
    return {QStringLiteral("分類データタイプ"),
            {{QStringLiteral("分類データタイプ"), FieldBytes::Name}}};
}

db::Reads searchReads()
{
    db::ReadTable prices = TanDbContents::copiedTable(
        QStringLiteral("D_基礎単価"),
        {QStringLiteral("コード"), QStringLiteral("分類"), QStringLiteral("費目"),
         QStringLiteral("名称"), QStringLiteral("規格"), QStringLiteral("単位"),
         QStringLiteral("単価"), QStringLiteral("摘要")});
    // Unlike the library's table of the name, a search file's is read by
    // rowid: a hit is fetched again by it.
    prices.mayLackRowid = false;
    return {prices};
}

// The classification lists of a search file's type, shipped beside the
// search files and read as they are.
db::Reads classificationReads()
{
    return TanDbContents::classificationTables(QString(), QStringLiteral("Key"));
}

} // namespace

namespace TanSrhFiles {

QString folder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/TanSrh");
}

QString pathOf(const QString& programFolder, const QString& name)
{
    return folder(programFolder) + u'/' + name + QStringLiteral(".kts");
}

QStringList names(const QString& programFolder)
{
    const QDir dir(folder(programFolder));
    QStringList found = dir.entryList({QStringLiteral("*.kts")}, QDir::Files | QDir::Readable,
                                      QDir::Name);
    for (QString& name : found)
        name.chop(4);
    return found;
}

QString Failure::message() const
{
    const QString num = number >= 0 ? u' ' + QString::number(number) : QString::number(number);
    return QStringLiteral("単価 # ") + num + QStringLiteral(" : ") + description;
}

Failure classificationType(const QString& path, const QString& password, QString& type)
{
    type.clear();
    auto opened = db::Database::openUntrusted(path, connectOf(password), {typeTable()});
    if (!opened)
        return failureOf(opened.error());
    auto q = opened->prepare(
        QStringLiteral("SELECT 分類データタイプ FROM 分類データタイプ ORDER BY rowid LIMIT 1"));
    if (!q)
        return failureOf(q.error());
    if (q->next())
        type = q->text(0);
    return failureOf(q->error());
}

QString classificationPath(const QString& programFolder, const QString& type)
{
    // The type comes from inside the search file; it names a file of bud/
    // and nothing outside it.
    if (!paths::isSafeSegment(type))
        return {};
    return folder(programFolder) + QStringLiteral("/bud/") + type + QStringLiteral(".bud");
}

Failure readClassification(const QString& budPath, const QString& password, Bunrui& bunrui)
{
    bunrui = {};
    auto opened = db::Database::openUntrusted(budPath, connectOf(password), classificationReads());
    if (!opened)
        return failureOf(opened.error());
    struct Level
    {
        const char16_t* sql;
        QList<Bunrui::Entry>* list;
        int depth;
    };
    const Level levels[] = {
        {u"SELECT Key, 区分1, 名称 FROM 大分類 ORDER BY rowid", &bunrui.dai, 1},
        {u"SELECT Key, 区分1, 区分2, 名称 FROM 中分類 ORDER BY rowid", &bunrui.chu, 2},
        {u"SELECT Key, 区分1, 区分2, 区分3, 名称 FROM 小分類 ORDER BY rowid", &bunrui.sho, 3},
    };
    for (const Level& level : levels) {
        auto q = opened->prepare(QString::fromUtf16(level.sql));
        if (!q)
            return failureOf(q.error());
        while (q->next()) {
            Bunrui::Entry entry;
            entry.key = q->integer(0);
            entry.kubun1 = code2(q->integer(1));
            if (level.depth >= 2)
                entry.kubun2 = code2(q->integer(2));
            if (level.depth == 3)
                entry.kubun3 = code2(q->integer(3));
            entry.meisyo = q->text(level.depth + 1);
            level.list->append(entry);
        }
        if (!q->error().ok())
            return failureOf(q->error());
    }
    return {};
}

SearchResult search(const QString& path, const QString& password, const TanSrhQuery& query)
{
    SearchResult result;
    auto opened = db::Database::openUntrusted(path, connectOf(password), searchReads());
    if (!opened) {
        result.failure = failureOf(opened.error());
        return result;
    }
    // One pass over the file finds the matches, stopping at one more than
    // may be shown; the prices are read only for a result that is shown.
    auto match = opened->prepare(query.matchSql(MaxRows + 1));
    if (!match) {
        result.failure = failureOf(match.error());
        return result;
    }
    match->bindAll(query.values);
    QList<qint64> ids;
    while (match->next())
        ids << match->integer(0);
    if (!match->error().ok()) {
        result.failure = failureOf(match->error());
        return result;
    }
    if (ids.size() > MaxRows) {
        result.status = SearchResult::Status::TooMany;
        return result;
    }
    if (ids.isEmpty()) {
        result.status = SearchResult::Status::Empty;
        return result;
    }
    auto row = opened->prepare(QStringLiteral("SELECT コード, 名称, 規格, 単位, 単価, 摘要, 費目, "
                                              "分類 FROM D_基礎単価 WHERE rowid = ?1"));
    if (!row) {
        result.failure = failureOf(row.error());
        return result;
    }
    for (qint64 id : std::as_const(ids)) {
        row->reset();
        row->bind(1, id);
        if (!row->next())
            break;
        TanSrhRec rec;
        rec.Code = row->text(0);
        rec.meisyo = row->text(1);
        rec.Kikaku = row->text(2);
        rec.Tanni = row->text(3);
        rec.tanka = row->text(4);
        rec.Tekiyo = row->text(5);
        rec.Himoku = row->text(6);
        rec.Bunrui = row->text(7);
        result.rows.append(rec);
    }
    if (!row->error().ok()) {
        result.rows.clear();
        result.failure = failureOf(row->error());
        return result;
    }
    // Ordered by コード, 名称, 規格, 摘要 as the original engine sorted texts,
    // without regard to case; equal rows stay in the file's order.
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const TanSrhRec& a, const TanSrhRec& b) {
                         for (const auto field : {&TanSrhRec::Code, &TanSrhRec::meisyo,
                                                  &TanSrhRec::Kikaku, &TanSrhRec::Tekiyo}) {
                             if (const int c = text::compareText(a.*field, b.*field); c != 0)
                                 return c < 0;
                         }
                         return false;
                     });
    result.status = result.rows.isEmpty() ? SearchResult::Status::Empty
                                          : SearchResult::Status::Rows;
    return result;
}

QString displayPrice(const QString& price)
{
    // Read as every reader of a stored price reads it: "¥14500", "１，０００"
    // and "(24400)" are prices and "16800-" is -16,800. What the reader
    // refuses stands as it is, for the adoption to name.
    const vb::Result<vb::Currency> value = vb::CheckedStoredPrice(price);
    if (!value || price.trimmed().isEmpty())
        return price;
    return VrkKiteiDec::FormatNum(value.value());
}

} // namespace TanSrhFiles
