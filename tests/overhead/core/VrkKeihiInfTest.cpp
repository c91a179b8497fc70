#include "overhead/core/VrkKeihiInf.h"

#include "KeihiTestParam.h"
#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using vb::Currency;

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

Currency dec(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text)).value();
}

QString shippedFile(const QString& name)
{
    return shippedData(QStringLiteral("program/") + name);
}

class VrkKeihiInfTest : public ::testing::Test
{
protected:
    QString landPath() const { return folders.programDir() + QStringLiteral("/keihi.inf"); }
    QString agriPath() const { return folders.programDir() + QStringLiteral("/keihiN.inf"); }
    void writeLand() const
    {
        ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
    }

    TestFolders folders;
    ScriptedMessages messages;
};

TEST_F(VrkKeihiInfTest, ReadsEveryFieldOfTheLayout)
{
    writeLand();
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(p.Version, QStringLiteral("試験用"));
    EXPECT_EQ(p.Date, QStringLiteral("2022/04/01"));
    ASSERT_EQ(p.KosyuCnt(), 2);
    EXPECT_EQ(p.Kosyu[1].No, 2);
    EXPECT_EQ(p.Kosyu[1].Name, QStringLiteral("トンネル工事"));
    ASSERT_EQ(p.TaisyoCnt(), 2);
    EXPECT_EQ(p.Taisyo[1].Midasi[2], QStringLiteral("30億円を超えるもの"));
    EXPECT_EQ(p.Taisyo[1].Jogen, yen(3'000'000'000));
    const KeihiRituGyo& row = p.Tbl(1).Gyo[0];
    EXPECT_EQ(row.LowRitu, dec("12.5"));
    EXPECT_DOUBLE_EQ(row.A, 231.7303);
    EXPECT_DOUBLE_EQ(row.B, -0.1870824);
    EXPECT_EQ(row.HighRitu, dec("4.8"));
    EXPECT_EQ(row.TaisyoNo, 1);
    EXPECT_TRUE(row.HoseiUse);
    EXPECT_FALSE(p.Tbl(2).Gyo[1].HoseiUse);
    EXPECT_EQ(p.Tbl(3).Gyo[0].TaisyoNo, 2);
    EXPECT_EQ(p.Tbl(3).Hosei[1], dec("1.04"));
    EXPECT_EQ(p.Tbl(5).Hosei[4], yen(2));
    EXPECT_EQ(p.ImageB, dec("-0.1"));
    EXPECT_EQ(p.ImageMax, yen(1'000'000'000));

    // The agriculture reader leaves out the snow grades and the image-up.
    KeihiParam n;
    ASSERT_TRUE(VrkKeihi::ReadKeihiFile(n, landPath(), KeihiFamily::Agriculture));
    EXPECT_EQ(n.Tbl(5).Hosei[4], Currency());
    EXPECT_EQ(n.ImageMax, Currency());
    EXPECT_EQ(n.Tbl(4).HoseiCnt, 0);
}

TEST_F(VrkKeihiInfTest, ReportsAMissingOrInconsistentSection)
{
    const QString fault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");
    const auto readWith = [&](const QString& from, const QString& to) {
        QString text = QString::fromUtf8(keihitest::LandFile);
        if (!from.isEmpty())
            text.replace(from, to);
        EXPECT_TRUE(keihitest::writeFile(landPath(), text::toCp932(text)));
        messages.clear();
        KeihiParam p;
        EXPECT_FALSE(VrkKeihi::ReadKeihiInf(p));
        EXPECT_EQ(messages.count(), 1);
        return std::make_pair(messages.lastPrompt(), p);
    };
    // A missing file reads as all sections missing.
    {
        KeihiParam p;
        EXPECT_FALSE(VrkKeihi::ReadKeihiInf(p));
        EXPECT_EQ(messages.lastPrompt(), fault + QStringLiteral("[工種]"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("ｴﾗｰ"));
    }
    const struct
    {
        const char* from;
        const char* to;
        const char* item;
    } cases[] = {
        {"[地域区分]\r\ncnt=2", "[地域区分]\r\ncnt=0", "[地域]"},
        {"[対象額区分]\r\ncnt=2", "[対象額区分]\r\ncnt=x", "[対象額区分]"},
        {"[現場管理費]", "[現場管理]", "[現場管理費]"},
        {"[共通仮設費]\r\ncnt=2", "[共通仮設費]\r\ncnt=-1", "[共通仮設費]"},
        {"[一般管理費]", "[一般]", "[一般管理費]"},
        // Read whole, but not usable by the computation.
        {"01=,, 12.5, 231.7303, -0.1870824, 4.8, 1, True",
         "01=,, 12.5, 231.7303, -0.1870824, 4.8, 3, True", "[共通仮設費]"},
        {"[共通仮設費]\r\ncnt=2", "[共通仮設費]\r\ncnt=1", "[共通仮設費]"},
        {"01=,, 23.57, -4.97813, 56.918, 9.74, 2", "01=,, 23.57, -4.97813, 56.918, 9.74, 0",
         "[一般管理費]"},
        {"[地域区分]\r\ncnt=2", "[地域区分]\r\ncnt=6", "[地域]"},
        // A figure read whole, not by its leading digits nor as 0.
        {"01=,, 39, 258.5811", "01=,, 39x, 258.5811", "[現場管理費]"},
        {"-0.1870824, 4.8, 1, True", "-0.1870824, abc, 1, True", "[共通仮設費]"},
        {"01=,, 23.57, -4.97813", "01=,, 23.57, -4.9-7813", "[一般管理費]"},
        {"補正値2=0.4, 0.8", "補正値2=0.4, ０．８ｘ", "[現場管理費]"},
        {"6000000, 1000000000\r\n", "6000000, 99999999999999999999\r\n", "[対象額区分]"},
        {"イメージアップ費率=7.3", "イメージアップ費率=abc", "[イメージアップ経費]"},
        {"比率=1000000000, 0.92", "比率=1000000000, 0.9.2", "[イメージアップ経費]"},
    };
    for (const auto& c : cases) {
        const auto [prompt, p] = readWith(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(prompt, fault + QString::fromUtf8(c.item)) << c.from;
    }
    // What was read before the stop stays.
    const auto [prompt, p] =
        readWith(QStringLiteral("[共通仮設費]\r\ncnt=2"), QStringLiteral("[共通仮設費]\r\ncnt=0"));
    EXPECT_EQ(p.KosyuCnt(), 2);
    EXPECT_EQ(p.Tbl(2).GyoCnt(), 2);
    EXPECT_EQ(p.Tbl(1).GyoCnt(), 0);
}

// A count beyond the rows present stops at the first missing row: before,
// the reader made room for and walked every counted row, so a count of
// hundreds of millions hung the overhead windows or ran out of memory.
TEST_F(VrkKeihiInfTest, ACountBeyondTheRowsStopsAtTheFirstMissingRow)
{
    const QString fault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");
    const struct
    {
        const char* from;
        const char* to;
        const char* item;
    } cases[] = {
        {"[工種]\r\ncnt=2", "[工種]\r\ncnt=800000000", "[工種]"},
        {"[地域区分]\r\ncnt=2", "[地域区分]\r\ncnt=800000000", "[地域]"},
        {"[地域区分]\r\ncnt=2", "[地域区分]\r\ncnt=3000000", "[地域]"},
        {"[対象額区分]\r\ncnt=2", "[対象額区分]\r\ncnt=2147483647", "[対象額区分]"},
        {"[現場管理費]\r\ncnt=2", "[現場管理費]\r\ncnt=900000000", "[現場管理費]"},
        {"[一般管理費]\r\ncnt=1", "[一般管理費]\r\ncnt=2000000000", "[一般管理費]"},
        // A row left out within the count, and one left blank.
        {"[工種]\r\ncnt=2\r\n01=", "[工種]\r\ncnt=2\r\n00=", "[工種]"},
        {"[地域区分]\r\ncnt=2\r\n01=", "[地域区分]\r\ncnt=2\r\n01= \r\n00=", "[地域]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        QString text = QString::fromUtf8(keihitest::LandFile);
        ASSERT_TRUE(text.contains(QString::fromUtf8(c.from)));
        text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        ASSERT_TRUE(keihitest::writeFile(landPath(), text::toCp932(text)));
        messages.clear();
        KeihiParam p;
        EXPECT_FALSE(VrkKeihi::ReadKeihiInf(p));
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), fault + QString::fromUtf8(c.item));
        EXPECT_LE(p.Kosyu.capacity(), 16);
        EXPECT_LE(p.Chiiki.capacity(), 16);
        EXPECT_LE(p.Taisyo.capacity(), 16);
        for (int t = 1; t <= 3; ++t)
            EXPECT_LE(p.Tbl(t).Gyo.capacity(), 16);
    }
    // The list of 工種 alone stops there too.
    QString text = QString::fromUtf8(keihitest::LandFile);
    text.replace(QStringLiteral("[工種]\r\ncnt=2"), QStringLiteral("[工種]\r\ncnt=800000000"));
    ASSERT_TRUE(keihitest::writeFile(landPath(), text::toCp932(text)));
    messages.clear();
    QList<QPair<QString, QString>> list;
    EXPECT_EQ(VrkKeihi::ReadKosyuList(list, landPath()), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(messages.lastPrompt(), fault + QStringLiteral("[工種]"));
}

TEST(VrkKeihiMidasiTest, CaptionsFromTheBounds)
{
    const struct
    {
        qint64 lower;
        qint64 upper;
        const char* captions[3];
    } cases[] = {
        {3'000, 10'000'000, {"3000円以下", "3000円を超え1000万円以下", "1000万円を超えるもの"}},
        {10'000, 100'000'000, {"1万円以下", "1万円を超え1億円以下", "1億円を超えるもの"}},
        {15'000'000,
         150'000'000,
         {"1500万円以下", "1500万円を超え1.5億円以下", "1.5億円を超えるもの"}},
        {9'999, 3'000'000'000, {"9999円以下", "9999円を超え30億円以下", "30億円を超えるもの"}},
    };
    for (const auto& c : cases) {
        KeihiTaisyoKbn bracket;
        bracket.Kagen = yen(c.lower);
        bracket.Jogen = yen(c.upper);
        VrkKeihi::MakeMidasi(bracket);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bracket.Midasi[size_t(i)], QString::fromUtf8(c.captions[i])) << c.lower;
    }
}

// Writing then reading gives back every number, name and flag; the captions
// are rebuilt from the bounds; DATE and keys the record does not write stay.
TEST_F(VrkKeihiInfTest, WriteThenReadRoundTrip)
{
    QString text = QString::fromUtf8(keihitest::LandFile);
    text.replace(QStringLiteral("補正値=2, 0, 0, 0"),
                 QStringLiteral("補正値=2, 1.25, 0.5, 0, 0.75\r\nメモ=残る"));
    text.replace(
        QStringLiteral("[地域区分]\r\ncnt=2\r\n01=大都市\r\n02=地方部"),
        QStringLiteral("[地域区分]\r\ncnt=5\r\n01=大都市\r\n02=地方部\r\n03=a\r\n04=b\r\n05=c"));
    ASSERT_TRUE(keihitest::writeFile(landPath(), text::toCp932(text)));
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    EXPECT_EQ(p.Tbl(1).HoseiCnt, 5);

    p.Version = QStringLiteral("改定版");
    p.Date = QStringLiteral("never written");
    p.Kosyu[0].Name = QStringLiteral("河川工事（改）");
    p.Taisyo[0].Kagen = yen(3'000);
    p.Taisyo[0].Jogen = yen(10'000'000);
    p.Taisyo[0].Midasi = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    p.Tbl(2).Gyo[0].A = 1234.567;
    p.Tbl(2).Gyo[0].B = -0.12345678; // a Single keeps seven digits
    p.Tbl(2).Gyo[1].HoseiUse = true;
    p.Tbl(3).Hosei[3] = dec("1.0125");
    p.ImageFix = dec("0.875");
    ASSERT_TRUE(VrkKeihi::WriteKeihiInf(p));
    EXPECT_EQ(messages.count(), 0);

    const QString file = landPath();
    EXPECT_EQ(ini::readValue(file, QStringLiteral("経費計算"), QStringLiteral("DATE")),
              QStringLiteral("2022/04/01"));
    EXPECT_EQ(ini::readValue(file, QStringLiteral("共通仮設費"), QStringLiteral("メモ")),
              QStringLiteral("残る"));
    EXPECT_EQ(ini::readValue(file, QStringLiteral("現場管理費"), QStringLiteral("01")),
              QStringLiteral(",, 39, 1234.567, -0.1234568, 21.5, 1, True"));
    EXPECT_EQ(ini::readValue(file, QStringLiteral("一般管理費"), QStringLiteral("01")),
              QStringLiteral(",, 23.57, -4.97813, 56.918, 9.74, 2"));

    KeihiParam back;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(back));
    EXPECT_EQ(back.Date, QStringLiteral("2022/04/01"));
    EXPECT_EQ(back.Version, p.Version);
    EXPECT_EQ(back.Kosyu[0].Name, p.Kosyu[0].Name);
    EXPECT_EQ(back.Taisyo[0].Midasi[0], QStringLiteral("3000円以下"));
    EXPECT_EQ(back.Taisyo[0].Midasi[1], QStringLiteral("3000円を超え1000万円以下"));
    EXPECT_EQ(back.Taisyo[0].Midasi[2], QStringLiteral("1000万円を超えるもの"));
    EXPECT_DOUBLE_EQ(back.Tbl(2).Gyo[0].A, 1234.567);
    EXPECT_DOUBLE_EQ(back.Tbl(2).Gyo[0].B, -0.1234568);
    EXPECT_TRUE(back.Tbl(2).Gyo[1].HoseiUse);
    EXPECT_EQ(back.Tbl(3).Hosei[3], dec("1.0125"));
    EXPECT_EQ(back.ImageFix, dec("0.875"));
    // The fifth region's correction survives.
    EXPECT_EQ(back.ChiikiCnt(), 5);
    EXPECT_EQ(back.Tbl(1).Hosei[4], dec("0.75"));
    EXPECT_EQ(back.Tbl(5).Hosei, p.Tbl(5).Hosei);
    for (int t = 1; t <= 3; ++t) {
        ASSERT_EQ(back.Tbl(t).GyoCnt(), p.Tbl(t).GyoCnt());
        for (int i = 0; i < p.Tbl(t).GyoCnt(); ++i) {
            EXPECT_EQ(back.Tbl(t).Gyo[i].LowRitu, p.Tbl(t).Gyo[i].LowRitu);
            EXPECT_EQ(back.Tbl(t).Gyo[i].HighRitu, p.Tbl(t).Gyo[i].HighRitu);
            EXPECT_EQ(back.Tbl(t).Gyo[i].TaisyoNo, p.Tbl(t).Gyo[i].TaisyoNo);
        }
    }
}

// The version and each 工種 or 地域 name are read as the first comma field
// of their key: one holding a comma, in quotes or with blanks at its ends is
// written so that it comes back as it was ("R6,改定" came back as "R6"), and
// files written before read as they always did.
TEST_F(VrkKeihiInfTest, TextsReadBackWhole)
{
    ASSERT_TRUE(keihitest::writeFile(landPath(), keihitest::landBytes()));
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    EXPECT_EQ(p.Version, QStringLiteral("試験用"));
    const QStringList texts = {QStringLiteral("R6,改定"),    QStringLiteral(" v1 "),
                               QStringLiteral("\"q\""),      QStringLiteral("\"河川\"工事"),
                               QStringLiteral(" 道路工事 "), QString(127, u'版')};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        p.Version = text;
        p.Kosyu[0].Name = text;
        p.Chiiki[1].Name = text;
        ASSERT_TRUE(VrkKeihi::WriteKeihiInf(p));
        KeihiParam back;
        ASSERT_TRUE(VrkKeihi::ReadKeihiInf(back));
        EXPECT_EQ(back.Version, text);
        EXPECT_EQ(back.Kosyu[0].Name, text);
        EXPECT_EQ(back.Chiiki[1].Name, text);
        QList<QPair<QString, QString>> list;
        ASSERT_EQ(VrkKeihi::ReadKosyuList(list, landPath()), 2);
        EXPECT_EQ(list[0].second, text);
    }
    // A plain text is written as it always was.
    p.Version = QStringLiteral("R6");
    ASSERT_TRUE(VrkKeihi::WriteKeihiInf(p));
    EXPECT_TRUE(TestFolders::readFile(landPath()).contains("Version=R6\r\n"));
    EXPECT_EQ(messages.count(), 0);
}

// A text the reader would cut (more than 254 bytes once written) fails the
// whole write, naming its key, and the file stays as it was.
TEST_F(VrkKeihiInfTest, ATextTheReaderWouldCutIsNotWritten)
{
    writeLand();
    const QByteArray before = TestFolders::readFile(landPath());
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    const struct
    {
        std::function<void(KeihiParam&)> change;
        const char* key;
    } cases[] = {
        {[](KeihiParam& q) { q.Version = QString(128, u'版'); }, "[経費計算] Version"},
        // 126 double-byte characters and a comma fit only without quotes.
        {[](KeihiParam& q) { q.Version = QString(126, u'版') + u','; }, "[経費計算] Version"},
        {[](KeihiParam& q) { q.Kosyu[1].Name = QString(255, u'a'); }, "[工種] 02"},
        {[](KeihiParam& q) { q.Chiiki[0].Name = QString(128, u'都'); }, "[地域区分] 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        messages.clear();
        KeihiParam bad = p;
        c.change(bad);
        EXPECT_FALSE(VrkKeihi::WriteKeihiInf(bad));
        EXPECT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastPrompt().contains(QString::fromUtf8(c.key) +
                                                   QStringLiteral(" が長すぎます")))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(TestFolders::readFile(landPath()), before);
    }
    EXPECT_TRUE(VrkKeihi::TextFits(QString(127, u'版')));
    EXPECT_FALSE(VrkKeihi::TextFits(QString(126, u'版') + u','));
}

// The writer never leaves what its own reader refuses. An emptied name was
// written as "01=" (and one of full-width blanks as "01=　"), a row the
// reader takes as missing; a record read in part from a refused file was
// written with a count of 0 under every section it had not reached. Each now
// fails the write naming it, before the file is replaced, in both families.
TEST_F(VrkKeihiInfTest, AWriteItsReaderWouldRefuseLeavesTheFile)
{
    writeLand();
    ASSERT_TRUE(keihitest::writeFile(agriPath(), keihitest::landBytes()));
    const QString refusedFile = folders.programDir() + QStringLiteral("/refused.inf");
    QString refused = QString::fromUtf8(keihitest::LandFile);
    refused.replace(QStringLiteral("01=河川工事"), QStringLiteral("01="));
    ASSERT_TRUE(keihitest::writeFile(refusedFile, text::toCp932(refused)));
    const struct
    {
        KeihiFamily family;
        std::function<void(KeihiParam&)> change;
        const char16_t* named;
    } cases[] = {
        {KeihiFamily::Land, [](KeihiParam& q) { q.Kosyu[0].Name.clear(); },
         u"[工種] 01 の名称が入力されていません"},
        {KeihiFamily::Land, [](KeihiParam& q) { q.Chiiki[1].Name = QStringLiteral("　　"); },
         u"[地域区分] 02 の名称が入力されていません"},
        {KeihiFamily::Agriculture, [](KeihiParam& q) { q.Kosyu[1].Name = QStringLiteral("　"); },
         u"[工種] 02 の名称が入力されていません"},
        {KeihiFamily::Land,
         [&](KeihiParam& q) {
             EXPECT_FALSE(VrkKeihi::ReadKeihiFile(q, refusedFile, KeihiFamily::Land));
         },
         u"書き込む内容が不正です ==> [工種]"},
        {KeihiFamily::Agriculture, [](KeihiParam& q) { q.Tbl(KeihiTblKyotu).Gyo.removeLast(); },
         u"書き込む内容が不正です ==> [共通仮設費]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.named).toStdString());
        const QString path = c.family == KeihiFamily::Land ? landPath() : agriPath();
        const QByteArray before = TestFolders::readFile(path);
        KeihiParam p;
        ASSERT_TRUE(VrkKeihi::ReadKeihiFile(p, path, c.family));
        c.change(p);
        messages.clear();
        EXPECT_FALSE(VrkKeihi::WriteKeihiFile(p, path, c.family));
        EXPECT_EQ(messages.count(), 1);
        EXPECT_TRUE(
            messages.lastPrompt().startsWith(QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが保存できません")));
        EXPECT_TRUE(messages.lastPrompt().endsWith(QString::fromUtf16(c.named)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(TestFolders::readFile(path), before);
    }

    // A name of ASCII blanks is written in quotes and reads back as it was:
    // the writer refuses what its reader would take as missing, no more.
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    p.Kosyu[0].Name = QStringLiteral("  ");
    messages.clear();
    ASSERT_TRUE(VrkKeihi::WriteKeihiInf(p));
    KeihiParam back;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(back));
    EXPECT_EQ(back.Kosyu[0].Name, QStringLiteral("  "));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(VrkKeihiInfTest, AgricultureFileWrittenFreshHasNoSnowOrImageUp)
{
    writeLand();
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiFile(p, landPath(), KeihiFamily::Agriculture));
    ASSERT_TRUE(VrkKeihi::WriteKeihiNInf(p));
    const QString file = agriPath();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(
        ini::readValue(file, QStringLiteral("現場管理費"), QStringLiteral("補正値2")).isEmpty());
    EXPECT_TRUE(ini::readSection(file, QStringLiteral("イメージアップ経費")).isEmpty());
    KeihiParam back;
    ASSERT_TRUE(VrkKeihi::ReadKeihiNInf(back));
    EXPECT_EQ(back.KosyuCnt(), 2);
}

TEST_F(VrkKeihiInfTest, AWriteFailureIsReportedAndLeavesTheFile)
{
    writeLand();
    const QByteArray before = TestFolders::readFile(landPath());
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    p.Version = QStringLiteral("変更");

    // A name the file's code page cannot hold fails the whole write.
    KeihiParam bad = p;
    bad.Kosyu[0].Name = QStringLiteral("河川\U0001F600");
    EXPECT_FALSE(VrkKeihi::WriteKeihiInf(bad));
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが保存できません")));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("[工種] 01")));
    EXPECT_EQ(TestFolders::readFile(landPath()), before);

    // A file that cannot be read is not replaced.
    messages.clear();
    ASSERT_TRUE(QDir(folders.programDir()).mkdir(QStringLiteral("keihiN.inf")));
    EXPECT_FALSE(VrkKeihi::WriteKeihiNInf(p));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(QFileInfo(agriPath()).isDir());

    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";
    messages.clear();
    QFile::setPermissions(folders.programDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool written = VrkKeihi::WriteKeihiInf(p);
    QFile::setPermissions(folders.programDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_TRUE(
        messages.lastPrompt().contains(QStringLiteral("フォルダに書き込む権限がありません")));
    EXPECT_EQ(TestFolders::readFile(landPath()), before);
}

// A parameter file is a few kilobytes: the readers and the writers refuse
// one larger than the download's limit before reading it, and one that
// cannot be read at all (a folder in its place), naming the file; a file
// that is not there still reads as one without sections.
TEST_F(VrkKeihiInfTest, AFileTooLargeOrUnreadableIsRefusedNamingIt)
{
    writeLand();
    QFile file(landPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.write(QByteArray(VrkKeihi::KeihiInfSizeLimit, ';')));
    file.close();
    const QByteArray before = TestFolders::readFile(landPath());
    const QString tooLarge = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが大きすぎます（上限1MB）");
    KeihiParam p;
    EXPECT_FALSE(VrkKeihi::ReadKeihiInf(p));
    EXPECT_EQ(messages.lastPrompt(),
              tooLarge + QStringLiteral("\r\n") + QDir::toNativeSeparators(landPath()));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("ｴﾗｰ"));
    EXPECT_EQ(p.KosyuCnt(), 0);
    QList<QPair<QString, QString>> list;
    EXPECT_EQ(VrkKeihi::ReadKosyuList(list, landPath()), 0);
    EXPECT_TRUE(messages.lastPrompt().startsWith(tooLarge));
    writeLand();
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    ASSERT_TRUE(keihitest::writeFile(landPath(), before));
    messages.clear();
    EXPECT_FALSE(VrkKeihi::WriteKeihiInf(p));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが保存できません\r\n") +
                                         QDir::toNativeSeparators(landPath()) +
                                         QStringLiteral("\r\n") + tooLarge);
    EXPECT_EQ(TestFolders::readFile(landPath()), before);

    ASSERT_TRUE(QDir(folders.programDir()).mkdir(QStringLiteral("keihiN.inf")));
    EXPECT_FALSE(VrkKeihi::ReadKeihiNInf(p));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙを読み込めません\r\n") +
                                         QDir::toNativeSeparators(agriPath()));

    ASSERT_TRUE(QDir(folders.programDir()).rmdir(QStringLiteral("keihiN.inf")));
    EXPECT_FALSE(VrkKeihi::ReadKeihiNInf(p));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> [工種]"));
}

// A file its own readers would refuse is never written. Up to the limit the
// file is written and reads back; one bracket row past it the write is
// refused before anything is written, naming the limit, and the file stays.
TEST_F(VrkKeihiInfTest, AWriteStopsAtTheSizeItsReadersTake)
{
    writeLand();
    const QByteArray land = TestFolders::readFile(landPath());
    KeihiParam p;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(p));
    const KeihiTaisyoKbn bracket = p.Taisyo[0];
    const auto withBrackets = [&](int count) {
        KeihiParam q = p;
        q.Taisyo = QList<KeihiTaisyoKbn>(count, bracket);
        return q;
    };
    // The most bracket rows whose file is written, each try on the file as
    // it was.
    int fits = 2;
    int past = 40'000;
    while (past - fits > 1) {
        const int middle = (fits + past) / 2;
        ASSERT_TRUE(keihitest::writeFile(landPath(), land));
        KeihiParam q = withBrackets(middle);
        if (VrkKeihi::WriteKeihiInf(q))
            fits = middle;
        else
            past = middle;
    }
    ASSERT_TRUE(keihitest::writeFile(landPath(), land));
    KeihiParam atLimit = withBrackets(fits);
    ASSERT_TRUE(VrkKeihi::WriteKeihiInf(atLimit));
    const qint64 room = VrkKeihi::KeihiInfSizeLimit - QFileInfo(landPath()).size();
    ASSERT_GE(room, 0);
    atLimit.Version += QString(room, u'x');
    ASSERT_TRUE(keihitest::writeFile(landPath(), land));
    messages.clear();
    ASSERT_TRUE(VrkKeihi::WriteKeihiInf(atLimit));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(QFileInfo(landPath()).size(), VrkKeihi::KeihiInfSizeLimit);
    KeihiParam back;
    ASSERT_TRUE(VrkKeihi::ReadKeihiInf(back));
    EXPECT_EQ(back.TaisyoCnt(), fits);

    const QByteArray written = TestFolders::readFile(landPath());
    KeihiParam pastLimit = atLimit;
    pastLimit.Taisyo.append(bracket);
    EXPECT_FALSE(VrkKeihi::WriteKeihiInf(pastLimit));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが保存できません\r\n") +
                  QDir::toNativeSeparators(landPath()) +
                  QStringLiteral("\r\n経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが大きすぎます（上限1MB）"));
    EXPECT_TRUE(TestFolders::readFile(landPath()) == written);
    EXPECT_EQ(QDir(folders.programDir()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("keihi.inf")});
}

TEST_F(VrkKeihiInfTest, KosyuListOfAFile)
{
    writeLand();
    QList<QPair<QString, QString>> list;
    EXPECT_EQ(VrkKeihi::ReadKosyuList(list, landPath()), 2);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1], qMakePair(QStringLiteral("02"), QStringLiteral("トンネル工事")));
    EXPECT_EQ(VrkKeihi::ReadKosyuList(list, agriPath()), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> [工種]"));
}

// The shipped files read without a message, compute a plausible overhead, and
// say that their figures are samples.
TEST_F(VrkKeihiInfTest, ShippedFilesReadAndCompute)
{
    for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
        const QString name = family == KeihiFamily::Land ? QStringLiteral("keihi.inf")
                                                         : QStringLiteral("keihiN.inf");
        KeihiParam p;
        ASSERT_TRUE(VrkKeihi::ReadKeihiFile(p, shippedFile(name), family)) << name.toStdString();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_TRUE(p.Version.contains(QStringLiteral("見本値"))) << name.toStdString();
        // Only the bounds of 一般管理費等率 were published; its coefficients
        // are worked out from them, and no 契約保証 figure is held.
        EXPECT_TRUE(p.Version.contains(QStringLiteral("導出した係数")) ||
                    p.Version.contains(QStringLiteral("係数はその上下限から導出")))
            << name.toStdString();
        EXPECT_FALSE(p.Version.contains(QStringLiteral("契約保証"))) << name.toStdString();
        for (int kosyu = 1; kosyu <= p.KosyuCnt(); ++kosyu) {
            for (int chiiki = 1; chiiki <= p.ChiikiCnt(); ++chiiki) {
                KeihiInput in;
                in.KosyuNo = kosyu;
                in.ChiikiNo = chiiki;
                in.Cyokko = yen(50'000'000);
                in.MaebaraiWari = yen(40);
                KeihiResult r;
                QString error;
                ASSERT_TRUE(VrkKeihi::CalcKeihi(family, in, r, p, &error)) << error.toStdString();
                // Overheads between a fifth and a whole of the direct cost.
                EXPECT_GT(r.KojiKakaku, yen(60'000'000));
                EXPECT_LT(r.KojiKakaku, yen(100'000'000));
            }
        }
        // The bracket captions in the file are the ones a write rebuilds.
        for (KeihiTaisyoKbn bracket : p.Taisyo) {
            const auto stored = bracket.Midasi;
            VrkKeihi::MakeMidasi(bracket);
            EXPECT_EQ(bracket.Midasi, stored);
        }
    }
}

} // namespace
