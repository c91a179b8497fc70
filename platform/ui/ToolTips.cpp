#include "platform/ui/ToolTips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

bool isTipLabel(const QObject* object)
{
    return object->isWidgetType() && object->inherits("QTipLabel");
}

// The screen's free area the tip stands in.
QRect tipFreeArea(const QWidget& tip)
{
    const QScreen* screen = QGuiApplication::screenAt(tip.geometry().center());
    if (!screen)
        screen = tip.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the label puts around its text, as a label lays it out: its frame,
// its margin on every side and its indent at the left (a negative indent is
// half an "x" wide where the label has a frame, none where it has not). The
// width carries the tip's one pixel more than the label asks, which Qt's own
// tips add too.
QMargins chromeOf(const QLabel& tip)
{
    int indent = tip.indent();
    if (indent < 0)
        indent = tip.frameWidth() > 0 ? tip.fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    const int margin = tip.margin();
    return tip.contentsMargins() + QMargins(margin + indent, margin, margin + 1, margin);
}

struct TipLines
{
    QStringList lines;
    int widest = 0;
};

// The text's own lines, each broken where it would pass width: between
// words where it has them, else between any two characters.
TipLines brokenWithin(const QString& text, const QFont& font, int width)
{
    TipLines out;
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            out.lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out.lines.append(paragraph.mid(line.textStart(), line.textLength()));
            out.widest = std::max(out.widest, int(std::ceil(line.naturalTextWidth())));
        }
        layout.endLayout();
    }
    return out;
}

// Fits every tooltip's label to its screen and draws the text of one that
// had to break its lines. Qt's label cannot break a line between two
// characters that are not a word's end, and guesses from a plain text
// whether to wrap it as if it were markup (a formula stored as "<S>…" would
// break over several lines); a tip that keeps its lines is sized to them
// and drawn by the label, one whose lines break is drawn here.
class ToolTipFit final : public QObject
{
public:
    using QObject::QObject;

    static inline QPointer<ToolTipFit> instance;

    void fit(QLabel* tip)
    {
        if (fitting_)
            return;
        fitting_ = true;
        const auto done = qScopeGuard([this] { fitting_ = false; });
        tip_ = tip;
        text_ = tip->text();
        const QRect room = tipFreeArea(*tip);
        tip->setWordWrap(false);
        QSize size = tip->sizeHint() + QSize(1, 0);
        broken_ = room.isValid() && size.width() > room.width();
        if (broken_) {
            const QMargins chrome = chromeOf(*tip);
            const int width = std::max(1, room.width() - chrome.left() - chrome.right());
            const TipLines laid = brokenWithin(text_, tip->font(), width);
            lines_ = laid.lines;
            // Marks the label as one that wraps; the text is drawn here.
            tip->setWordWrap(true);
            size = QSize(laid.widest + chrome.left() + chrome.right(),
                         int(lines_.size()) * tip->fontMetrics().lineSpacing() + chrome.top() +
                             chrome.bottom());
        } else {
            lines_ = text_.split(u'\n');
        }
        QRect place(tip->geometry().topLeft(), size);
        if (room.isValid()) {
            if (place.right() > room.right())
                place.moveRight(room.right());
            if (place.bottom() > room.bottom())
                place.moveBottom(room.bottom());
            if (place.left() < room.left())
                place.moveLeft(room.left());
            if (place.top() < room.top())
                place.moveTop(room.top());
        }
        if (tip->geometry() != place)
            tip->setGeometry(place);
    }

    [[nodiscard]] QStringList linesOf(const QLabel& tip) const
    {
        if (&tip == tip_ && tip.text() == text_)
            return lines_;
        return tip.text().split(u'\n');
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Each tip's label is made anew, and polished once as it is.
            if (isTipLabel(watched))
                tip_ = static_cast<QLabel*>(watched);
            return false;
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::Move:
            // Qt sizes and places a tip as it shows it and whenever its text
            // changes; the fit follows, and its own changes come back here
            // as ones that change nothing.
            if (watched == tip_ && tip_)
                fit(tip_);
            return false;
        case QEvent::Paint:
            if (watched != tip_ || !tip_ || !broken_)
                return false;
            if (tip_->text() != text_) {
                // A new text the same size as the last: fitted next.
                QTimer::singleShot(0, this, [this] {
                    if (tip_)
                        fit(tip_);
                });
                return false;
            }
            paint(*tip_);
            return true;
        default:
            return false;
        }
    }

private:
    void paint(QLabel& tip) const
    {
        QStylePainter painter(&tip);
        QStyleOptionFrame frame;
        frame.initFrom(&tip);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
        painter.setFont(tip.font());
        painter.setPen(tip.palette().color(tip.foregroundRole()));
        const QMargins chrome = chromeOf(tip);
        const QFontMetrics metrics(tip.font());
        int baseline = chrome.top() + metrics.ascent();
        for (const QString& line : lines_) {
            painter.drawText(QPoint(chrome.left(), baseline), line);
            baseline += metrics.lineSpacing();
        }
    }

    QPointer<QLabel> tip_;
    QString text_;
    QStringList lines_;
    bool broken_ = false;
    bool fitting_ = false;
};

// Every program that loads this library fits its tooltips from the moment
// its application object is made.
void installToolTipFit()
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        auto* fit = new ToolTipFit(application);
        application->installEventFilter(fit);
        ToolTipFit::instance = fit;
    }
}
Q_COREAPP_STARTUP_FUNCTION(installToolTipFit)

QLabel* shownTipLabel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isTipLabel(widget) && widget->isVisible())
            return static_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace

void showToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& rect)
{
    QToolTip::showText(globalPos, text, widget, rect);
    if (QLabel* tip = shownTipLabel(); tip && ToolTipFit::instance)
        ToolTipFit::instance->fit(tip);
}

QStringList toolTipLines(const QLabel& tip)
{
    return ToolTipFit::instance ? ToolTipFit::instance->linesOf(tip) : tip.text().split(u'\n');
}

} // namespace ui
