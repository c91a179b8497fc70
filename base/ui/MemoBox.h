#pragma once

#include "base/core/FieldBytes.h"
#include "base/ui/BoxEntry.h"

#include <QPlainTextEdit>
#include <QString>

class QEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

// A memo of several lines with a vertical scroll bar, as the forms have it:
// the whole text is selected on entry as in every text box, however the memo
// is entered, Enter and Tab move to the next control as in every box of a
// form, and Ctrl+Enter or Shift+Enter begins a new line. Like every text box it takes only what
// code page 932 holds, and at most the bytes its field stores.
//
// Memos are stored with the line breaks of whatever wrote them: CR LF from
// the original editors, LF from a paste or a copy of another program. The box
// hands back the stored text itself while nothing is edited, and once it is,
// ends its lines as the stored text ended them (CR LF for a memo without
// breaks, the breaks the design document's prints split on).
class MemoBox : public QPlainTextEdit
{
public:
    explicit MemoBox(QWidget* parent = nullptr);

    void setText(const QString& stored);
    [[nodiscard]] QString text() const;

    // Bytes of code page 932 the memo may hold, each line break counted as it
    // is stored; 0 is no limit. A memo field of the databases holds
    // FieldBytes::Free, which a new box starts with.
    void setMaxBytes(int bytes) { maxBytes_ = bytes; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Of the input, what the box takes in place of the selection.
    [[nodiscard]] QString acceptable(QStringView input) const;
    [[nodiscard]] qsizetype storedBytes(QStringView plain) const;

    BoxEntry entry_;
    QString stored_;
    QString lineEnd_ = QStringLiteral("\r\n");
    int maxBytes_ = FieldBytes::Free;
};
