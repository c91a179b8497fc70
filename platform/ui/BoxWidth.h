#pragma once

#include <QString>

class QFontMetricsF;
class QLineEdit;

// Text boxes wide enough for what their field holds: a code or figure box
// shows its widest content whole, never scrolled, whatever the font.
namespace ui {

// The widest a figure of the field is written: its sign, digits whole
// digits with a separator every three, and decimals after the point.
// widestFigure(15) is "-999,999,999,999,999", as wide as any amount the
// system holds.
[[nodiscard]] QString widestFigure(int digits, int decimals = 0, bool separators = true);

// The width of text in the font with every digit measured as the font's
// widest digit, so that every figure of the same form is as wide or
// narrower.
[[nodiscard]] double figureWidth(const QFontMetricsF& metrics, const QString& text);

// The outer width of the box that shows text whole: the text, the cursor
// beside it, the box's margins and frame. Digits are measured as the font's
// widest digit, so that every figure of the same form shows whole too.
[[nodiscard]] int boxWidthFor(const QLineEdit* box, const QString& text);

// Widens the box, never narrowing it, so that widest shows whole in it: a
// box of fixed width stays fixed at that width, any other has it as its
// least.
void fitBoxTo(QLineEdit* box, const QString& widest);

} // namespace ui
