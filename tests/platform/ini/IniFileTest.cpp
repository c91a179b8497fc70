#include "platform/ini/IniFile.h"

#include "TestFolders.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray sjis(const QString& s)
{
    return text::toCp932(s);
}

QString repeated(const QString& s, int n)
{
    return s.repeated(n);
}

} // namespace

TEST(IniFile, ReadsValuesByTheProfileRules)
{
    TestFolders folders;
    const QString file = folders.writeFile("Vrk.ini", sjis("; 設定\r\n"
                                                           "orphan=before any section\r\n"
                                                           "[System]\r\n"
                                                           "プロジェクト名 = 翠嶺 \r\n"
                                                           "Quoted=\"  a, b  \"\r\n"
                                                           "Single='x'\r\n"
                                                           "Mismatch=\"x'\r\n"
                                                           "Lone=\"\r\n"
                                                           "Eq=a=b\r\n"
                                                           "NoEquals\r\n"
                                                           "\t Indented  =  v\t \r\n"
                                                           "dup=first\r\n"
                                                           "DUP=second\r\n"
                                                           "[ 表ゾ ]\r\n"
                                                           "ゼ表=[ゾ]\n"
                                                           "[system]\r\n"
                                                           "late=only in the second section\r\n"
                                                           "[Last]\r\n"
                                                           "tail=no line end"));
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"System", "プロジェクト名", "翠嶺"},
        {"SYSTEM", "QUOTED", "  a, b  "},
        {"system", "single", "x"},
        {"System", "Mismatch", "\"x'"},
        {"System", "Lone", "\""},
        {"System", "Eq", "a=b"},
        {"System", "NoEquals", ""},
        {"System", "indented", "v"},
        {"System", "dup", "first"},
        {"表ゾ", "ゼ表", "[ゾ]"},
        {" System ", " Eq ", "a=b"},
        {"System", "late", ""}, // only the first section of a name counts
        {"", "orphan", ""},
        {"Last", "tail", "no line end"},
        {"Missing", "Eq", ""},
        {"System", "Missing", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::readValue(file, QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini::readValue(folders.workDir() + "/none.ini", "System", "Eq"), QString());
}

TEST(IniFile, LongValuesAreCutTo254BytesOnCharacterBoundaries)
{
    TestFolders folders;
    struct Case
    {
        QString stored;
        QString expected;
    };
    const QString kanji = QStringLiteral("漢");
    const QString kana = QStringLiteral("ｱ");
    const Case cases[] = {
        {repeated(kanji, 127), repeated(kanji, 127)},               // exactly 254 bytes
        {repeated(kanji, 128), repeated(kanji, 127)},               // 256 bytes
        {"a" + repeated(kanji, 127), "a" + repeated(kanji, 126)},   // byte 254 is a lead byte
        {repeated("b", 253) + kanji, repeated("b", 253)},           // likewise at the end
        {repeated(kana, 255), repeated(kana, 254)},                 // half-width kana: 1 byte
        {"\"" + repeated(kanji, 127) + "\"", repeated(kanji, 127)}, // quotes go first
    };
    for (const Case& c : cases) {
        const QString file = folders.writeFile("long.ini", sjis("[S]\r\nK=" + c.stored + "\r\n"));
        const QString value = ini::readValue(file, "S", "K");
        EXPECT_EQ(value, c.expected) << c.stored.size();
        EXPECT_LE(text::cp932Length(value), 254);
    }
}

TEST(IniFile, JapaneseValuesRoundTrip)
{
    TestFolders folders;
    const QString file = folders.workDir() + "/vrk5cli.ini";
    const QString values[] = {"C:/積算/表ソ能", "[ゾ]ゼ", "全角　空白", "", "a,b , c"};
    for (const QString& v : values) {
        ASSERT_TRUE(ini::writeValue(file, "クライアント", "処理対象工事", v));
        EXPECT_EQ(ini::readValue(file, "クライアント", "処理対象工事"), v);
    }
    EXPECT_EQ(TestFolders::readFile(file), sjis("[クライアント]\r\n処理対象工事=a,b , c\r\n"));
}

