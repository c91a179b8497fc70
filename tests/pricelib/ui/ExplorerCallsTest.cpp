/*
 * Checks that a price choice through Interface fails cleanly when the database files it names are
 * absent: one message, and the previous choice intact.
 */
#include "pricelib/core/Interface.h"

#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

class ExplorerCallsTest : public ::testing::Test
{
protected:
    // The explorer belongs to the class, not to one object, so a replacement left set would carry
    // over into later tests.
    void TearDown() override { Interface::setExplorer({}); }
    ScriptedMessages messages;
};

// Linking the library's window half makes its explorer the built-in one.
TEST_F(ExplorerCallsTest, TheBuiltInExplorerWithoutItsFilesChoosesNothingAndKeepsTheLastChoice)
{
    Interface object;
    // Status and price are filled beforehand so the checks after the failed call have known values
    // to compare with.
    object.RtStatus = GCRTVAL_OK;
    CSekou earlier;
    earlier.CODE = QStringLiteral("A1");
    object.tanka = earlier;
    EXPECT_FALSE(object.ExploreDoModal(nullptr, QStringLiteral("k"), QStringLiteral("s"), QString(),
                                       QStringLiteral("j"), 0, 18));
    EXPECT_EQ(object.RtStatus, GCRTVAL_OK);
    EXPECT_EQ(tankaAttrib(object.tanka), 0);
    EXPECT_EQ(std::get<CSekou>(object.tanka).CODE, QStringLiteral("A1"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("が見つかりません")));
}

} // namespace
