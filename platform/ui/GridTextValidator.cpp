#include "platform/ui/GridTextValidator.h"

#include "platform/text/Cp932.h"

#include <QLocale>

#include <algorithm>

namespace {

// A cell whose characters are those of a figure.
bool takesFigures(const GridCellType& type)
{
    return type.kind == GridCellType::Numeric || type.chars == GridCellType::Chars::Digits ||
           type.chars == GridCellType::Chars::Decimal;
}

} // namespace

GridTextValidator::GridTextValidator(const GridCellType& type, QObject* parent)
    : QValidator(parent), m_type(type)
{}

void GridTextValidator::convertCase(const GridCellType& type, QString& text)
{
    if (type.letterCase == GridCellType::Case::Unchanged)
        return;
    // Character by character, so that the length and the cursor stay put.
    for (QChar& c : text)
        c = type.letterCase == GridCellType::Case::Upper ? c.toUpper() : c.toLower();
}

bool GridTextValidator::charsAllowed(const GridCellType& type, QStringView text)
{
    GridCellType::Chars chars = type.chars;
    if (type.kind == GridCellType::Numeric)
        chars = GridCellType::Chars::Decimal;
    switch (chars) {
    case GridCellType::Chars::Any:
        return true;
    case GridCellType::Chars::Digits:
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    case GridCellType::Chars::Alphanumeric:
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber()); });
    case GridCellType::Chars::Decimal: {
        const bool negativeAllowed = type.kind != GridCellType::Numeric || type.minimum < 0;
        const bool pointAllowed = type.kind != GridCellType::Numeric || type.decimals > 0;
        bool point = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c >= u'0' && c <= u'9')
                continue;
            if (c == u'-' && i == 0 && negativeAllowed)
                continue;
            if (c == u'.' && !point && pointAllowed) {
                point = true;
                continue;
            }
            return false;
        }
        return true;
    }
    }
    return true;
}

QValidator::State GridTextValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    convertCase(m_type, input);
    // One character for one, so the cursor stays where it was.
    input = text::asCp932Text(input);
    if (takesFigures(m_type))
        input = text::asFigureKeys(input);
    if (text::firstUnencodable(input) >= 0)
        return Invalid;
    if (!charsAllowed(m_type, input))
        return Invalid;
    if (m_type.maxChars > 0 && input.size() > m_type.maxChars)
        return Invalid;
    if (m_type.maxBytes > 0 && text::cp932Length(input) > m_type.maxBytes)
        return Invalid;
    return Acceptable;
}

std::optional<QString> GridTextValidator::fitted(const GridCellType& type, QString text)
{
    convertCase(type, text);
    if (takesFigures(type))
        text = text::asFigureKeys(text);
    if (type.kind == GridCellType::Numeric) {
        QString plain = text.trimmed();
        plain.remove(u',');
        if (!charsAllowed(type, plain))
            return std::nullopt;
        return normalizedNumber(type, plain);
    }
    text = text::asCp932Text(text);
    if (!charsAllowed(type, text) || text::firstUnencodable(text) >= 0)
        return std::nullopt;
    if (type.kind == GridCellType::ComboBox && !type.editable && !text.isEmpty() &&
        !type.items.contains(text))
        return std::nullopt;
    if (type.maxChars > 0 && text.size() > type.maxChars)
        text.truncate(type.maxChars);
    if (type.maxBytes > 0) {
        qsizetype bytes = 0;
        qsizetype keep = 0;
        while (keep < text.size()) {
            const qsizetype w = text[keep].isHighSurrogate() && keep + 1 < text.size() ? 2 : 1;
            const qsizetype b = text::cp932Length(QStringView(text).mid(keep, w));
            if (bytes + b > type.maxBytes)
                break;
            bytes += b;
            keep += w;
        }
        text.truncate(keep);
    }
    return text;
}

QString GridTextValidator::formatNumber(const GridCellType& type, double value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(type.separators ? QLocale::DefaultNumberOptions
                                       : QLocale::OmitGroupSeparator);
    return c.toString(value, 'f', std::max(type.decimals, 0));
}

QString GridTextValidator::normalizedNumber(const GridCellType& type, const QString& text)
{
    QString plain = text.trimmed();
    plain.remove(u',');
    if (plain.isEmpty())
        return {};
    bool ok = false;
    double v = plain.toDouble(&ok);
    if (!ok)
        return {};
    v = std::clamp(v, type.minimum, type.maximum);
    return formatNumber(type, v);
}
