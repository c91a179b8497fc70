#pragma once

#include "ScriptedMessages.h"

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

    int show(const msg::Message& message) override;

    // Waits, as the user's next key does, until the window the last box was
    // shown over is active again.
    static void settle();

private:
    AnswerBy by_;
};

// Where the keyboard is: the widget that has the focus, named for a test's
// message.
[[nodiscard]] QString keyboardHolder();
