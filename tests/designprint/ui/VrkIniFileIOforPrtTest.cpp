/*
 * Checks how print settings travel between the ini files and their parameter records. In these
 * calls the first argument selects the direction, 3 to read and 4 to write, and the result tells
 * whether the request was carried out. One key holds a whole record as a comma-separated list, so
 * the tests look at rounding, short or empty fields, texts that contain commas, and defaults for
 * absent keys. Values are planted with put() or written by the code itself, then read back into a
 * record or as raw text.
 */
#include "designprint/ui/VrkIniFileIOforPrt.h"

#include "ProgramState.h"
#include "design/core/CVrkGouParam.h"
#include "designprint/core/VrkPrtParam.h"
#include "platform/ini/ProfileUty.h"

#include <gtest/gtest.h>

namespace {

class PrintSettingsTest : public ::testing::Test
{
protected:
    // Writes to the client ini file unless system is set. The ASSERT leaves just this helper when
    // it fails, not the test that called it.
    void put(const QString& section, const QString& key, const QString& value,
             bool system = false)
    {
        ASSERT_TRUE(ProfileUty::PutIniValue(
            {system ? state.systemIni() : state.clientIni(), section, key}, value));
    }
    // Returns the stored list as one string, so the exact text of the file can be compared,
    // separators included.
    QString get(const QString& section, const QString& key)
    {
        QStringList values;
        QString whole;
        (void)ProfileUty::GetIniValues({state.clientIni(), section, key}, values, &whole);
        return whole;
    }

