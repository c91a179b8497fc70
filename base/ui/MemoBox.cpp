/*
 * Runs a multi-line memo in which typed keys, input-method commits and pastes pass through
 * acceptable before they reach the text, so the character filter and byte limit hold for each of
 * these ways in. setText keeps the stored string and its line ending, which text() and the byte
 * counts use later. Inside the box a break is one character, and storedBytes adds what it takes
 * when stored. Focus, mouse and key events also go to entry_, which steers the selection on entry.
 */
#include "base/ui/MemoBox.h"

#include "platform/text/Cp932.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

// selectedText() separates lines with U+2029 where toPlainText() has a line feed, so both must
// count.
bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

} // namespace

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void MemoBox::setText(const QString& stored)
{
    stored_ = stored;
    // A single CR LF decides for CR LF: "a\nb" keeps LF, while "a\r\nb\nc" and "ab" get CR LF.
    const bool lineFeeds = stored.contains(u'\n') && !stored.contains(QLatin1String("\r\n"));
    lineEnd_ = lineFeeds ? QStringLiteral("\n") : QStringLiteral("\r\n");
    setPlainText(stored);
}

QString MemoBox::text() const
{
    QString plain = toPlainText();
    // What the box shows of the stored text: its breaks are "\n" here.
    QString shown = stored_;
    // CR LF goes first; the other order would make two breaks of it, and an unedited memo would
    // look edited.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (plain == shown)
        return stored_;
    if (lineEnd_ != u"\n")
        plain.replace(u'\n', lineEnd_);
    return plain;
}

// With CR LF, "ab\ncd" takes 5 + 1 * (2 - 1) = 6 bytes; with LF it takes 5.
qsizetype MemoBox::storedBytes(QStringView plain) const
{
    qsizetype breaks = 0;
    for (const QChar c : plain)
        breaks += isLineBreak(c.unicode()) ? 1 : 0;
    // A break counts as one byte in the code-page length.
    return text::cp932Length(plain) + breaks * (lineEnd_.size() - 1);
}

QString MemoBox::acceptable(QStringView input) const
{
    qsizetype room = -1;
    if (maxBytes_ > 0) {
        const qsizetype used =
            storedBytes(toPlainText()) - storedBytes(textCursor().selectedText());
        // setText checks no limit, so used can exceed it, and a negative room would read as no
        // limit.
        room = qMax<qsizetype>(0, maxBytes_ - used);
    }
    // Line by line, each break taking the bytes it is stored with.
    QString kept;
    for (qsizetype i = 0; i <= input.size();) {
        qsizetype end = i;
        while (end < input.size() && !isLineBreak(input.at(end).unicode()))
            ++end;
        kept += text::boxInput(input.sliced(i, end - i), room);
        // A break that does not fit ends the input: with room 1 and CR LF, the rest is dropped.
        if (end == input.size() || (room >= 0 && room < lineEnd_.size()))
            break;
        kept += u'\n';
        if (room >= 0)
            room -= lineEnd_.size();
        // CR LF is one break.
        i = end + (input.sliced(end).startsWith(u"\r\n") ? 2 : 1);
    }
    return kept;
}

void MemoBox::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!entry_.focusIn(*event))
        return;
    selectAll();
    entry_.selectedOnEntry(*event);
}

void MemoBox::focusOutEvent(QFocusEvent* event)
{
    entry_.focusOut(*event);
    QPlainTextEdit::focusOutEvent(event);
}

bool MemoBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (entry_.swallows(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    entry_.keyPressed();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only Ctrl and Shift are tested, since Enter on the keypad carries a modifier of its own.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            focusNextChild();
            return;
        }
        if (!isReadOnly())
            insertPlainText(acceptable(u"\n"));
        return;
    }
    const QString typed = event->text();
    bool input = !typed.isEmpty() && !isReadOnly();
    // Control characters (Backspace, Ctrl shortcuts) are keys, not input.
    for (const QChar c : typed)
        input = input && c.unicode() >= 0x20 && c.unicode() != 0x7F;
    if (input) {
        const QString kept = acceptable(typed);
        if (kept != typed) {
            if (!kept.isEmpty())
                insertPlainText(kept);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString& commit = event->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString kept = acceptable(commit);
    if (kept == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The copy keeps the preedit text and replacement range, so only the committed text is cut.
    QInputMethodEvent trimmed(event->preeditString(), event->attributes());
    trimmed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&trimmed);
}

void MemoBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !isReadOnly())
        insertPlainText(acceptable(source->text()));
}
