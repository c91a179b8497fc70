#include "overhead/core/KeihiInfCheck.h"

#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString Fault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");

class KeihiInfCheckTest : public ::testing::Test
{
protected:
    // A copy of the shipped file of the family to spoil.
    QString copyOf(const QString& shipped)
    {
        const QString path = QDir(folders.workDir()).filePath(QStringLiteral("check.inf"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(shippedData(QStringLiteral("program/") + shipped), path));
        return path;
    }

    TestFolders folders;
    ScriptedMessages messages;
};

TEST_F(KeihiInfCheckTest, TheShippedFilesPass)
{
    QString text;
    EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(copyOf("keihi.inf"), KeihiFamily::Land, text), 0);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(copyOf("keihiN.inf"), KeihiFamily::Agriculture, text),
              0);
    EXPECT_EQ(messages.count(), 0);
}

// Each spoilt file fails at the first section that is wrong, with that
// section's text.
TEST_F(KeihiInfCheckTest, AnIncompleteFileIsRefusedAtItsFirstFaultySection)
{
    const struct
    {
        const char* name;
        QList<std::array<const char*, 3>> changes; // section, key, value
        const char* text;
    } cases[] = {
        {"cnt 3 with keys 01 and 03", {{"工種", "cnt", "3"}, {"工種", "02", ""}}, "[工種]"},
        {"no work classes", {{"工種", "cnt", "0"}}, "[工種]"},
        {"regions missing", {{"地域区分", "cnt", ""}}, "[地域]"},
        {"a bracket row missing", {{"対象額区分", "02", ""}}, "[対象額区分]"},
        {"a bound that is no number", {{"対象額区分", "01", "a, b, c, 五百万, 3000000000"}},
         "[対象額区分]"},
        {"site management row missing", {{"現場管理費", "01", ""}}, "[現場管理費]"},
        {"a common temporary rate that is no number",
         {{"共通仮設費", "01", ",, 10.5, abc, -0.18, 4, 1, True"}}, "[共通仮設費]"},
        {"general management count missing", {{"一般管理費", "cnt", "x"}}, "[一般管理費]"},
        // Complete sections whose rows the computation could not use: the
        // reader's own check.
        {"a bracket that does not exist",
         {{"共通仮設費", "01", ",, 10.5, 199.4431, -0.1886399, 4, 9, True"}}, "[共通仮設費]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = copyOf("keihi.inf");
        for (const auto& change : c.changes)
            ASSERT_TRUE(ini::writeValue(path, QString::fromUtf8(change[0]),
                                        QString::fromUtf8(change[1]), QString::fromUtf8(change[2])));
        QString text;
        EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(path, KeihiFamily::Land, text), -1);
        EXPECT_EQ(text, Fault + QString::fromUtf8(c.text));
        EXPECT_EQ(messages.count(), 0);
    }

    // An error page in place of the file fails at the first section.
    const QString page = QDir(folders.workDir()).filePath("page.inf");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Service unavailable</body></html>");
    file.close();
    QString text;
    EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(page, KeihiFamily::Agriculture, text), -1);
    EXPECT_EQ(text, Fault + "[工種]");
}

TEST_F(KeihiInfCheckTest, NoSiteManagementRowsAreReportedAtOnceInABox)
{
    const QString path = copyOf("keihiN.inf");
    ASSERT_TRUE(ini::writeValue(path, "現場管理費", "cnt", "0"));
    QString text = "before";
    EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(path, KeihiFamily::Agriculture, text), -1);
    EXPECT_EQ(text, QString());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), Fault + "[現場管理費]");
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("ｴﾗｰ"));
}

// A parameter file is a few kilobytes: one larger than the limit is refused
// before it is read, whatever it holds; one just within it is checked as any
// other.
TEST_F(KeihiInfCheckTest, AFileLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    const QString shipped = copyOf("keihi.inf");
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    file.close();
    const QByteArray comment = "; padding\r\n";
    for (const qint64 size : {VrkKeihi::KeihiInfSizeLimit, VrkKeihi::KeihiInfSizeLimit + 1}) {
        SCOPED_TRACE(size);
        // The sound file after comment lines, to the size.
        QByteArray bytes = comment.repeated((size - sound.size()) / comment.size());
        bytes += QByteArray(size - sound.size() - bytes.size(), ' ') + sound;
        ASSERT_EQ(bytes.size(), size);
        const QString path = folders.writeFile("sized.inf", bytes);
        QString text;
        const bool within = size <= VrkKeihi::KeihiInfSizeLimit;
        EXPECT_EQ(VrkKeihi::CheckKeihiInfFile(path, KeihiFamily::Land, text), within ? 0 : -1);
        EXPECT_EQ(text, within ? QString()
                               : QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが大きすぎます（上限1MB）\r\n") +
                                     QDir::toNativeSeparators(path));
    }
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
