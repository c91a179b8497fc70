#include "pricelib/KbImport.h"

#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/KbPriceBook.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 ProgressEvery = 4096;

QString trimmed(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == u' ')
        ++begin;
    while (end > begin && s.at(end - 1) == u' ')
        --end;
    return s.mid(begin, end - begin);
}

// The item code as a whole number, leading zeros not counting; text that is
// not plain digits reads as the system's Val reads it.
qint64 itemNumber(QStringView itemCode)
{
    if (itemCode.size() <= 18
        && std::all_of(itemCode.begin(), itemCode.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; })
        && !itemCode.isEmpty()) {
        qint64 v = 0;
        for (QChar c : itemCode)
            v = v * 10 + (c.unicode() - u'0');
        return v;
    }
    const double value = std::trunc(vb::Val(itemCode));
    if (!(value >= 0) || value > 9.0e17)
        return 0;
    return qint64(value);
}

QString himokuOf(qint64 v)
{
    const QString digits = QString::number(v);
    const int d = digits.left(2).toInt();
    if (d == 60 || d == 61 || d == 62)
        return QStringLiteral("04");
    if (d == 81)
        return QStringLiteral("02");
    if (d == 80 || (d >= 85 && d <= 95))
        return QStringLiteral("00");
    return QStringLiteral("01");
}

QString hexOf(qint64 v)
{
    return v <= 0 ? QStringLiteral("0") : QString::number(v, 16).toUpper();
}

KbCode codeOfNumber(qint64 v)
{
    if (QString::number(v).left(2) == u"96")
        return {QStringLiteral("Z") + hexOf(v), QStringLiteral("00")};
    return {QStringLiteral("S") + hexOf(v), himokuOf(v)};
}

struct ImportTables
{
    QHash<QString, QString> units;  // 単位コード -> 単位名称 (trimmed)
    QHash<QString, QString> codes;  // KbCode -> VrkCode
};

db::Error readImportTables(const QString& path, const QString& pass, ImportTables& tables)
{
    auto opened = db::Database::openReadOnly(path, QStringLiteral(";pwd=") + pass);
    if (!opened)
        return opened.error();
    db::Database& idb = *opened;
    auto units = idb.prepare(QStringLiteral("SELECT 単位コード, 単位名称 FROM 単位TB"));
    if (!units)
        return units.error();
    while (units->next())
        tables.units.insert(units->text(0), trimmed(units->text(1)));
    if (!units->error().ok())
        return units->error();
    auto codes = idb.prepare(QStringLiteral("SELECT KbCode, VrkCode FROM 対照TB"));
    if (!codes)
        return codes.error();
    while (codes->next()) {
        const QString kb = codes->text(0);
        if (!tables.codes.contains(kb))
            tables.codes.insert(kb, codes->text(1));
    }
    return codes->error();
}

QString readFailure(const kb::LineReader& reader)
{
    return QStringLiteral("建設物価ﾌｧｲﾙを読み込めません: ") + reader.errorString();
}

} // namespace

KbImportOptions& kbImportOptions()
{
    static KbImportOptions options;
    return options;
}

QString hex_ex(vb::Currency value)
{
    const qint64 whole = value.raw() / vb::Currency::Scale;
    return hexOf(whole);
}

KbCode kbCodeOf(QStringView itemCode)
{
    return codeOfNumber(itemNumber(itemCode));
}

QVariant chk_DbValue(const QVariant& value, const QString& declaredType)
{
    if (value.isValid() && !value.isNull())
        return value;
    const QString type = declaredType.toUpper();
    if (type.contains(u"BOOL") || type.contains(u"BIT") || type.contains(u"YESNO"))
        return false;
    static const char16_t* const numeric[] = {u"INT",  u"REAL",   u"FLOA",     u"DOUB", u"NUM",
                                              u"DEC",  u"CURR",   u"MONEY",    u"BYTE", u"LONG",
                                              u"SING", u"SMALL"};
    for (const char16_t* word : numeric) {
        if (type.contains(QStringView(word)))
            return 0;
    }
    return QString();
}

bool KbFilter::passes(const QByteArray& line) const
{
    if (all)
        return true;
    const QByteArrayView head = QByteArrayView(line).first(std::min<qsizetype>(line.size(), 2));
    const qsizetype used = std::min<qsizetype>(classes.size(), 100);
    for (qsizetype i = 0; i < used; ++i) {
        if (head == classes.at(i).toLatin1())
            return true;
    }
    return false;
}

