#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class MakeMeta;

// What a played page shows: every character its texts put on paper, with the
// extent of the glyph's outline and the part of it left by the clip it was
// drawn in, and the page's ruled lines. Measured as the page plays onto a
// device of its own logical units (0.02 mm), so what is found is what the
// preview, the printer and a PDF draw, whatever the recording asked for.
namespace PageInk {

struct Glyph
{
    QString character; // one character, a surrogate pair at most
    QRectF ink;        // the outline's extent; empty for a blank
    QRectF visible;    // ink within the clip in force
    int item = 0;      // the run of text it was drawn in, counted from 0

    // More than half its ink is on paper: a reader sees the character.
    [[nodiscard]] bool shown() const;
};

struct Page
{
    std::vector<Glyph> glyphs;
    std::vector<QLineF> rules; // lines and the sides of boxes, as drawn
    QRectF paper;
    std::vector<QString> texts; // every text the page records, in order

    // The characters shown, in drawing order.
    [[nodiscard]] QString shownText() const;
    // Each run of text whose ink a ruled line crosses, that leaves the paper
    // or that covers another run; one line each, empty when none.
    [[nodiscard]] QStringList overflows() const;
    // Each recorded text of which a character is not shown: cut off by its
    // box, or not drawn at all; empty when every text shows whole.
    [[nodiscard]] QStringList cutTexts() const;
};

[[nodiscard]] Page of(const MakeMeta& page);

} // namespace PageInk
