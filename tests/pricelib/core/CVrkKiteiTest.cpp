/*
 * Checks the settings object CVrkKitei: its defaults, the number formatting they control, and how
 * they are kept in an ini file. The digit counts and the rounding type are plain fields, and the
 * format strings are worked out from them by deriveFormats, so a test that changes the fields
 * calls it before formatting. For the file, one object saves and a second, newly built one reads,
 * so the values compared can only have come from the ini. Message counts separate the cases that
 * fall back to defaults silently from the one that reports an error.
 */
#include "pricelib/core/CVrkKitei.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp932.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class CVrkKiteiTest : public ::testing::Test
{
protected:
    // Test bodies are written as UTF-8 literals and stored as CP932, the encoding the ini reader
    // is expected to handle. The path returned goes into Filename.
    QString iniWith(const QByteArray& utf8Body)
    {
        return folders.writeFile(QStringLiteral("vrk5cli.ini"),
                                 text::toCp932(QString::fromUtf8(utf8Body)));
    }
    // Reads through the ini layer and not through CVrkKitei, so a test sees the exact text in the
    // file and not what the class makes of it.
    QString value(const QString& file, const QString& section, const QString& key)
    {
        return ini::readValue(file, section, key);
    }

    TestFolders folders;
    ScriptedMessages messages;
};

TEST_F(CVrkKiteiTest, NewObjectHoldsLibraryDefaultsWithCurrentTaxAndEra)
{
    const CVrkKitei k;
    EXPECT_EQ(k.nengou, QStringLiteral("令和"));
    EXPECT_FLOAT_EQ(k.zeiritu, 10);
    EXPECT_EQ(k.dep, 10);
    EXPECT_EQ(k.sketa, 3);
    EXPECT_EQ(k.tketa, 0);
    EXPECT_EQ(k.kketa, 0);
    EXPECT_EQ(k.hstype, 2);
    EXPECT_TRUE(k.SketaFlag);
    EXPECT_FALSE(k.TketaFlag);
    EXPECT_DOUBLE_EQ(k.HsAdd, 0);
    EXPECT_EQ(k.TempleteName, QStringLiteral("\\土木積算.xls"));
    // Three digits give one fixed decimal and two optional ones. The Inp variants are the same
    // patterns without the thousands separator.
    EXPECT_EQ(k.FmtS, QStringLiteral("#,##0.0##"));
    EXPECT_EQ(k.FmtSInp, QStringLiteral("#0.0##"));
    EXPECT_EQ(k.FmtT, QStringLiteral("#,##0"));
    EXPECT_EQ(k.FmtTInp, QStringLiteral("0"));
    EXPECT_EQ(k.FmtK, QStringLiteral("#,##0"));
    EXPECT_EQ(k.FmtKInp, QStringLiteral("0"));
    // The half-width and the full-width h are separate entries, so both spellings of the unit are
    // covered.
    EXPECT_EQ(k.hiddenQuantityUnits(),
              (QStringList{QStringLiteral("h"), QStringLiteral("ｈ"), QStringLiteral("人"),
                           QStringLiteral("日"), QStringLiteral("hr")}));
}

