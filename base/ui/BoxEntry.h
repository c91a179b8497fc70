#pragma once

class QFocusEvent;
class QMouseEvent;

// When a text box is entered, for the boxes that select their whole text on
// entry. Entry is entry however it comes: by Tab or Enter, by a click or as
// the window opens on the box; the focus that comes back after a pop-up menu
// or another window is the same stay in the box. The click that enters a box
// leaves its selection whole, a drag with the button held included; a second
// click places the cursor.
//
// The box feeds it the focus, mouse and key events it receives, and selects
// its text itself: a box may have other reasons not to select.
class BoxEntry
{
public:
    // Whether the focus that came is an entry.
    [[nodiscard]] bool focusIn(const QFocusEvent& event);
    // The box selected its whole text on the entry this focus made.
    void selectedOnEntry(const QFocusEvent& event);
    // Whether the focus that went leaves the box, rather than passing for a
    // while to a pop-up or another window.
    bool focusOut(const QFocusEvent& event);
    // Whether the box must not see this press, move or release: it belongs to
    // the click that entered the box.
    [[nodiscard]] bool swallows(const QMouseEvent& event);
    // A key pressed before the click that gave the focus arrives ends the
    // entry: that click is in a box already entered.
    void keyPressed() { clickEntering_ = false; }
    void reset();

private:
    bool focusPassedAway_ = false;
    // A click gave the focus and selected the text; its press and release
    // have yet to come.
    bool clickEntering_ = false;
    bool swallowingClick_ = false;
};
