#include "base/ui/BoxLeaving.h"

#include "platform/ui/CommandLeaving.h"
#include "platform/ui/KeyboardBack.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The control a click took the focus to as a box was last left for reading,
// whose command is not to run on a refusal there.
QPointer<QWidget> gLeftFor;

template <typename Controls> bool toFreeControl(const Controls& passFreely)
{
    // The focus widget is already the one entered when the box hears of its
    // leaving.
    const QWidget* next = QApplication::focusWidget();
    return next && std::find(passFreely.begin(), passFreely.end(), next) != passFreely.end();
}

template <typename ToFree> bool leftForReadingUnless(const QEvent& focusOut, ToFree toFree)
{
    const auto reason = static_cast<const QFocusEvent&>(focusOut).reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason || ui::isGivingKeyboardBack() || ui::isLeftForCommand())
        return false;
    if (toFree())
        return false;
    gLeftFor = reason == Qt::MouseFocusReason ? QApplication::focusWidget() : nullptr;
    return true;
}

class LeavingReader final : public QObject
{
public:
    LeavingReader(QLineEdit* box, std::initializer_list<QWidget*> passFreely,
                  std::function<void()> leave)
        : QObject(box), free_(passFreely.begin(), passFreely.end()), leave_(std::move(leave))
    {
        QWidget* holder = box->focusProxy() ? box->focusProxy() : box;
        holder->installEventFilter(this);
        connect(box, &QLineEdit::returnPressed, this, [this] { leave_(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box whose tab page is turned away is hidden before the keyboard
        // leaves it, for the next control in the window's order, which may be
        // one that passes freely: the box is left all the same.
        if (event->type() == QEvent::FocusOut && leftForReadingUnless(*event, [&] {
                return static_cast<QWidget*>(watched)->isVisible() && toFreeControl(free_);
            }))
            leave_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QPointer<QWidget>> free_;
    std::function<void()> leave_;
};

} // namespace

namespace ui {

bool leftForReading(const QEvent& focusOut, std::initializer_list<const QWidget*> passFreely)
{
    return leftForReadingUnless(focusOut, [&] { return toFreeControl(passFreely); });
}

void readWhereLeft(QLineEdit* box, std::initializer_list<QWidget*> passFreely,
                   std::function<void()> leave)
{
    new LeavingReader(box, passFreely, std::move(leave));
}

void leaveBeforeCommands(QWidget* box, std::initializer_list<QWidget*> passFreely,
                         std::function<bool()> leave)
{
    setLeaveRule(box, [free = std::vector<QPointer<QWidget>>(passFreely.begin(), passFreely.end()),
                       leave = std::move(leave)](const QObject* command) {
        return std::find(free.begin(), free.end(), command) != free.end() || leave();
    });
}

void giveKeyboardBack(QWidget* box, bool byMessage)
{
    if (QWidget* to = std::exchange(gLeftFor, nullptr);
        byMessage && to && to != box && to->window() == box->window() && !box->isAncestorOf(to))
        holdClick(to);
    QTimer::singleShot(0, box, [box] {
        if (!box->isEnabled() || !showPagesOf(box))
            return;
        giveKeyboardTo(box);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
            list->lineEdit()->selectAll();
    });
}

} // namespace ui
