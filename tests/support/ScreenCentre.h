#pragma once

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// The window stands in the middle of its screen's free area, along each
// direction it fits in (the test screen may be narrower than a desktop's).
inline void expectCentred(const QWidget& form)
{
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    const QPoint offset = frame.center() - area.center();
    if (frame.width() <= area.width()) {
        EXPECT_LE(std::abs(offset.x()), 1) << form.objectName().toStdString();
    }
    if (frame.height() <= area.height()) {
        EXPECT_LE(std::abs(offset.y()), 1) << form.objectName().toStdString();
    }
}
