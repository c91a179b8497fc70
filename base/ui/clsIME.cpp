#include "base/ui/clsIME.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {

bool isLatinMode(int mode)
{
    return mode == 3 || mode == 5;
}

// A widget with the focus keeps the state the input method read when it got
// the focus; tell it that the state changed.
void refreshInputMethod(QWidget* window)
{
    if (window->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

} // namespace

clsIME::~clsIME()
{
    Destory();
}

int clsIME::Init(QWidget* window)
{
    Destory();
    // Only widgets that take text have an input context: those that enable
    // input methods or take the focus for typing.
    if (!window || window->focusPolicy() == Qt::NoFocus)
        return 0;
    window_ = window;
    attached_ = true;
    return 1;
}

void clsIME::IMEMode(int mode)
{
    if (mode < 1 || mode > 5)
        return;
    mode_ = mode;
    applyHints();
}

void clsIME::applyHints()
{
    if (!attached_ || !window_)
        return;
    Qt::InputMethodHints hints = window_->inputMethodHints();
    if (isLatinMode(mode_))
        hints |= Qt::ImhLatinOnly | Qt::ImhPreferLatin;
    else
        hints &= ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    window_->setInputMethodHints(hints);
    refreshInputMethod(window_);
}

bool clsIME::ImeOn() const
{
    return attached_ && window_ && window_->testAttribute(Qt::WA_InputMethodEnabled);
}

void clsIME::ImeOn(bool on)
{
    if (!attached_ || !window_)
        return;
    window_->setAttribute(Qt::WA_InputMethodEnabled, on);
    refreshInputMethod(window_);
}

int clsIME::Destory()
{
    const bool was = attached_ && window_;
    window_ = nullptr;
    attached_ = false;
    return was ? 1 : 0;
}
