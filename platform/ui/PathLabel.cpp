#include "platform/ui/PathLabel.h"

#include "platform/ui/ToolTips.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace ui {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize PathLabel::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    return {std::max(minimumWidth(), 1), whole.height()};
}

QSize PathLabel::minimumSizeHint() const
{
    return {std::max(minimumWidth(), 1), QLabel::minimumSizeHint().height()};
}

QString PathLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

bool PathLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !text().isEmpty()) {
        ui::showToolTip(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void PathLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), option.palette, isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace ui
