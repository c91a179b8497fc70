#pragma once

#include <QString>

namespace Melwick {

// The pocket calculator of the library's editors without its window: the
// display and the keys as the calculator "電卓" has them. The display is text
// ("0." at first, digits typed before or after its point); every operator
// works on the value the display shows.
class CalcuratorMachine
{
public:
    CalcuratorMachine() { pressC(); }

    [[nodiscard]] const QString& display() const { return display_; }
    // True once "=" has evaluated the pending operation.
    [[nodiscard]] bool evaluated() const { return evaluated_; }

    void pressDigit(int digit);
    void pressPoint();
    void pressPercent();
    // "+", "-", "X", "/" or "=".
    void pressOperator(QChar op);
    void pressC();
    void pressCE();
    // 採 用: evaluates what is pending unless "=" has just done so, and
    // returns the display.
    QString adopt();

    // Presses the button a key stands for: its caption, or "" for a key the
    // calculator ignores. Enter is "=", Esc "CE", "x" and "*" "X"; only the
    // upper-case "C" clears.
    [[nodiscard]] static QString buttonForKey(int key, const QString& text);
    // Presses the button of that caption; false for an unknown caption.
    bool press(const QString& caption);

private:
    enum class Input { None, Nums, Ops, Percent, Neg, CE };

    void reset();

    QString display_;
    bool point_ = false;
    int operands_ = 0;
    Input last_ = Input::None;
    QChar pending_ = u' ';
    double first_ = 0;
    double second_ = 0;
    bool evaluated_ = false;
};

} // namespace Melwick
