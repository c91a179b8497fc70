#include "design/ui/tableinput/HyoFigures.h"

#include "platform/vb/TypedFigure.h"

#include <gtest/gtest.h>

namespace {

// A stored figure shows as the one reader of figures forms it with every
// digit it holds, however it is spelled; what is no figure shows as stored.
TEST(HyoFigures, AStoredFigureShowsAsTheReaderFormsIt)
{
    const struct
    {
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {u"464250", u"464,250"},
        {u"464,250", u"464,250"},
        {u"371.4", u"371.4"},
        {u"12.0009", u"12.0009"},
        {u"17600.5", u"17,600.5"},
        {u"-1234567", u"-1,234,567"},
        {u"-0.5", u"-0.5"},
        {u"0", u"0"},
        {u"1250.0", u"1,250"},
        {u"0012", u"12"},
        {u"-0", u"0"},
        {u"4,64250", u"464,250"},
        {u"１２５０", u"1,250"},
        {u" 1250 ", u"1,250"},
        {u"99999999999999", u"99,999,999,999,999"},
        {u"1e3", u"1,000"},
        {u"", u""},
        {u"  ", u"  "},
        {u"abc", u"abc"},
        {u"1.2.3", u"1.2.3"},
        {u"1e2000000", u"1e2000000"},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        EXPECT_EQ(HyoFigures::stored(stored), QString::fromUtf16(c.shown)) << qPrintable(stored);
        const vb::TypedFigure read = vb::TypedFigure::read(stored);
        if (read.isNumber()) {
            EXPECT_EQ(HyoFigures::stored(stored), read.separated()) << qPrintable(stored);
        }
    }
}

// A figure the grid gives back unchanged is written as the job spelled it;
// a changed one as shown; a 変更 figure stored empty takes the spelling of
// the 当初 figure it equals, as the side switch copied it.
TEST(HyoFigures, AFigureLeftAsItWasKeepsItsStoredSpelling)
{
    SekkeiHyoInp::Sheet held;
    held.no = 7;
    held.gen = {QStringLiteral("1250"), QStringLiteral("371.4"), QStringLiteral("464250")};
    held.hen = {QString(), QStringLiteral("380"), QStringLiteral("ｘ")};
    SekkeiHyoInp::Folder heldFolder;
    heldFolder.sheets = {held};

    SekkeiHyoInp::Sheet given;
    given.sourceNo = 7;
    given.gen = {QStringLiteral("1,250"), QStringLiteral("371.4"), QStringLiteral("482,820")};
    given.hen = {QStringLiteral("1,250"), QStringLiteral("380"), QStringLiteral("ｘ")};
    SekkeiHyoInp::Sheet added = given;
    added.sourceNo = 0;
    SekkeiHyoInp::Folders folders(1);
    folders[0].sheets = {given, added};
    HyoFigures::keepStoredSpelling(folders, {heldFolder});

    const SekkeiHyoInp::Sheet& kept = folders[0].sheets[0];
    EXPECT_EQ(kept.gen, (std::array<QString, 3>{QStringLiteral("1250"), QStringLiteral("371.4"),
                                                QStringLiteral("482,820")}));
    EXPECT_EQ(kept.hen, (std::array<QString, 3>{QStringLiteral("1250"), QStringLiteral("380"),
                                                QStringLiteral("ｘ")}));
    // A new sheet has no spelling to keep.
    EXPECT_EQ(folders[0].sheets[1].gen, added.gen);
}

} // namespace