TEST_F(CVrkKiteiTest, FormattersFollowDigitsAndRoundingType)
{
    struct Case
    {
        // Type 0 rounds half up (2.5 gives 3), 1 rounds up (100.01 gives 101) and 2 rounds down.
        // Down means towards minus infinity: -3.5 gives -4.
        int hstype;
        bool tketaFlag;
        int tketa;
        // The ending of the Format method to call, matched by name in the loop below.
        const char* method;
        const char* in;
        const char* out;
    };
    // S shows decimals only when the input has some: "120" stays "120" and "12." loses its point,
    // while "1.000" keeps one zero. TT cuts to four significant digits, so 1234567 gives
    // 1,234,000, 98765.4321 gives 98,760 and 123.4567 gives 123.4; the repeating 333.333333333333
    // keeps three decimals. Tp gives one decimal even though tketa is 0. Text that is not a
    // number, such as ***, formats as 0 in K.
    const Case cases[] = {
        {2, false, 0, "S", "12.34567", "12.345"},
        {2, false, 0, "S", "12.3", "12.3"},
        {2, false, 0, "S", "120", "120"},
        {2, false, 0, "S", "12.", "12"},
        {0, false, 0, "S", "1234.5675", "1,234.568"},
        {1, false, 0, "S", "1.0001", "1.001"},
        {1, false, 0, "S", "1.000", "1.0"},
        {2, false, 0, "T", "98.254", "98"},
        {2, false, 0, "T", "1234567", "1,234,567"},
        {2, true, 1, "T", "98.26", "98.2"},
        {1, true, 1, "T", "98.21", "98.3"},
        {1, true, 1, "T", "98.2", "98.2"},
        {0, true, 1, "T", "98.25", "98.3"},
        {2, false, 0, "K", "1999.99", "1,999"},
        {1, false, 0, "K", "100.01", "101"},
        {1, false, 0, "K", "100", "100"},
        {1, false, 0, "K", "1.15", "2"},
        {0, false, 0, "K", "2.5", "3"},
        {2, false, 0, "K", "***", "0"},
        {2, false, 0, "K", "-3.5", "-4"},
        {2, false, 0, "TT", "1234567", "1,234,000"},
        {2, false, 0, "TT", "123.4567", "123.4"},
        {2, false, 0, "TT", "1234", "1,234"},
        {2, false, 0, "TT", "98765.4321", "98,760"},
        {2, false, 0, "TT", "333.333333333333", "333.333"},
        {0, false, 0, "Tp", "12.34", "12.3"},
        {0, false, 0, "Tp", "12.35", "12.4"},
        {2, false, 0, "Tp", "12.39", "12.3"},
        // A figure past the currency's range comes back as it stands, for
        // the reader that refuses it to name it; formatted as 0 it would be
        // stored as a price of 0. At the edge it formats whole.
        {2, false, 0, "K", "922337203685477", "922,337,203,685,477"},
        {2, false, 0, "K", "922337203685478", "922337203685478"},
        {2, false, 0, "T", "922337203685478", "922337203685478"},
        {0, false, 0, "S", "922337203685478", "922337203685478"},
        {2, false, 0, "TT", "922337203685478", "922337203685478"},
        {0, false, 0, "Tp", "922337203685478", "922337203685478"},
    };
    for (const Case& c : cases) {
        CVrkKitei k;
        k.hstype = c.hstype;
        k.TketaFlag = c.tketaFlag;
        k.tketa = c.tketa;
        // Needed after the fields are set: the format strings and the rounding addend are derived
        // values and would otherwise still be those of the defaults.
        k.deriveFormats();
        const QString in = QString::fromUtf8(c.in);
        const std::string method = c.method;
        // A name that matches none of the tests falls through to FormatTp, so a new method needs
        // its own branch here.
        const QString out = method == "S"    ? k.FormatS(in)
                            : method == "T"  ? k.FormatT(in)
                            : method == "K"  ? k.FormatK(in)
                            : method == "TT" ? k.FormatTT(in)
                                             : k.FormatTp(in);
        EXPECT_EQ(out, QString::fromUtf8(c.out))
            << "Format" << method << "(" << c.in << ") hstype " << c.hstype;
    }
}

// Both calls rebuild the format strings, but deriveFormats works from the fields as they are,
// while SetFormat first puts the digits and the rounding type back to the defaults.
TEST_F(CVrkKiteiTest, SetFormatResetsRoundingWhileDeriveFormatsKeepsIt)
{
    CVrkKitei k;
    k.sketa = 2;
    k.tketa = 2;
    k.kketa = 1;
    k.hstype = 0;
    k.deriveFormats();
    EXPECT_EQ(k.sketa, 2);
    // With two digits the quantity format has one fixed and one optional decimal. The two decimals
    // of FmtT are both fixed.
    EXPECT_EQ(k.FmtSInp, QStringLiteral("#0.0#"));
    EXPECT_EQ(k.FmtT, QStringLiteral("#,##0.00"));
    EXPECT_EQ(k.FmtTInp, QStringLiteral("#0.00"));
    EXPECT_EQ(k.FmtK, QStringLiteral("#,##0.0"));
    // Rounding type 0 works by adding a half before cutting; type 2 adds nothing.
    EXPECT_DOUBLE_EQ(k.HsAdd, 0.5);
    k.SetFormat();
    EXPECT_EQ(k.sketa, 3);
    EXPECT_EQ(k.tketa, 0);
    EXPECT_EQ(k.hstype, 2);
    EXPECT_EQ(k.FmtT, QStringLiteral("#,##0"));
    EXPECT_DOUBLE_EQ(k.HsAdd, 0);
}

