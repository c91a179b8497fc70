/*
 * Checks the copying of a sheet together with the construction unit prices it uses, from the small
 * text helpers up to the whole operation. Formula references are rewritten, a free serial code is
 * found for each copy, and CopyTankaWithSekou joins these steps, then recalculates both sides;
 * when it fails, the document's collections must be as before. The last test covers the question
 * asked when one market code carries several prices. Message boxes are scripted, so each test can
 * read the prompt and supply the answer.
 */
#include "design/core/VrkSekkeiCom2.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKiteiIO.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace VrkSekkeiCom2;

// Builds a side whose rows hold nothing but a formula, which is all the reference helpers are
// tested on.
CVrkTankaS sideWith(const QStringList& formulas)
{
    CVrkTankaS side;
    for (const QString& siki : formulas) {
        CVrkTankaGyo row;
        row.siki = siki;
        side.gyo.append(row);
    }
    return side;
}

QStringList formulasOf(const CVrkTankaS& side)
{
    QStringList out;
    for (const CVrkTankaGyo& row : side.gyo)
        out << row.siki;
    return out;
}

TEST(ReplaceSikiRefsTest, RenamesWholeCodeReferencesOnly)
{
    // A code matches only as a whole name between $ and its ending. The ending is written back in
    // upper case, so $a0010_t becomes $XA0010_T, and the new text is not searched again, or A0010
    // inside XA0010 would be replaced twice.
    const struct
    {
        const char* oldCode;
        const char* newCode;
        const char* before;
        const char* after;
    } cases[] = {
        // Every ending, any case, each occurrence once, even when the new
        // code holds the old one.
        {"A0010", "XA0010", "<K>$A0010_K*2+$a0010_t-$A0010_s|9",
         "<K>$XA0010_K*2+$XA0010_T-$XA0010_S|9"},
        // The tail or head of a longer code is another code.
        {"AB", "X", "<K>$AB_K+$ABC_K+$XAB_K|", "<K>$X_K+$ABC_K+$XAB_K|"},
        {"ABC", "X", "<K>$AB_K|", "<K>$AB_K|"},
        // Row numbers and classifications are no codes.
        {"AB", "X", "<K>#1_K+!AB_K+%AB_T|", "<K>#1_K+!AB_K+%AB_T|"},
        // Blanks around the code, and a mark that opens a new reference.
        {"AB", "X", "<S>$ AB _S*$Q$AB_K|", "<S>$X_S*$Q$X_K|"},
        // The numeric form after "|" is left alone.
        {"AB", "X", "<S>2|$AB_K", "<S>2|$AB_K"},
        {"AB", "X", "", ""},
    };
    for (const auto& c : cases) {
        const QString oldCode = QString::fromUtf8(c.oldCode);
        const QString newCode = QString::fromUtf8(c.newCode);
        // The second row holds no reference and must come back unchanged, which also shows that
        // the pass goes over the rows without disturbing others.
        CVrkTankaS side = sideWith({QString::fromUtf8(c.before), QStringLiteral("<K>1|1")});
        ReplaceSikiRefs(side, oldCode, newCode);
        EXPECT_EQ(formulasOf(side),
                  QStringList({QString::fromUtf8(c.after), QStringLiteral("<K>1|1")}))
            << c.before;

        // The overload for a construction unit price must give the same result as the one for a
        // sheet side.
        CSekou sekou;
        sekou.gyo.append(CGyo());
        sekou.gyo[0].siki = QString::fromUtf8(c.before);
        ReplaceSikiRefs(sekou, oldCode, newCode);
        EXPECT_EQ(sekou.gyo[0].siki, QString::fromUtf8(c.after)) << c.before;
    }
}

TEST(SikiCodeRefToRowRefTest, CodeReferencesBecomeRowReferences)
{
    // The code matches in any case and becomes row 3, with the blanks around the operator kept.
    // $A00100_K is a longer code and stays, and the empty formula must not trip the loop.
    CVrkTankaS side = sideWith({QStringLiteral("<K>$a0010_t * 2 + $A00100_K|"), QString()});
    SikiCodeRefToRowRef(side, QStringLiteral("A0010"), 3);
    EXPECT_EQ(side.gyo[0].siki, QStringLiteral("<K>#3_T * 2 + $A00100_K|"));

    // Two references in one formula are both turned, and the row number may have more than one
    // digit.
    CSekou sekou;
    sekou.gyo.append(CGyo());
    sekou.gyo[0].siki = QStringLiteral("<S>$A1_S+$A1_K|");
    SikiCodeRefToRowRef(sekou, QStringLiteral("a1"), 12);
    EXPECT_EQ(sekou.gyo[0].siki, QStringLiteral("<S>#12_S+#12_K|"));
}

