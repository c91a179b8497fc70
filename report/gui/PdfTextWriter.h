#pragma once

#include "report/gui/PdfTextFilter.h"
#include "report/gui/PdfTextMap.h"

#include <QFont>

#include <memory>

class QIODevice;
class QPdfWriter;

// Qt's PDF writer with a text layer that reads back as the text drawn: the
// pages are painted on writer(), what they draw is told to text(), and the
// fonts' maps are mended on their way to target (see PdfTextMap and
// PdfTextFilter). Without it a reader finds the radical ⼯ where 工 was
// printed, and a search for 工事 finds nothing.
class PdfTextWriter
{
public:
    explicit PdfTextWriter(QIODevice* target);
    ~PdfTextWriter();
    PdfTextWriter(const PdfTextWriter&) = delete;
    PdfTextWriter& operator=(const PdfTextWriter&) = delete;

    // The strategy of every font a page draws text with: a glyph for each
    // character. Shaping would give digits inside Latin text (the 6 of
    // "R6-0101", the 5 of "Vrk5") glyphs that the font's character map does
    // not name, and a reader would find no text for them.
    static constexpr QFont::StyleStrategy GlyphPerCharacter = QFont::PreferNoShaping;

    [[nodiscard]] QPdfWriter& writer() { return *writer_; }
    [[nodiscard]] PdfTextMap& text() { return text_; }

    // Once the painter has ended: passes on the end of the file. False when
    // the target refused a write, now or earlier.
    [[nodiscard]] bool finish();

private:
    PdfTextMap text_;
    PdfTextFilter filter_;
    std::unique_ptr<QPdfWriter> writer_;
};
