#include "base/ui/SearchHistoryBox.h"

#include "platform/text/HistoryList.h"
#include "platform/ui/GridTextValidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

void pushRemovingEqualEntries(QComboBox& box, const QString& word, int maximum)
{
    QStringList items;
    items.reserve(box.count() + 1);
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    if (!text::pushHistoryItem(items, word, maximum))
        return;
    const QSignalBlocker blocker(box);
    box.clear();
    box.addItems(items);
    box.setCurrentIndex(0);
}

} // namespace

SearchHistoryBox::SearchHistoryBox(int maximum, QWidget* parent)
    : QComboBox(parent), maximum_(maximum)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's inline completion fills in the rest of a longer word of the
    // history, and leaving the box would take that word instead of the one
    // typed.
    setCompleter(nullptr);
    setValidator(new GridTextValidator(GridCellType::edit(), this));
    pushRule_ = [this](QComboBox& box, const QString& word) {
        pushRemovingEqualEntries(box, word, maximum_);
    };
}

void SearchHistoryBox::loadHistory(const QStringList& history)
{
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    clear();
    addItems(text::transferHistory(history, maximum_));
    setEditText(shown);
}

QStringList SearchHistoryBox::entries() const
{
    QStringList items;
    for (int i = 0; i < count() && i < maximum_; ++i)
        items << itemText(i);
    return items;
}

bool SearchHistoryBox::storeHistory(QStringList& history)
{
    if (hasFocus())
        takeWord();
    if (count() == 0)
        return false;
    history = entries();
    return true;
}

void SearchHistoryBox::takeWord()
{
    if (wordForm_) {
        const QString formed = wordForm_(currentText());
        if (formed != currentText())
            setEditText(formed);
    }
    if (pushesOnLeaving_)
        pushWord();
}

void SearchHistoryBox::pushWord()
{
    if (pushRule_)
        pushRule_(*this, currentText());
}

void SearchHistoryBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        focusNextChild();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void SearchHistoryBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The box's own list opening (which then takes the focus itself), another
    // program's window or a message box taking the focus for a moment is no
    // leaving; nor is the box being hidden with its window.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isVisible())
        return;
    const QWidget* next = QApplication::focusWidget();
    if (next && view() && (next == view() || view()->isAncestorOf(next)))
        return;
    takeWord();
    emit left();
}
