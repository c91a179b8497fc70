#pragma once

// The mapping between a layout's millimetres on A4 paper and the pixels of
// the editor's drawing area. The paper is stretched to the area in each
// direction on its own, so the two scales differ unless the area has the
// paper's proportions.
class ScreenScale
{
public:
    // Paper sides in twips (56.7 per mm): 210 mm and 297 mm.
    static constexpr double kShortTwips = 11907.0;
    static constexpr double kLongTwips = 16840.0;
    static constexpr double kTwipsPerMm = 56.7;

    ScreenScale() = default;
    // width × height pixels of the drawing area; orientation 1 portrait (縦),
    // anything else landscape (横), as 用紙方向 holds it; twips per pixel of
    // the display horizontally and vertically.
    ScreenScale(int width, int height, int orientation, double twipsPerPixelX,
                double twipsPerPixelY);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool portrait() const { return portrait_; }

    // Zooms: the paper's twips to the area's.
    [[nodiscard]] double zx() const { return zx_; }
    [[nodiscard]] double zy() const { return zy_; }
    // Pixels per millimetre.
    [[nodiscard]] double px() const { return px_; }
    [[nodiscard]] double py() const { return py_; }
    // Millimetres per pixel.
    [[nodiscard]] double mmPerPixelX() const { return px_ > 0 ? 1.0 / px_ : 0.0; }
    [[nodiscard]] double mmPerPixelY() const { return py_ > 0 ? 1.0 / py_ : 0.0; }

    // The pixel size of a font of the format: its points scaled by zx, shown
    // at the display's resolution.
    [[nodiscard]] double fontPixels(double points) const;

    // Grid pitch in pixels for a pitch in mm, each direction rounded.
    [[nodiscard]] int gridPitchX(int mm) const;
    [[nodiscard]] int gridPitchY(int mm) const;

private:
    int width_ = 0;
    int height_ = 0;
    bool portrait_ = true;
    double twipsX_ = 15.0;
    double zx_ = 0;
    double zy_ = 0;
    double px_ = 0;
    double py_ = 0;
};
