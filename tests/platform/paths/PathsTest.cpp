#include "platform/paths/Paths.h"

#include "TestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Sets or clears an environment variable for a scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

} // namespace

TEST(Paths, RootsComeFromTheEnvironmentWithoutTrailingSlash)
{
    TestFolders folders;
    EXPECT_EQ(paths::programDir(), folders.programDir());
    EXPECT_EQ(paths::systemRoot(), folders.systemRoot());
    {
        const ScopedEnv prog("VRK_PROGDIR", (folders.workDir() + "/prog/").toUtf8().constData());
        EXPECT_EQ(paths::programDir(), folders.workDir() + "/prog");
    }
    {
        const ScopedEnv win("VRK_WINDIR", nullptr);
        const ScopedEnv xdg("XDG_DATA_HOME", (folders.workDir() + "/data/").toUtf8().constData());
        EXPECT_EQ(paths::systemRoot(), folders.workDir() + "/data/vrk5");
        const ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(paths::systemRoot(), QDir::homePath() + "/.local/share/vrk5");
    }
    {
        const ScopedEnv prog("VRK_PROGDIR", "");
        EXPECT_EQ(paths::programDir(), QCoreApplication::applicationDirPath());
    }
}

TEST(Paths, FixedNamesAreFoundWhateverTheirLetterCase)
{
    TestFolders folders;
    const QString dir = folders.workDir();
    EXPECT_EQ(paths::locateFixedName(dir, "Tan.std"), dir + "/Tan.std"); // none: the one spelling

    folders.writeFile("TAN.STD", "x");
    EXPECT_EQ(paths::locateFixedName(dir, "Tan.std"), dir + "/TAN.STD");

    folders.writeFile("Tan.std", "y"); // the exact spelling wins over another
    EXPECT_EQ(paths::locateFixedName(dir, "Tan.std"), dir + "/Tan.std");

    // Only ASCII letters fold: a full-width name is another name.
    folders.writeFile("ＴＥＫＩＹＯ.tb", "z");
    EXPECT_EQ(paths::locateFixedName(dir, "ｔｅｋｉｙｏ.tb"), dir + "/ｔｅｋｉｙｏ.tb");
    EXPECT_EQ(paths::locateFixedName(dir + "/missing", "Vrk.ini"), dir + "/missing/Vrk.ini");
}

TEST(Paths, StoredBackslashesBecomeSlashes)
{
    EXPECT_EQ(paths::fromStoredPath("C:\\Vrk5\\Sample\\"), "C:/Vrk5/Sample/");
    EXPECT_EQ(paths::fromStoredPath("/home/a/b"), "/home/a/b");
}

TEST(Paths, InsideFolderComparesWholeFolders)
{
    TestFolders folders;
    const QString w = folders.workDir();
    ASSERT_TRUE(QDir().mkpath(w + "/a/b/c"));
    ASSERT_TRUE(QDir().mkpath(w + "/a/bc"));
    ASSERT_TRUE(QDir().mkpath(w + "/elsewhere/x"));
    ASSERT_TRUE(QFile::link(w + "/a/b", w + "/linkToB"));
    ASSERT_TRUE(QFile::link(w + "/elsewhere", w + "/a/b/out"));

    struct Case
    {
        QString path;
        QString folder;
        bool inside;
    };
    const Case cases[] = {
        {w + "/a/b/c", w + "/a/b", true},
        {w + "/a/b", w + "/a/b/", true}, // the folder itself
        {w + "/a/bc", w + "/a/b", false},
        {w + "/a", w + "/a/b", false},
        {w + "/a/b/../bc", w + "/a/b", false},
        {w + "/linkToB/c", w + "/a/b", true},
        {w + "/a/b/c", w + "/linkToB", true},
        {w + "/a/b/out/x", w + "/a/b", false}, // a link that leads out
        {w + "/a/b/new/deeper", w + "/a/b", true},
        {w + "/a/b/new/../../bc/new", w + "/a/b", false},
        {w + "/linkToB/new", w + "/a/b", true},
        {"", w, false},
        {w, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::isInsideFolder(c.path, c.folder), c.inside)
            << (c.path + " in " + c.folder).toStdString();
}

TEST(Paths, TypedFileNamesAreChecked)
{
    struct Case
    {
        QString name;
        QString extension;
        bool ok;
        const char* reason;
        qsizetype reserve = 0;
    };
    const QString kanji85 = QString(85, QChar(0x6F22)); // 255 bytes in UTF-8
    const Case cases[] = {
        {"工事1", ".qe5", true, ""},
        {"...", "", true, ""},
        {" a b ", "", true, ""},
        {"", ".qe5", false, "ファイル名が入力されていません"},
        {".", "", false, "「.」や「..」はファイル名に使用できません"},
        {"..", "", false, "「.」や「..」はファイル名に使用できません"},
        {"a/b", "", false, "ファイル名に使用できない文字が含まれています"},
        {"a\\b", "", false, "ファイル名に使用できない文字が含まれています"},
        {"a\tb", "", false, "ファイル名に使用できない文字が含まれています"},
        {QString("a") + QChar(0x7F), "", false, "ファイル名に使用できない文字が含まれています"},
        {QString(QChar(0xD800)), "", false, "ファイル名に使用できない文字が含まれています"},
        {kanji85, "", true, ""},
        {kanji85, ".qe5", false, "ファイル名が長すぎます"},
        {QString(251, u'a'), ".qe5", true, ""},
        {QString(229, u'a'), ".qe5", true, "", paths::kDatabaseNameReserve},
        {QString(230, u'a'), ".qe5", false, "ファイル名が長すぎます", paths::kDatabaseNameReserve},
        {QString(76, QChar(0x6F22)), ".qe5", true, "", paths::kDatabaseNameReserve},
        {QString(77, QChar(0x6F22)), ".qe5", false, "ファイル名が長すぎます",
         paths::kDatabaseNameReserve},
    };
    for (const Case& c : cases) {
        const QString error = paths::fileNameError(c.name, c.extension, c.reserve);
        EXPECT_EQ(error.isEmpty(), c.ok) << c.name.toStdString();
        EXPECT_EQ(error, QString::fromUtf8(c.reason)) << c.name.toStdString();
    }
}

TEST(Paths, OnlyPlainPiecesBecomePathSegments)
{
    for (const char* safe : {"東京都", "R06_03", "令和6年度 3月", "a.b", "50%", "土木"})
        EXPECT_TRUE(paths::isSafeSegment(QString::fromUtf8(safe))) << safe;
    for (const char* unsafe :
         {"", "..", "a/b", "a\\b", "../x", "x..", "a\tb", "a\nb", "/etc", "a\u200eb"})
        EXPECT_FALSE(paths::isSafeSegment(QString::fromUtf8(unsafe))) << unsafe;
}

TEST(Paths, EnsureFolderMakesParents)
{
    TestFolders folders;
    const QString deep = folders.workDir() + "/x/y/z";
    EXPECT_TRUE(paths::ensureFolder(deep));
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_TRUE(paths::ensureFolder(deep));
    EXPECT_FALSE(paths::ensureFolder(folders.writeFile("file", "x") + "/sub"));
}
