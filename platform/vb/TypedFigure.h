#pragma once

#include "platform/vb/Currency.h"
#include "platform/vb/VbResult.h"

#include <QString>
#include <QStringView>

namespace vb {

// A figure as the user typed it into a box or a grid cell. It is read by the
// rules every stored figure is read by (CheckedStoredPrice): full-width digits
// and separators, thousands separators, a sign before or after it or
// parentheses around it, "¥", an exponent with E or D, blanks around it. Every
// box and cell that takes a figure reads it here, once where it is left and
// again from what it holds at a save, OK, 計算 or 採用, so that what the user
// was told and what is stored can never differ.
//
// The digits are kept as typed, so a figure is formed again with a box's own
// pattern without a trip through binary floating point: "１２．５" stays 12.5
// and "1.23456e3" 1,234.56, never 13 or 1.234.
class TypedFigure
{
public:
    enum class Kind : quint8 {
        // Nothing, or blanks only. Whether that is 0, "no figure" or a refusal
        // is the box's own rule.
        Empty,
        Number,
        NoNumber,
        // A number beyond what Currency holds (±922,337,203,685,477.5807).
        TooLarge,
    };

    [[nodiscard]] static TypedFigure read(QStringView text);
    // Whether a box that takes figures alone lets the character be typed:
    // one that read() takes as part of a figure (a digit, a point, a
    // thousands separator, a sign or parentheses, an exponent's E or D), in
    // its narrow or its full-width form. Blanks, which read() takes around a
    // figure, are no figure's own.
    [[nodiscard]] static bool mayType(QChar c);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isEmpty() const { return kind_ == Kind::Empty; }
    [[nodiscard]] bool isNumber() const { return kind_ == Kind::Number; }
    // Overflow or TypeMismatch for what cannot be read or held; None for a
    // number and for an empty box.
    [[nodiscard]] Error error() const;

    // The value, four decimals half to even as Currency holds it; 0 for an
    // empty box. Only for a number or an empty box.
    [[nodiscard]] Currency currency() const { return value_; }
    [[nodiscard]] double toDouble() const;

    // Every digit typed, without separators: "-1234.5", "250", "0.001". Empty
    // for an empty box or text that is no number; a number too large is still
    // written out.
    [[nodiscard]] QString plain() const;
    // With thousands separators, the decimals beyond `decimals` cut (not
    // rounded), as a quantity box forms its figure: "1,234.567".
    [[nodiscard]] QString cut(int decimals) const;
    // With thousands separators and every decimal typed: "1,234.5678".
    [[nodiscard]] QString separated() const;
    // With thousands separators, rounded half away from zero to `decimals`,
    // as a Format pattern "#,##0.##" rounds; trailing zeros are dropped.
    [[nodiscard]] QString rounded(int decimals) const;

    // The message that refuses what the box holds, naming the box (and the
    // sheet or row) in `what`: "数量が数値ではありません", "数量を入力して下さい",
    // and for a figure past the range the range itself.
    [[nodiscard]] QString refusal(const QString& what) const;

private:
    Kind kind_ = Kind::Empty;
    bool negative_ = false;
    // The digits of the magnitude without leading or trailing zeros, and the
    // place of the point: the value is 0.digits_ x 10^pointPos_.
    QString digits_;
    int pointPos_ = 0;
    Currency value_;

    [[nodiscard]] QString format(int decimals, bool roundUp, bool separators) const;
};

// The message refusing a figure Currency cannot hold: what names it
// ("一位単価「掘削」の金額"), and the range follows.
[[nodiscard]] QString TooLargeMessage(const QString& what);

} // namespace vb
