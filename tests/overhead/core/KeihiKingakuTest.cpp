#include "overhead/core/KeihiKingaku.h"

#include "overhead/core/CVrkKeihiRec.h"

#include <gtest/gtest.h>

namespace {

using vb::Currency;

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

qint64 whole(const QString& text)
{
    return VrkKeihi::NumberOf(text).raw() / Currency::Scale;
}

CVrkKeihiRec sample()
{
    CVrkKeihiRec rec;
    rec.Cyokko = yen(10'000'000);
    rec.KyotuRitu = yen(1'000'000);
    rec.KyotuTumi = yen(500'000);
    rec.ImageRitu = yen(200'000);
    rec.ImageTumi = yen(123'000);
    rec.GenbaRitu = yen(3'000'000);
    rec.GenbaTumi = yen(100'000);
    rec.IppanRitu = yen(2'000'000);
    rec.IppanTumi = yen(50'000);
    rec.KosyuKubun = QStringLiteral("03");
    rec.MaebaraiWari = 40;
    return rec;
}

TEST(KeihiKingaku, TotalsFollowTheFamily)
{
    const KeihiKingaku land = VrkKeihi::KingakuFromRecord(sample(), true);
    EXPECT_EQ(whole(land.Kin[7]), 11'700'000); // 10,000,000 + 1,000,000 + 500,000 + 200,000
    EXPECT_EQ(whole(land.Kin[4]), 4'800'000);  // 1,000,000 + 3,000,000 + 100,000 + 500,000 + 200,000
    EXPECT_EQ(whole(land.Kin[1]), 14'800'000);
    EXPECT_EQ(whole(land.Kin[0]), 16'850'000);
    EXPECT_EQ(land.Kin[0], QStringLiteral("   16,850,000"));

    const KeihiKingaku agri = VrkKeihi::KingakuFromRecord(sample(), false);
    EXPECT_EQ(whole(agri.Kin[7]), 11'500'000);
    EXPECT_EQ(whole(agri.Kin[4]), 4'600'000);
    EXPECT_EQ(whole(agri.Kin[0]), 16'650'000);
    EXPECT_TRUE(agri.Kin[11].isEmpty());
}

TEST(KeihiKingaku, RateThenHandTypedAmount)
{
    KeihiKingaku k = VrkKeihi::KingakuFromRecord(sample(), true);
    k.Per[1] = QStringLiteral("12.5");
    ASSERT_TRUE(VrkKeihi::LeavePer(k, 1));
    EXPECT_EQ(whole(k.Kin[5]), 1'250'000);
    EXPECT_EQ(whole(k.Kin[7]), 11'950'000);
    EXPECT_EQ(whole(k.Kin[0]), 17'100'000);
    // Leaving the computed amount unchanged keeps the rate.
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 5));
    EXPECT_EQ(k.Per[1], QStringLiteral("12.5"));
    // Typed by hand: the rate goes, the label shows the effective one.
    k.Kin[5] = QStringLiteral("1300000");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 5));
    EXPECT_TRUE(k.Per[1].isEmpty());
    EXPECT_EQ(k.KinPer[1], QStringLiteral("13.00%"));
    EXPECT_EQ(k.Kin[5], QStringLiteral("    1,300,000"));
    EXPECT_EQ(whole(k.Kin[7]), 12'000'000);
    // A new rate clears the label again.
    k.Per[1] = QStringLiteral("10");
    ASSERT_TRUE(VrkKeihi::LeavePer(k, 1));
    EXPECT_TRUE(k.KinPer[1].isEmpty());
    EXPECT_EQ(whole(k.Kin[5]), 1'000'000);

    // Without a base, no effective rate.
    k.Kin[3] = QStringLiteral("0");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 3));
    k.Kin[5] = QStringLiteral("5");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 5));
    EXPECT_EQ(k.KinPer[1], QStringLiteral("%"));
}

