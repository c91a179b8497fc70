#pragma once

#include "platform/msg/MessageService.h"

namespace ui {

// Shows each message as a modal Qt message box with the system's Japanese
// button captions and answers with the original result code. Escape (and the
// window's close button) answers Cancel when the box has one, No in a Yes/No
// box and OK in an OK box; an Abort/Retry/Ignore box must be answered with a
// button. A box stands whole on its screen with its buttons, however long
// its text, and the progress of the work that asks it waits for its answer.
class QtMessageService final : public msg::MessageService
{
public:
    // Starts following which window the program has active, which a box
    // stands over when none is active as it comes.
    QtMessageService();
    int show(const msg::Message& message) override;
    // The caption of the button that answers with the result code.
    [[nodiscard]] static QString captionOf(int result);
};

// Makes every MsgBox of the program go through Qt message boxes. Called once
// by a program after its QApplication exists.
void installQtMessageService();

} // namespace ui