CVrkSekouTan sekouWithCode(const QString& code)
{
    CVrkSekouTan entry;
    entry.Sekou.CODE = code;
    return entry;
}

TEST(GetCopyCodeTest, TakesTheFirstFreeSerialAfterTwelveCharacters)
{
    // The code is cut to 12 characters before ~ and two digits are added, so a copy's code has at
    // most 15: the M of the 13-character code is lost.
    QList<CVrkSekouTan> collection;
    EXPECT_EQ(GetCopyCode(collection, QStringLiteral("ABCDEFGHIJKLM")),
              QStringLiteral("ABCDEFGHIJKL~01"));
    // The lower-case ~02 counts as taken, since codes are compared without regard to case; 01 to
    // 03 are used and 04 is next.
    collection << sekouWithCode(QStringLiteral("ABCDEFGHIJKL~01"))
               << sekouWithCode(QStringLiteral("abcdefghijkl~02"))
               << sekouWithCode(QStringLiteral("ABCDEFGHIJKL~03"));
    EXPECT_EQ(GetCopyCode(collection, QStringLiteral("ABCDEFGHIJKLM")),
              QStringLiteral("ABCDEFGHIJKL~04"));
    // A code shorter than 12 characters is neither cut nor padded, and its serials are counted
    // apart from those of other codes.
    EXPECT_EQ(GetCopyCode(collection, QStringLiteral("A0001")), QStringLiteral("A0001~01"));
    // Fills the serials still free, so that all of 01 to 99 are taken and the empty string reports
    // that no code is left.
    for (int n = 4; n <= 99; ++n)
        collection << sekouWithCode(
            QStringLiteral("ABCDEFGHIJKL~%1").arg(n, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(GetCopyCode(collection, QStringLiteral("ABCDEFGHIJKL")), QString());

    const CodeMap map = {{QStringLiteral("A0001"), QStringLiteral("A0001~01")},
                         {QStringLiteral("B0002"), QStringLiteral("B0002~01")}};
    // The result is the pair's position in the map, found in any case; -1 means the code has no
    // pair.
    EXPECT_EQ(FindCodePair(QStringLiteral("b0002"), map), 1);
    EXPECT_EQ(FindCodePair(QStringLiteral("C0003"), map), -1);
}

CVrkKisoTan basicPrice(const QString& code, const QString& himoku, const QString& price)
{
    CVrkKisoTan entry;
    entry.kisotan.CODE = code;
    entry.kisotan.Name = code;
    entry.kisotan.HimokuCode = himoku;
    entry.kisotan.tanka = price;
    return entry;
}

CGyo sekouRow(const QString& code, const QString& amount, const QString& siki = QString())
{
    CGyo row;
    row.CODE = code;
    row.amount = amount;
    row.siki = siki;
    return row;
}

// The amount of 1 makes the unit price equal to the sum of its rows, which keeps the expected
// figures easy to follow.
CVrkSekouTan construction(const QString& code, const QList<CGyo>& rows)
{
    CVrkSekouTan entry;
    entry.Sekou.CODE = code;
    entry.Sekou.Name = code;
    entry.Sekou.amount = QStringLiteral("1");
    entry.Sekou.gyo = rows;
    return entry;
}

CVrkTankaGyo sheetRow(int type, const QString& code, const QString& quantity,
                      const QString& siki = QString())
{
    CVrkTankaGyo row;
    row.gyotype = type;
    row.Code = code;
    row.Suryo = quantity;
    row.siki = siki;
    return row;
}

QStringList codesOf(const QList<CVrkSekouTan>& collection)
{
    QStringList out;
    for (const CVrkSekouTan& entry : collection)
        out << entry.Sekou.CODE;
    return out;
}

QStringList codesOf(const CVrkTankaS& side)
{
    QStringList out;
    for (const CVrkTankaGyo& row : side.gyo)
        out << row.Code;
    return out;
}

// A job whose sheet uses A0001 twice and A0002, which uses A0001 too; both
// sides hold the same unit prices. Its unit-price databases are empty: the
// copy recalculates from the job's own unit prices.
class CopyTankaWithSekouTest : public ::testing::Test
{
protected:
    // Prepares the calculation settings and the empty databases before filling the job. A failed
    // ASSERT here keeps the test body from running on a half-built job.
    void SetUp() override
    {
        CVrkKiteiIO io;
        io.setSection(0);
        io.setFileNameSystem(state.systemIni());
        io.setFileNameClient(state.clientIni());
        io.Read();
        VrkDec::gKit.dep = 8;
        CVrkKiteiIO::SetFormat();

        const QString folder = state.folders().workDir();
        QString error;
        ASSERT_TRUE(UnitPriceFixture::make(folder + QStringLiteral("/Tan.ktd"),
                                           {QStringLiteral("Tan.ktd.sql")},
                                           QStringLiteral("dozoruz"), error)
                        .isOpen())
            << error.toStdString();
        ASSERT_TRUE(UnitPriceFixture::make(folder + QStringLiteral("/Tan.std"),
                                           {QStringLiteral("Tan.std.sql")},
                                           QStringLiteral("dozoruz"), error)
                        .isOpen())
            << error.toStdString();
        // All three folders point to the place where the two databases were just made.
        doc.Title.kisotanfol = folder;
        doc.Title.sekotanfol = folder;
        doc.Title.corvanfol = folder;

        // These prices give A0001 = 1 × 20,000 + 2 × 1,000 = 22,000. A0002 is 2 × 22,000 + 0.5 ×
        // 20,000 + 0.1 × 44,000 = 58,400, its last row being a formula on its own A0001 row.
        const QList<CVrkKisoTan> basics = {
            basicPrice(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("20000")),
            basicPrice(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("1000"))};
        const QList<CVrkSekouTan> constructions = {
            construction(QStringLiteral("A0001"),
                         {sekouRow(QStringLiteral("T0001"), QStringLiteral("1")),
                          sekouRow(QStringLiteral("Z0001"), QStringLiteral("2"))}),
            construction(
                QStringLiteral("A0002"),
                {sekouRow(QStringLiteral("A0001"), QStringLiteral("2")),
                 sekouRow(QStringLiteral("T0001"), QStringLiteral("0.5")),
                 sekouRow(QString(), QStringLiteral("1"), QStringLiteral("<K>$a0001_K*0.1|"))})};
        doc.KisoTanGen = doc.KisoTanHen = basics;
        doc.SekouTanGen = doc.SekouTanHen = constructions;

        source.sakuseikubun = 3;
        source.meisyo = QStringLiteral("護岸工");
        for (CVrkTankaS* side : {&source.Gen, &source.Hen}) {
            side->Suryo = QStringLiteral("1");
            side->Ksuryo = QStringLiteral("1");
            // A0001 stands twice and is also nested in A0002, so a copy made per use instead of
            // per code would show up as extra entries. The formula row refers to it by code and
            // must follow the new name.
            side->gyo = {
                sheetRow(2, QStringLiteral("A0001"), QStringLiteral("1")),
                sheetRow(2, QStringLiteral("A0001"), QStringLiteral("2")),
                sheetRow(2, QStringLiteral("A0002"), QStringLiteral("1")),
                sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("<K>$A0001_K*0.1|"))};
        }
    }

    ProgramState state;
    // Records each message box and gives back the scripted answer, so a test must clear it before
    // checking the next prompt.
    ScriptedMessages messages;
    CVrkSekkei doc;
    // Kept outside the document; the copy goes into a separate target.
    CVrkTanka source;
};

TEST_F(CopyTankaWithSekouTest, CopyUsesNewCodesOncePerUnitPriceAndSide)
{
    CVrkTanka target;
    ASSERT_EQ(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), 0)
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.count(), 0);

    // One copy per code is added after the originals. A0001~01 comes before A0002~01, although
    // A0002 needs it too.
    const QStringList copies = {QStringLiteral("A0001"), QStringLiteral("A0002"),
                                QStringLiteral("A0001~01"), QStringLiteral("A0002~01")};
    EXPECT_EQ(codesOf(doc.SekouTanGen), copies);
    EXPECT_EQ(codesOf(doc.SekouTanHen), copies);
    for (const CVrkTankaS* side : {&target.Gen, &target.Hen}) {
        EXPECT_EQ(codesOf(*side),
                  QStringList({QStringLiteral("A0001~01"), QStringLiteral("A0001~01"),
                               QStringLiteral("A0002~01"), QString()}));
        // Only the start is compared because recalculation writes a numeric form after the bar.
        EXPECT_TRUE(side->gyo[3].siki.startsWith(QStringLiteral("<K>$A0001~01_K*0.1|")))
            << side->gyo[3].siki.toStdString();
        // 22,000 + 44,000 + (44,000 + 10,000 + 4,400) + 2,200
        EXPECT_EQ(side->kingaku, QStringLiteral("126600"));
    }
    // Index 3 is A0002~01. Its rows and its formula must point to the copy of A0001, not to the
    // original.
    const CSekou& nested = doc.SekouTanGen[3].Sekou;
    EXPECT_EQ(nested.gyo[0].CODE, QStringLiteral("A0001~01"));
    EXPECT_TRUE(nested.gyo[2].siki.startsWith(QStringLiteral("<K>$A0001~01_K*0.1|")));
    // The source and the unit prices it was copied from are untouched.
    EXPECT_EQ(codesOf(source.Gen).first(), QStringLiteral("A0001"));
    // The original A0002 still uses the original A0001, so sheets that share it keep their prices.
    EXPECT_EQ(doc.SekouTanGen[1].Sekou.gyo[0].CODE, QStringLiteral("A0001"));

    // A second copy takes the next serials.
    CVrkTanka again;
    // The first copies are still in the document, so 01 is taken.
    ASSERT_EQ(CopyTankaWithSekou(doc, source, again, QStringLiteral("単価複写")), 0);
    EXPECT_EQ(codesOf(again.Gen).first(), QStringLiteral("A0001~02"));
}

