#include "platform/db/Error.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

db::Result<QString> failed()
{
    return db::Error{db::FileNotFound, QStringLiteral("not there")};
}

} // namespace

TEST(DbResult, HeldValueIsReadEveryWay)
{
    db::Result<QString> r(QStringLiteral("abc"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value(), QStringLiteral("abc"));
    EXPECT_EQ(*r, QStringLiteral("abc"));
    EXPECT_EQ(r->size(), 3);
    EXPECT_EQ(std::move(r).value(), QStringLiteral("abc"));
}

// An error result read as a value used to hand out an empty optional's
// storage; it must stop instead, in release builds as well.
TEST(DbResultDeathTest, ReadingTheValueOfAnErrorStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const db::Result<QString> r = failed();
    ASSERT_FALSE(r.ok());
    EXPECT_DEATH((void)r.value(), "without a value: not there");
    EXPECT_DEATH((void)*r, "without a value");
    EXPECT_DEATH((void)r->size(), "without a value");
    db::Result<QString> m = failed();
    EXPECT_DEATH((void)std::move(m).value(), "without a value");
}
