#include "platform/ui/QtMessageService.h"

#include "platform/ui/DelayedProgress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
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

// The lines of a text as a box takes them apart: a line and the indented
// lines under it (a sheet and its figures) stand or go together.
struct Block
{
    qsizetype first = 0;
    qsizetype count = 0;
};

bool indented(const QString& line)
{
    return !line.isEmpty() &&
           (line.front() == u'　' || line.front() == u' ' || line.front() == u'\t');
}

// The blocks of the lines between the first and the last.
QList<Block> blocksOf(const QStringList& lines)
{
    QList<Block> blocks;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (blocks.isEmpty() || !indented(lines[i]))
            blocks.append({i, 0});
        ++blocks.last().count;
    }
    return blocks;
}

// How far a text runs from its start (or, backwards, from its end) to
// reach a width, and how wide that is: measured a stretch at a time, so that a
// text of a million characters costs what is measured of it. The whole text
// where it is narrower.
struct Run
{
    qsizetype characters = 0;
    qint64 width = 0;
};

Run reach(QStringView text, const QFontMetrics& metrics, qint64 width, bool backwards)
{
    constexpr qsizetype stretch = 256;
    Run run;
    while (run.characters < text.size() && run.width < width) {
        qsizetype take = std::min(stretch, text.size() - run.characters);
        // A stretch never parts a character from its second half.
        if (backwards) {
            const qsizetype from = text.size() - run.characters - take;
            if (from > 0 && text[from].isLowSurrogate())
                ++take;
        } else {
            const qsizetype to = run.characters + take;
            if (to < text.size() && text[to].isLowSurrogate())
                take = take > 1 ? take - 1 : 2;
        }
        const qsizetype from = backwards ? text.size() - run.characters - take : run.characters;
        run.width += metrics.horizontalAdvance(text.mid(from, take).toString());
        run.characters += take;
    }
    return run;
}

// The text with what lies between its first and its last `keep` pixels left
// out, an ellipsis in their place; whole where it is no wider than that.
QString keepEnds(const QString& text, const QFontMetrics& metrics, qint64 keep)
{
    const qsizetype head = reach(text, metrics, keep, false).characters;
    const qsizetype tail = reach(text, metrics, keep, true).characters;
    if (head + tail >= text.size())
        return text;
    return text.left(head) + u'…' + text.right(tail);
}

// How the tree names a place: its folders and its own name, joined.
const QString kJoint = QStringLiteral(" / ");
const QString kEllipsis = QStringLiteral("…");

// A line on one line of the box's width. A place named by its parts, as the
// tree names it (folders / sheet), gives way in its folders first, in their
// middle: the thing's own name, and what tells it from another of that name
// (its place among them, the side), stand while they fit.
QString oneLine(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const qsizetype last = line.lastIndexOf(kJoint);
    if (last <= 0)
        return metrics.elidedText(line, Qt::ElideMiddle, width);
    const QString own = line.mid(last);
    const int ownWidth = metrics.horizontalAdvance(own);
    const int ellipsis = metrics.horizontalAdvance(kEllipsis);
    if (ownWidth + ellipsis <= width)
        return metrics.elidedText(line.left(last), Qt::ElideMiddle, width - ownWidth) + own;
    // The name alone is wider than the box: the folders go, then the name
    // gives way in its middle.
    const QString gone = kEllipsis + kJoint;
    return gone + metrics.elidedText(line.mid(last + kJoint.size()), Qt::ElideMiddle,
                                     width - metrics.horizontalAdvance(gone));
}

// The text cut to a width so that its beginning up to the character at
// `differs` stands, and its end: the two halves each cut in their middle.
QString keepingFrom(const QString& text, qsizetype differs, const QFontMetrics& metrics, int width)
{
    const qsizetype end = differs + (text[differs].isHighSurrogate() ? 2 : 1);
    const QString rest = text.mid(end);
    const QString head =
        metrics.elidedText(text.left(end), Qt::ElideMiddle,
                           std::max(width / 2, width - metrics.horizontalAdvance(rest)));
    return head +
           metrics.elidedText(rest, Qt::ElideMiddle, width - metrics.horizontalAdvance(head));
}

