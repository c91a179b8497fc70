#pragma once

#include "ScriptedMessages.h"

#include <functional>

class QMessageBox;
class QWidget;

// Answers from a script and records as ScriptedMessages does, through the
// programs' own modal message box, which takes the keyboard as it does from
// the user: the box opens over the active window and holds the focus until it
// is answered, by a key (Return for its default button, Esc for the button
// Esc presses) or by a click on the button. When it closes, the keyboard goes
// back as a desktop gives it back: the window that was active is activated
// again from the event loop (by the window manager on a display, by this
// service offscreen, where nothing else does it), and Qt hands the focus to
// whichever widget it picks there. A window that does not put the keyboard
// back in the box or cell it refused shows it here as it shows it to the user.
class ModalMessages final : public ScriptedMessages
{
public:
    enum class AnswerBy { Key, Click };

    explicit ModalMessages(AnswerBy by = AnswerBy::Key) : by_(by) {}

    void answerBy(AnswerBy by) { by_ = by; }

    // Runs as each box is up with the keyboard, before it is answered: a
    // test looks at the screen as the user sees it while the box waits (the
    // event loop runs when it waits).
    using Look = std::function<void(const msg::Message& message, QMessageBox& box)>;
    void whileShown(Look look) { look_ = std::move(look); }

    int show(const msg::Message& message) override;

    // Waits, as the user's next key does, until the window the last box was
    // shown over is active again.
    static void settle();

private:
    AnswerBy by_;
    Look look_;
};

// Where the keyboard is: the widget that has the focus, named for a test's
// message.
[[nodiscard]] QString keyboardHolder();

// For a box asked during long work: waits with it up longer than a progress
// waits before it shows, as a user reading it does, and expects the box to
// stand over every progress shown, to hold the keyboard and to hold the
// progress back.
void expectAboveAnyProgress(QMessageBox& box);
