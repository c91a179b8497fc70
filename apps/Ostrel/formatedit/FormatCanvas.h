#pragma once

#include <QImage>
#include <QWidget>

// One layout's surfaces in the editor window: the display surface with its
// persistent layer (the drawn layout, kept across repaints) and a transient
// overlay above it (handles, rubber bands, what is being dragged), and the
// hidden hit surface that tells whether anything is drawn at a pixel. Mouse
// events are handed on to the window.
class FormatCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit FormatCanvas(QWidget* parent = nullptr);

    // Gives every surface the size, all cleared.
    void setSurfaceSize(QSize size);

    [[nodiscard]] QImage& layer() { return layer_; }
    [[nodiscard]] QImage& hitSurface() { return hit_; }
    [[nodiscard]] QImage& overlay() { return overlay_; }
    [[nodiscard]] const QImage& layer() const { return layer_; }
    [[nodiscard]] const QImage& hitSurface() const { return hit_; }
    [[nodiscard]] const QImage& overlay() const { return overlay_; }

    void clearLayer();
    void clearHitSurface();
    // Clears the overlay; the layer stays as it is.
    void clearOverlay();
    // To be called after drawing on the overlay.
    void overlayChanged();
    // True when the hit surface shows an element at the point.
    [[nodiscard]] bool anythingAt(QPoint point) const;

signals:
    void pressed(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void released(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage layer_;
    QImage overlay_;
    QImage hit_;
    // Whether the overlay was drawn on since it was last cleared.
    bool overlayUsed_ = false;
};
