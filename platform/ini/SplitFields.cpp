#include "platform/ini/SplitFields.h"

#include "platform/vb/VbString.h"

namespace ini {
namespace {

void store(QStringList& values, qsizetype index, const QString& field)
{
    if (index < values.size())
        values[index] = field;
    else
        values.append(field);
}

qsizetype skipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    return pos;
}

// A field that opens with a double quote (blanks before it aside) and closes
// with one, "" inside standing for a quote: its text, and the position after
// the blanks that follow the closing quote. -1 when the field at pos is not
// written so; it is then read as a plain field, as every value was before
// fields were quoted.
qsizetype quotedField(QStringView text, qsizetype pos, QString& field)
{
    qsizetype i = skipBlanks(text, pos);
    if (i >= text.size() || text[i] != u'"')
        return -1;
    QString inside;
    for (++i;; ++i) {
        if (i >= text.size())
            return -1;
        if (text[i] != u'"') {
            inside += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            inside += u'"';
            ++i;
            continue;
        }
        break;
    }
    field = inside;
    return skipBlanks(text, i + 1);
}

} // namespace

int splitFields(const QString& text, QChar separator, QStringList& values)
{
    if (text.isEmpty()) {
        store(values, 0, text);
        return 1;
    }
    int count = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        QString quoted;
        const qsizetype after = quotedField(text, pos, quoted);
        qsizetype found;
        if (after >= 0 && (after == text.size() || text[after] == separator)) {
            store(values, count++, quoted);
            found = after < text.size() ? after : -1;
        } else {
            found = text.indexOf(separator, pos);
            const qsizetype fieldEnd = found < 0 ? text.size() : found;
            store(values, count++, vb::Trim(QStringView(text).sliced(pos, fieldEnd - pos)));
        }
        if (found == text.size() - 1) {
            if (values.size() <= count)
                values.append(QString());
            return count + 1;
        }
        if (found < 0)
            break;
        pos = found + 1;
    }
    return count;
}

QString quoteField(const QString& field, QChar separator)
{
    const auto blank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    const bool quoted = field.contains(separator) || field.contains(u'"') ||
                        (!field.isEmpty() && (blank(field.front()) || blank(field.back())));
    if (!quoted)
        return field;
    QString inside = field;
    inside.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inside + u'"';
}

QString joinFields(const QStringList& fields, QChar separator)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& field : fields)
        written.append(quoteField(field, separator));
    return written.join(separator);
}

QString unquoteField(const QString& value)
{
    QString field;
    return quotedField(value, 0, field) == value.size() ? field : value;
}

} // namespace ini
