#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace ui {

// Long work on the user-interface thread: shows the busy pointer, lets the
// screen repaint once before the work begins, and then disables the given
// widgets so that no command can start meanwhile. Everything is put back when
// the scope ends, on every path. Widgets that were disabled already stay
// disabled, and a widget deleted meanwhile is skipped. The keyboard goes back
// where it was (a grid's cell, a box), not to the control Qt gave it to as
// the widget holding it was disabled.
class BusyScope
{
public:
    explicit BusyScope(std::initializer_list<QWidget*> disable = {});
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    struct Disabled
    {
        QPointer<QWidget> widget;
        bool wasEnabled;
    };
    std::vector<Disabled> disabled_;
    QPointer<QWidget> focus_;
    QPointer<QWidget> focusOwner_;
    bool cursorSet_ = false;
};

} // namespace ui
