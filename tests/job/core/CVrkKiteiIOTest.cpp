/*
 * Checks how the program's defaults travel between the ini files and the globals in VrkDec.
 * kiteiFor binds a CVrkKiteiIO to the ini paths of a ProgramState and to a section number; Read
 * then fills the globals of that section and save writes them out. The globals outlive the test
 * that set them, so a test constructs ProgramState first, whose start-up read refills gKit, and
 * the round trips clear the globals between save and Read: what they compare afterwards comes from
 * the file. One test also passes the same client ini through the library's CVrkKitei.
 */
#include "job/core/CVrkKiteiIO.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "job/core/VrkDec.h"
#include "pricelib/core/CVrkKitei.h"

#include <gtest/gtest.h>

using VrkDec::gKit;

namespace {

// Both paths are set whatever the section, because the sections do not share one file: the rates
// end up in the system ini, the defaults in the client ini.
CVrkKiteiIO kiteiFor(const ProgramState& state, int section)
{
    CVrkKiteiIO io;
    io.setFileNameSystem(state.systemIni());
    io.setFileNameClient(state.clientIni());
    io.setSection(section);
    return io;
}

// What HideTani falls back to when its key is absent or starts with an empty field. The order
// counts, since the lists are compared element by element.
const QStringList kDefaultUnits{QStringLiteral("h"), QStringLiteral("人"), QStringLiteral("日"),
                                QStringLiteral("hr")};

} // namespace

TEST(CVrkKiteiIO, FreshInstallationHasCurrentDefaults)
{
    ProgramState state; // start-up reads section 0 and derives the formats
    EXPECT_EQ(gKit.nengou, QStringLiteral("令和"));
    EXPECT_EQ(gKit.sketa, 2);
    EXPECT_EQ(gKit.tketa, 0);
    EXPECT_EQ(gKit.kketa, 0);
    EXPECT_EQ(gKit.hstype, 2);
    EXPECT_EQ(gKit.dep, 8);
    EXPECT_EQ(gKit.zeiritu, 10);
    EXPECT_FALSE(gKit.SketaFlag);
    EXPECT_FALSE(gKit.TketaFlag);
    EXPECT_EQ(gKit.TumiageFlag, 1);
    EXPECT_EQ(gKit.TempleteName, QStringLiteral("\\土木積算"));
    EXPECT_EQ(gKit.HideTani, kDefaultUnits);
    EXPECT_EQ(gKit.HideTaniCnt(), 4);
    // The formats follow the digit counts above: sketa 2 gives two decimals, tketa and kketa 0
    // give none. The Inp forms leave out the thousands comma.
    EXPECT_EQ(gKit.FmtS, QStringLiteral("#,##0.00"));
    EXPECT_EQ(gKit.FmtSInp, QStringLiteral("#0.00"));
    EXPECT_EQ(gKit.FmtT, QStringLiteral("#,##0"));
    EXPECT_EQ(gKit.FmtTInp, QStringLiteral("#"));
    EXPECT_EQ(gKit.FmtK, QStringLiteral("#,##0"));
    EXPECT_EQ(gKit.HsAdd, 0);
    // No set-unit-price row: the program folder's own unit-price folders.
    EXPECT_EQ(gKit.corvanfol, state.programDir() + QStringLiteral("/Corvan"));
    EXPECT_EQ(gKit.sekotanfol, state.programDir() + QStringLiteral("/Sekotan"));
    EXPECT_EQ(gKit.kisotanfol, state.programDir() + QStringLiteral("/Kisotan"));
    // No client ini at all: the printed table titles.
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[0], QStringLiteral("設計内訳書"));
    // The first and the last of the five titles stand for the whole array.
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[4], QStringLiteral("基礎単価"));
    EXPECT_TRUE(VrkDec::gHyomeiFoot.Footer.isEmpty());
}

