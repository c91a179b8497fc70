/*
 * Carries a list of text lines between memory and one file, shifting the caller's 1-based line
 * numbers to the list's 0-based positions.
 */
#include "pricelib/core/CSeqFile.h"

#include "platform/text/TextFile.h"

int CSeqFile::Save()
{
    return text::writeLines(filename_, lines_).errorNumber;
}

SeqFileError CSeqFile::Read()
{
    text::LinesResult result = text::readLines(filename_);
    if (!result.ok())
        return {result.errorNumber, result.error};
    lines_ = std::move(result.lines);
    return {};
}

QString CSeqFile::List(qint32 i) const
{
    return (i >= 1 && i <= lines_.size()) ? lines_.at(i - 1) : QString();
}

void CSeqFile::List(qint32 i, const QString& value)
{
    if (i >= 1 && i <= lines_.size())
        lines_[i - 1] = value;
}

void CSeqFile::Add(const QString& str, qint32 InsIndex)
{
    // With three lines, 3 inserts before the last line, while 4 falls through to the append.
    if (InsIndex >= 1 && InsIndex <= lines_.size())
        lines_.insert(InsIndex - 1, str);
    else
        lines_.append(str);
}
