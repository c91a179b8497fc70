#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Ini files by the rules of the Windows profile functions the system was built
// on: code page 932 text with CR LF line ends, sections and keys matched
// without regard to ASCII letter case, the first matching section and key
// winning. Every call goes to the file; nothing is cached, so a value written
// anywhere (or by a companion program) is seen by the next read.
namespace ini {

// The buffer size every reader of the system passes.
inline constexpr int kValueBufferSize = 255;

// The value of key in section: the text after the first "=", blanks around it
// removed and one pair of matching surrounding quotes (" or ') dropped, cut to
// bufferSize - 1 bytes without splitting a double-byte character. A missing
// file, section or key reads as an empty value.
[[nodiscard]] QString readValue(const QString& fileName, const QString& section, const QString& key,
                                int bufferSize = kValueBufferSize);

// The text written after "=" for a value: the value itself, or, when the
// reader would lose the blanks at its ends or a pair of quotes around it, the
// value in one more pair of double quotes, which the reader drops. So
// readValue gives back every value writeValue wrote, within the buffer.
[[nodiscard]] QString storedValue(const QString& value);

// Writes key=value (the value as storedValue gives it), creating the file, the
// section (appended at the end of the file) or the key (appended at the end of
// its section, before the blank lines that close it); every other line stays
// byte for byte. The file is replaced only once the new one is complete.
// Returns false, and leaves the file as it was, when the value cannot be held
// by code page 932, a name is empty or would break the line structure (a line
// break, a control character, "=" in the key), the file cannot be read, or the
// write fails.
[[nodiscard]] bool writeValue(const QString& fileName, const QString& section, const QString& key,
                              const QString& value);

// The lines of a section as the Windows section call returns them: every line
// that is not blank, trimmed, key lines as key=value without the blanks around
// "=" (quotes kept), comment lines included. Empty when the file or section is
// missing.
[[nodiscard]] QStringList readSection(const QString& fileName, const QString& section);

// A whole ini file held in memory, for a reader or writer of many keys: reads
// answer as readValue does and writes change the copy as writeValue changes
// the file, so a file written key by key and one saved from here hold the same
// bytes; save() replaces the file once, with everything or nothing.
class Document
{
public:
    // Reads the file; a missing file is an empty document. False, with the
    // document empty, when the file exists but cannot be read.
    [[nodiscard]] bool load(const QString& fileName);

    [[nodiscard]] QString value(const QString& section, const QString& key,
                                int bufferSize = kValueBufferSize) const;
    // The lines of a section as readSection gives them.
    [[nodiscard]] QStringList sectionLines(const QString& section) const;
    // Refuses what writeValue refuses, leaving the document as it was.
    [[nodiscard]] bool setValue(const QString& section, const QString& key, const QString& value);

    // Writes the document beside the file under a temporary name and renames
    // it over the file; false, with the file as it was, when that fails.
    [[nodiscard]] bool save(const QString& fileName) const;
    // The bytes save() writes.
    [[nodiscard]] qsizetype byteSize() const;

private:
    // One line as read, with its parse kept: bytes without the line end, the
    // end ("\r\n", "\n", or empty for a last line that has none), and the
    // section or key name and value it holds.
    struct Line
    {
        QByteArray bytes;
        QByteArray end;
        int kind = 0;
        QString name;
        QString value;
    };
    // A section header with the lines up to the next header. The lines ahead
    // of the first header form a block without one. A key a write adds goes
    // into its own block, so no other line of the document moves.
    struct Block
    {
        bool hasHeader = false;
        Line header;
        QList<Line> lines;
    };
    [[nodiscard]] qsizetype findBlock(const QString& section) const;
    [[nodiscard]] qsizetype findEntry(qsizetype block, const QString& key) const;
    void indexLine(qsizetype block, qsizetype line);
    [[nodiscard]] Line* lastLine();

    // Where each section and each key of a section stands, names folded as
    // they are compared, the first of each name as a pass from the top would
    // find it: a reader or writer of many keys finds each without a pass over
    // the document, so a file of many sections reads, and a document of many
    // keys is written, in time in proportion to its size. Writes keep it
    // whole: they change a line in place, add a key after the last line of
    // its section or add a section at the end.
    QHash<QString, qsizetype> sections_;
    QHash<QPair<qsizetype, QString>, qsizetype> entries_;
    QList<Block> blocks_;
};

} // namespace ini
