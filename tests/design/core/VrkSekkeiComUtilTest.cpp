/*
 * Tests the small design helpers that work on text, codes, rows and prices: cutting and splitting
 * text, recognising operation codes and row types, building captions and labels, and adding a
 * labour surcharge to a price. Most tests run a table of inputs with expected results. The
 * surcharge test also needs a folder with a wage ratio table, which it builds in the temporary
 * work folder of the program state.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "pricelib/core/CGyo.h"

#include <gtest/gtest.h>

namespace {

// The limit counts Shift-JIS bytes: two for a kanji, one for a half-width kana or a Latin letter.
// With 5 bytes, two kanji use 4 and the third would need 6, so it is dropped whole. Three
// half-width kana use 3 of 4 bytes, which leaves no room for the kanji after them. Trailing blanks
// go even when the limit would keep them, as with 10.
TEST(VrkSekkeiComUtilTest, LeftByteSjisNeverSplitsADoubleByteCharacter)
{
    const struct
    {
        QString text;
        int n;
        QString expected;
    } cases[] = {
        {QStringLiteral("工事名称"), 5, QStringLiteral("工事")},
        {QStringLiteral("工事名称"), 6, QStringLiteral("工事名")},
        {QStringLiteral("abc  "), 3, QStringLiteral("abc")},
        {QStringLiteral("abc  "), 10, QStringLiteral("abc")},
        {QStringLiteral("ｱｲｳ漢"), 4, QStringLiteral("ｱｲｳ")},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VrkSekkeiCom::LeftByteSjis(c.text, c.n), c.expected) << c.text.toStdString();
}

// CR LF counts as one break, and a lone CR or LF as one as well. Short results are padded with
// empty entries, so a caller can read the first three without checking the size.
TEST(VrkSekkeiComUtilTest, SplitLinesGivesAtLeastThreeEntriesAtAnyLineBreak)
{
    QStringList lines;
    VrkSekkeiCom::SplitLines(QStringLiteral("A\r\nB"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString()}));
    // The same list is passed again: its earlier content is replaced, not appended to.
    VrkSekkeiCom::SplitLines(QString(), lines);
    EXPECT_EQ(lines, (QStringList{QString(), QString(), QString()}));
    // Four breaks give five entries, the last one empty because the text ends in a break.
    VrkSekkeiCom::SplitLines(QStringLiteral("1\r\n2\n3\r4\r\n"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("4"), QString()}));
}

// The prefix is matched without regard to case and must be followed by exactly eight digits;
// KS0000001 has seven and is refused.
TEST(VrkSekkeiComUtilTest, OperationCodesAreKsAndEightDigits)
{
    EXPECT_TRUE(VrkSekkeiCom::IsUntenTankaCode(QStringLiteral("ks00000012")));
    EXPECT_TRUE(VrkSekkeiCom::IsUntenTankaCode(QStringLiteral("KS12345678")));
    EXPECT_FALSE(VrkSekkeiCom::IsUntenTankaCode(QStringLiteral("KS0000001")));
    EXPECT_FALSE(VrkSekkeiCom::IsUntenTankaCode(QStringLiteral("KSABCDEFGH")));
    EXPECT_FALSE(VrkSekkeiCom::IsUntenTankaCode(QStringLiteral("KA00000012")));

    // The sheet has rows on the changed side (1) and none on the original side (0), so the side
    // argument decides whether row 2 is found. A result of 0 means there is no such row.
    CVrkTanka sheet;
    sheet.Hen.gyo = {designfixture::sheetRow(1, QStringLiteral("T1"), {}),
                     designfixture::sheetRow(2, QStringLiteral("KS00000001"), {})};
    EXPECT_EQ(VrkSekkeiCom::FindUntenTankaGyo(1, sheet), 2);
    EXPECT_EQ(VrkSekkeiCom::FindUntenTankaGyo(0, sheet), 0);
}

TEST(VrkSekkeiComUtilTest, CaptionsOfSidesSurchargesAndSubcontracts)
{
    ProgramState state;
    // Side 0 and side 1 have a caption and other numbers give an empty text. The variant mode
    // swaps both captions.
    EXPECT_EQ(VrkSekkeiCom::SekkeiKubunName(0), u"当初設計");
    EXPECT_EQ(VrkSekkeiCom::SekkeiKubunName(1), u"変更・予算");
    EXPECT_EQ(VrkSekkeiCom::SekkeiKubunName(2), QString());
    VrkDec::gVariantMode = 1;
    EXPECT_EQ(VrkSekkeiCom::SekkeiKubunName(0), u"実行予算");
    EXPECT_EQ(VrkSekkeiCom::SekkeiKubunName(1), u"客出見積");

    EXPECT_EQ(VrkSekkeiCom::RWariCaption(QStringLiteral("15"), QStringLiteral("1")),
              u"（労務費割増  15％    賃金比表使用）");
    EXPECT_EQ(VrkSekkeiCom::RWariCaption(QStringLiteral("15"), QStringLiteral("0")),
              u"（労務費割増  15％    賃金比表非使用）");
    EXPECT_EQ(VrkSekkeiCom::RWariCaption(QString(), QStringLiteral("1")), QString());
    // Zero is recognised by value, not by spelling, so each of these forms counts as no surcharge
    // and gives no caption.
    for (const char* zero : {"0", "0.0", "00", ".0"})
        EXPECT_EQ(VrkSekkeiCom::RWariCaption(QString::fromLatin1(zero), QStringLiteral("1")),
                  QString())
            << zero;
    // The share appears in the caption as it was entered.
    EXPECT_EQ(VrkSekkeiCom::RWariCaption(QStringLiteral("0.5"), QStringLiteral("0")),
              u"（労務費割増  0.5％    賃金比表非使用）");
    EXPECT_EQ(VrkSekkeiCom::GaicyuCaption(1), u"（外注）");
    EXPECT_EQ(VrkSekkeiCom::GaicyuCaption(0), QString());
}

// A code beginning with S gives type 1 and one beginning with P type 2. The name 諸雑費 counts only
// on a row without a code, so QS01 with that name is type 4. A formula starting with <S> turns
// type 3 into 4, while one starting with <K> keeps it at 3.
TEST(VrkSekkeiComUtilTest, RowTypeOfALibraryRow)
{
    const struct
    {
        const char* code;
        const char* name;
        const char* siki;
        int type;
    } cases[] = {{"S001", "", "", 1},          {"P001", "", "", 2},        {"", "諸雑費", "", 3},
                 {"", "諸雑費", "<K>\\4|", 3}, {"", "諸雑費", "<S>1|", 4}, {"", "雑材料", "", 4},
                 {"QS01", "諸雑費", "", 4}};
    for (const auto& c : cases) {
        CGyo g;
        g.CODE = QString::fromUtf8(c.code);
        g.Name = QString::fromUtf8(c.name);
        g.siki = QString::fromUtf8(c.siki);
        EXPECT_EQ(VrkSekkeiCom::GetGyoType(g), c.type) << c.code << c.name << c.siki;
    }
}

// Cost code 02 is labour and gets the surcharge; 01 keeps its price. Without the table, 20000 at
// 15 percent is 20000 * 1.15 = 23000. With it, the ratio scales the surcharge: 20000 * (1 + 0.15 *
// 0.9) = 22700. Fractions of the result are cut off, not rounded: 19999 * 1.1 = 21998.9 gives
// 21998.
TEST(VrkSekkeiComUtilTest, SurchargedPriceUsesTheWageRatioTable)
{
    ProgramState state;
    designfixture::PriceFolder prices(state.folders().workDir());
    prices.addWageRatio(QStringLiteral("T0001"), 0.9);
    // Out of the range 0 to 1 on purpose. It is an error when the table is used, but has no effect
    // when it is not, as the last two rows of the table show.
    prices.addWageRatio(QStringLiteral("T0003"), -0.5);
    const QString folder = prices.folder();
    const QString notNumeric =
        QStringLiteral("工事内の基礎単価の単価が数値ではありません\r\n\r\n単価コード = ");
    const struct
    {
        const char* himoku;
        const char* code;
        const char* price;
        const char* rwari;
        qint32 hyo;
        double expected;
        // An empty message also stands for a return value of 0, any other for -1. A code without a
        // table entry, such as T0002, gets the full surcharge, and an empty price counts as 0
        // without an error.
        QString message;
    } cases[] = {
        {"02", "T0001", "20000", "15", 0, 23000, {}},
        {"01", "T0001", "20000", "15", 0, 20000, {}},
        {"02", "T0001", "20000", "15", 1, 22700, {}},
        {"02", "T0002", "20000", "15", 1, 23000, {}},
        {"02", "T0001", "20000", "", 1, 20000, {}},
        {"02", "T0001", "1234.9", "", 0, 1234, {}},
        {"02", "T0001", "19999", "10", 0, 21998, {}},
        {"02", "T0001", "", "10", 1, 0, {}},
        // A price or share that is no figure is reported, not priced.
        {"02", "T0001", "abc", "15", 1, 0, notNumeric + QStringLiteral("T0001")},
        {"01", "T0002", "24400円", "", 0, 0, notNumeric + QStringLiteral("T0002")},
        {"02", "T0003", "24400", "10", 1, 0,
         QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が範囲外です（0～1）\r\n\r\n"
                        "単価コード = T0003\r\n\r\nｴﾗｰ番号 = 3317")},
        {"02", "T0003", "24400", "10", 0, 26840, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.himoku) + " " + c.code + " " + c.price + " " + c.rwari + " " +
                     std::to_string(c.hyo));
        // Starts at a value no case expects, so the 0 expected after a failure proves that the
        // output is set on that path too.
        double price = -1;
        QString message;
        EXPECT_EQ(
            VrkSekkeiCom::CalcRWariTanka(QString::fromLatin1(c.himoku), QString::fromLatin1(c.code),
                                         QString::fromUtf8(c.price), QString::fromLatin1(c.rwari),
                                         c.hyo, folder, price, message),
            c.message.isEmpty() ? 0 : -1);
        EXPECT_EQ(price, c.expected);
        EXPECT_EQ(message, c.message);
    }
}

// The label is the number followed by its table name. An entry is found by side, code, surcharge
// and table flag together; a lookup that differs in one of the first two, or in the last two at
// once, gives an empty text.
TEST(VrkSekkeiComUtilTest, GouLabelOfAConstructionPrice)
{
    CVrkSekkei doc;
    CVrkSekouTan s =
        designfixture::jobConstruction(QStringLiteral("A1"), {}, {}, QStringLiteral("10"), 1);
    s.gou = QStringLiteral("施-3");
    s.gouHyomei = QStringLiteral("号表");
    doc.SekouTanHen = {s};
    EXPECT_EQ(VrkSekkeiCom::GetSekouGouLabel(1, doc, QStringLiteral("A1"), QStringLiteral("10"), 1),
              u"施-3号表");
    EXPECT_EQ(VrkSekkeiCom::GetSekouGouLabel(1, doc, QStringLiteral("A1"), QString(), 0),
              QString());
    EXPECT_EQ(VrkSekkeiCom::GetSekouGouLabel(0, doc, QStringLiteral("A1"), QStringLiteral("10"), 1),
              QString());
    EXPECT_EQ(VrkSekkeiCom::GetSekouGouLabel(1, doc, QStringLiteral("Z1"), QStringLiteral("10"), 1),
              QString());
}

} // namespace
