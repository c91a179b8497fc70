/*
 * Builds, checks and formats the rows of a construction unit price, holding no state of its own:
 * each function works on its arguments, and two of them write into a CSekou or RowFormulaRecord
 * passed in. Typed text goes through the entry functions, which return either the text to show or
 * the typed text with a refusal. Stored text goes through the display functions, whose results
 * SekouEditSession also compares to find changed figures. Row edits are tested against the
 * formulas of the other rows before they are made, and the last function hands the whole price to
 * the row formula calculator.
 */
#include "pricemaint/core/SekouRows.h"

#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/RowFormulaCore.h"
#include "pricelib/core/RowReferences.h"

#include <utility>

namespace SekouRows {

namespace {

// Keeps the order of the rows, since the reference checks identify a row by its 1-based position.
QList<RowReferences::Row> referenceRows(const QList<CGyo>& rows)
{
    QList<RowReferences::Row> out;
    out.reserve(rows.size());
    for (const CGyo& g : rows)
        out.append({g.CODE, g.siki});
    return out;
}

// Takes out the thousands separators before a text is read as a number: " 1,234 " becomes "1234".
QString plain(const QString& text)
{
    QString t = text;
    return t.remove(u',').trimmed();
}

bool notNumber(const QString& stored)
{
    return !vb::CheckedStoredNumber(stored);
}

} // namespace

QString pictureOf(const QString& code)
{
    switch (VrkSubFromVrk4::GetCodeKind(code)) {
    case 1:
        return QStringLiteral("KisotanGyo");
    case 2:
        return QStringLiteral("SekoGyo");
    default:
        return QStringLiteral("FreeGyo");
    }
}

// The row is reset before the type is looked at, so a false return still leaves it blank apart
// from Attrib, KanriNo and pCode.
bool makeRow(int gyotype, const QString& pCode, CGyo& row)
{
    row = CGyo();
    row.Attrib = -1;
    row.KanriNo = 0;
    row.pCode = pCode;
    switch (gyotype) {
    case 3:
        row.Name = QStringLiteral("諸雑費");
        row.Tani = QStringLiteral("式");
        row.amount = QStringLiteral("1");
        row.siki = QStringLiteral("<K>\\4|");
        return true;
    case 4:
        row.Name = QStringLiteral("自由入力");
        row.amount = QStringLiteral("0");
        row.Tani = QStringLiteral("m");
        row.tanka = QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

CGyo pickedRow(const QString& code, const QString& quantity, int attrib, const QString& pCode)
{
    CGyo row;
    row.Attrib = attrib;
    row.KanriNo = 0;
    row.CODE = code;
    row.amount = quantity;
    row.pCode = pCode;
    return row;
}

bool deleteRefused(const QList<CGyo>& rows, int row)
{
    return RowReferences::deleteRefused(referenceRows(rows), row);
}

// Both positions are tested because a move changes the number of each. A row's reference to its
// own number is passed over: when rows 2 and 3 change places, row 3 naming 2 refuses the move,
// while row 3 naming 3 does not.
bool moveRefused(const QList<CGyo>& rows, int row, int partner)
{
    for (const int tested : {row, partner}) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i == tested - 1)
                continue;
            if (RowReferences::numbersIn(rows[i].siki).contains(tested))
                return true;
        }
    }
    return false;
}

// A row of kind -1 is told apart by its name alone, so the literal here must stay the same as the
// one makeRow gives to type 3.
bool searchAllowed(const CGyo& row)
{
    const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
    if (kind == 2)
        return false;
    return !(kind == -1 && row.Name == QStringLiteral("諸雑費"));
}

// Quantity and amount stay as they were; the caller has to calculate the price again. The row is
// overwritten before that calculation can refuse it, which is why SekouEditSession::adoptSearched
// passes a copy. A row outside the list changes nothing.
void replaceBySearched(CSekou& sekou, int row, const Searched& found)
{
    if (row < 1 || row > sekou.gyo.size())
        return;
    CGyo& g = sekou.gyo[row - 1];
    const QString oldCode = g.CODE;
    g.Attrib = -1;
    g.CODE.clear();
    g.Name = VrkSekkeiCom::LeftByteSjis(found.name, 50);
    g.kikaku = VrkSekkeiCom::LeftByteSjis(found.kikaku, 50);
    g.Tani = VrkSekkeiCom::LeftByteSjis(found.tani, 10);
    g.tanka = VrkSekkeiCom::LeftByteSjis(found.tanka, 20);
    g.Tekiyou = VrkSekkeiCom::LeftByteSjis(found.tekiyo, 40);
    g.siki.clear();
    // The code was saved before being cleared because formulas may still refer to the row by it;
    // those references are turned into references to the row number.
    if (!oldCode.isEmpty())
        VrkSekkeiCom2::SikiCodeRefToRowRef(sekou, oldCode, row);
}

// A blank total or base gives a blank price, while a base of zero gives a formatted 0 and never
// reaches the division. When the rounding fails the result is blank too. A total of "1,000" over a
// base of "4" passes 250 to the rounding.
QString unitPrice(const QString& total, const QString& base)
{
    if (vb::IsBlankFigure(total) || vb::IsBlankFigure(base))
        return QString();
    const double q = sekkeinum::num(plain(base));
    if (q == 0)
        return VrkKiteiDec::FormatNum(0);
    const auto rounded = VrkKiteiDec::RoundTsumiage(sekkeinum::num(plain(total)) / q);
    return rounded ? VrkKiteiDec::FormatNum(rounded.value()) : QString();
}

