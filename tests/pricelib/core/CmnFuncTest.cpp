/*
 * Checks that CmnFunc::GetLongPath returns a path in its on-disk spelling, and an empty string
 * when a part of it is absent.
 */
#include "pricelib/core/CmnFunc.h"

#include "TestFolders.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(CmnFunc, GetLongPathSpellsNamesAsOnDiskAndFailsOnAMissingPart)
{
    TestFolders folders;
    const QString root = QDir(folders.workDir()).canonicalPath();
    folders.writeFile("Tanka/Tan.std", "x");
    ASSERT_TRUE(QDir(root).mkpath(".hidden"));

    EXPECT_EQ(CmnFunc::GetLongPath(root + "/Tanka/Tan.std"), root + "/Tanka/Tan.std");
    // Case differences are matched to the directory entries, and the trailing slash is dropped
    // even after a file name.
    EXPECT_EQ(CmnFunc::GetLongPath(root + "/tanka/TAN.STD/"), root + "/Tanka/Tan.std");
    EXPECT_EQ(CmnFunc::GetLongPath(root + "/.HIDDEN"), root + "/.hidden");
    EXPECT_EQ(CmnFunc::GetLongPath(root + "/missing/Tan.std"), "");
    EXPECT_EQ(CmnFunc::GetLongPath(root + "/Tanka/Tan.ktd"), "");
    EXPECT_EQ(CmnFunc::GetLongPath(""), "");
}
