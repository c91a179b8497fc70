#include "platform/ui/QtMessageService.h"

#include "platform/ui/DelayedProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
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

QMargins marginsOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The frame a window manager puts round the box: known once it has framed
// it, before that as it framed the box's owner or another of the program's
// windows.
QMargins frameOf(const QWidget* box)
{
    if (const QMargins own = marginsOf(box); !own.isNull())
        return own;
    if (box->parentWidget()) {
        if (const QMargins owner = marginsOf(box->parentWidget()->window()); !owner.isNull())
            return owner;
    }
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != box && w->isVisible() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip) {
            if (const QMargins other = marginsOf(w); !other.isNull())
                return other;
        }
    }
    return {};
}

// A message box that stands whole on the screen it shows on, its last line
// and its buttons in reach, at any length of its text. Qt sizes the box to
// its text, each line wrapped to the box's width, however tall that makes
// it. One that would not fit takes each line but the first and the last on
// one line, cut in the middle to the width of the box; then, where it still
// would not, leaves out lines from the middle and says how many: the first
// and the last line (what the box is about, and the question its buttons
// answer) are always there. A box that fits is as Qt makes it.
class WholeBox final : public QMessageBox
{
public:
    WholeBox(QWidget* owner, const QString& text) : QMessageBox(owner), text_(text)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Sized to the text and placed over its owner.
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        const QRect area = screen()->availableGeometry();
        const QMargins frame = frameOf(this);
        if (height() + frame.top() + frame.bottom() > area.height()) {
            shorten(area.height() - frame.top() - frame.bottom());
            adjustPosition(parentWidget());
        }
        keepWithin(area, frame);
        setAttribute(Qt::WA_Moved, false);
    }

private:
    void shorten(int room)
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        layout()->activate();
        const QFontMetrics metrics = label->fontMetrics();
        // A little less than the label's width: the label lays a line out
        // as a text document does, which may take a pixel more than the
        // metrics say, and a line that wraps is two.
        const int width = label->contentsRect().width() - 4;
        const auto oneLine = [&](const QString& line) {
            return metrics.elidedText(line, Qt::ElideMiddle, width);
        };
        static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
        QStringList lines = text_.split(breaks);
        const qsizetype middle = lines.size() - 2;
        for (qsizetype i = 1; i <= middle; ++i)
            lines[i] = oneLine(lines[i]);
        setText(lines.join(u'\n'));
        if (height() <= room)
            return;
        if (middle <= 0) {
            lastResort(lines, 0, oneLine);
            return;
        }
        // The fewest lines left out that let the box fit, as the box lays
        // them out: the more are left out, the lower it stands.
        const auto fitsLeavingOut = [&](qsizetype leftOut) {
            setText(withLeftOut(lines, leftOut));
            return height() <= room;
        };
        if (!fitsLeavingOut(middle)) {
            lastResort(lines, middle, oneLine);
            return;
        }
        qsizetype fewest = 1;
        qsizetype most = middle;
        while (fewest < most) {
            const qsizetype tried = fewest + (most - fewest) / 2;
            if (fitsLeavingOut(tried))
                most = tried;
            else
                fewest = tried + 1;
        }
        (void)fitsLeavingOut(fewest);
    }

    // The first and the last line, too long to stand whole beside the rest,
    // on one line each as well.
    template <typename OneLine>
    void lastResort(QStringList lines, qsizetype leftOut, const OneLine& oneLine)
    {
        lines.first() = oneLine(lines.first());
        lines.last() = oneLine(lines.last());
        setText(withLeftOut(lines, leftOut));
    }

    // The lines with `leftOut` of those between the first and the last left
    // out from the middle, and a line in their place that counts them.
    static QString withLeftOut(const QStringList& lines, qsizetype leftOut)
    {
        if (leftOut <= 0)
            return lines.join(u'\n');
        const qsizetype kept = lines.size() - 2 - leftOut;
        const qsizetype head = (kept + 1) / 2;
        QStringList shown = lines.mid(0, 1 + head);
        shown.append(QStringLiteral("…（%1 行省略）…").arg(leftOut));
        shown.append(lines.mid(lines.size() - 1 - (kept - head)));
        return shown.join(u'\n');
    }

    // Qt keeps a box's title bar on the screen, not its lower edge; the
    // frame as a whole stands within the free area wherever it fits.
    void keepWithin(const QRect& area, const QMargins& frame)
    {
        const QRect outer(pos(), size().grownBy(frame));
        QPoint shift;
        if (outer.right() > area.right())
            shift.rx() = area.right() - outer.right();
        if (outer.left() + shift.x() < area.left())
            shift.rx() = area.left() - outer.left();
        if (outer.bottom() > area.bottom())
            shift.ry() = area.bottom() - outer.bottom();
        if (outer.top() + shift.y() < area.top())
            shift.ry() = area.top() - outer.top();
        if (!shift.isNull())
            move(pos() + shift);
    }

    QString text_;
};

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
    WholeBox box(ownerOfBox(), message.prompt);
    box.setWindowModality(Qt::ApplicationModal);
    // An empty title shows the program's name, as the original did.
    box.setWindowTitle(message.title.isEmpty() ? QApplication::applicationDisplayName()
                                               : message.title);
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