TEST(CVrkKiteiIO, StoredValuesConvertAndHandEditedOnesFallBack)
{
    ProgramState state;
    ProgramState::writeText(state.clientIni(), QStringLiteral("[既定値2]\n"
                                                              "年号= 平成 \n"
                                                              "数量桁=2.5\n"
                                                              "単価桁=1.5\n"
                                                              "金額桁=abc\n"
                                                              "端数処理ﾀｲﾌﾟ=0\n"
                                                              "階層深さ=99999999999\n"
                                                              "税率=8\n"
                                                              "数量丸め=True\n"
                                                              "単価丸め=-1\n"
                                                              "積上げ単価フラグ=0\n"
                                                              "金なし数量非表示単位=,m\n"));
    auto io = kiteiFor(state, 0);
    io.Read();
    // Unquoted blanks around a value are dropped, so a text that really has blanks at its ends
    // needs protection when it is saved.
    EXPECT_EQ(gKit.nengou, QStringLiteral("平成"));
    EXPECT_EQ(gKit.sketa, 2); // ties to even
    // 1.5 gives 2 and 2.5 gives 2 as well. Rounding halves up would make the quantity 3, cutting
    // off would make this one 1; the pair of values rules out both.
    EXPECT_EQ(gKit.tketa, 2);
    EXPECT_EQ(gKit.kketa, 0); // no number: the default
    EXPECT_EQ(gKit.hstype, 0);
    EXPECT_EQ(gKit.dep, 8); // beyond 32 bits: the default
    EXPECT_EQ(gKit.zeiritu, 8);
    // True and -1 both count as set.
    EXPECT_TRUE(gKit.SketaFlag);
    EXPECT_TRUE(gKit.TketaFlag);
    EXPECT_EQ(gKit.TumiageFlag, 0);          // only an empty value gives 1
    EXPECT_EQ(gKit.HideTani, kDefaultUnits); // first field empty
    // SetFormat works from what gKit holds now, so it has to follow the Read. tketa 2 gives two
    // decimals, and hstype 0 gives an HsAdd of 0.5 where the default hstype 2 gave 0.
    CVrkKiteiIO::SetFormat();
    EXPECT_EQ(gKit.FmtT, QStringLiteral("#,##0.00"));
    EXPECT_EQ(gKit.HsAdd, 0.5);

    // Digit counts outside 0 to 3, the amount's included, read as defaults.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[既定値2]\n数量桁=-1\n単価桁=3\n金額桁=4\n"));
    // The same object reads the changed file again. -1 and 4 lie just outside the range and 3 is
    // its upper end. Each key falls back by itself: the quantity to 2, the amount to 0, while the
    // unit price keeps its 3.
    io.Read();
    EXPECT_EQ(gKit.sketa, 2);
    EXPECT_EQ(gKit.tketa, 3);
    EXPECT_EQ(gKit.kketa, 0);
}

TEST(CVrkKiteiIO, DefaultsRoundTrip)
{
    ProgramState state;
    // Set after ProgramState, whose start-up read would overwrite them. Apart from the era, the
    // values from here on differ from the defaults (sketa 3 against 2, hstype 1 against 2), so a
    // Read that merely fell back would be caught.
    gKit.corvanfol = QStringLiteral("/data/c");
    gKit.nengou = QStringLiteral("令和");
    gKit.sketa = 3;
    gKit.hstype = 1;
    gKit.TketaFlag = true;
    gKit.TumiageFlag = 0;
    gKit.HideTani = {QStringLiteral("h"), QStringLiteral("人")};
    const KiteiRec written = gKit;
    auto io = kiteiFor(state, 0);
    ASSERT_TRUE(io.save());
    // The units are stored in CP932, joined by a comma and a blank, with a CRLF line end. The
    // blank is not part of the second unit: the list read back below equals the one saved.
    EXPECT_TRUE(TestFolders::readFile(state.clientIni()).contains(text::toCp932(u"=h, 人\r\n")));
    gKit = {};
    io.Read();
    EXPECT_EQ(gKit.corvanfol, written.corvanfol);
    EXPECT_EQ(gKit.sketa, 3);
    EXPECT_EQ(gKit.hstype, 1);
    EXPECT_TRUE(gKit.TketaFlag);
    // Still false although TketaFlag was saved as true, so the two flags do not share a key.
    EXPECT_FALSE(gKit.SketaFlag);
    EXPECT_EQ(gKit.TumiageFlag, 0);
    EXPECT_EQ(gKit.HideTani, written.HideTani);
}

TEST(CVrkKiteiIO, HiddenUnitsHoldThirtyOneReadingAndSaving)
{
    ProgramState state;
    QStringList units;
    for (int i = 1; i <= 31; ++i)
        units << QStringLiteral("u%1").arg(i);
    // 31 units are the most that save accepts, and they must come back complete and in order.
    gKit.HideTani = units;
    auto io = kiteiFor(state, 0);
    ASSERT_TRUE(io.save());
    gKit = {};
    io.Read();
    EXPECT_EQ(gKit.HideTani, units);

    const QByteArray before = TestFolders::readFile(state.clientIni());
    // One unit too many: save refuses the whole record instead of cutting the list, and the file
    // stays the same byte for byte.
    gKit.HideTani = units + QStringList{QStringLiteral("u32")};
    EXPECT_FALSE(io.save());
    EXPECT_EQ(TestFolders::readFile(state.clientIni()), before);

    // A file edited by hand can still hold 32 units. Read then stops at 31; it neither fails nor
    // falls back to the four default units.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[既定値2]\n金なし数量非表示単位=%1\n")
                                .arg((units + QStringList{QStringLiteral("u32")}).join(u',')));
    io.Read();
    EXPECT_EQ(gKit.HideTaniCnt(), 31);
}