// The reader drops the blanks around a value and one pair of quotes around
// it; a value that has them is written inside one more pair, so that it too
// reads back as it was written.
TEST(IniFile, ValuesWithBlanksOrQuotesAtTheirEndsReadBackWhole)
{
    TestFolders folders;
    const QString file = folders.workDir() + "/Fmt.ini";
    struct Case
    {
        QString value;
        QByteArray stored;
    };
    const Case cases[] = {
        {" 先頭", sjis("\" 先頭\"")},
        {"末尾 ", sjis("\"末尾 \"")},
        {"\t", "\"\t\""},
        {"\"標準,2\"", sjis("\"\"標準,2\"\"")},
        {"'x'", "\"'x'\""},
        {"\"", "\""},
        {"\"x'", "\"x'"},
        {"a \"b\" c", "a \"b\" c"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ini::writeValue(file, "書式", "書式名", c.value));
        EXPECT_EQ(ini::readValue(file, "書式", "書式名"), c.value) << c.value.toStdString();
        EXPECT_EQ(TestFolders::readFile(file), sjis("[書式]\r\n書式名=") + c.stored + "\r\n")
            << c.value.toStdString();
        ini::Document document;
        ASSERT_TRUE(document.load(file));
        EXPECT_EQ(document.value("書式", "書式名"), c.value);
    }
}

// Written as Windows writes them, they read back as the code page's own.
TEST(IniFile, BestFitCharactersAreWrittenAsTheCodePageHoldsThem)
{
    TestFolders folders;
    const QString file = folders.workDir() + "/vrk5cli.ini";
    ASSERT_TRUE(ini::writeValue(file, "S", "k", QString::fromUtf8("1〜5−¥髙")));
    EXPECT_EQ(TestFolders::readFile(file), QByteArray("[S]\r\nk=1\x81\x60"
                                                      "5\x81\x7c\\\xfb\xfc\r\n"));
    EXPECT_EQ(ini::readValue(file, "S", "k"), QString::fromUtf8("1～5－\\髙"));
}

TEST(IniFile, WritesCreateWhatIsMissingAndKeepEveryOtherByte)
{
    TestFolders folders;
    const QByteArray original = sjis("; コメント行\r\n"
                                     "[System]\r\n"
                                     "  Name = 古い値 ; note\r\n"
                                     "Other=1\n"
                                     "; 区切り\r\n"
                                     "\r\n"
                                     "\r\n"
                                     "[Next]\r\n"
                                     "x=1");
    const QString file = folders.writeFile("Vrk.ini", original);

    ASSERT_TRUE(ini::writeValue(file, "SYSTEM", "name", "新しい値"));
    ASSERT_TRUE(ini::writeValue(file, "system", "追加", "値"));
    ASSERT_TRUE(ini::writeValue(file, "Next", "y", "2"));
    ASSERT_TRUE(ini::writeValue(file, "新規", "k", "v"));

    const QByteArray expected = sjis("; コメント行\r\n"
                                     "[System]\r\n"
                                     "Name=新しい値\r\n"
                                     "Other=1\n"
                                     "; 区切り\r\n"
                                     "追加=値\r\n"
                                     "\r\n"
                                     "\r\n"
                                     "[Next]\r\n"
                                     "x=1\r\n"
                                     "y=2\r\n"
                                     "[新規]\r\n"
                                     "k=v\r\n");
    EXPECT_EQ(TestFolders::readFile(file), expected);

    const QString fresh = folders.workDir() + "/new.ini";
    ASSERT_TRUE(ini::writeValue(fresh, "A", "k", "1"));
    ASSERT_TRUE(ini::writeValue(fresh, "B", "k", "2"));
    EXPECT_EQ(TestFolders::readFile(fresh), QByteArray("[A]\r\nk=1\r\n[B]\r\nk=2\r\n"));
}

