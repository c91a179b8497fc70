#include "pricelib/core/KbImport.h"

#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/KbPriceBook.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 ProgressEvery = 4096;

// Without the ASCII blanks at either end.
QStringView trimmed(QStringView s)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

QString trimmed(const QString& s)
{
    const QStringView kept = trimmed(QStringView(s));
    return kept.size() == s.size() ? s : kept.toString();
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

// The cost item of the first two digits of the number (without its leading
// zeros).
QString himokuOf(int d)
{
    if (d == 60 || d == 61 || d == 62)
        return QStringLiteral("04");
    if (d == 81)
        return QStringLiteral("02");
    if (d == 80 || (d >= 85 && d <= 95))
        return QStringLiteral("00");
    return QStringLiteral("01");
}

// The value in upper-case hexadecimal digits, written over `out` after its
// first `keep` units.
void writeHex(qint64 v, QString& out, qsizetype keep)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    char16_t buffer[16];
    int at = 16;
    do {
        buffer[--at] = v > 0 ? digits[v % 16] : u'0';
        v /= 16;
    } while (v > 0);
    out.resize(keep + 16 - at);
    std::copy(buffer + at, buffer + 16, reinterpret_cast<char16_t*>(out.data()) + keep);
}

QString hexOf(qint64 v)
{
    QString out;
    writeHex(v, out, 0);
    return out;
}

// Written over `code`, as the import makes one for every line.
void writeCodeOfNumber(qint64 v, KbCode& code)
{
    // The first two digits of the decimal text (one for a number below 10).
    qint64 lead = v;
    while (lead >= 100)
        lead /= 10;
    const int d = int(lead);
    code.code.resize(1);
    code.code[0] = d == 96 ? u'Z' : u'S';
    writeHex(v, code.code, 1);
    code.himoku = d == 96 ? QStringLiteral("00") : himokuOf(d);
}

KbCode codeOfNumber(qint64 v)
{
    KbCode code;
    writeCodeOfNumber(v, code);
    return code;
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

bool KbFilter::passes(QByteArrayView line) const
{
    if (all)
        return true;
    const QByteArrayView head = QByteArrayView(line).first(std::min<qsizetype>(line.size(), 2));
    const qsizetype used = std::min<qsizetype>(classes.size(), 100);
    for (qsizetype i = 0; i < used; ++i) {
        if (classes.at(i) == QLatin1String(head.data(), head.size()))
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
    QByteArrayView line;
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
    QByteArrayView line;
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
    // The current codes of the set: a known code is repriced (通常) or
    // updated (互換ﾓｰﾄﾞ); only 通常 adds the others.
    QSet<QString> current;
    {
        auto codes = target.prepare(
            QStringLiteral("SELECT コード FROM D_基礎単価 WHERE 単価管理番号 = 0"));
        if (!codes)
            return fail(codes.error().text);
        while (codes->next())
            current.insert(codes->text(0));
        if (!codes->error().ok())
            return fail(codes->error().text);
    }
    // A code that is there already came earlier in the file (see below).
    auto insert = target.prepare(QStringLiteral(
        "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 摘要, メモ, "
        "費目, 使用フラグ) VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, '', ?8, 0) "
        "ON CONFLICT (単価管理番号, コード) DO NOTHING"));
    if (!insert)
        return fail(insert.error().text);
    QString updateSql = QStringLiteral("UPDATE D_基礎単価 SET 単価 = ?2");
    const KbImportOptions& o = request.options;
    // The fields chosen for 互換ﾓｰﾄﾞ, in the order they are bound.
    std::array<bool, 4> fields{};
    if (compat && o.UpdFld) {
        fields = o.fields;
        const char16_t* const sets[] = {u", 名称 = ?4", u", 規格 = ?5", u", 単位 = ?3",
                                        u", 摘要 = ?6"};
        for (int i = 0; i < 4; ++i) {
            if (fields[size_t(i)])
                updateSql += QStringView(sets[i]);
        }
    }
    updateSql += QStringLiteral(" WHERE 単価管理番号 = 0 AND コード = ?1");
    auto update = target.prepare(updateSql);
    if (!update)
        return fail(update.error().text);

    // A code repeated in the file: its first line counts. In 通常 the code
    // follows from the item's number alone; a new one is added by its first
    // line and its insert adds nothing after that, so only the current codes
    // repriced so far need remembering. 互換ﾓｰﾄﾞ, which only reprices,
    // remembers every code it has taken.
    QSet<QString> seen;
    if (compat)
        seen.reserve(qsizetype(std::min<qint64>(reader.size() / (kb::RecordBytes + 2) + 1, 1 << 16)));
    QSet<QString> repriced;
    // Kept from line to line and written over, so that a line costs no
    // allocation.
    kb::Item item;
    KbCode code;
    QString price;
    const QString tekiyoHead = QStringLiteral("ex) 建物");
    QString tekiyo = tekiyoHead;
    const QString noUnit;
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
        kb::readItem(line, item);
        writeCodeOfNumber(itemNumber(item.itemCode), code);
        if (compat) {
            const auto own = tables.codes.constFind(item.itemCode);
            if (own != tables.codes.constEnd())
                code.code = *own;
            if (seen.contains(code.code))
                continue;
            seen.insert(code.code);
        }
        const bool known = current.contains(code.code);
        if (known && !compat) {
            if (repriced.contains(code.code))
                continue;
            repriced.insert(code.code);
        }
        if (!known && compat) {
            ++result.items;
            continue;
        }
        const auto unitFound = tables.units.constFind(item.unitCode);
        const QString& unit = unitFound != tables.units.constEnd() ? *unitFound : noUnit;
        // The head and the item code, blanks at the end cut (the head has
        // none at either end).
        tekiyo.resize(tekiyoHead.size());
        tekiyo.append(item.itemCode);
        tekiyo.truncate(trimmed(QStringView(tekiyo)).size());
        // Nothing of the file is taken when one of its prices is no number.
        if (const QString refusal = kb::priceRefusal(item.price, code.code); !refusal.isEmpty())
            return fail(refusal);
        kb::priceText(item.price, price);
        if (known) {
            update->bind(1, code.code);
            update->bind(2, price);
            if (fields[KbImportOptions::Tani])
                update->bind(3, unit);
            if (fields[KbImportOptions::Name])
                update->bind(4, item.name);
            if (fields[KbImportOptions::Kikaku])
                update->bind(5, item.kikaku);
            if (fields[KbImportOptions::Tekiyo])
                update->bind(6, tekiyo);
            if (db::Error e = update->exec(); !e.ok())
                return fail(e.text);
            ++result.updated;
        } else {
            insert->bind(1, code.code);
            insert->bind(2, trimmed(QStringView(item.itemCode).left(4)));
            insert->bind(3, item.name);
            insert->bind(4, item.kikaku);
            insert->bind(5, unit);
            insert->bind(6, price);
            insert->bind(7, tekiyo);
            insert->bind(8, code.himoku);
            if (db::Error e = insert->exec(); !e.ok())
                return fail(e.text);
            if (target.changes() == 0)
                continue;
            ++result.added;
        }
        ++result.items;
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