TEST(CVrkKiteiIO, EmptyConditionalFolderTakesTheFirstSetOrTheProgramFolders)
{
    ProgramState state;
    // An empty 条件単価 makes Read pass over the other two folders too, although both are filled: the
    // result is the program's own Sekotan folder, not /x/s.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[既定値1]\n条件単価=\n施工単価=/x/s\n基礎単価=/x/k\n"));
    auto io = kiteiFor(state, 0);
    io.Read();
    EXPECT_EQ(gKit.sekotanfol, state.programDir() + QStringLiteral("/Sekotan"));

    // With a row in TanFol.inf, the same ini takes its three folders from that row instead of the
    // program folder. Backslashes come back as slashes: D:\t\c reads as D:/t/c.
    ProgramState::writeText(
        state.clientDir() + QStringLiteral("/TanFol.inf"),
        QStringLiteral("1,1,\"標準\",\"D:\\t\\c\",\"D:\\t\\s\",\"D:\\t\\k\"\n"));
    io.Read();
    EXPECT_EQ(gKit.corvanfol, QStringLiteral("D:/t/c"));
    EXPECT_EQ(gKit.kisotanfol, QStringLiteral("D:/t/k"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 1);

    // A filled 条件単価 makes the ini win over TanFol.inf, which is still there. The other two are
    // then taken as they stand, so an empty one stays empty and gets no substitute.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[既定値1]\n条件単価=C:\\c\n施工単価=\n基礎単価=\n"));
    io.Read();
    EXPECT_EQ(gKit.corvanfol, QStringLiteral("C:/c"));
    EXPECT_TRUE(gKit.sekotanfol.isEmpty());
}

TEST(CVrkKiteiIO, TitlesPageOptionsAndRatesRoundTrip)
{
    ProgramState state;
    // An ini without any titles. With no ini at all the printed titles would appear, as in the
    // first test; once the file exists, a missing title reads as empty.
    ProgramState::writeText(state.clientIni(), QStringLiteral("[クライアント]\n"));
    auto titles = kiteiFor(state, 9);
    titles.Read();
    EXPECT_TRUE(VrkDec::gHyomeiFoot.Hyoudai[0].isEmpty()); // the file exists

    // The third title is empty on purpose: it has to come back empty, not as a default.
    VrkDec::gHyomeiFoot.Hyoudai = {QStringLiteral("内訳"), QStringLiteral("一位"), QString(),
                                   QStringLiteral("共通"), QStringLiteral("基礎")};
    VrkDec::gHyomeiFoot.Footer = QStringLiteral("株式会社 翠嶺");
    VrkDec::gPageOpt = {QStringLiteral("- "), QStringLiteral(" -"), 1, 12.5f, 2};
    VrkDec::gKeihiRitu = {QStringLiteral("1.5"), QStringLiteral("30.2")};
    // The three sections hold the titles, the page options and the rates between them; each is
    // saved by an object of its own.
    for (const int section : {9, 10, 7})
        ASSERT_TRUE(kiteiFor(state, section).save()) << section;
    const HyomeiFootRec hyomei = VrkDec::gHyomeiFoot;
    VrkDec::gHyomeiFoot = {};
    VrkDec::gPageOpt = {};
    VrkDec::gKeihiRitu = {};
    for (const int section : {9, 10, 7})
        kiteiFor(state, section).Read();
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai, hyomei.Hyoudai);
    EXPECT_EQ(VrkDec::gHyomeiFoot.Footer, hyomei.Footer);
    EXPECT_EQ(VrkDec::gPageOpt.IPageStyle1, QStringLiteral("- "));
    EXPECT_EQ(VrkDec::gPageOpt.IPageStyle2, QStringLiteral(" -"));
    EXPECT_EQ(VrkDec::gPageOpt.IPagePoint, 1);
    // 12.5 has an exact binary form, so the floats can be compared for equality after the trip
    // through text.
    EXPECT_EQ(VrkDec::gPageOpt.IPagePoint_V, 12.5f);
    EXPECT_EQ(VrkDec::gPageOpt.IPagePoint_H, 2);
    EXPECT_EQ(VrkDec::gKeihiRitu.Genba, QStringLiteral("30.2"));
    // The rates go to the system ini, unlike the titles and defaults.
    EXPECT_TRUE(TestFolders::readFile(state.systemIni()).contains(text::toCp932(u"[経費率]")));
}