TEST_F(CVrkKiteiTest, DefaultsSectionRoundTripsThroughTheIniFile)
{
    CVrkKitei k;
    // The section starts out empty, so every key checked below was written by Save.
    k.Filename = iniWith("[既定値2]\r\n");
    k.nengou = QStringLiteral("昭和");
    k.sketa = 2;
    k.tketa = 1;
    k.kketa = 0;
    k.hstype = 1;
    k.dep = 15;
    k.zeiritu = 8.1f;
    k.SketaFlag = false;
    k.TketaFlag = true;
    k.TempleteName = QStringLiteral("\\別.xls");
    k.Save();
    // The float 8.1f has to be written in its short form; widened to double it would print as
    // 8.10000038 or similar.
    EXPECT_EQ(value(k.Filename, QStringLiteral("既定値2"), QStringLiteral("税率")),
              QStringLiteral("8.1"));
    EXPECT_EQ(value(k.Filename, QStringLiteral("既定値2"), QStringLiteral("数量丸め")),
              QStringLiteral("False"));
    // The unit list is stored as one value, joined with a comma and a space, and Read has to split
    // it back into the same five entries.
    EXPECT_EQ(value(k.Filename, QStringLiteral("既定値2"), QStringLiteral("金なし数量非表示単位")),
              QStringLiteral("h, ｈ, 人, 日, hr"));

    // A new object starts from the defaults, and most of the values saved differ from them, so a
    // key that was not read would show.
    CVrkKitei back;
    back.Filename = k.Filename;
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(back.nengou, QStringLiteral("昭和"));
    EXPECT_EQ(back.sketa, 2);
    EXPECT_EQ(back.tketa, 1);
    EXPECT_EQ(back.hstype, 1);
    EXPECT_EQ(back.dep, 15);
    EXPECT_FLOAT_EQ(back.zeiritu, 8.1f);
    EXPECT_FALSE(back.SketaFlag);
    EXPECT_TRUE(back.TketaFlag);
    EXPECT_EQ(back.TempleteName, QStringLiteral("\\別.xls"));
    EXPECT_EQ(back.hiddenQuantityUnits(), k.hiddenQuantityUnits());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkKiteiTest, MissingOrBadKeysGiveDefaultsWithoutAnError)
{
    CVrkKitei k;
    k.Filename = iniWith("[既定値2]\r\n数量桁=abc\r\n端数処理ﾀｲﾌﾟ=0\r\n数量丸め=1\r\n");
    // These are neither in the file nor equal to the defaults. Read must replace them with 10 and
    // 10, so a missing key means the default and not the value held before.
    k.dep = 3;
    k.zeiritu = 5;
    ASSERT_TRUE(k.Read());
    // The text abc is not a number and counts as a missing key.
    EXPECT_EQ(k.sketa, 3);
    EXPECT_EQ(k.hstype, 0);
    EXPECT_EQ(k.dep, 10);
    EXPECT_FLOAT_EQ(k.zeiritu, 10);
    EXPECT_TRUE(k.SketaFlag);
    EXPECT_FALSE(k.TketaFlag);
    // Missing text keys behave differently from numbers: the era becomes empty and does not return
    // to 令和.
    EXPECT_EQ(k.nengou, QString());
    // Splitting an empty value gives a list with one empty string, not an empty list.
    EXPECT_EQ(k.hiddenQuantityUnits(), QStringList{QString()});
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkKiteiTest, MissingFileIsNeitherReadNorCreated)
{
    CVrkKitei k;
    // The folder exists, so a Save that created files would succeed and be caught by the last
    // check.
    k.Filename = folders.workDir() + QStringLiteral("/none.ini");
    k.dep = 7;
    EXPECT_FALSE(k.Read());
    EXPECT_FALSE(k.ReadT());
    EXPECT_FALSE(k.ReadS());
    k.ReadI();
    k.ReadP();
    k.Save();
    k.SaveT();
    k.SaveS();
    k.SaveI();
    k.SaveP();
    // A value that is not the default shows that the failed reads left the object alone and did
    // not reset it.
    EXPECT_EQ(k.dep, 7);
    // With an existing file ReadI would fill in the default title, so empty text shows that it
    // stopped before that.
    EXPECT_TRUE(k.IHyoudai.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(k.Filename));
}

