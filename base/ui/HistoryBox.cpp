#include "base/ui/HistoryBox.h"

#include "base/ui/CCText.h"
#include "platform/text/HistoryList.h"
#include "platform/vb/VbString.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace {

// The boxes that show a shared list, in every window open.
std::vector<HistoryBox*>& sharingBoxes()
{
    static std::vector<HistoryBox*> boxes;
    return boxes;
}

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

HistoryBox::HistoryBox(int maximum, QWidget* parent)
    : QComboBox(parent), maximum_(maximum), hook_(new CCText(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's inline completion fills in the rest of a longer word of the
    // history, and leaving the box would take that word instead of the one
    // typed.
    setCompleter(nullptr);
    hook_->Hook(lineEdit());
    pushRule_ = [this](QComboBox& box, const QString& word) {
        pushRemovingEqualEntries(box, word, maximum_);
    };
    // Any text the window sets is the window's; what the user types (the
    // line edit's own modified state, set before it tells of the change) or
    // picks from the list after it is the user's.
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this] { touched_ = lineEdit()->isModified(); });
    connect(this, &QComboBox::activated, this, [this] { touched_ = true; });
}

HistoryBox::~HistoryBox()
{
    std::erase(sharingBoxes(), this);
}

void HistoryBox::loadHistory(const QStringList& history)
{
    const QString shown = currentText();
    // A list brought in while the user types (another box of the same list
    // took a word) leaves the typed text the user's.
    const bool touched = touched_;
    const bool modified = lineEdit()->isModified();
    const QSignalBlocker blocker(this);
    clear();
    addItems(text::transferHistory(history, maximum_));
    // An editable box chooses its first entry as soon as it has one.
    setCurrentIndex(-1);
    setEditText(shown);
    lineEdit()->setModified(modified);
    touched_ = touched;
    cleared_ = false;
}

void HistoryBox::shareHistory(QStringList& history)
{
    loadHistory(history);
    if (!shared_)
        sharingBoxes().push_back(this);
    shared_ = &history;
}

void HistoryBox::publish()
{
    if (!shared_)
        return;
    *shared_ = entries();
    for (HistoryBox* other : sharingBoxes()) {
        if (other != this && other->shared_ == shared_) {
            other->loadHistory(*shared_);
            // A list the user emptied is written empty by whichever box
            // writes it.
            other->cleared_ = cleared_;
        }
    }
}

QStringList HistoryBox::entries() const
{
    QStringList items;
    for (int i = 0; i < count() && i < maximum_; ++i)
        items << itemText(i);
    return items;
}

bool HistoryBox::storeHistory(QStringList& history)
{
    takeTypedWord();
    if (count() == 0 && !cleared_)
        return false;
    history = entries();
    return true;
}

void HistoryBox::clearHistory()
{
    const QString shown = currentText();
    const QSignalBlocker blocker(this);
    clear();
    setEditText(shown);
    cleared_ = true;
    publish();
}

void HistoryBox::takeWord()
{
    // A text the window showed (a stored remark, a name) and the user left
    // as it was stays as it came: the form is the rule for what the user
    // types, and would cut a stored text longer than it behind the user's
    // back.
    if (wordForm_ && touched_) {
        const QString formed = wordForm_(currentText());
        if (formed != currentText())
            setEditText(formed);
    }
    if (pushesOnLeaving_)
        pushWord();
}

void HistoryBox::takeTypedWord()
{
    if (hasFocus())
        takeWord();
}

void HistoryBox::pushWord()
{
    if (!pushRule_)
        return;
    const QString shown = currentText();
    const bool touched = touched_;
    // A word joins the history trimmed, so that " 規格" is not kept beside
    // "規格", and in the history's form whoever made it; the box goes on
    // showing its own text.
    QString word = vb::Trim(shown);
    if (!touched && wordForm_)
        word = vb::Trim(wordForm_(word));
    pushRule_(*this, word);
    if (currentText() != shown) {
        setEditText(shown);
        touched_ = touched;
    }
    publish();
}

void HistoryBox::focusOutEvent(QFocusEvent* event)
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
