/*
 * Answers small questions about design rows for display and pricing: captions, row types, code
 * tests, row positions, a surcharged price and text fitting. The functions are independent of one
 * another except that the row search uses the code test, and the one piece of shared state read
 * directly is the variant mode behind the side names. Positions are counted from 1, with 0 for not
 * found.
 */
#include "conditional/core/JktBuild.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/text/ByteText.h"
#include "platform/text/TextFile.h"
#include "platform/vb/Currency.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CKisotan.h"

namespace VrkSekkeiCom {

QString SekkeiKubunName(int sekkei)
{
    const bool variant = VrkDec::gVariantMode == 1;
    switch (sekkei) {
    case 0:
        return variant ? QStringLiteral("実行予算") : QStringLiteral("当初設計");
    case 1:
        return variant ? QStringLiteral("客出見積") : QStringLiteral("変更・予算");
    default:
        return QString();
    }
}

QString RWariCaption(const QString& rwari, const QString& rwariHyo)
{
    if (rwari.isEmpty())
        return QString();
    // A rate of 0 prices as no surcharge (p × (1 + α·0/100) is p), so none is
    // named; the rate is read as the pricing reads it. A rate that is no
    // number still shows, as stored.
    if (const vb::Result<vb::Currency> rate = JktBuild::SurchargeRate(rwari);
        rate && rate.value().isZero())
        return QString();
    // Only the value 1 means the table is used. A rate of "20" with "1" gives （労務費割増  20％
    // 賃金比表使用）.
    const bool table = sekkeinum::num(rwariHyo) == 1;
    return QStringLiteral("（労務費割増  ") + rwari + QStringLiteral("％    ") +
           QStringLiteral("賃金比表") +
           (table ? QStringLiteral("使用）") : QStringLiteral("非使用）"));
}

QString GaicyuCaption(qint32 gaicyu)
{
    return gaicyu != 0 ? QStringLiteral("（外注）") : QString();
}

// Code kinds 1 and 2 are the type as they stand. Type 3 needs an empty code, the name 諸雑費 and a
// formula that is empty or starts with "<K>"; the same name with another formula falls through to
// 4.
int GetGyoType(const CGyo& gyo)
{
    const int kind = VrkSubFromVrk4::GetCodeKind(gyo.CODE);
    if (kind == 1 || kind == 2)
        return kind;
    if (gyo.CODE.isEmpty() && gyo.Name == u"諸雑費" &&
        (gyo.siki.isEmpty() || gyo.siki.startsWith(QLatin1String("<K>"))))
        return 3;
    return 4;
}

// Needs exactly ten characters: "ks00001234" passes, "KS1234" fails on its length.
bool IsUntenTankaCode(const QString& code)
{
    return code.size() == 10 && code.startsWith(QLatin1String("KS"), Qt::CaseInsensitive) &&
           vb::IsNumeric(QStringView(code).right(8));
}

int FindUntenTankaGyo(int sekkei, const CVrkTanka& tanka)
{
    if (sekkei != 0 && sekkei != 1)
        return 0;
    const QList<CVrkTankaGyo>& rows = sekkei == 0 ? tanka.Gen.gyo : tanka.Hen.gyo;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (IsUntenTankaCode(rows[i].Code))
            return int(i + 1);
    }
    return 0;
}

QString GetSekouGouLabel(int sekkei, const CVrkSekkei& document, const QString& code,
                         const QString& rwari, qint32 rwariHyo)
{
    if (VrkSubFromVrk4::GetCodeKind(code) != 2 || (sekkei != 0 && sekkei != 1))
        return QString();
    const QList<CVrkSekouTan>& list = sekkei == 0 ? document.SekouTanGen : document.SekouTanHen;
    const int at = CVrkSekkei::CheckSekoutan_inCollection(list, code, rwari, rwariHyo);
    // The position counts from 1, hence the subtraction below; anything less means no entry
    // matches code, rate and table flag together.
    if (at < 1)
        return QString();
    return list[at - 1].gou + list[at - 1].gouHyomei;
}

int CalcRWariTanka(const QString& himokuCode, const QString& code, const QString& price,
                   const QString& rwari, qint32 rwariHyo, const QString& corvanfol, double& result,
                   QString& message)
{
    result = 0;
    // A throwaway title and price entry hold just the inputs given here, so a price can be worked
    // out without a document. On failure the result stays 0 and -1 is returned.
    CVrkKojiTitle title;
    title.corvanfol = corvanfol;
    CKisotan basic;
    basic.HimokuCode = himokuCode;
    basic.tanka = price;
    SekkeiPriceSources sources(title);
    vb::Currency unitPrice;
    if (!sources.basicRowPrice(basic, code, rwari, rwariHyo, unitPrice, message))
        return -1;
    result = unitPrice.toDouble();
    return 0;
}

QString LeftByteSjis(const QString& text, int n)
{
    return text::fitToBytes(text, n);
}

void SplitLines(const QString& text, QStringList& lines)
{
    lines = text::splitLines(text);
    // Pads to at least three lines so that callers can index 0 to 2. Longer texts are not cut.
    while (lines.size() < 3)
        lines.append(QString());
}

} // namespace VrkSekkeiCom
