/*
 * Checks how a code's first letter becomes a caption, first with no file read, then after a failed
 * Read and after one that loads the [codetable] section of a code page 932 file.
 */
#include "base/core/CCodeHdr.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

TEST(CCodeHdr, CaptionsBeforeAndAfterRead)
{
    TestFolders folders;
    ScriptedMessages messages;
    CCodeHdr hdr;
    // The fallback ends in the letter's character code: A is 65, Z is 90.
    EXPECT_EQ(hdr.GetComment("A001"), "Untitled65");
    EXPECT_EQ(hdr.GetComment("Z"), "Untitled90");

    hdr.FileName = folders.workDir() + "/Vrk.ini";
    // A failed Read leaves the fallbacks in force, so S still gives 83.
    EXPECT_FALSE(hdr.Read());
    EXPECT_EQ(hdr.GetComment("S1"), "Untitled83");

    folders.writeFile("Vrk.ini", text::toCp932(u"[codetable]\r\n"
                                               u"s=材料, 資材\r\n"
                                               u"B=土工\r\n"
                                               u"A=\r\n"
                                               u"Q=never shown\r\n"));
    EXPECT_TRUE(hdr.Read());
    struct Case
    {
        const char* code;
        const char* caption;
    };
    // The key s serves S100, yet b7 misses B.
    const Case cases[] = {
        {"S100", "材料, 資材"},                   // the whole value, commas included
        {"B7", "土工"},         {"A001", "****"}, // empty
        {"P", "****"},                            // absent
        {"QS001", ""},          {"Q", ""},        {"b7", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hdr.GetComment(QString::fromUtf8(c.code)), QString::fromUtf8(c.caption))
            << c.code;
    EXPECT_EQ(messages.count(), 0);
}