TEST(IniFile, RefusedWritesLeaveTheFileAsItWas)
{
    TestFolders folders;
    const QByteArray original = sjis("[S]\r\nk=値\r\n");
    const QString file = folders.writeFile("x.ini", original);
    struct Case
    {
        QString section;
        QString key;
        QString value;
    };
    const Case cases[] = {
        {"S", "k", QStringLiteral("caf\u00e9")},  // not in code page 932
        {"S", "k", QStringLiteral("\U0001F600")}, // nor outside the BMP
        {"S", "k", "a\r\n[S]\r\nk=injected"},
        {"S", "k", QString("a") + QChar(0) + "b"},
        {"S", "a=b", "v"},
        {"S", "[T]", "v"},
        {"S", "", "v"},
        {"S", "  ", "v"},
        {"", "k", "v"},
        {"S\nT", "k", "v"},
        {QStringLiteral("\u00e9"), "k", "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ini::writeValue(file, c.section, c.key, c.value))
            << (c.section + "/" + c.key + "=" + c.value).toStdString();
        EXPECT_EQ(TestFolders::readFile(file), original);
    }
    EXPECT_FALSE(ini::writeValue(folders.workDir() + "/no/such/folder/x.ini", "S", "k", "v"));
}

TEST(IniFile, FailedWriteLeavesTheFileIntact)
{
    TestFolders folders;
    const QByteArray original = "[S]\r\nk=1\r\n";
    const QString file = folders.writeFile("x.ini", original);

    // A file-size limit makes the write of the new file fail half-way, as a
    // full disk would; the old file must survive whole.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini::writeValue(file, "S", "k", QString(200, u'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(TestFolders::readFile(file), original);
    EXPECT_TRUE(ini::writeValue(file, "S", "k", QString(200, u'x')));
}

TEST(IniFile, SectionLinesComeBackAsTheSectionCallGivesThem)
{
    TestFolders folders;
    const QString file = folders.writeFile(
        "x.ini", sjis("[A]\r\n a = \"1\" \r\n; comment=x\r\n\r\nword\r\n[b]\r\nk=2\r\n"));
    EXPECT_EQ(ini::readSection(file, "a"), QStringList({"a=\"1\"", "; comment=x", "word"}));
    EXPECT_TRUE(ini::readSection(file, "none").isEmpty());
}

// Many writes through one document give the bytes the same writes give key by
// key, and reach the file only at save.
TEST(IniFile, DocumentWritesMatchKeyByKeyWrites)
{
    TestFolders folders;
    const QByteArray start = sjis("; 先頭\r\n[A]\r\nk1=old\r\n\r\n[B]\nx=1\n\n[C]\r\nlast=no line end");
    const QString byKey = folders.writeFile("bykey.ini", start);
    const QString whole = folders.writeFile("whole.ini", start);
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"A", "K1", "新しい"}, {"A", "k2", "added"}, {"b", "y", "2"},
        {"C", "more", "v"},    {"新", "01", "a, b"}, {"A", "k3", ""},
    };
    ini::Document document;
    ASSERT_TRUE(document.load(whole));
    for (const auto& w : writes) {
        const QString section = QString::fromUtf8(w.section);
        const QString key = QString::fromUtf8(w.key);
        const QString value = QString::fromUtf8(w.value);
        ASSERT_TRUE(ini::writeValue(byKey, section, key, value));
        ASSERT_TRUE(document.setValue(section, key, value));
        EXPECT_EQ(document.value(section, key), value);
    }
    EXPECT_FALSE(document.setValue(QStringLiteral("A"), QStringLiteral("bad=key"), QStringLiteral("v")));
    EXPECT_EQ(TestFolders::readFile(whole), start);
    ASSERT_TRUE(document.save(whole));
    EXPECT_EQ(TestFolders::readFile(whole), TestFolders::readFile(byKey));
}

// A document keeps finding every section and key after writes that change
// lines in place, add keys among others and add sections: each read answers
// what a document read afresh from the saved bytes answers.
TEST(IniFile, DocumentReadsAfterWritesMatchAFreshRead)
{
    TestFolders folders;
    const QString file = folders.writeFile(
        "x.ini", sjis("k0=before any section\r\n[A]\r\nk1=1\r\n\r\n\r\n[B]\r\n; note\r\nk1=b\r\n"
                      "[a]\r\nk1=second A\r\nk9=only in the second A\r\n[C]\r\nlast=no end"));
    const QStringList sections = {"A", "a", "B", "C", "D", "工種", "none"};
    const QStringList keys = {"k0", "k1", "K1", "k2", "k9", "last", "01", "cnt", "none"};
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"A", "k2", "added after k1"}, {"B", "k2", "into B"},     {"a", "K1", "changed"},
        {"D", "k1", "new section"},    {"C", "k2", "after last"}, {"工種", "cnt", "2"},
        {"工種", "01", "row"},         {"A", "k9", "A gets k9"},  {"d", "k2", "second key"},
        {"C", "LAST", "changed last"}, {"B", "k1", "b again"},    {"工種", "02", "row 2"},
    };
    ini::Document document;
    ASSERT_TRUE(document.load(file));
    const QString saved = folders.workDir() + QStringLiteral("/saved.ini");
    for (const auto& w : writes) {
        ASSERT_TRUE(document.setValue(QString::fromUtf8(w.section), QString::fromUtf8(w.key),
                                      QString::fromUtf8(w.value)));
        ASSERT_TRUE(document.save(saved));
        ini::Document fresh;
        ASSERT_TRUE(fresh.load(saved));
        for (const QString& section : sections) {
            EXPECT_EQ(document.sectionLines(section), fresh.sectionLines(section))
                << w.section << " " << w.key << ": [" << section.toStdString() << "]";
            for (const QString& key : keys)
                EXPECT_EQ(document.value(section, key), fresh.value(section, key))
                    << w.section << " " << w.key << ": [" << section.toStdString() << "] "
                    << key.toStdString();
        }
    }
    EXPECT_EQ(document.value("A", "k9"), "A gets k9");
    EXPECT_EQ(document.value("a", "k1"), "changed") << "the first of two same-named sections";
    EXPECT_EQ(document.value("C", "k2"), "after last");
}
