#pragma once

#include "OnScreen.h"
#include "job/core/VrkIniFileIO.h"

// What a window stored under its window-size key of the client ini.
inline onscreen::StoredPlace storedWindowSize(int kind)
{
    VrkIniFileIO::WindowRect rect;
    (void)VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, kind);
    return {rect.WindowState, QRect(rect.Left, rect.Top, rect.Width, rect.Height)};
}