    ProgramState state;
};

TEST_F(PrintSettingsTest, ReadsNumbersRoundedHalfToEven)
{
    struct Case
    {
        const char* value;
        std::array<qint32, 7> expected; // PageDisp … Kananuki
    } cases[] = {
        {"1,5,1,2,0,1,0", {1, 5, 1, 2, 0, 1, 0}},
        {"1.5,2.5,0.5,-1.5,3,,1", {2, 2, 0, -2, 3, 0, 1}},
        // Fields that are missing or no number keep what the record held.
        {"1,x,1", {1, 9, 1, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        put(QStringLiteral("印刷"), QStringLiteral("単価表パラメータ"), QString::fromLatin1(c.value));
        PrtSekkeiParam p;
        // The 9 marks members the read did not touch. With "1,x,1" the second field is no number
        // and the last four are missing, so those five stay 9.
        p.FirstPageNo = p.FooterPoint_H = p.GouDisp = p.CodeDisp = p.Kananuki = 9;
        ASSERT_TRUE(VrkIniFileIOforPrt::TankahyoParam(3, p));
        const std::array<qint32, 7> got = {p.PageDisp, p.FirstPageNo, p.FooterDisp, p.FooterPoint_H,
                                           p.GouDisp,  p.CodeDisp,    p.Kananuki};
        EXPECT_EQ(got, c.expected) << c.value;
    }
}

TEST_F(PrintSettingsTest, ShortListsKeepTheLaterMembers)
{
    // Four fields fill the first four members; the ones set below must survive because the list
    // ends before them.
    put(QStringLiteral("設計書"), QStringLiteral("号パラメータ"), QStringLiteral("1,0,1,1"));
    CVrkGouParam p;
    p.top = QStringLiteral("第");
    p.Kubun = QStringLiteral("K");
    p.flgKyotu = 1;
    ASSERT_TRUE(VrkIniFileIOforPrt::GouParam(3, p));
    EXPECT_EQ(p.FuyoType, 1);
    EXPECT_EQ(p.Jun, 0);
    EXPECT_EQ(p.sekkeiGen, 1);
    EXPECT_EQ(p.sekkeiHen, 1);
    EXPECT_EQ(p.top, QStringLiteral("第"));
    EXPECT_EQ(p.Kubun, QStringLiteral("K"));
    EXPECT_EQ(p.flgKyotu, 1);
}

TEST_F(PrintSettingsTest, SummaryStyleZeroReadsAsUpright)
{
    ::SoukatuParam p;
    // A value other than 1, so that the check shows the read has set it even though the key does
    // not exist.
    p.InsatuYoshiki = 3;
    ASSERT_TRUE(VrkIniFileIOforPrt::SoukatuParam(3, p)); // no key at all
    EXPECT_EQ(p.InsatuYoshiki, 1);
    put(QStringLiteral("印刷"), QStringLiteral("総括表パラメータ"),
        QStringLiteral("0,1,総括表,1,1,1,1,2,内訳,0,1,0,1"));
    ASSERT_TRUE(VrkIniFileIOforPrt::SoukatuParam(3, p));
    EXPECT_EQ(p.InsatuYoshiki, 1);
    EXPECT_EQ(p.HyoName, QStringLiteral("総括表"));
    EXPECT_EQ(p.FooterPoint_H, 2);
    EXPECT_EQ(p.UtiTitle, QStringLiteral("内訳"));
    EXPECT_EQ(p.NameWrap, 1);
}

TEST_F(PrintSettingsTest, WritesBackWhatReadsBack)
{
    ::HyoInpParam p{1, 1, 2, QStringLiteral("設計書（表入力）")};
    ASSERT_TRUE(VrkIniFileIOforPrt::HyoInpParam(4, p));
    EXPECT_EQ(get(QStringLiteral("印刷"), QStringLiteral("設計書作成（表入力）パラメータ")),
              QStringLiteral("1,1,2,設計書（表入力）"));
    ::HyoInpParam back;
    ASSERT_TRUE(VrkIniFileIOforPrt::HyoInpParam(3, back));
    EXPECT_EQ(back.HyoTitle, p.HyoTitle);
    EXPECT_EQ(back.FooterPoint_H, 2);

    // A text among the numbers keeps a comma, a quote and blanks at its ends,
    // and the fields after it stay in their places.
    CVrkGouParam gou;
    gou.HyoName = QStringLiteral("一位単価");
    ASSERT_TRUE(VrkIniFileIOforPrt::GouParam(4, gou));
    // Empty texts are written as empty fields and keep their commas, so every later value stays at
    // its position.
    EXPECT_EQ(get(QStringLiteral("設計書"), QStringLiteral("号パラメータ")),
              QStringLiteral("0,1,0,0,,,,,,,,,一位単価,,,,0,0,"));
    for (const QString& text :
         {QStringLiteral("一位,単価"), QStringLiteral("\"一位\""), QStringLiteral(" 一位 ")}) {
        gou.HyoName = text;
        gou.Kubun = QStringLiteral("区分") + text;
        // Stands as a marker: were the comma inside a text taken for a separator, the fields would
        // shift and this would not read back as 1.
        gou.flgKyotu = 1;
        ASSERT_TRUE(VrkIniFileIOforPrt::GouParam(4, gou));
        CVrkGouParam read;
        ASSERT_TRUE(VrkIniFileIOforPrt::GouParam(3, read));
        EXPECT_EQ(read.HyoName, text);
        EXPECT_EQ(read.Kubun, gou.Kubun);
        EXPECT_EQ(read.flgKyotu, 1);
    }

    ::MituParam m{1, 0, 2};
    // A direction other than 3 and 4 is refused with false.
    EXPECT_FALSE(VrkIniFileIOforPrt::MituParam(5, m));
    ::CyosyoParam c{1, 1, 1, 1};
    ASSERT_TRUE(VrkIniFileIOforPrt::CyosyoParam(4, c));
    EXPECT_EQ(get(QStringLiteral("印刷"), QStringLiteral("調書等パラメータ")), QStringLiteral("1,1,1,1"));
}

TEST_F(PrintSettingsTest, CsvTypeDefaultsToA)
{
    QString type;
    ASSERT_TRUE(VrkIniFileIOforPrt::CsvType(3, type));
    EXPECT_EQ(type, QStringLiteral("A"));
    // This setting is read from the system ini file, hence the last argument. It cannot be
    // written: direction 4 returns false.
    put(QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ"), QStringLiteral("B"), true);
    ASSERT_TRUE(VrkIniFileIOforPrt::CsvType(3, type));
    EXPECT_EQ(type, QStringLiteral("B"));
    EXPECT_FALSE(VrkIniFileIOforPrt::CsvType(4, type));
}

} // namespace
