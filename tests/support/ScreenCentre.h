#pragma once

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// The window stands in the middle of its screen's free area.
inline void expectCentred(const QWidget& form)
{
    const QRect area = form.screen()->availableGeometry();
    const QPoint offset = form.frameGeometry().center() - area.center();
    EXPECT_LE(std::abs(offset.x()), 1) << form.objectName().toStdString();
    EXPECT_LE(std::abs(offset.y()), 1) << form.objectName().toStdString();
}
