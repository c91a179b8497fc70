#include "pricelib/core/CCDebug.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string captured(bool enabled, const std::function<void(CCDebug&)>& action)
{
    const QByteArray old = qgetenv("VRK_DEBUG");
    const bool had = qEnvironmentVariableIsSet("VRK_DEBUG");
    if (enabled)
        qputenv("VRK_DEBUG", "1");
    else
        qunsetenv("VRK_DEBUG");
    CCDebug debug;
    testing::internal::CaptureStderr();
    action(debug);
    const std::string out = testing::internal::GetCapturedStderr();
    if (had)
        qputenv("VRK_DEBUG", old);
    else
        qunsetenv("VRK_DEBUG");
    return out;
}

TEST(CCDebug, WritesLinesToStandardErrorOnlyWhenSwitchedOn)
{
    EXPECT_EQ(captured(true, [](CCDebug& d) { d.OutputString("単価 1"); }), "単価 1\n");
    EXPECT_EQ(captured(false, [](CCDebug& d) { d.OutputString("x"); }), "");

    EXPECT_EQ(captured(true,
                       [](CCDebug& d) {
                           d.msg("abc");
                           EXPECT_EQ(d.msg(), "abc");
                           d.ClearMsg();
                           EXPECT_EQ(d.msg(), "");
                       }),
              "abc\n");
}

} // namespace
