#pragma once

#include <QLabel>

namespace ui {

// A label for a file's path, which may be longer than any window is wide.
// It asks no more room than its minimum width, so the buttons beside it stay
// where the layout puts them, and a text wider than the label shows its
// beginning and its end (the folder's root and the file's name) with the
// middle elided; the whole text stays the label's text and shows as its tool
// tip.
class PathLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // The text as it is drawn at the label's width.
    [[nodiscard]] QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
