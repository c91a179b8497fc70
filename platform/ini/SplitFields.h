#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace ini {

// The field walk shared by ProfileUty::SplitComma and CIni::SplitBuffer; the
// rules are written down at SplitComma.
int splitFields(const QString& text, QChar separator, QStringList& values);

// A field as the walk reads it back whole: in double quotes, a quote inside
// doubled, when it holds the separator or a quote or begins or ends with a
// blank; any other field as it stands, so that a value without such a field
// is written as it always was.
[[nodiscard]] QString quoteField(const QString& field, QChar separator = u',');
// The fields, each as quoteField writes it, joined by the separator.
[[nodiscard]] QString joinFields(const QStringList& fields, QChar separator = u',');
// A value read whole that quoteField may have written: the text between the
// quotes when the value is one quoted field, else the value as it stands.
[[nodiscard]] QString unquoteField(const QString& value);

} // namespace ini