KbCountResult kbCount(const QString& path, const KbFilter& filter, const KbProgress& progress)
{
    KbCountResult result;
    kb::LineReader reader(path);
    if (!reader.open()) {
        result.error = readFailure(reader);
        return result;
    }
    QByteArray line;
    if (!reader.next(line)) {
        if (reader.failed())
            result.error = readFailure(reader);
        return result;
    }
    qint64 lines = 0;
    while (reader.next(line)) {
        if (!line.isEmpty() && filter.passes(line))
            ++result.count;
        if (++lines % ProgressEvery == 0 && progress && !progress(result.count)) {
            result.cancelled = true;
            return result;
        }
    }
    if (reader.failed())
        result.error = readFailure(reader);
    if (progress)
        (void)progress(result.count);
    return result;
}

KbImportResult kbImport(const KbImportRequest& request, const KbProgress& progress)
{
    KbImportResult result;
    const auto fail = [&result](const QString& why) {
        result.status = KbImportResult::Status::Failed;
        result.error = why;
        return result;
    };

    ImportTables tables;
    if (db::Error e = readImportTables(request.importDb, request.pass, tables); !e.ok())
        return fail(QStringLiteral("取込用データベースを読み込めません: ") + e.text);

    kb::LineReader reader(request.priceBook);
    QByteArray line;
    if (!reader.open() || !reader.next(line))
        return fail(readFailure(reader));

    auto opened = db::Database::open(request.target, QStringLiteral(";pwd=") + request.pass);
    if (!opened)
        return fail(opened.error().text);
    db::Database& target = *opened;
    auto transaction = target.transaction();
    if (!transaction)
        return fail(transaction.error().text);

    const bool compat = request.type == KbImportType::Compat;
    QString sql;
    if (!compat) {
        // A code the current prices lack comes in with every field of the
        // price book; a code they have takes the new price only.
        sql = QStringLiteral(
            "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 摘要, "
            "メモ, 費目, 使用フラグ) VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, '', ?8, 0) "
            "ON CONFLICT (単価管理番号, コード) DO UPDATE SET 単価 = excluded.単価");
    } else {
        const KbImportOptions& o = request.options;
        sql = QStringLiteral("UPDATE D_基礎単価 SET 単価 = ?6");
        if (o.UpdFld) {
            if (o.fields[KbImportOptions::Tani])
                sql += QStringLiteral(", 単位 = ?5");
            if (o.fields[KbImportOptions::Name])
                sql += QStringLiteral(", 名称 = ?3");
            if (o.fields[KbImportOptions::Kikaku])
                sql += QStringLiteral(", 規格 = ?4");
            if (o.fields[KbImportOptions::Tekiyo])
                sql += QStringLiteral(", 摘要 = ?7");
        }
        sql += QStringLiteral(" WHERE 単価管理番号 = 0 AND コード = ?1");
    }
    auto prepared = target.prepare(sql);
    if (!prepared)
        return fail(prepared.error().text);
    db::Statement& write = *prepared;
    // The UPDATE may leave some of ?1 … ?8 unused; only those it has are bound.
    std::array<bool, 9> used{};
    for (int i = 1; i <= 8; ++i)
        used[size_t(i)] = write.parameterIndex(QStringLiteral("?") + QString::number(i)) > 0;

    QSet<qint64> seenNumbers;
    QSet<QString> seenCodes;
    qint64 lines = 0;
    while (reader.next(line)) {
        if (++lines % ProgressEvery == 0 && progress && !progress(result.items)) {
            result.status = KbImportResult::Status::Cancelled;
            (void)transaction->rollback();
            return result;
        }
        // An empty line (a blank line at the end of the file) is no item.
        if (line.isEmpty() || !request.filter.passes(line))
            continue;
        const kb::Item item = kb::readItem(line);
        const qint64 number = itemNumber(item.itemCode);
        KbCode code = codeOfNumber(number);
        if (compat) {
            const auto own = tables.codes.constFind(item.itemCode);
            if (own != tables.codes.constEnd())
                code.code = *own;
            if (seenCodes.contains(code.code))
                continue;
            seenCodes.insert(code.code);
        } else {
            if (seenNumbers.contains(number))
                continue;
            seenNumbers.insert(number);
        }
        ++result.items;
        const QString values[9] = {
            {},
            code.code,
            trimmed(item.itemCode.left(4)),
            item.name,
            item.kikaku,
            tables.units.value(item.unitCode),
            kb::priceText(item.price),
            trimmed(QStringLiteral("ex) 建物") + item.itemCode),
            code.himoku,
        };
        for (int i = 1; i <= 8; ++i) {
            if (used[size_t(i)])
                write.bind(i, values[i]);
        }
        if (db::Error e = write.exec(); !e.ok())
            return fail(e.text);
        result.written += target.changes();
    }
    if (reader.failed())
        return fail(readFailure(reader));
    if (progress && !progress(result.items)) {
        result.status = KbImportResult::Status::Cancelled;
        (void)transaction->rollback();
        return result;
    }
    if (db::Error e = transaction->commit(); !e.ok())
        return fail(e.text);
    result.status = KbImportResult::Status::Done;
    return result;
}