TEST(KeihiKingaku, RefusedEntries)
{
    KeihiKingaku k = VrkKeihi::KingakuFromRecord(sample(), true);
    const KeihiKingaku before = k;
    // Text that is no number, or a figure past Currency's range, is refused,
    // never taken by its leading digits or as 0.
    // An emptied box is no amount of 0 either.
    for (const char* text :
         {"10000000001", "-1", "abc", "5-3", "99999999999999999999", "", "   "}) {
        KeihiKingaku typed = before;
        typed.Kin[3] = QString::fromLatin1(text);
        EXPECT_FALSE(VrkKeihi::LeaveKin(typed, 3)) << text;
        EXPECT_EQ(typed.Kin[0], before.Kin[0]) << text;
    }
    k.Kin[3] = QStringLiteral("10000000000");
    EXPECT_TRUE(VrkKeihi::LeaveKin(k, 3));

    for (const char* text : {"100.01", "1-2", "x"}) {
        k = before;
        k.Per[1] = QString::fromLatin1(text);
        EXPECT_FALSE(VrkKeihi::LeavePer(k, 1)) << text;
        EXPECT_TRUE(k.Per[1].isEmpty()) << text;
    }
    k = before;
    // Negative rates down to -100 give negative parts.
    k.Per[1] = QStringLiteral("-100");
    EXPECT_TRUE(VrkKeihi::LeavePer(k, 1));
    EXPECT_EQ(whole(k.Kin[5]), -10'000'000);
}