// Lines that said different things still do once cut to the box's width:
// where cutting made several alike, each keeps its beginning as far as it
// runs alike with the nearest of them and one character more, and its end;
// a place keeps that of its own name, its folders giving way first.
void keepApart(QStringList& shown, const QStringList& given, const QFontMetrics& metrics, int width)
{
    QHash<QString, QList<qsizetype>> alike;
    for (qsizetype i = 1; i + 1 < shown.size(); ++i) {
        if (shown[i] != given[i])
            alike[shown[i]].append(i);
    }
    const auto common = [](const QString& a, const QString& b) {
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        return n;
    };
    for (QList<qsizetype>& group : alike) {
        if (group.size() < 2)
            continue;
        // In the order of their texts the nearest of each stands beside it.
        std::sort(group.begin(), group.end(),
                  [&](qsizetype a, qsizetype b) { return given[a] < given[b]; });
        for (qsizetype k = 0; k < group.size(); ++k) {
            const QString& line = given[group[k]];
            qsizetype differs = 0;
            if (k > 0)
                differs = common(line, given[group[k - 1]]);
            if (k + 1 < group.size())
                differs = std::max(differs, common(line, given[group[k + 1]]));
            // The same line twice is told apart by nothing.
            if (differs >= line.size())
                continue;
            const qsizetype own = line.lastIndexOf(kJoint);
            QString& cut = shown[group[k]];
            if (own <= 0 || differs < own) {
                cut = keepingFrom(line, differs, metrics, width);
                continue;
            }
            const QString name = keepingFrom(line.mid(own), differs - own, metrics,
                                             width - metrics.horizontalAdvance(kEllipsis));
            cut = metrics.elidedText(line.left(own), Qt::ElideMiddle,
                                     width - metrics.horizontalAdvance(name)) +
                  name;
        }
    }
}

// A message box that stands whole on the screen it shows on, its last line
// and its buttons in reach, at any length of its text. Qt sizes the box to
// its text, each line wrapped to the box's width, however tall that makes
// it. One that would not fit takes each line but the first and the last on
// one line, cut to the width of the box; then, where it still would not,
// leaves out lines from the middle, a line with the lines indented under it
// or none of them, and says how many: the first and the last line (what the
// box is about, and the question its buttons answer) are always there. A box
// that fits is as Qt makes it.
class WholeBox final : public QMessageBox
{
public:
    WholeBox(QWidget* owner, const QString& text) : QMessageBox(owner)
    {
        setTextFormat(Qt::PlainText);
        static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
        lines_ = text.split(breaks);
        blocks_ = blocksOf(lines_);
        cutBeforeLayout(owner);
        setText(withLeftOut(lines_, leftOut_));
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
        const QSize room = area.size().shrunkBy(frame);
        if (!fits(room)) {
            shorten(room);
            adjustPosition(parentWidget());
        }
        keepWithin(area, frame);
        setAttribute(Qt::WA_Moved, false);
    }

private:
    [[nodiscard]] QLabel* label() const
    {
        return findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    }

