#pragma once

#include "base/ui/BoxEntry.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

class QContextMenuEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// Attaches to one text box of a form and gives it the behaviour every input
// form shares: its own colours while it has the focus, a length limit in
// bytes of code page 932, a character filter for numeric input, Enter as a
// move to the next control, the whole text selected on entry and a display
// with thousands separators while the box has no focus. The text box of an
// editable combo box is hooked like any other. Entry is entry
// however it comes: by Tab or Enter, by a click (which then leaves the
// selection whole; a second click places the cursor) or as the window opens
// on the box. A read-only box (the system's locked box) keeps its colours and
// text on focus changes.
//
// Whatever the filter, a box never takes a character that code page 932
// cannot hold, and the byte limit holds for typed, pasted and converted
// input alike; input that does not fit is cut at a character boundary. A
// character the code page writes by best fit is taken as the code page's
// own (〜 as ～, − as －).
//
// Properties are read by calling the member without an argument and set by
// calling it with one.
// The clipboard's text up to its first line break: what a one-line box
// takes of a paste, as the original boxes did.
[[nodiscard]] QString clipboardFirstLine();

class CCText : public QObject
{
public:
    explicit CCText(QObject* parent = nullptr);
    ~CCText() override;
    CCText(const CCText&) = delete;
    CCText& operator=(const CCText&) = delete;

    // Attaches to the box (detaching from any other first) and sets the
    // focus colours to white and black, EnterKey to true and LimitFlag to 0.
    void Hook(QLineEdit* box);
    void UnHook();

    // Bytes the user may enter; 0 is no limit.
    [[nodiscard]] int MaxLength() const { return maxLength_; }
    void MaxLength(int bytes);

    [[nodiscard]] QColor BackColor() const { return backColor_; }
    void BackColor(const QColor& colour) { backColor_ = colour; }
    [[nodiscard]] QColor ForeColor() const { return foreColor_; }
    void ForeColor(const QColor& colour) { foreColor_ = colour; }

    // Shows the value with thousands separators while the box has no focus.
    [[nodiscard]] bool KanmaEdit() const { return kanmaEdit_; }
    void KanmaEdit(bool on) { kanmaEdit_ = on; }

    [[nodiscard]] bool EnterKey() const { return enterKey_; }
    void EnterKey(bool on) { enterKey_ = on; }

    [[nodiscard]] bool SelectText() const { return selectText_; }
    void SelectText(bool on) { selectText_ = on; }

    // Decimals of the separator display.
    [[nodiscard]] int SyosuKeta() const { return syosuKeta_; }
    void SyosuKeta(int decimals) { syosuKeta_ = decimals; }

    // The box's modified flag.
    [[nodiscard]] bool GetModify() const;
    void SetModify();

    // A filter of our own beside the system's: separators, a sign, an
    // exponent and the rest of what vb::TypedFigure reads (mayType).
    static constexpr int TypedFigureKeys = 10;

    // The characters the user may type besides Backspace and ".": 1 digits;
    // 2 digits, "/" and "."; 3, 4, 5, 6 and 8 digits and "-"; 7 digits, "-"
    // and "."; TypedFigureKeys every character a figure typed is read with;
    // anything else every character. 4 also turns KanmaEdit on. With these
    // filters the full-width forms of their characters, typed or committed
    // by an input method, are taken too, digits, points and minus signs as
    // the characters themselves.
    [[nodiscard]] int LimitFlag() const { return limitFlag_; }
    void LimitFlag(int flag);

    // The raw value a KanmaEdit box shows while it has the focus.
    void mValue(const QString& value) { mValue_ = value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusGained(QLineEdit& edit, const QFocusEvent& event);
    void focusLost(QLineEdit& edit);
    bool keyPressed(QLineEdit& edit, QKeyEvent* event);
    bool inputMethod(QLineEdit& edit, QInputMethodEvent* event);
    bool contextMenu(QLineEdit& edit, QContextMenuEvent* event);
    void paste();
    [[nodiscard]] QString acceptable(const QLineEdit& edit, QStringView input) const;

    // The hooked box while it is one; null once its destruction has begun.
    [[nodiscard]] QLineEdit* box() const;

    // The box is held as a QObject: once its destruction has begun it is no
    // longer a QLineEdit (it still sends events, and its children, this hook
    // among them, go while it is a bare QWidget), and a QPointer<QLineEdit>
    // would cast it to one on every use.
    QPointer<QObject> hooked_;
    // The combo box whose text box is hooked; it takes the box's focus and
    // keys.
    QPointer<QObject> combo_;
    bool boxAcceptedDrops_ = false;
    QPalette savedPalette_;
    bool paletteSaved_ = false;
    BoxEntry entry_;

    int maxLength_ = 0;
    QColor backColor_ = Qt::white;
    QColor foreColor_ = Qt::black;
    bool kanmaEdit_ = false;
    bool enterKey_ = false;
    bool selectText_ = false;
    int syosuKeta_ = 0;
    int limitFlag_ = 0;
    QString mValue_;
};
