#pragma once

#include <QString>
#include <QStringList>

// The system's conventions for one ini entry: addressed by file, section and
// key, read through a 255-byte buffer, split at commas and trimmed; a missing
// entry reads as one empty field.
namespace ProfileUty {

struct ProfileKey
{
    QString FileName; // full path of the ini file
    QString Section;  // without brackets
    QString Key;
};

// Reads the entry and splits it into values from index 0 upward (see
// SplitComma); returns the field count. whole, when given, receives the
// unsplit value.
int GetIniValues(const ProfileKey& key, QStringList& values, QString* whole = nullptr);

// Writes the value under the key, creating the file, section or key as
// needed; false when the write failed or the value cannot be held by the
// file's code page.
bool PutIniValue(const ProfileKey& key, const QString& value);

// Writes the fields as one value, joined by commas, each field that holds a
// comma or a quote or begins or ends with a blank in double quotes, so that
// GetIniValues gives back every field whole. A text key is written as its one
// field. False, writing nothing, when the value would not fit the buffer
// GetIniValues reads it through, or PutIniValue fails.
bool PutIniFields(const ProfileKey& key, const QStringList& fields);
// Whether PutIniFields can write the fields whole: the value it writes fits
// the 255-byte buffer of every reader.
[[nodiscard]] bool FieldsFit(const QStringList& fields);
// Whether a value written by PutIniValue reads back whole through that buffer.
[[nodiscard]] bool ValueFits(const QString& value);

// Splits text at "," into values from index 0 upward, each field trimmed of
// blanks, and returns the field count. A field written in double quotes (as
// PutIniFields writes one) is the text between them, "" standing for a quote,
// commas and blanks inside kept. An empty text is one empty field. A
// text ending in "," counts one more, empty field that is not stored: an
// element already at that index stays as it was (as with every index beyond
// the count), and the list is only lengthened by an empty element so that
// values[count - 1] always exists. Elements beyond the count are untouched.
int SplitComma(const QString& text, QStringList& values);

} // namespace ProfileUty