TEST(KeihiKingaku, ATypedFigureIsReadWholeOrRefused)
{
    using vb::Error;
    const struct
    {
        const char* text;
        qint64 raw;
        Error error;
    } cases[] = {
        {"", 0, Error::None},
        {"  ", 0, Error::None},
        {"1,234,567", 12'345'670'000, Error::None},
        {" 12.5 ", 125'000, Error::None},
        {"-3", -30'000, Error::None},
        {"abc", 0, Error::TypeMismatch},
        {"12abc", 0, Error::TypeMismatch},
        {"99999999999999999999", 0, Error::Overflow},
    };
    for (const auto& c : cases) {
        const vb::Result<Currency> read = VrkKeihi::CheckedNumberOf(QString::fromLatin1(c.text));
        EXPECT_EQ(read.error(), c.error) << c.text;
        EXPECT_EQ(read.value().raw(), c.raw) << c.text;
        EXPECT_EQ(VrkKeihi::NumberOf(QString::fromLatin1(c.text)).raw(), c.raw) << c.text;
    }
}

TEST(KeihiKingaku, ThousandsAdjustmentComesOutOfGeneralManagement)
{
    const struct
    {
        qint64 cyokko;
        qint64 ippan;
        qint64 price;
        qint64 ippanAfter;
    } cases[] = {
        {100'000'000, 12'345'678, 112'345'000, 12'345'000},
        // The cut would make 一般管理費 negative: the price goes up instead.
        {100'000'500, 0, 100'001'000, 500},
        {100'000'000, 0, 100'000'000, 0},
    };
    for (const auto& c : cases) {
        CVrkKeihiRec rec;
        rec.Cyokko = yen(c.cyokko);
        rec.IppanRitu = yen(c.ippan);
        KeihiKingaku k = VrkKeihi::KingakuFromRecord(rec, false);
        k.Tyosei = true;
        ASSERT_TRUE(VrkKeihi::Keisan_Set(k));
        EXPECT_EQ(whole(k.Kin[0]), c.price) << c.cyokko;
        EXPECT_EQ(whole(k.Kin[2]), c.ippanAfter) << c.cyokko;
        k.Tyosei = false;
        ASSERT_TRUE(VrkKeihi::Keisan_Set(k));
        EXPECT_EQ(whole(k.Kin[0]), c.cyokko + c.ippanAfter) << c.cyokko;
    }

    // With a rate for 一般管理費 the adjusted amount is no longer the computed
    // one: leaving the box drops the rate.
    CVrkKeihiRec rec;
    rec.Cyokko = yen(1'234'567);
    KeihiKingaku k = VrkKeihi::KingakuFromRecord(rec, false);
    k.Tyosei = true;
    k.Per[0] = QStringLiteral("10");
    ASSERT_TRUE(VrkKeihi::LeavePer(k, 0));
    EXPECT_EQ(whole(k.Kin[0]), 1'358'000);
    EXPECT_EQ(whole(k.Kin[2]), 123'433);
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 2));
    EXPECT_TRUE(k.Per[0].isEmpty());
}

TEST(KeihiKingaku, AdoptionStoresAmountsTotalsAndTax)
{
    CVrkKeihiRec rec = sample();
    KeihiKingaku k = VrkKeihi::KingakuFromRecord(rec, true);
    k.Kin[11] = QStringLiteral("250,000");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 11));
    ASSERT_TRUE(VrkKeihi::KingakuToRecord(k, rec, 10));
    EXPECT_EQ(rec.ImageRitu, yen(250'000));
    EXPECT_EQ(rec.Kyotu, yen(1'750'000));
    EXPECT_EQ(rec.Genba, yen(3'100'000));
    EXPECT_EQ(rec.Ippan, yen(2'050'000));
    EXPECT_EQ(rec.JunKojihi, yen(11'750'000));
    EXPECT_EQ(rec.kojikakaku, yen(16'900'000));
    EXPECT_EQ(rec.Zei, yen(1'690'000));
    EXPECT_EQ(rec.KojihiKei, yen(18'590'000));
    // Inputs stay.
    EXPECT_EQ(rec.ImageTumi, yen(123'000));
    EXPECT_EQ(rec.KosyuKubun, QStringLiteral("03"));
    EXPECT_EQ(rec.MaebaraiWari, 40);

    // The tax is cut to the yen.
    k.Kin[3] = QStringLiteral("10,000,009");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 3));
    ASSERT_TRUE(VrkKeihi::KingakuToRecord(k, rec, 8));
    EXPECT_EQ(rec.kojikakaku, yen(16'900'009));
    EXPECT_EQ(rec.Zei, yen(1'352'000));
}

// Currency holds ±922,337,203,685,477.5807. A total past it is refused,
// naming its box, and the boxes stay as they were: never a total without the
// part that did not fit, never 0.
TEST(KeihiKingaku, TotalsBeyondCurrencyAreRefusedNotTakenAsZero)
{
    CVrkKeihiRec rec;
    rec.Cyokko = yen(461'168'601'842'738);
    rec.IppanTumi = yen(2);
    KeihiKingaku k = VrkKeihi::KingakuFromRecord(rec, false);
    // 一般管理費 at 100 % of 工事原価: 工事価格 one yen past the range.
    const KeihiKingaku before = k;
    k.Per[0] = QStringLiteral("100");
    int unheld = -1;
    EXPECT_FALSE(VrkKeihi::LeavePer(k, 0, &unheld));
    EXPECT_EQ(unheld, 0);
    EXPECT_EQ(VrkKeihi::BoxName(unheld), QStringLiteral("工事価格"));
    EXPECT_EQ(k.Kin, before.Kin);
    // At the edge it is held.
    k = before;
    k.Kin[8] = QStringLiteral("1");
    ASSERT_TRUE(VrkKeihi::LeaveKin(k, 8));
    k.Per[0] = QStringLiteral("100");
    ASSERT_TRUE(VrkKeihi::LeavePer(k, 0, &unheld));
    EXPECT_EQ(k.Kin[0], QStringLiteral("922,337,203,685,477"));

    // Adopted, the total with tax cannot be held: nothing reaches the record.
    CVrkKeihiRec adopted = rec;
    QString total;
    EXPECT_FALSE(VrkKeihi::KingakuToRecord(k, adopted, 10, &total));
    EXPECT_EQ(total, QStringLiteral("工事費"));
    EXPECT_EQ(adopted.kojikakaku, rec.kojikakaku);
    EXPECT_EQ(adopted.KojihiKei, rec.KojihiKei);
    EXPECT_TRUE(VrkKeihi::KingakuToRecord(k, adopted, 0, &total));
    EXPECT_EQ(adopted.KojihiKei, yen(922'337'203'685'477));
}

} // namespace
