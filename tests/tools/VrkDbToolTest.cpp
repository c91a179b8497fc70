#include "TestFolders.h"
#include "platform/db/Database.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

int runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VRKDBTOOL_PATH), arguments);
    if (!tool.waitForFinished(30000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

QString bunruiScript(const char* name)
{
    return QStringLiteral(VRK_BUNRUI_SCRIPTS "/") + QLatin1String(name);
}

TEST(vrkdbtool, BuildsADatabaseThatOpensOnlyWithItsPassword)
{
    TestFolders folders;
    const QString output = folders.workDir() + "/Dst/Bunrui.tb";
    ASSERT_EQ(runTool({output, "dozoruz", bunruiScript("schema.sql"), bunruiScript("data.sql")}),
              0);

    EXPECT_FALSE(db::Database::open(output).ok());
    EXPECT_FALSE(db::Database::open(output, ";pwd=other").ok());
    ASSERT_TRUE(db::Database::open(output, ";pwd=dozoruz").ok());

    // The shipped trees load with every level filled; the price-book tree has
    // the two levels its item codes carry and no third.
    CVrkBunrui bunrui;
    bunrui.Filename(output);
    bunrui.pass("dozoruz");
    ASSERT_TRUE(bunrui.Read().ok());
    for (qint32 tree = 0; tree < 3; ++tree) {
        bunrui.GetCount(tree);
        EXPECT_GT(bunrui.kbn1_cnt(), 3) << tree;
        EXPECT_GT(bunrui.kbn2_cnt(), 3) << tree;
        if (tree < 2)
            EXPECT_GT(bunrui.kbn3_cnt(), 3) << tree;
        else
            EXPECT_EQ(bunrui.kbn3_cnt(), 0);
    }
    ASSERT_TRUE(bunrui.GetBunruiA(1, 1));
    EXPECT_EQ(bunrui.Name(), "土工");
    EXPECT_EQ(QDir(folders.workDir() + "/Dst").entryList(QDir::Files), QStringList{"Bunrui.tb"});
}

TEST(vrkdbtool, AFailedScriptLeavesNothingNewAndKeepsTheOldFile)
{
    TestFolders folders;
    const QString bad = folders.writeFile("bad.sql", "CREATE TABLE t (a INTEGER);\nNOT SQL;");
    const QString good = folders.writeFile("good.sql", "CREATE TABLE old (a INTEGER);");
    const QString output = folders.workDir() + "/out/x.def";

    EXPECT_NE(runTool({output, "pw", bad}), 0);
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(QDir(folders.workDir() + "/out").entryList(QDir::Files), QStringList{});

    ASSERT_EQ(runTool({output, "pw", good}), 0);
    EXPECT_NE(runTool({output, "pw", good, bad}), 0);
    EXPECT_NE(runTool({output, "pw", folders.workDir() + "/missing.sql"}), 0);
    auto database = db::Database::open(output, ";pwd=pw");
    ASSERT_TRUE(database.ok());
    EXPECT_EQ(database->tables().value(), QStringList{"old"});
    EXPECT_EQ(QDir(folders.workDir() + "/out").entryList(QDir::Files), QStringList{"x.def"});

    EXPECT_NE(runTool({output, "pw"}), 0); // no script
}

} // namespace