// Every text of the defaults is read as the first comma field of its key, the
// library's defaults reading the era and the template whole: a text with a
// comma, a quote or blanks at its ends comes back whole to both.
TEST(CVrkKiteiIO, TextsWithCommasQuotesAndBlanksReadBackWhole)
{
    ProgramState state;
    for (const QString& text :
         {QStringLiteral("令,和"), QStringLiteral("\"令和\""), QStringLiteral(" 令和 ")}) {
        // The folders and the template get the text as a suffix, so the awkward character sits
        // inside or at the end of a longer value. The era, units, titles, footer, page styles and
        // rates take it bare.
        gKit.corvanfol = QStringLiteral("/単価/条件") + text;
        gKit.sekotanfol = QStringLiteral("/単価/施工") + text;
        gKit.kisotanfol = QStringLiteral("/単価/基礎") + text;
        gKit.nengou = text;
        gKit.TempleteName = QStringLiteral("\\様式") + text;
        gKit.HideTani = {text, QStringLiteral("人")};
        VrkDec::gHyomeiFoot.Hyoudai = {text, text, text, text, text};
        VrkDec::gHyomeiFoot.Footer = text;
        VrkDec::gPageOpt = {text, text, 1, 3, 1};
        VrkDec::gKeihiRitu = {text, text};
        for (const int section : {0, 9, 10, 7})
            ASSERT_TRUE(kiteiFor(state, section).save()) << section;
        // The expected values must be copied before gKit is cleared for the read.
        const KiteiRec kit = gKit;
        gKit = {};
        VrkDec::gHyomeiFoot = {};
        VrkDec::gPageOpt = {};
        VrkDec::gKeihiRitu = {};
        for (const int section : {0, 9, 10, 7})
            kiteiFor(state, section).Read();
        EXPECT_EQ(gKit.corvanfol, kit.corvanfol);
        EXPECT_EQ(gKit.sekotanfol, kit.sekotanfol);
        EXPECT_EQ(gKit.kisotanfol, kit.kisotanfol);
        EXPECT_EQ(gKit.nengou, text);
        EXPECT_EQ(gKit.TempleteName, kit.TempleteName);
        EXPECT_EQ(gKit.HideTani, kit.HideTani);
        EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[4], text);
        EXPECT_EQ(VrkDec::gHyomeiFoot.Footer, text);
        EXPECT_EQ(VrkDec::gPageOpt.IPageStyle1, text);
        EXPECT_EQ(VrkDec::gPageOpt.IPageStyle2, text);
        EXPECT_EQ(VrkDec::gKeihiRitu.Kyotu, text);

        // The library keeps the values in its own members, not in gKit, and is pointed at the very
        // file the main program has just saved.
        CVrkKitei library;
        library.Filename = state.clientIni();
        ASSERT_TRUE(library.Read());
        EXPECT_EQ(library.nengou, text);
        EXPECT_EQ(library.TempleteName, kit.TempleteName);
        EXPECT_EQ(library.hiddenQuantityUnits(), kit.HideTani);

        // And what the library writes, the main program reads.
        library.nengou = QStringLiteral("平成") + text;
        // Save follows a Read, so the library writes back the units it found. The era differs from
        // the one saved before, which proves that the next Read sees the library's text.
        library.Save();
        kiteiFor(state, 0).Read();
        EXPECT_EQ(gKit.nengou, library.nengou);
        EXPECT_EQ(gKit.HideTani, kit.HideTani);
    }
}

// A folder the reader's buffer would cut is refused before anything is
// written, so the defaults never come back half old, half new.
TEST(CVrkKiteiIO, DefaultsTooLongForTheReaderAreNotWrittenAtAll)
{
    ProgramState state;
    // Gives the refused save below an intact file that it could damage.
    ASSERT_TRUE(kiteiFor(state, 0).save());
    const QByteArray before = TestFolders::readFile(state.clientIni());
    // The era alone would be fine. It is changed so that a save which wrote it before noticing the
    // long folder would alter the file.
    gKit.nengou = QStringLiteral("平成");
    // 254 bytes, and the comma calls for two quotes more.
    gKit.kisotanfol = QStringLiteral("/") + QStringLiteral("基").repeated(126) + u',';
    EXPECT_FALSE(kiteiFor(state, 0).save());
    EXPECT_EQ(TestFolders::readFile(state.clientIni()), before);
}

TEST(CVrkKiteiIO, UnknownSectionIsReported)
{
    ProgramState state;
    // Has to exist before the calls below, because it collects the messages they raise.
    ScriptedMessages messages;
    auto io = kiteiFor(state, 3);
    io.Read();
    EXPECT_FALSE(io.save());
    // One message from Read and one from save.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("Sectionのﾌﾟﾛﾊﾟﾃｨｰが不正です"));
    // Neither the start-up read nor the refused save creates the ini.
    EXPECT_FALSE(QFile::exists(state.clientIni()));
}