TEST_F(CopyTankaWithSekouTest, AFailureOnEitherSideLeavesTheDocumentAsItWas)
{
    // Side 1 uses a unit price the job does not hold under its surcharge:
    // the row stays, and its recalculation fails.
    source.Hen.gyo[2].Code = QStringLiteral("A0009");
    CVrkTanka target;
    // This failure is only required to be other than 0; the ones below must be exactly -1.
    EXPECT_NE(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), 0);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価複写"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("施工単価が取り込めません"));
    // Side 0 could be copied without fault, yet its copies must not remain when side 1 fails.
    EXPECT_EQ(codesOf(doc.SekouTanGen),
              QStringList({QStringLiteral("A0001"), QStringLiteral("A0002")}));
    EXPECT_EQ(codesOf(doc.SekouTanHen),
              QStringList({QStringLiteral("A0001"), QStringLiteral("A0002")}));

    // Unit prices that use each other cannot be copied without end.
    source.Hen.gyo[2].Code = QStringLiteral("A0002");
    // A0002 already uses A0001, so this row closes a circle. The descent has to stop at a depth
    // limit instead of running on.
    doc.SekouTanGen[0].Sekou.gyo.append(sekouRow(QStringLiteral("A0002"), QStringLiteral("1")));
    messages.clear();
    EXPECT_EQ(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), -1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("施工単価の階層が深すぎます"));
    EXPECT_EQ(doc.SekouTanGen.size(), 2);

    // Serials 01 to 99 taken.
    doc.SekouTanGen[0].Sekou.gyo.removeLast();
    // Only Gen is filled; that one side without a free serial is enough to refuse the copy.
    for (int n = 1; n <= 99; ++n)
        doc.SekouTanGen.append(
            construction(QStringLiteral("A0001~%1").arg(n, 2, 10, QLatin1Char('0')), {}));
    messages.clear();
    EXPECT_EQ(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), -1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("施工単価を複写することができません(通番が99を越えました)"));
    // 2 originals and the 99 entries added above: the refused copy left nothing behind.
    EXPECT_EQ(doc.SekouTanGen.size(), 101);
}

