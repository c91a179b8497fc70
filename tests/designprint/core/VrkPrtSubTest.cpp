/*
 * Checks the copy of a design document that is made for printing, the keys that pick folders,
 * sheets and unit prices, and the report of a job that cannot be loaded. The copy checks start
 * from the fixture document, adjust it where needed, run BuildPrintSekkei and look folders up by
 * position or with child. Positions in the copy differ from those in the source, because summary
 * lines are placed between the cost folders. The key checks read the fixture document directly.
 */
#include "designprint/core/VrkPrtSub.h"

#include "PrintFixtures.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"

#include <gtest/gtest.h>

namespace {

using printfixtures::document;
using printfixtures::folder;

QStringList topTitles(const CVrkSekkei& d)
{
    QStringList titles;
    for (const CVrkFol& f : d.fol)
        titles.append(f.Title);
    return titles;
}

// Searches the direct sub-folders only and gives the first with this title, or null. The pointer
// leads into the parent's own list and holds only as long as that list is left alone.
const CVrkFol* child(const CVrkFol& parent, const QString& title)
{
    for (const CVrkFol& f : parent.fol) {
        if (f.Title == title)
            return &f;
    }
    return nullptr;
}

TEST(PrintCopy, PlacesTheSummaryLinesBetweenTheCostFolders)
{
    const CVrkSekkei source = document();
    CVrkSekkei copy;
    EXPECT_EQ(VrkPrtSub::BuildPrintSekkei(2, 0, source, copy), 0);
    // Only the last 共通仮設費 folder is copied; the summary lines carry the
    // overhead table's amounts of both sides.
    EXPECT_EQ(topTitles(copy), (QStringList{"工事区分A", "工事区分B", "直接工事費", "共通仮設費Y",
                                            "純工事費", "現場管理費", "工事原価", "一般管理費",
                                            "工事価格", "消費税等相当額", "工事費計"}));
    EXPECT_EQ(copy.fol[2].Kubun, 5);
    EXPECT_EQ(copy.fol[2].kingakuGen, QStringLiteral("1000000"));
    EXPECT_EQ(copy.fol[2].kingakuHen, QStringLiteral("1100000"));
    const CVrkFol* kyotu = child(copy.fol[3], QStringLiteral("共通仮設費"));
    ASSERT_TRUE(kyotu);
    EXPECT_EQ(kyotu->Kubun, 5);
    EXPECT_EQ(kyotu->Level, 2);
    EXPECT_EQ(kyotu->kingakuGen, QStringLiteral("50000"));
    ASSERT_TRUE(child(copy.fol[5], QStringLiteral("現場管理費")));
    ASSERT_TRUE(child(copy.fol[7], QStringLiteral("一般管理費")));

    // With the last source folder gone, 一般管理費 vanishes from the copy and 工事価格 follows 工事原価
    // directly. The reused copy is filled anew, or the titles from index 6 on would not be these
    // four.
    CVrkSekkei noIppan = source;
    noIppan.fol.removeLast();
    VrkPrtSub::BuildPrintSekkei(2, 0, noIppan, copy);
    EXPECT_EQ(topTitles(copy).mid(6), (QStringList{"工事原価", "工事価格", "消費税等相当額", "工事費計"}));
}

TEST(PrintCopy, SharesTheUnitPricesAndCopiesTheFolders)
{
    const CVrkSekkei source = document();
    CVrkSekkei copy;
    VrkPrtSub::BuildPrintSekkei(2, 0, source, copy);
    // Equal data pointers show that both documents share one list. constData does not detach, so
    // the comparison itself leaves the sharing as it is.
    EXPECT_EQ(copy.KisoTanGen.constData(), source.KisoTanGen.constData());
    EXPECT_EQ(copy.SekouTanHen.constData(), source.SekouTanHen.constData());
    EXPECT_EQ(copy.Title.corvanfol, source.Title.corvanfol);
    // Writing through the copy has to separate its folders and sheets from the source's, which
    // must keep 掘削.
    copy.fol[0].fol[0].tanka[0].meisyo = QStringLiteral("変えた");
    EXPECT_EQ(source.fol[0].fol[0].tanka[0].meisyo, QStringLiteral("掘削"));
}

TEST(PrintCopy, AddsTheImageUpRateSheetByModeAndSide)
{
    struct Case
    {
        int mode;
        int side;
        qint64 gen;
        qint64 hen;
        bool added;
    };
    // In mode 1 the chosen side's rate decides: side 1 has 0 here and adds nothing, side 0 has
    // 1000 and adds the sheet, and side 2 adds none even with both rates set. In mode 2 a rate on
    // either side is enough.
    const Case cases[] = {
        {1, 1, 1000, 0, false}, {1, 0, 1000, 0, true}, {1, 2, 1000, 1000, false},
        {2, 0, 1000, 0, true},  {2, 0, 0, 700, true},  {2, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        CVrkSekkei source = document();
        source.Keihi.Gen().ImageRitu = vb::Currency::fromInteger(c.gen).value();
        source.Keihi.Hen().ImageRitu = vb::Currency::fromInteger(c.hen).value();
        CVrkSekkei copy;
        VrkPrtSub::BuildPrintSekkei(c.mode, c.side, source, copy);
        const CVrkFol* tumiage = child(copy.fol[3], QStringLiteral("共通仮設費(積上)"));
        EXPECT_EQ(tumiage != nullptr, c.added) << c.mode << " " << c.side;
        if (!tumiage)
            continue;
        const CVrkFol* image = child(*tumiage, QStringLiteral("イメージアップ経費"));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->tanka.size(), 1);
        const CVrkTanka& t = image->tanka[0];
        EXPECT_EQ(t.meisyo, QStringLiteral("イメージアップ経費(率計上)"));
        EXPECT_EQ(t.sakuseikubun, 3);
        EXPECT_TRUE(t.flgHenko);
        ASSERT_EQ(t.Gen.gyo.size(), 1);
        // Both sides get a price line even when one rate is zero: for 0 and 700 the texts are 0
        // and 700.
        EXPECT_EQ(t.Gen.gyo[0].tanka, QString::number(c.gen));
        EXPECT_EQ(t.Hen.gyo[0].tanka, QString::number(c.hen));
        EXPECT_EQ(t.Hen.gyo[0].gyotype, 4);
    }
}

TEST(PrintCopy, PutsTheRateSheetIntoAnExistingImageUpFolder)
{
    CVrkSekkei source = document();
    CVrkFol tumiage = folder(QStringLiteral("共通仮設費(積上)"), 2, 2);
    CVrkFol image = folder(QStringLiteral("イメージアップ経費"), 2, 3);
    image.tanka.append(printfixtures::sheet(QStringLiteral("看板"), 1));
    tumiage.fol.append(image);
    // Index 3 is the 共通仮設費 folder that reaches the copy; a folder added to the one before it would
    // not be printed.
    source.fol[3].fol.append(tumiage);
    source.Keihi.Gen().ImageRitu = vb::Currency::fromInteger(500).value();
    CVrkSekkei copy;
    VrkPrtSub::BuildPrintSekkei(2, 0, source, copy);
    const CVrkFol& copied = copy.fol[3];
    ASSERT_EQ(copied.fol.size(), 2); // 共通仮設費(積上) and the summary line
    const CVrkFol& sheets = copied.fol[0].fol[0];
    ASSERT_EQ(sheets.tanka.size(), 2);
    EXPECT_EQ(sheets.tanka[0].meisyo, QStringLiteral("看板"));
    EXPECT_EQ(sheets.tanka[1].meisyo, QStringLiteral("イメージアップ経費(率計上)"));
}

TEST(PrintKeys, ResolveFoldersSheetsAndUnitPrices)
{
    const CVrkSekkei d = document();
    struct Case
    {
        const char* key;
        int folder;     // FolderByKey
        int sheet;      // SheetByKey
        const char* title; // the folder or sheet found
    };
    // Numbers in a key count from 1, a slash ends a folder and an underscore a sheet: 1/1/2_ is
    // the second sheet in the first sub-folder of the first folder. A leading 0/ gives -1, but a 0
    // further down, as in 1/0/, is an index error.
    const Case cases[] = {
        {"1/", 0, -1, "工事区分A"},
        {"1/1/", 0, -1, "工種A1"},
        {"1/1/2_", 0, 0, "盛土"},
        {"0/", -1, -1, ""},
        {"1/1/0_", 0, -1, ""},
        {"", -1, -1, ""},
        {"abc", -1, -1, ""},
        // The document changed after the key was made: an error, never a
        // read past the end.
        {"9/", VrkPrtSub::KeyIndexError, VrkPrtSub::KeyIndexError, ""},
        {"1/5/", VrkPrtSub::KeyIndexError, VrkPrtSub::KeyIndexError, ""},
        {"1/0/", VrkPrtSub::KeyIndexError, VrkPrtSub::KeyIndexError, ""},
        {"1/1/9_", 0, VrkPrtSub::KeyIndexError, ""},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const CVrkFol* f = nullptr;
        int position = -1;
        EXPECT_EQ(VrkPrtSub::FolderByKey(d, key, f, &position), c.folder) << c.key;
        const CVrkTanka* t = nullptr;
        EXPECT_EQ(VrkPrtSub::SheetByKey(d, key, t), c.sheet) << c.key;
        if (c.sheet == 0) {
            EXPECT_EQ(t->meisyo, QString::fromUtf8(c.title));
        } else if (c.folder == 0 && key.endsWith(u'/')) {
            EXPECT_EQ(f->Title, QString::fromUtf8(c.title));
        }
    }
    const CVrkFol* f = nullptr;
    int position = 0;
    ASSERT_EQ(VrkPrtSub::FolderByKey(d, QStringLiteral("1/1/2_"), f, &position), 0);
    // The position is the offset at which the folder part 1/1/ ends and the sheet number begins, 4
    // characters in.
    EXPECT_EQ(position, 4);

    const CVrkKisoTan* k = nullptr;
    EXPECT_EQ(VrkPrtSub::KisoTanByKey(1, d, QStringLiteral("2"), k), 0);
    EXPECT_EQ(k->kisotan.tanka, QStringLiteral("2200"));
    for (const char* key : {"0", "4", "-1", "x"})
        EXPECT_EQ(VrkPrtSub::KisoTanByKey(0, d, QString::fromUtf8(key), k), -1) << key;
    const CVrkSekouTan* s = nullptr;
    EXPECT_EQ(VrkPrtSub::SekouTanByKey(0, d, QStringLiteral("1"), s), 0);
    EXPECT_EQ(VrkPrtSub::SekouTanByKey(1, d, QStringLiteral("2"), s), -1);
}

TEST(PrintData, ReportsAJobThatCannotBeRead)
{
    ProgramState state;
    CVrkSekkei d;
    QString message;
    // Only the opening sentence and the blank line are compared; the text after them is left open.
    EXPECT_NE(VrkPrtSub::LoadPrintData(state.programDir() + QStringLiteral("/none"),
                                       QStringLiteral("nojob"), d, message),
              0);
    EXPECT_TRUE(message.startsWith(QStringLiteral("工事タイトルが読み込めません\n\n"))) << qPrintable(message);
}

} // namespace
