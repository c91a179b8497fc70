/*
 * Checks how Interface::ExploreDoModal passes a price selection to an explorer function installed
 * with Interface::setExplorer. The explorer gets the Interface object and the packed call
 * arguments, writes its choice into object.tanka and RtStatus, and its result is the result of the
 * call. With none installed, or when it throws, the call returns false and shows a message.
 */
#include "pricelib/core/Interface.h"

#include "ScriptedMessages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class InterfaceTest : public ::testing::Test
{
protected:
    // The explorer is static and outlives a test. Without this reset, a lambda holding references
    // to locals of a finished test, such as seen or calls, would stay installed for the next one.
    void TearDown() override { Interface::setExplorer({}); }
    ScriptedMessages messages;
};

TEST_F(InterfaceTest, WithoutAnExplorerNothingIsChosen)
{
    Interface object;
    object.RtStatus = GCRTVAL_OK;
    CSekou earlier;
    earlier.CODE = QStringLiteral("A1");
    // A leftover choice and an OK status are set up first, so the cancel has something to change.
    // The old CODE A1 stays in the variant, so callers must go by the return value, RtStatus or
    // tankaAttrib, which becomes 0.
    object.tanka = earlier;
    EXPECT_FALSE(object.ExploreDoModal(nullptr, QStringLiteral("k"), QStringLiteral("s"), QString(),
                                       QStringLiteral("j"), 0, 18));
    EXPECT_EQ(object.RtStatus, GCRTVAL_CANCEL);
    EXPECT_EQ(tankaAttrib(object.tanka), 0);
    EXPECT_EQ(std::get<CSekou>(object.tanka).CODE, QStringLiteral("A1"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.anyContains(QStringLiteral("使用できません")));
}

TEST_F(InterfaceTest, InstalledExplorerReceivesTheCallAndHandsBackItsChoice)
{
    Interface::ExploreCall seen;
    Interface::setExplorer([&seen](Interface& object, const Interface::ExploreCall& call) {
        seen = call;
        CKisotan chosen;
        chosen.CODE = QStringLiteral("T0010");
        object.tanka = chosen;
        object.RtStatus = GCRTVAL_OK;
        return true;
    });
    Interface object;
    EXPECT_TRUE(object.ExploreDoModal(
        nullptr, QStringLiteral("a/Tan.ktd"), QStringLiteral("b/Tan.std"), QString(),
        QStringLiteral("c/Tan.jkd"), 5, 149, 10.0, 20.0, QStringLiteral("cap")));
    EXPECT_EQ(seen.Fname0, QStringLiteral("a/Tan.ktd"));
    EXPECT_EQ(seen.Fname1, QStringLiteral("b/Tan.std"));
    EXPECT_EQ(seen.Fname3, QStringLiteral("c/Tan.jkd"));
    EXPECT_EQ(seen.TanMode, 5);
    EXPECT_EQ(seen.flags, 149);
    EXPECT_EQ(seen.caption, QStringLiteral("cap"));
    EXPECT_EQ(object.RtStatus, GCRTVAL_OK);
    EXPECT_EQ(tankaAttrib(object.tanka), GCTANATTR_KISOTAN);
    EXPECT_EQ(std::get<CKisotan>(object.tanka).CODE, QStringLiteral("T0010"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(InterfaceTest, AnExplorerThatFailsIsReportedAndChoosesNothing)
{
    Interface::setExplorer([](Interface&, const Interface::ExploreCall&) -> bool {
        throw std::runtime_error("データベースを開けません");
    });
    Interface object;
    // The exception does not leave ExploreDoModal; its text becomes the message. No price was ever
    // put into this object, so tankaAttrib gives -1 here.
    EXPECT_FALSE(object.ExploreDoModal(nullptr, {}, {}, {}, {}, 0, 0));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データベースを開けません"));
    EXPECT_EQ(tankaAttrib(object.tanka), -1);
}

TEST_F(InterfaceTest, SetExplorerHandsBackThePreviousOne)
{
    int calls = 0;
    Interface::setExplorer([&calls](Interface&, const Interface::ExploreCall&) {
        ++calls;
        return true;
    });
    // The returned function lets a caller swap the explorer for a while and put it back. The call
    // made in between finds none, so calls ends at 1.
    Interface::Explorer previous = Interface::setExplorer({});
    Interface object;
    EXPECT_FALSE(object.ExploreDoModal(nullptr, {}, {}, {}, {}, 0, 0));
    Interface::setExplorer(previous);
    EXPECT_TRUE(object.ExploreDoModal(nullptr, {}, {}, {}, {}, 0, 0));
    EXPECT_EQ(calls, 1);
}

} // namespace
