#pragma once

#include "platform/vb/Currency.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The CSV files of the reports: code page 932 text, CR LF line ends, fields
// as the original's Write # put them — text between double quotes (a quote
// inside is doubled, so every reader gets the text back), currency as a
// plain number ("1234567", "0.5"), and a field with nothing at all between
// two commas. An empty line has no field.
namespace csv {

class Field
{
public:
    [[nodiscard]] static Field text(const QString& s) { return Field(Kind::Text, s); }
    [[nodiscard]] static Field currency(vb::Currency c) { return Field(Kind::Bare, c.toString()); }
    // Nothing between the commas.
    [[nodiscard]] static Field none() { return Field(Kind::Bare, QString()); }

    void appendTo(QString& line) const;

private:
    enum class Kind { Text, Bare };
    Field(Kind kind, QString value) : kind_(kind), value_(std::move(value)) {}
    Kind kind_;
    QString value_;
};

// One record without its line end.
[[nodiscard]] QString record(const QList<Field>& fields);

// A file's lines gathered in memory and written in one step.
class Writer
{
public:
    void line(const QList<Field>& fields);
    // A line of text fields.
    void texts(const QStringList& fields);
    void emptyLine() { text_ += QStringLiteral("\r\n"); }

    [[nodiscard]] const QString& text() const { return text_; }

    // Replaces the file with the lines: written beside it and renamed over
    // it, so a failure leaves an earlier file as it was. 0, or the error
    // number with its description: 61 disk full, 57 device error, 76 path not
    // found, 75 refused, 5 a character code page 932 cannot hold.
    [[nodiscard]] int save(const QString& path, QString& description) const;
    // Saves as save() does and tells the user the outcome: 「CSVファイルを作成
    // しました」, or the failure's description. 0 or the error number.
    [[nodiscard]] int saveTold(const QString& path) const;

private:
    QString text_;
};

} // namespace csv
