#include "platform/ini/ProfileUty.h"

#include "TestFolders.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

using ProfileUty::ProfileKey;

TEST(ProfileUty, SplitCommaFieldsAndCounts)
{
    struct Case
    {
        QString text;
        int count;
        QStringList fields;
    };
    const Case cases[] = {
        {"a, b", 2, {"a", "b"}},          {"  word  ", 1, {"word"}},  {"", 1, {""}},
        {"a,,b", 3, {"a", "", "b"}},      {"word,", 2, {"word", ""}}, {",", 2, {"", ""}},
        {" , x ,", 3, {"", "x", ""}},     {" \ta\t ", 1, {"\ta\t"}}, // blanks only, as Trim did
        {"全角,　x", 2, {"全角", "　x"}},
    };
    for (const Case& c : cases) {
        QStringList values;
        EXPECT_EQ(ProfileUty::SplitComma(c.text, values), c.count) << c.text.toStdString();
        EXPECT_EQ(values, c.fields) << c.text.toStdString();
    }
}

TEST(ProfileUty, SplitCommaWritesOnlyTheFieldsTheTextHolds)
{
    QStringList values = {"old0", "old1", "old2"};
    EXPECT_EQ(ProfileUty::SplitComma("a", values), 1);
    EXPECT_EQ(values, QStringList({"a", "old1", "old2"}));

    // The announced empty field after a trailing comma is not stored.
    EXPECT_EQ(ProfileUty::SplitComma("x,", values), 2);
    EXPECT_EQ(values, QStringList({"x", "old1", "old2"}));

    // A list shorter than the value grows instead of failing.
    QStringList one = {"keep?"};
    EXPECT_EQ(
        ProfileUty::SplitComma("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22", one),
        22);
    ASSERT_EQ(one.size(), 22);
    EXPECT_EQ(one.first(), "1");
    EXPECT_EQ(one.last(), "22");
}

TEST(ProfileUty, GetIniValuesReadsSplitsAndReturnsTheWholeValue)
{
    TestFolders folders;
    const QString file = folders.writeFile(
        "vrk5cli.ini", text::toCp932(u"[クライアント]\r\n処理対象工事= /home/a,b/c , 工事1 \r\n"));
    ProfileKey key{file, "クライアント", "処理対象工事"};
    QStringList values;
    QString whole;
    EXPECT_EQ(ProfileUty::GetIniValues(key, values, &whole), 3);
    EXPECT_EQ(values, QStringList({"/home/a", "b/c", "工事1"}));
    EXPECT_EQ(whole, "/home/a,b/c , 工事1");

    key.Key = "パスワード";
    values = QStringList{"stale", "stale"};
    EXPECT_EQ(ProfileUty::GetIniValues(key, values), 1);
    EXPECT_EQ(values, QStringList({"", "stale"}));

    key.FileName = folders.workDir() + "/missing.ini";
    EXPECT_EQ(ProfileUty::GetIniValues(key, values, &whole), 1);
    EXPECT_EQ(values.first(), "");
    EXPECT_EQ(whole, "");
}

TEST(ProfileUty, PutIniValueReportsRefusal)
{
    TestFolders folders;
    const ProfileKey key{folders.workDir() + "/Vrk.ini", "System", "設計書作成方法"};
    EXPECT_TRUE(ProfileUty::PutIniValue(key, "1"));
    QStringList values;
    ProfileUty::GetIniValues(key, values);
    EXPECT_EQ(values.first(), "1");
    EXPECT_FALSE(ProfileUty::PutIniValue(key, QStringLiteral("\u00e9")));
    ProfileUty::GetIniValues(key, values);
    EXPECT_EQ(values.first(), "1");
}

TEST(ProfileUty, FieldsWrittenByPutIniFieldsReadBackWhole)
{
    TestFolders folders;
    const ProfileKey key{folders.workDir() + "/vrk5cli.ini", "クライアント", "処理対象工事"};
    const QList<QStringList> cases = {
        {"/home/u/工事,2025", "A,B"},
        {"/home/u/Sample", "\"引用\""},
        {"/home/u/Sample", " 先頭の空白"},
        {"/home/u/Sample ", "末尾の空白 "},
        {"a\"b", "\"", "", ","},
        {"標準,2"},
        {"\"A,B\""},
        {"'x'"},
        {" "},
        {"plain", "fields"},
    };
    for (const QStringList& fields : cases) {
        ASSERT_TRUE(ProfileUty::PutIniFields(key, fields)) << fields.join('|').toStdString();
        QStringList values;
        EXPECT_EQ(ProfileUty::GetIniValues(key, values), fields.size())
            << fields.join('|').toStdString();
        EXPECT_EQ(values.mid(0, fields.size()), fields) << fields.join('|').toStdString();
    }
    // Fields that need no quotes are written as they always were.
    ASSERT_TRUE(ProfileUty::PutIniFields(key, {"/home/u/Sample", "sample1"}));
    EXPECT_TRUE(TestFolders::readFile(key.FileName)
                    .contains(text::toCp932(u"処理対象工事=/home/u/Sample,sample1\r\n")));
}

TEST(ProfileUty, ValuesWrittenBeforeFieldsWereQuotedReadAsBefore)
{
    TestFolders folders;
    const QString file =
        folders.writeFile("vrk5cli.ini", text::toCp932(u"[S]\r\n"
                                                       "plain= /home/a,b/c , 工事1 \r\n"
                                                       "wrapped=\"a, b\"\r\n"
                                                       "unclosed=\"a,b\r\n"
                                                       "inner=a\"b\"c,d\r\n"
                                                       "after=\"a\"b,c\r\n"));
    struct Case
    {
        const char* key;
        QStringList fields;
    };
    const Case cases[] = {
        {"plain", {"/home/a", "b/c", "工事1"}},
        {"wrapped", {"a", "b"}}, // the reader's own pair of quotes goes first
        {"unclosed", {"\"a", "b"}},
        {"inner", {"a\"b\"c", "d"}},
        {"after", {"\"a\"b", "c"}},
    };
    for (const Case& c : cases) {
        QStringList values;
        EXPECT_EQ(ProfileUty::GetIniValues({file, "S", c.key}, values), c.fields.size()) << c.key;
        EXPECT_EQ(values, c.fields) << c.key;
    }
}

TEST(ProfileUty, FieldsThatWouldBeCutByTheReaderAreNotWritten)
{
    TestFolders folders;
    const ProfileKey key{folders.workDir() + "/vrk5cli.ini", "クライアント", "処理対象工事"};
    const QString kanji = QStringLiteral("漢");
    // 254 bytes with the comma between them is the most a reader takes.
    const QStringList fits = {kanji.repeated(100), kanji.repeated(26) + "a"};
    EXPECT_TRUE(ProfileUty::FieldsFit(fits));
    ASSERT_TRUE(ProfileUty::PutIniFields(key, fits));
    QStringList values;
    ProfileUty::GetIniValues(key, values);
    EXPECT_EQ(values, fits);

    const QByteArray before = TestFolders::readFile(key.FileName);
    // The same bytes, but the comma in the name needs the quotes' two more.
    for (const QStringList& fields :
         {QStringList{kanji.repeated(100), kanji.repeated(26) + "ab"},
          QStringList{kanji.repeated(100), kanji.repeated(25) + ",a"}}) {
        EXPECT_FALSE(ProfileUty::FieldsFit(fields));
        EXPECT_FALSE(ProfileUty::PutIniFields(key, fields));
    }
    EXPECT_EQ(TestFolders::readFile(key.FileName), before);
}
