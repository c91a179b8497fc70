#pragma once

#include "overhead/core/KeihiCalc.h"

#include <QString>

// What the two rule families' windows do differently.
struct KeihiFamilyTraits
{
    KeihiFamily family;
    // The image-up fields and lines, the snow grade and winter ratio.
    bool imageUp;
    bool snow;
    // The menu entry of the reverse computation.
    const char16_t* reverseMenu;

    [[nodiscard]] static const KeihiFamilyTraits& of(KeihiFamily family)
    {
        static const KeihiFamilyTraits land{KeihiFamily::Land, true, true, u"工事費逆計算(&R)"};
        static const KeihiFamilyTraits agriculture{KeihiFamily::Agriculture, false, false,
                                                   u"逆計算(&R)"};
        return family == KeihiFamily::Land ? land : agriculture;
    }
    [[nodiscard]] bool isLand() const { return family == KeihiFamily::Land; }
};
