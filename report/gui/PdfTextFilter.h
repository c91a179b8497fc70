#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>

#include <functional>
#include <utility>
#include <vector>

// Stands between Qt's PDF writer and the file and passes the PDF through,
// mending the fonts' maps back to text (their ToUnicode CMaps) on the way:
// each code point named in corrections is replaced by the character it
// stands for (see PdfTextMap), and the cross-reference table at the end is
// moved by what the maps grew or shrank. Everything else goes through as it
// came, an object at a time, so a long document is never held in memory.
//
// It reads what Qt writes: objects that end in "endobj", a font's map as a
// stream object of its own with a direct length, the table and "startxref"
// after the last object. Anything it does not recognise passes unchanged.
class PdfTextFilter : public QIODevice
{
public:
    using Corrections = QHash<char16_t, char16_t>;

    // corrections is asked once, at the first map, when every page is drawn.
    PdfTextFilter(QIODevice* target, std::function<Corrections()> corrections);
    ~PdfTextFilter() override;

    // Passes on what is held back (the table at the end). False when the
    // target refused a write, now or earlier.
    [[nodiscard]] bool finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    [[nodiscard]] QByteArray mended(const QByteArray& object);
    [[nodiscard]] QByteArray movedTable(const QByteArray& tail) const;
    [[nodiscard]] qint64 moved(qint64 offset) const;
    bool pass(const QByteArray& bytes);

    QIODevice* target_;
    std::function<Corrections()> source_;
    Corrections corrections_;
    bool asked_ = false;
    bool failed_ = false;
    QByteArray pending_;
    qint64 searched_ = 0;
    qint64 consumed_ = 0; // bytes taken from the writer before pending_
    // (first offset moved, by how much), in the order written.
    std::vector<std::pair<qint64, qint64>> shifts_;
};
