/*
 * Works out both zooms and the pixels per millimetre once, on construction; the other methods only
 * multiply by them.
 */
#include "apps/Ostrel/formatedit/ScreenScale.h"

#include <cmath>

ScreenScale::ScreenScale(int width, int height, int orientation, double twipsPerPixelX,
                         double twipsPerPixelY)
    : width_(width), height_(height), portrait_(orientation == 1), twipsX_(twipsPerPixelX)
{
    const double paperW = portrait_ ? kShortTwips : kLongTwips;
    const double paperH = portrait_ ? kLongTwips : kShortTwips;
    zx_ = width * twipsPerPixelX / paperW;
    zy_ = height * twipsPerPixelY / paperH;
    // At 15 twips per pixel and a zoom of 1 this is 3.78 pixels per millimetre, so a 5 mm grid
    // pitch rounds from 18.9 to 19.
    px_ = twipsPerPixelX > 0 ? zx_ * kTwipsPerMm / twipsPerPixelX : 0.0;
    py_ = twipsPerPixelY > 0 ? zy_ * kTwipsPerMm / twipsPerPixelY : 0.0;
}

double ScreenScale::fontPixels(double points) const
{
    // A point is 20 twips.
    return twipsX_ > 0 ? points * zx_ * 20.0 / twipsX_ : 0.0;
}

int ScreenScale::gridPitchX(int mm) const
{
    return int(std::lround(mm * px_));
}

int ScreenScale::gridPitchY(int mm) const
{
    return int(std::lround(mm * py_));
}
