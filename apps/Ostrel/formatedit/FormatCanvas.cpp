/*
 * Keeps three images of one size and paints two of them: the layer, then the overlay while it is
 * in use; the hit image only answers anythingAt. Callers draw on the images through references.
 * After drawing on the overlay they must call overlayChanged, or paintEvent and clearOverlay both
 * pass it over.
 */
#include "apps/Ostrel/formatedit/FormatCanvas.h"

#include <QMouseEvent>
#include <QPainter>

FormatCanvas::FormatCanvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setCursor(Qt::CrossCursor);
}

void FormatCanvas::setSurfaceSize(QSize size)
{
    // An image of zero width or height would be null and could not be drawn on.
    const QSize s = size.expandedTo(QSize(1, 1));
    layer_ = QImage(s, QImage::Format_RGB32);
    overlay_ = QImage(s, QImage::Format_ARGB32_Premultiplied);
    hit_ = QImage(s, QImage::Format_RGB32);
    clearLayer();
    clearHitSurface();
    // The new overlay's pixels are uninitialised, and clearOverlay returns early unless this flag
    // is set.
    overlayUsed_ = true;
    clearOverlay();
}

void FormatCanvas::clearLayer()
{
    layer_.fill(Qt::white);
    update();
}

void FormatCanvas::clearHitSurface()
{
    hit_.fill(Qt::white);
}

void FormatCanvas::clearOverlay()
{
    if (!overlayUsed_)
        return;
    overlay_.fill(Qt::transparent);
    overlayUsed_ = false;
    update();
}

bool FormatCanvas::anythingAt(QPoint point) const
{
    if (!hit_.rect().contains(point))
        return false;
    return hit_.pixel(point) != qRgb(255, 255, 255);
}

void FormatCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, layer_, area);
    if (overlayUsed_)
        painter.drawImage(area, overlay_, area);
}

void FormatCanvas::overlayChanged()
{
    overlayUsed_ = true;
    update();
}

void FormatCanvas::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->position().toPoint(), event->button(), event->modifiers());
}

void FormatCanvas::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void FormatCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    emit released(event->position().toPoint(), event->button(), event->modifiers());
}
