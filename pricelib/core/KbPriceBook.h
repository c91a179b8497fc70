#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

// The 建設物価 price-book data file: one text file in code page 932 per
// edition and providing city, one record of 100 bytes a line. Line 1 is the
// header (bytes 1-70 blank, 71-72 year, 73-74 month, 75-79 city code); every
// further line is an item (1-10 item code, 11-40 name, 41-70 specification,
// 74-75 unit code, 82-90 whole price, 91-92 hundredths). Positions count
// bytes from 1. The price-book importers of the library and of the search
// file share these routines.
namespace kb {

inline constexpr int RecordBytes = 100;

// Reads a price-book file line by line, as bytes. A line ends at CR LF or at
// a lone CR; the line end is not part of the line. A last line without a line
// end counts.
class LineReader
{
public:
    explicit LineReader(const QString& path);
    [[nodiscard]] bool open();
    // The next line, or false at the end of the file or on a read error
    // (see failed()). The view stays valid until the next call.
    [[nodiscard]] bool next(QByteArrayView& line);
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] QString errorString() const;
    // Bytes consumed so far and the file's size, for progress.
    [[nodiscard]] qint64 position() const { return consumed_; }
    [[nodiscard]] qint64 size() const { return file_.size(); }

private:
    bool fill();

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qsizetype end_ = 0;
    qint64 consumed_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// The file's first line as bytes; empty when the file cannot be opened or read.
[[nodiscard]] QByteArray firstLine(const QString& path);

// True when the first line is exactly 100 bytes and its first 70 bytes are
// ASCII spaces.
[[nodiscard]] bool isHeader(QByteArrayView line);
// True when the path names a price-book file (only its first line is read).
[[nodiscard]] bool isKbFile(const QString& path);

// "06年04月号" from bytes 71-72 and 73-74 of the header, as they stand.
[[nodiscard]] QString editionText(QByteArrayView header);
// The providing city of bytes 75-79 of the header, "？" for an unknown code.
[[nodiscard]] QString cityName(QByteArrayView header);
// The city table: the name of a five-character code, "？" when it has none.
[[nodiscard]] QString cityNameOf(QStringView code);
// Rows of the city table, in ascending code order.
struct City
{
    const char16_t* code;
    const char16_t* name;
};
[[nodiscard]] std::size_t cityCount();
[[nodiscard]] const City& cityAt(std::size_t index);

// Bytes `from` to `from + width - 1` of a line (from counts from 1), decoded
// on their own. Half of a double-byte character that the range cuts at either
// edge is dropped; a range past the end of the line is cut short or empty.
[[nodiscard]] QString field(QByteArrayView line, int from, int width);

// The fields of one item line, trimmed of blanks where the file pads them.
struct Item
{
    QString itemCode;  // bytes 1-10, as they stand
    QString name;      // bytes 11-40, trimmed
    QString kikaku;    // bytes 41-70, trimmed
    QString unitCode;  // bytes 74-75, as they stand
    QByteArray price;  // bytes 82-92: nine whole digits and two of hundredths
};
[[nodiscard]] Item readItem(QByteArrayView line);
// The same into an item kept from line to line: a text nothing else holds is
// written over in its own memory, so that reading a file of a million lines
// allocates next to nothing.
void readItem(QByteArrayView line, Item& item);

// The price text of bytes 82-92: "#,##0.0##" when the hundredths are not
// "00", else "#,##0" (00000123450 gives 1,234.5; 00000123400 gives 1,234).
[[nodiscard]] QString priceText(QByteArrayView price);
// The same into `out`, written over as readItem writes an item.
void priceText(QByteArrayView price, QString& out);
// Why the item of code cannot be taken when its price field is no number
// ("0000012A450": read as the original read it, it would give a price the
// book does not have); "" when it is one. A field of blanks, or none (a line
// cut before it), is an empty price, 0. Every import of the book asks this
// before it takes an item's price.
[[nodiscard]] QString priceRefusal(QByteArrayView price, const QString& code);

// Records as the publisher writes them, for the tools that make price-book
// files (the sample file, test and benchmark files). The header of an
// edition ("06", "04") and a city code; an item from its code (ten digits),
// name and specification (at most 30 bytes each in code page 932), unit code
// (two characters) and price (digits with at most two decimals, at most nine
// whole digits). Each is 100 bytes without the line end; an item that does
// not fit leaves the reason in `why` and gives an empty record.
[[nodiscard]] QByteArray headerRecord(const QString& year, const QString& month,
                                      const QString& city);
[[nodiscard]] QByteArray itemRecord(const QString& itemCode, const QString& name,
                                    const QString& kikaku, const QString& unitCode,
                                    const QString& price, QString* why = nullptr);

} // namespace kb