// Every field a copy or a recalculation writes into a collection's entry.
QStringList contentsOf(const QList<CVrkSekouTan>& collection)
{
    // A row is written as code=price/formula, so a comparison also catches an entry changed in
    // place, which a list of codes would miss.
    QStringList out;
    for (const CVrkSekouTan& entry : collection) {
        QStringList rows;
        for (const CGyo& row : entry.Sekou.gyo)
            rows << row.CODE + u'=' + row.tanka + u'/' + row.siki;
        out << entry.Sekou.CODE + u' ' + entry.Sekou.tanka + u' ' + entry.Sekou.amount + u' ' +
                   rows.join(u';');
    }
    return out;
}

TEST_F(CopyTankaWithSekouTest, ARecalculationThatFailsTakesBackEveryCopyAlreadyAdded)
{
    // Both sides' copies are added and 当初 recalculates; 変更 then lacks a
    // basic unit price the copies use.
    doc.KisoTanHen.removeFirst();
    // Taken after the basic price is removed and before the copy, so they hold the exact state a
    // failed copy has to restore.
    const QStringList gen = contentsOf(doc.SekouTanGen);
    const QStringList hen = contentsOf(doc.SekouTanHen);
    CVrkTanka target;
    EXPECT_EQ(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), -1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ｺｰﾄﾞ = T0001 の基礎単価が工事内にありません"));
    EXPECT_EQ(contentsOf(doc.SekouTanGen), gen);
    EXPECT_EQ(contentsOf(doc.SekouTanHen), hen);
    // The basic unit prices are compared by count: the failed copy must neither add the missing
    // one to 変更 nor drop one from 当初.
    EXPECT_EQ(doc.KisoTanGen.size(), 2);
    EXPECT_EQ(doc.KisoTanHen.size(), 1);

    // Put right, the same copy then succeeds with the first serials.
    doc.KisoTanHen.prepend(doc.KisoTanGen.first());
    messages.clear();
    ASSERT_EQ(CopyTankaWithSekou(doc, source, target, QStringLiteral("単価複写")), 0)
        << messages.lastPrompt().toStdString();
    // The serial is 01 again, which shows that the failed attempt gave its codes back.
    EXPECT_EQ(codesOf(target.Hen).first(), QStringLiteral("A0001~01"));
    // The entries copied from are as they were; only copies were added.
    EXPECT_EQ(contentsOf(doc.SekouTanGen).mid(0, 2), gen);
    // Two originals and two copies; leftovers of the failed attempt would raise the count.
    EXPECT_EQ(doc.SekouTanGen.size(), 4);
}