    // Qt lays a text out whole, wrapped, several times over before the box
    // stands, which a text of a million characters makes take a minute. A
    // text that cannot stand whole on the screen (each line takes at least
    // its width over the screen's in rows) is cut first: each line to its
    // first and last screen's width, and lines beyond the rows the screen
    // has left out; the box cuts what is left to its own width once it
    // stands.
    void cutBeforeLayout(QWidget* owner)
    {
        const QLabel* text = label();
        QScreen* shownOn = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!text || !shownOn)
            return;
        ensurePolished();
        const QFontMetrics metrics = text->fontMetrics();
        const QRect area = shownOn->availableGeometry();
        const qint64 widest = std::max(1, area.width());
        const qint64 rows = area.height() / std::max(1, metrics.height());
        qint64 needed = 0;
        for (const QString& line : std::as_const(lines_)) {
            const Run run = reach(line, metrics, widest * (rows - needed + 1), false);
            needed += std::max<qint64>(1, (run.width + widest - 1) / widest);
            if (needed > rows)
                break;
        }
        if (needed <= rows)
            return;
        for (QString& line : lines_)
            line = keepEnds(line, metrics, widest);
        // The fewest lines left out that leave no more than the screen's rows.
        const qsizetype most = blocks_.size();
        while (leftOut_ < most && linesLeft(leftOut_) > rows)
            ++leftOut_;
    }

    [[nodiscard]] bool fits(const QSize& room) const
    {
        return width() <= room.width() && height() <= room.height();
    }

    void shorten(const QSize& room)
    {
        QLabel* text = label();
        if (!text)
            return;
        layout()->activate();
        const QFontMetrics metrics = text->fontMetrics();
        // A little less than the label's width: the label lays a line out
        // as a text document does, which may take a pixel more than the
        // metrics say, and a line that wraps is two. Qt makes a box as wide
        // as the screen, and its label too, for a word it cannot wrap.
        const int width = std::max(1, text->contentsRect().width() - 4 -
                                          std::max(0, this->width() - room.width()));
        QStringList lines = lines_;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i)
            lines[i] = oneLine(lines[i], metrics, width);
        keepApart(lines, lines_, metrics, width);
        setText(withLeftOut(lines, leftOut_));
        if (fits(room))
            return;
        qsizetype most = blocks_.size();
        if (most <= 0) {
            lastResort(lines, 0, metrics, width);
            return;
        }
        // The fewest blocks left out that let the box fit, as the box lays
        // them out: the more are left out, the lower it stands.
        const auto fitsLeavingOut = [&](qsizetype leftOut) {
            setText(withLeftOut(lines, leftOut));
            return fits(room);
        };
        if (!fitsLeavingOut(most)) {
            lastResort(lines, most, metrics, width);
            return;
        }
        qsizetype fewest = leftOut_ + 1;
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
    void lastResort(QStringList lines, qsizetype leftOut, const QFontMetrics& metrics, int width)
    {
        lines.first() = metrics.elidedText(lines.first(), Qt::ElideMiddle, width);
        lines.last() = metrics.elidedText(lines.last(), Qt::ElideMiddle, width);
        setText(withLeftOut(lines, leftOut));
    }

    // The blocks left out from the middle, the ones before them and the ones
    // after them in even shares.
    [[nodiscard]] std::pair<qsizetype, qsizetype> keptAround(qsizetype leftOut) const
    {
        const qsizetype kept = blocks_.size() - leftOut;
        const qsizetype head = (kept + 1) / 2;
        return {head, head + leftOut};
    }

    [[nodiscard]] qsizetype linesLeft(qsizetype leftOut) const
    {
        if (leftOut <= 0)
            return lines_.size();
        const auto [from, to] = keptAround(leftOut);
        qsizetype gone = 0;
        for (qsizetype b = from; b < to; ++b)
            gone += blocks_[b].count;
        return lines_.size() - gone + 1;
    }

    // The lines with `leftOut` of the blocks between the first and the last
    // line left out from the middle, and a line in their place that counts
    // the lines they held.
    [[nodiscard]] QString withLeftOut(const QStringList& lines, qsizetype leftOut) const
    {
        if (leftOut <= 0)
            return lines.join(u'\n');
        const auto [from, to] = keptAround(leftOut);
        const qsizetype goneFrom = blocks_[from].first;
        const qsizetype goneTo = to < blocks_.size() ? blocks_[to].first : lines.size() - 1;
        QStringList shown = lines.mid(0, goneFrom);
        shown.append(QStringLiteral("…（%1 行省略）…").arg(goneTo - goneFrom));
        shown.append(lines.mid(goneTo));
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

    // The text's lines, each cut to the screen where the text cannot stand
    // whole on it, and the blocks they make.
    QStringList lines_;
    QList<Block> blocks_;
    // The blocks no box on the screen could show.
    qsizetype leftOut_ = 0;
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
