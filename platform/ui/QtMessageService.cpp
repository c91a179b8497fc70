#include "platform/ui/QtMessageService.h"

#include "platform/ui/DelayedProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// The roles decide which button Escape presses: QMessageBox takes the one
// reject-role button, else the one no-role button, else a lone button. Abort,
// Retry and Ignore get the action role so that Escape presses none of them.
QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case vbOK:
        return QMessageBox::AcceptRole;
    case vbCancel:
        return QMessageBox::RejectRole;
    case vbYes:
        return QMessageBox::YesRole;
    case vbNo:
        return QMessageBox::NoRole;
    }
    return QMessageBox::ActionRole;
}

QMessageBox::Icon iconOf(msg::Icon icon)
{
    switch (icon) {
    case msg::Icon::Critical:
        return QMessageBox::Critical;
    case msg::Icon::Question:
        return QMessageBox::Question;
    case msg::Icon::Exclamation:
        return QMessageBox::Warning;
    case msg::Icon::Information:
        return QMessageBox::Information;
    case msg::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A window and the windows it stands over in turn, its parent's and theirs.
QList<QPointer<QWidget>> withItsOwners(QWidget* window)
{
    // A menu's box stands over the menu's window.
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    QList<QPointer<QWidget>> chain;
    if (!window || window->windowType() == Qt::Popup)
        return chain;
    for (QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        chain.append(w);
    return chain;
}

// The program's active window, as the desktop last made one of its windows
// active, with its owners. A box often comes when the program has none
// active: a refusal that follows a question at once, or the box a dialog's
// OK brings, come before the desktop has given the window beneath its
// activation back.
class LastActive final : public QObject
{
public:
    explicit LastActive(QGuiApplication* app) : QObject(app)
    {
        connect(app, &QGuiApplication::focusWindowChanged, this, &LastActive::activated);
        activated(QGuiApplication::focusWindow());
    }
    [[nodiscard]] const QList<QPointer<QWidget>>& chain() const { return chain_; }

private:
    void activated(QWindow* window)
    {
        if (window == nullptr || window->type() == Qt::ToolTip)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() == window) {
                if (auto chain = withItsOwners(w); !chain.isEmpty())
                    chain_ = std::move(chain);
                return;
            }
        }
    }

    QList<QPointer<QWidget>> chain_;
};

QPointer<LastActive>& lastActive()
{
    static QPointer<LastActive> watch;
    return watch;
}

void watchActiveWindows()
{
    if (!lastActive() && qApp)
        lastActive() = new LastActive(qApp);
}

QWidget* firstShown(const QList<QPointer<QWidget>>& chain)
{
    for (const QPointer<QWidget>& w : chain) {
        if (w && w->isVisible())
            return w;
    }
    return nullptr;
}

// The window a box stands over, centred: a progress shown for the work that
// asks it, else the active window, or the window of the menu whose command
// shows it. With none active, the window the program had active last, or
// where that one has closed since (a dialog whose OK brings the box, hidden
// or gone, or still the active window, as on a desktop until the window
// manager has moved the activation), the window it stood over in turn.
// Without one shown, the program's modal window, or a window the program
// shows: a box never stands alone on the screen while the program shows a
// window.
QWidget* ownerOfBox()
{
    watchActiveWindows();
    if (QWidget* progress = DelayedProgress::shownLast())
        return progress;
    if (QWidget* owner = firstShown(withItsOwners(QApplication::activeWindow())))
        return owner;
    if (lastActive()) {
        if (QWidget* owner = firstShown(lastActive()->chain()))
            return owner;
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isMinimized() && type != Qt::Popup && type != Qt::ToolTip &&
            type != Qt::SplashScreen && type != Qt::Desktop)
            shown.append(w);
    }
    // Of the windows shown, one no other shown window stands over.
    const auto standsOver = [](QWidget* upper, QWidget* lower) {
        const QList<QPointer<QWidget>> owners = withItsOwners(upper);
        return upper != lower && owners.contains(lower);
    };
    for (QWidget* w : std::as_const(shown)) {
        if (std::none_of(shown.begin(), shown.end(),
                         [&](QWidget* other) { return standsOver(other, w); }))
            return w;
    }
    return nullptr;
}

} // namespace

QString QtMessageService::captionOf(int result)
{
    switch (result) {
    case vbOK:
        return QStringLiteral("OK");
    case vbCancel:
        return QStringLiteral("キャンセル");
    case vbAbort:
        return QStringLiteral("中止");
    case vbRetry:
        return QStringLiteral("再試行");
    case vbIgnore:
        return QStringLiteral("無視");
    case vbYes:
        return QStringLiteral("はい");
    case vbNo:
        return QStringLiteral("いいえ");
    }
    return QString();
}

QtMessageService::QtMessageService()
{
    watchActiveWindows();
}

int QtMessageService::show(const msg::Message& message)
{
    // The progress of the work that asks waits for the answer: none comes up
    // over the box.
    const DelayedProgress::Hold hold;
    QMessageBox box(ownerOfBox());
    box.setWindowModality(Qt::ApplicationModal);
    // An empty title shows the program's name, as the original did.
    box.setWindowTitle(message.title.isEmpty() ? QApplication::applicationDisplayName()
                                               : message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(message.prompt);
    box.setIcon(iconOf(message.icon));

    const QList<int> results = msg::Message::resultsOf(message.buttons);
    QList<QPushButton*> buttons;
    for (int result : results)
        buttons.append(box.addButton(captionOf(result), roleOf(result)));
    box.setDefaultButton(buttons.value(message.defaultButton - 1, buttons.first()));

    box.exec();
    const qsizetype chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen >= 0 ? results.at(chosen) : message.defaultResult();
}

void installQtMessageService()
{
    static QtMessageService service;
    msg::setMessageService(&service);
}

} // namespace ui