// Builds a market sheet. The given price goes to Gen, while Hen gets 1 in each sheet, so the two
// sides of one document can disagree and agree at the same time.
CVrkTanka market(const QString& code, const QString& price)
{
    CVrkTanka sheet;
    sheet.sakuseikubun = 4;
    sheet.ShijoTankaCode = code;
    sheet.Gen.tanka = price;
    sheet.Hen.tanka = QStringLiteral("1");
    return sheet;
}

TEST(CheckShijoTankaTest, DifferentPricesOfOneMarketCodeAreAskedAbout)
{
    ScriptedMessages messages;
    CVrkSekkei doc;
    CVrkFol top;
    CVrkFol sub;
    top.tanka = {market(QStringLiteral("M001"), QStringLiteral("1200")),
                 market(QStringLiteral("M001"), QStringLiteral("1250")),
                 market(QStringLiteral("M001"), QStringLiteral("1300"))};
    // The code with a trailing blank is the same code and 1,200 the same price as 1200, so neither
    // difference in writing may raise a question. The sheet without a code takes no part.
    sub.tanka = {market(QStringLiteral("M001 "), QStringLiteral("1,200")),
                 market(QStringLiteral("M002"), QStringLiteral("1400")),
                 market(QString(), QStringLiteral("9"))};
    top.fol = {sub};
    doc.fol = {top};

    ShijoTankaList list;
    // No ends the check at once with false: one question is shown, although 1,300 differs too.
    messages.answer(vbNo);
    EXPECT_FALSE(CheckShijoTanka(doc, list, QStringLiteral("単価一括修正")));
    ASSERT_EQ(messages.count(), 1);
    // The first price met is the one proposed, written with separators even though it was stored
    // as 1200.
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral(
                  "同じ市場単価が指定されている一位単価で、単価が異なるものがあります。\r\n\r\n"
                  "市場単価コード ： M001\r\n\r\n単価を 1,200 とします。よろしいですか？"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価一括修正"));
    EXPECT_EQ(messages.shown().last().buttons, msg::Buttons::YesNo);
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Exclamation);
    // The second button is No, so pressing Enter does not accept the proposed price.
    EXPECT_EQ(messages.shown().last().defaultButton, 2);

    // Yes passes over the folder's remaining sheets (1,300 is not asked
    // about); the sub-folder's sheets agree.
    messages.clear();
    messages.answer(vbYes);
    EXPECT_TRUE(CheckShijoTanka(doc, list, QStringLiteral("単価一括修正")));
    EXPECT_EQ(messages.count(), 1);
    // M001 and M002: the blank-padded code counts with M001, and the empty code is not listed.
    EXPECT_EQ(list.size(), 2);

    // The changed side carries one price throughout.
    messages.clear();
    // Switches the check to the Hen prices. No answer is scripted, since no box may appear.
    doc.Sekkeikubun = 1;
    EXPECT_TRUE(CheckShijoTanka(doc, list, QStringLiteral("単価一括修正")));
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
