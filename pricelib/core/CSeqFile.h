#pragma once

#include <QString>
#include <QStringList>

// What a failed read or write of a line list reports: the runtime's error
// number (53 file not found, 75 access error, 5 text the code page cannot
// hold, …) and its description; number 0 is success.
struct SeqFileError
{
    int number = 0;
    QString description;

    [[nodiscard]] bool ok() const { return number == 0; }
};

// A list of text lines kept in a line-list file (TaniMei.tb, tekiyo.tb,
// code.tb, word.tb, siki.tb): code page 932, one item a line, CR LF after
// each. Lines are numbered from 1.
class CSeqFile
{
public:
    [[nodiscard]] QString Filename() const { return filename_; }
    void Filename(const QString& path) { filename_ = path; }

    void Clear() { lines_.clear(); }
    // Replaces the file only once the whole new one is written, so a failed
    // save keeps the old file; the list is never changed by a save. Returns 0
    // or the error number.
    int Save();
    // Loads the file in place of the list. A file that cannot be read, a
    // missing one included (53), leaves the list as it was.
    SeqFileError Read();
    [[nodiscard]] qint32 GetCount() const { return qint32(lines_.size()); }

    // Line i; an index outside 1 to GetCount reads as an empty text and is
    // not written.
    [[nodiscard]] QString List(qint32 i) const;
    void List(qint32 i, const QString& value);

    // Inserts before line InsIndex; an index missing (0), below 1 or above
    // the count appends.
    void Add(const QString& str, qint32 InsIndex = 0);

private:
    QString filename_;
    QStringList lines_;
};