TEST_F(CVrkKiteiTest, ExplorerEditorAndPrintKeysFallBackAndRoundTrip)
{
    CVrkKitei k;
    k.Filename = iniWith("[既定値2]\r\n階層深さ=0\r\n");
    ASSERT_TRUE(k.ReadT());
    EXPECT_EQ(k.DefCodeC, QStringLiteral("Z"));
    EXPECT_EQ(k.SFlagDspMode, QStringLiteral("0"));
    // The 0 in the file is raised to 1, the smallest depth accepted.
    EXPECT_EQ(k.dep, 1);
    // False means that no widths were saved yet. The defaults are still filled in, so the caller
    // can use the widths either way.
    EXPECT_FALSE(k.ReadS());
    EXPECT_DOUBLE_EQ(k.ColWidth1, 3.13);
    EXPECT_DOUBLE_EQ(k.ColWidth11, 29);
    k.ReadI();
    EXPECT_EQ(k.IHyoudai, QStringLiteral("単価一覧表"));
    EXPECT_EQ(k.SHyoudai, QStringLiteral("施工単価"));
    k.ReadP();
    EXPECT_EQ(k.IPageStyle1, QStringLiteral("P."));
    EXPECT_EQ(k.IPagePoint, 1);
    EXPECT_FLOAT_EQ(k.IPagePoint_V, 3);
    EXPECT_EQ(k.IPagePoint_H, 1);

    k.winState = 2;
    k.winLeft = 10;
    k.winTop = 20;
    k.winWidth = 800;
    k.winHeight = 600;
    k.DefCodeK = QStringLiteral("T100");
    k.ColWidth4 = 30.5;
    k.IFooter = QStringLiteral("株式会社");
    k.IPageStyle2 = QStringLiteral("頁");
    k.IPagePoint_V = 4.5f;
    k.SaveT();
    k.SaveS();
    k.SaveI();
    k.SaveP();
    // The window state and position share one key, in the order state, left, top, width, height.
    // The section was not in the file and is added by the save.
    EXPECT_EQ(
        value(k.Filename, QStringLiteral("単価エクスプローラ"), QStringLiteral("MAINWindowSize")),
        QStringLiteral("2,10,20,800,600"));

    CVrkKitei back;
    back.Filename = k.Filename;
    ASSERT_TRUE(back.ReadT());
    EXPECT_EQ(back.winWidth, 800);
    EXPECT_EQ(back.DefCodeK, QStringLiteral("T100"));
    ASSERT_TRUE(back.ReadS());
    EXPECT_DOUBLE_EQ(back.ColWidth4, 30.5);
    // SaveS writes the widths that were not changed too, so this default survives the round trip.
    EXPECT_DOUBLE_EQ(back.ColWidth5, 24.13);
    back.ReadI();
    EXPECT_EQ(back.IFooter, QStringLiteral("株式会社"));
    back.ReadP();
    EXPECT_EQ(back.IPageStyle2, QStringLiteral("頁"));
    EXPECT_FLOAT_EQ(back.IPagePoint_V, 4.5f);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkKiteiTest, ValueWithTooFewFieldsIsReportedAndDefaulted)
{
    CVrkKitei k;
    // The key holds three fields separated by commas, and only the first is given here.
    k.Filename = iniWith("[単価エクスプローラ]\r\n頁付与位置=0\r\n");
    k.ReadP();
    // The field that is present is used, and the other two take the same defaults as when the
    // whole key is missing.
    EXPECT_EQ(k.IPagePoint, 0);
    EXPECT_FLOAT_EQ(k.IPagePoint_V, 3);
    EXPECT_EQ(k.IPagePoint_H, 1);
    // A missing key falls back silently, but a key with too few fields is reported as well as
    // defaulted.
    EXPECT_TRUE(messages.anyContains(QStringLiteral("フィールド番号の指定が不正です")));
}

} // namespace
