#pragma once

#include <QObject>

class QWidget;

// The focus helper of the format editor's dialogs: a text box that gets the
// focus, however it got it, has its whole text selected, so typing replaces
// it.
class CUI : public QObject
{
    Q_OBJECT

public:
    explicit CUI(QObject* parent = nullptr);

    // Selects the whole text of the widget when it is a text box and gives it
    // the window-text colour; does nothing for any other widget.
    static void onGotFocus(QWidget* widget);

    // Calls onGotFocus whenever the widget gets the focus.
    void watch(QWidget* widget);
    // Enter in the widget moves the focus on to the next control, as Tab.
    void moveOnEnter(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
