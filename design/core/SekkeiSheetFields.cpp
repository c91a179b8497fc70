/*
 * Turns sheet figures held as text into what the panel shows, and finds stored figures that cannot
 * be calculated with. Typed text goes through vb::TypedFigure and comes back either formed or
 * paired with a refusal. Stored text is first tested by unreadable(), which the shown... functions
 * and storedFault share, so a figure the panel leaves as stored is one that storedFault can name.
 * Nothing is kept between calls.
 */
#include "design/core/SekkeiSheetFields.h"

#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/RowFormulaCore.h"

namespace sheetfields {

vb::Result<QString> kingaku(const QString& suryo, const QString& tanka)
{
    if (suryo.isEmpty() || tanka.isEmpty())
        return QString();
    const vb::Result<vb::Currency> amount = sekkeinum::intCurProduct(suryo, tanka);
    // An empty result above is a success with no text, while a product that fails passes its own
    // error on to the caller.
    if (!amount)
        return amount.error();
    return VrkKiteiDec::FormatNum(amount.value().toDouble());
}

vb::Result<QString> kijunTanka(const QString& kkingaku, const QString& ksuryo)
{
    if (kkingaku.isEmpty() || ksuryo.isEmpty())
        return QString();
    const double quantity = sekkeinum::num(ksuryo);
    // Tested before the division below, so a quantity of "0" gives the text of 0 instead of an
    // infinite price.
    if (quantity == 0)
        return VrkKiteiDec::FormatNum(0);
    const vb::Result<double> price =
        VrkKiteiDec::RoundTsumiage(sekkeinum::num(kkingaku) / quantity);
    if (!price)
        return price.error();
    // The division is done in double, which reaches far beyond Currency: a tiny quantity can push
    // the price out of range, so the rounded value is checked before it is formatted.
    if (!sekkeinum::cur(sekkeinum::text(price.value())))
        return vb::Error::Overflow;
    return VrkKiteiDec::FormatNum(price.value());
}

Figure readFigure(const QString& typed, int decimals, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (figure.isEmpty())
        return {};
    // Refused text is handed back as typed, so the caller still has the entry the message is
    // about.
    if (!figure.isNumber())
        return {typed, figure.refusal(what)};
    return {figure.cut(decimals), QString()};
}

Figure readBaseQuantity(const QString& typed, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    // Unlike readFigure, an empty box takes the refusal path here, because this figure has to
    // divide.
    if (figure.isEmpty() || !figure.isNumber())
        return {typed, figure.refusal(what)};
    if (QString refusal = baseQuantityRefusal(figure, what); !refusal.isEmpty())
        return {typed, std::move(refusal)};
    return {figure.cut(3), QString()};
}

QString baseQuantityRefusal(const vb::TypedFigure& figure, const QString& what)
{
    // What the box keeps is what divides: 0.0004 shows, and divides, as 0.
    // The rule is the unit-price editors' own, so that every window that
    // takes a base quantity refuses alike.
    return CVrkCalc::baseQuantityRefusal(figure.cut(3), what);
}

namespace {

bool unreadable(const QString& stored)
{
    // Empty text counts as readable, and a plain figure is accepted without the fuller reading
    // below.
    if (stored.isEmpty() || sekkeinum::plainFigure(stored))
        return false;
    const vb::TypedFigure figure = vb::TypedFigure::read(stored);
    return !figure.isNumber() && !figure.isEmpty();
}

} // namespace

bool isCommentRow(const CVrkTankaGyo& row)
{
    // Only trailing spaces are ignored: "00  " is a comment row, " 00" and "000" are not.
    QStringView kubun(row.Kubun);
    while (kubun.endsWith(u' '))
        kubun.chop(1);
    return kubun == u"00";
}

QString shownQuantity(const QString& stored)
{
    return unreadable(stored) ? stored : VrkKiteiDec::FormatFixed(stored, 3, 15);
}

QString shownAmount(const QString& stored)
{
    return unreadable(stored) ? stored : VrkKiteiDec::FormatNum(sekkeinum::num(stored));
}

QString shownBaseQuantity(const QString& stored)
{
    const QString shown = shownQuantity(stored);
    // Unreadable text is returned before any 1 can replace it. A stored "0.0004" is cut to 0 and
    // so shows as "1", while "2.5" keeps its own value.
    if (unreadable(stored) || (!shown.isEmpty() && sekkeinum::num(shown) != 0))
        return shown;
    return QStringLiteral("1");
}

StoredFault storedFault(const CVrkTanka& sheet, int side, bool marketPrice, Naming naming)
{
    using Field = StoredFault::Field;
    // Side 1 is Hen; any other value reads Gen.
    const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
    // The message is made only for a fault.
    const auto fault = [&](Field field, int row, const QString& name, const QString& stored) {
        QString place = sekkeinum::sheetPlace(sheet.meisyo);
        if (row > 0) {
            const CVrkTankaGyo& g = s.gyo[row - 1];
            place = sekkeinum::rowPlace(place, row, g.Code, g.meisyo);
        }
        QString sideName;
        if (naming == Naming::WithSide || row > 0)
            sideName = side == 1 ? QStringLiteral("変更") : QStringLiteral("当初");
        const QString what = place + QStringLiteral("の") + sideName + name;
        return StoredFault{field, row, vb::TypedFigure::read(stored).refusal(what)};
    };
    const bool rows = sheet.sakuseikubun != 4 && sheet.sakuseikubun != 5;
    if (unreadable(s.Suryo))
        return fault(Field::Suryo, 0, QStringLiteral("数量"), s.Suryo);
    if (rows && unreadable(s.Ksuryo))
        return fault(Field::Ksuryo, 0, QStringLiteral("基準数量"), s.Ksuryo);
    if (!rows) {
        // Both conditions are needed: with marketPrice set but no ShijoTankaCode, the stored price
        // is still checked.
        const bool fetched = marketPrice && !sheet.ShijoTankaCode.isEmpty();
        if (!fetched && unreadable(s.tanka))
            return fault(Field::Tanka, 0, QStringLiteral("単価"), s.tanka);
        return {};
    }
    // The header was checked first and rows go from the top, so the caller gets the first fault
    // only; the row number passed on is 1-based.
    for (qsizetype i = 0; i < s.gyo.size(); ++i) {
        const CVrkTankaGyo& row = s.gyo[i];
        if (isCommentRow(row))
            continue;
        // -1 stands for no formula. A row of gyotype 4 with a quantity formula skips the 数量 check
        // but still has its 単価 checked; with an amount formula it skips both.
        const qint32 formula = row.siki.isEmpty() ? -1 : splitStoredRowFormula(row.siki).kind;
        if (formula < 0 && unreadable(row.Suryo))
            return fault(Field::RowSuryo, int(i + 1), QStringLiteral("数量"), row.Suryo);
        // Basic and construction rows take their price from the job's unit
        // prices.
        if ((row.gyotype == 3 || row.gyotype == 4) && formula != RowFormulaAmount &&
            unreadable(row.tanka))
            return fault(Field::RowTanka, int(i + 1), QStringLiteral("単価"), row.tanka);
    }
    return {};
}

} // namespace sheetfields
