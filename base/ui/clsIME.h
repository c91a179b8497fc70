#pragma once

#include <QPointer>
#include <QWidget>

// Switches the input method of one window (a text box, a grid) on or off.
//
// On Linux the program can only allow or forbid the input method for a
// widget and hint that it takes Latin text; it cannot open the input method,
// choose its conversion mode or read back what the user switched. IMEMode
// therefore keeps the mode it was given: 3 and 5 (英数) make the widget
// Latin-only, 1, 2 and 4 (かな modes) lift that hint and leave the conversion
// mode to the user. ImeOn allows or forbids the input method for the widget.
class clsIME
{
public:
    clsIME() = default;
    ~clsIME();
    clsIME(const clsIME&) = delete;
    clsIME& operator=(const clsIME&) = delete;

    // Attaches to the window, releasing any earlier one first. Returns 1 when
    // the window can take the focus, and so the input method, else 0 (and
    // nothing is attached).
    int Init(QWidget* window);

    // 1 ひらがな, 2 全角カタカナ, 3 全角英数, 4 半角カタカナ, 5 半角英数; other
    // values change nothing.
    [[nodiscard]] int IMEMode() const { return mode_; }
    void IMEMode(int mode);

    // Whether the input method is allowed for the window.
    [[nodiscard]] bool ImeOn() const;
    void ImeOn(bool on);

    // Releases the window; 1 when one was attached, else 0.
    int Destory();

private:
    void applyHints();

    QPointer<QWidget> window_;
    bool attached_ = false;
    int mode_ = 1;
};