// Empty input is accepted as an empty entry. A refused one carries the typed text back unchanged,
// so the user can correct it. A typed 12.7 is taken as 12, and -1.5 as -2.
Entry priceEntry(const QString& typed, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (figure.isEmpty())
        return {};
    if (!figure.isNumber())
        return {typed, figure.refusal(what)};
    // Whole yen toward minus infinity, on the exact value.
    const vb::Result<vb::Currency> whole = vb::Int(figure.currency());
    if (!whole)
        return {typed, vb::TooLargeMessage(what)};
    return {VrkKiteiDec::FormatNum(whole.value()), QString()};
}

Entry quantityEntry(const QString& typed, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (figure.isEmpty())
        return {};
    if (!figure.isNumber())
        return {typed, figure.refusal(what)};
    return {figure.cut(3), QString()};
}

Entry baseQuantityEntry(const QString& typed, const QString& what)
{
    const Entry entry = quantityEntry(typed, what);
    if (!entry.taken())
        return entry;
    // The figure as quantityEntry cut it is what gets tested, not the typed text, because the cut
    // one is what would be kept.
    if (QString refusal = CVrkCalc::baseQuantityRefusal(entry.shown, what); !refusal.isEmpty())
        return {typed, std::move(refusal)};
    return entry;
}

QString quantity(const QString& stored)
{
    if (vb::TypedFigure::read(stored).kind() == vb::TypedFigure::Kind::NoNumber)
        return stored;
    return VrkKiteiDec::FormatFixed(stored, 3, 15);
}

// A base that reads as zero is shown as 1; a blank or unreadable one is passed on as stored.
// SekouEditSession compares a held base quantity with this result to decide whether the user typed
// it, so a change here also changes what the user is asked about.
QString baseQuantity(const QString& stored)
{
    const QString base = sekkeinum::baseQuantity(stored);
    const bool readsAsZero = sekkeinum::storedFigureError(base) == vb::Error::None &&
                             !base.isEmpty() && sekkeinum::num(base) == 0;
    return quantity(readsAsZero ? QStringLiteral("1") : stored);
}

QString rowQuantity(const CGyo& row)
{
    return quantity(sekkeinum::rowQuantity(row));
}

QString rowPrice(const CGyo& row)
{
    return money(sekkeinum::rowPrice(row));
}

// Blank or unreadable input gives an empty text, and a product that cannot be held comes back as
// an error, so callers can tell the two apart. "2" times "1,500" gives 3000.
vb::Result<QString> amount(const QString& quantity, const QString& price)
{
    if (vb::IsBlankFigure(quantity) || vb::IsBlankFigure(price) || notNumber(quantity) ||
        notNumber(price))
        return QString();
    const vb::Result<vb::Currency> product =
        sekkeinum::intCurProduct(plain(quantity), plain(price));
    if (!product)
        return product.error();
    return VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(product.value()));
}

// Unreadable text is returned as stored instead of turning into 0. Texts that read as the same
// number come out alike, which SekouEditSession::figuresOf needs for its comparisons.
QString money(const QString& stored)
{
    if (vb::IsBlankFigure(stored))
        return QString();
    if (notNumber(stored))
        return stored;
    return VrkKiteiDec::FormatNum(sekkeinum::num(stored));
}

// Returns an empty text on success, otherwise the reason for the refusal. On a refusal the rows
// already written stay in the record, so it must not be used then.
QString fillSikiRecord(RowFormulaRecord& record, const CSekou& sekou, int row)
{
    if (!record.setRowCount(qint32(sekou.gyo.size())))
        return RowFormulaRecord::tooManyRowsMessage();
    record.Ksuryo = float(sekkeinum::num(sekkeinum::baseQuantity(plain(sekou.amount))));
    record.GyoNo = row;
    // A row outside the list is no failure: the record then gets an empty code and name.
    const CGyo* current = row >= 1 && row <= sekou.gyo.size() ? &sekou.gyo[row - 1] : nullptr;
    record.Code = current ? current->CODE : QString();
    record.Meisyo = current ? current->Name : QString();
    record.Suuti.clear();
    record.Kekka.clear();
    for (qsizetype i = 0; i < sekou.gyo.size(); ++i) {
        // The formulas see the figures the calculation prices; one it would
        // refuse is refused here too, never seen as 0.
        if (QString why =
                sekkeinum::rowFigureUnusable(sekou, i, QStringLiteral("工事内の施工単価"), true);
            !why.isEmpty())
            return why;
        const CGyo& g = sekou.gyo[i];
        const vb::Result<vb::Currency> figures[] = {
            sekkeinum::cur(plain(sekkeinum::rowQuantity(g))),
            sekkeinum::cur(plain(sekkeinum::rowPrice(g))), sekkeinum::cur(plain(g.total))};
        static const QString fields[] = {QStringLiteral("数量"), QStringLiteral("単価"),
                                         QStringLiteral("金額")};
        // Each conversion is checked before value() is taken below. The order of fields must match
        // that of figures, or the message names the wrong column.
        for (int f = 0; f < 3; ++f) {
            if (!figures[f])
                return sekkeinum::tooLarge(
                    sekkeinum::rowPlace(sekkeinum::sekouPlace(sekou.CODE, sekou.Name), i + 1,
                                        g.CODE, g.Name),
                    fields[f]);
        }
        RowFormulaRow r;
        r.GyoCode = g.CODE;
        r.GyoBunrui = g.Kubun;
        r.GyoSuryo = figures[0].value();
        r.GyoTanka = figures[1].value();
        r.GyoKingaku = figures[2].value();
        record.setRow(qint32(i + 1), r);
    }
    // Set last, so that an early return never marks a partly filled record as ready.
    record.CalOK = true;
    return QString();
}

} // namespace SekouRows
