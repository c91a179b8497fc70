#include "design/core/CVrkCal.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiRecalcJournal.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/RowFormulaCore.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

using namespace sekkeinum;

namespace {

bool validSide(int sekkei)
{
    return sekkei == 0 || sekkei == 1;
}

CVrkTankaS& sideOf(CVrkTanka& sheet, int sekkei)
{
    return sekkei == 0 ? sheet.Gen : sheet.Hen;
}

QString& amountOf(CVrkFol& folder, int sekkei)
{
    return sekkei == 0 ? folder.kingakuGen : folder.kingakuHen;
}

const QString Kingaku = QStringLiteral("金額");
const QString Suryo = QStringLiteral("数量");
const QString Tanka = QStringLiteral("単価");
const QString Gokei = QStringLiteral("合計金額");
const QString HimokuGaku = QStringLiteral("費目別金額");

// amount = the text of value. A row's amount is mostly the amount of its one
// cost item: a cost item holding that text already is shared, no new text made.
void setAmount(QString& amount, vb::Currency value, const CHimokuSet& items)
{
    std::array<char, 32> buffer{};
    const std::string_view chars = value.toChars(buffer);
    const QLatin1String latin1(chars.data(), qsizetype(chars.size()));
    if (amount.size() == latin1.size() && amount == latin1)
        return;
    for (const CHimoku& item : items) {
        if (item.Gaku.size() == latin1.size() && item.Gaku == latin1) {
            amount = item.Gaku;
            return;
        }
    }
    amount = QString(latin1);
}

// The amounts of the cost items all emptied but the one at index, which
// becomes the text of value; false, with the items as they were, when the
// value cannot be held.
[[nodiscard]] bool setOnlyItem(CHimokuSet& items, int index, vb::Result<vb::Currency> value)
{
    if (!value)
        return false;
    for (int j = 0; j < CHimoku::Count(); ++j) {
        if (j == index)
            setText(items[j].Gaku, value.value());
        else
            items[j].Gaku.clear();
    }
    return true;
}

// Amounts scaled by quantity / base quantity, as the plain text of at most
// 15 characters the cost items hold. The two quantities are read once for all
// the cost items of a row.
class ItemScaler
{
public:
    ItemScaler(const QString& quantity, const QString& base)
        : divisor_(num(base)), quantity_(exact(quantity)), quantityValue_(num(quantity))
    {}

    // field = the item scaled, as text; a field that holds that text already
    // stays as it is.
    void into(QString& field, const QString& item) const
    {
        const Exact amount = exact(item);
        if (divisor_ == 0 || amount.mantissa == 0) {
            if (field != u"0")
                field = QStringLiteral("0");
            return;
        }
        Exact product;
        const double numerator = multiply(amount, quantity_, product)
                                     ? toDouble(product)
                                     : toDouble(amount) * quantityValue_;
        setFitText(field, numerator / divisor_, 15);
    }

private:
    double divisor_;
    Exact quantity_;
    double quantityValue_;
};

// 摘要 and メモ of a row by RecalcGetMode: 0 always taken, 1 only into an empty
// text, any other value never.
void takeRemarks(QString& tekiyo, QString& memo, const QString& fromTekiyo, const QString& fromMemo,
                 qint32 mode)
{
    if (mode == 0) {
        tekiyo = fromTekiyo;
        memo = fromMemo;
    } else if (mode == 1) {
        if (tekiyo.isEmpty())
            tekiyo = fromTekiyo;
        if (memo.isEmpty())
            memo = fromMemo;
    }
}

bool isComment(const QString& kubun)
{
    return vb::RTrim(kubun) == u"00";
}

// The quantities and unit prices of a construction unit price's rows as the
// job reads them, in place of the ones stored.
void formRowFigures(CSekou& price)
{
    for (CGyo& row : price.gyo) {
        formRowQuantity(row);
        formRowPrice(row);
    }
}

// What holds the job's construction unit prices, as their refusals name it.
const QString JobPrices = QStringLiteral("工事内の施工単価");

// A sheet row's amount is its quantity × price.
bool keepsItsAmount(const CVrkTankaGyo&, vb::Currency)
{
    return false;
}

// A row of a construction unit price whose price is its own keeps the amount
// it holds where quantity × price is 0 and its quantity does not read 0 (a
// lump row: an amount and no price), as the library's calculation keeps it.
bool keepsItsAmount(const CGyo& row, vb::Currency product)
{
    if (!product.isZero() || num(row.amount) == 0)
        return false;
    const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
    if (kind == 1 || kind == 2)
        return false;
    const vb::Result<vb::Currency> held = cur(row.total);
    return held && !held.value().isZero();
}

// Every formula of the rows in order, each row's values refreshed for the
// rows after it; the amount of a quantity formula's row is recomputed at
// once, so the sum and later rows see the new quantity's amount. False when
// a formula failed (the evaluator has said why) or, with why in errmsg, when
// a figure of a row cannot be held: the formulas read every row as Currency.
template <typename Row, typename Values, typename Apply>
bool evaluateFormulas(QList<Row>& rows, const QString& baseQuantity, QString& errmsg,
                      const QString& owner, Values valuesOf, Apply apply)
{
    RowFormulaRecord record;
    if (!record.setRowCount(qint32(rows.size())))
        return false;
    QList<RowFormulaInput> inputs;
    inputs.reserve(rows.size());
    bool anyFormula = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& [code, name, siki] = valuesOf.context(rows[i]);
        inputs.append({siki, code, name});
        anyFormula = anyFormula || !siki.isEmpty();
    }
    if (!anyFormula)
        return true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        RowFormulaRow values;
        if (const QString field = valuesOf.row(rows[i], values); !field.isEmpty()) {
            const auto& [code, name, siki] = valuesOf.context(rows[i]);
            errmsg = tooLarge(rowPlace(owner, i + 1, code, name), field);
            return false;
        }
        record.setRow(qint32(i + 1), values);
    }
    record.Ksuryo = float(num(baseQuantity));
    CVrkCal cal(record);
    // The store cannot stop the sheet; the first figure that cannot be held
    // fails it once the formulas are through, and nothing is kept.
    QString failure;
    const RowFormulaSheetResult result =
        cal.CalcRows(inputs, [&](const RowFormulaOutcome& outcome) {
            Row& row = rows[outcome.GyoNo - 1];
            RowFormulaRow values;
            QString field = apply(row, outcome);
            if (field.isEmpty())
                field = valuesOf.row(row, values);
            if (!field.isEmpty() && failure.isEmpty()) {
                const auto& [code, name, siki] = valuesOf.context(row);
                failure = tooLarge(rowPlace(owner, outcome.GyoNo, code, name), field);
            }
            return values;
        });
    if (!result.completed)
        return false;
    if (!failure.isEmpty()) {
        errmsg = failure;
        return false;
    }
    return true;
}

// Where the figures of a row stand: the sheet rows and the library rows of a
// construction unit price name them differently.
template <typename Row> struct RowFields;

template <> struct RowFields<CVrkTankaGyo>
{
    static constexpr QString CVrkTankaGyo::*Code = &CVrkTankaGyo::Code;
    static constexpr QString CVrkTankaGyo::*Name = &CVrkTankaGyo::meisyo;
    static constexpr QString CVrkTankaGyo::*Quantity = &CVrkTankaGyo::Suryo;
    static constexpr QString CVrkTankaGyo::*Amount = &CVrkTankaGyo::kingaku;
};

template <> struct RowFields<CGyo>
{
    static constexpr QString CGyo::*Code = &CGyo::CODE;
    static constexpr QString CGyo::*Name = &CGyo::Name;
    static constexpr QString CGyo::*Quantity = &CGyo::amount;
    static constexpr QString CGyo::*Amount = &CGyo::total;
};

template <typename Row> struct RowValues
{
    using F = RowFields<Row>;
    std::tuple<const QString&, const QString&, const QString&> context(const Row& row) const
    {
        return {row.*F::Code, row.*F::Name, row.siki};
    }
    // The row as the formulas read it; the field that Currency cannot hold,
    // or empty.
    QString row(const Row& row, RowFormulaRow& values) const
    {
        const vb::Result<vb::Currency> quantity = cur(row.*F::Quantity);
        const vb::Result<vb::Currency> price = cur(row.tanka);
        const vb::Result<vb::Currency> amount = cur(row.*F::Amount);
        values = {row.*F::Code, row.Kubun, quantity.value(), price.value(), amount.value()};
        return !quantity ? Suryo : !price ? Tanka : !amount ? Kingaku : QString();
    }
};

// A quantity formula gives the row another quantity than its items were
// worked out on (a construction row's scaled by it): each item follows the
// quantity.
void followQuantity(CHimokuSet& items, const QString& before, const QString& after)
{
    const double from = num(before);
    const double to = num(after);
    if (from == 0 || from == to)
        return;
    for (CHimoku& item : items) {
        if (!item.Gaku.isEmpty())
            setFitText(item.Gaku, num(item.Gaku) * to / from, 15);
    }
}

// Every row's amount from its quantity and price, then every formula: an
// amount formula makes a lump row of unit "式", a quantity formula gives the
// row its rounded quantity and the amount of it. False when a formula failed,
// or with why in errmsg when an amount cannot be held; owner names the sheet
// or unit price in that message.
template <typename Row>
bool calculateRows(QList<Row>& rows, const QString& baseQuantity, QString& errmsg,
                   const QString& owner)
{
    using F = RowFields<Row>;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const vb::Result<vb::Currency> amount = intCurProduct(row.*F::Quantity, row.tanka);
        if (!amount) {
            errmsg = tooLarge(rowPlace(owner, i + 1, row.*F::Code, row.*F::Name), Kingaku);
            return false;
        }
        if (!keepsItsAmount(row, amount.value()))
            setAmount(row.*F::Amount, amount.value(), row.Himokus);
    }
    return evaluateFormulas(
        rows, baseQuantity, errmsg, owner, RowValues<Row>(),
        [](Row& row, const RowFormulaOutcome& outcome) {
            row.siki = joinStoredRowFormula(outcome.KeiKbn, outcome.Siki, outcome.Suuti);
            if (outcome.KeiKbn == RowFormulaAmount) {
                row.Tani = QStringLiteral("式");
                row.*F::Quantity = QStringLiteral("1");
                const vb::Result<vb::Currency> whole = intCur(exact(outcome.Kekka));
                if (!whole)
                    return Kingaku;
                row.tanka = text(whole.value());
                row.*F::Amount = row.tanka;
                return QString();
            }
            const vb::Result<QString> quantity = VrkKiteiDec::RoundSuryoStr(num(outcome.Kekka));
            if (!quantity)
                return Suryo;
            followQuantity(row.Himokus, row.*F::Quantity, quantity.value());
            row.*F::Quantity = quantity.value();
            const vb::Result<vb::Currency> amount = intCurProduct(row.*F::Quantity, row.tanka);
            if (!amount)
                return Kingaku;
            row.*F::Amount = text(amount.value());
            return QString();
        });
}

// The sum of the rows' amounts; comment rows ("00") are left out and lose
// their quantity, price and amount. False, with why in errmsg, when the sum
// cannot be held.
template <typename Row>
bool sumRows(QList<Row>& rows, vb::Currency& sum, QString& errmsg, const QString& owner)
{
    using F = RowFields<Row>;
    sum = {};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (isComment(row.Kubun)) {
            (row.*F::Quantity).clear();
            row.tanka.clear();
            (row.*F::Amount).clear();
            continue;
        }
        const vb::Result<vb::Currency> amount = cur(row.*F::Amount);
        if (!amount) {
            errmsg = tooLarge(rowPlace(owner, i + 1, row.*F::Code, row.*F::Name), Kingaku);
            return false;
        }
        if (!add(sum, amount.value())) {
            errmsg = tooLarge(owner, Gokei);
            return false;
        }
    }
    return true;
}

// The item a row that holds no cost item gives its amount to: on a sheet the
// one its own 費目 names, in a construction unit price 機械･損料 for a machine
// rental and その他 for any other row, as the recalculation sets them.
int itemWhenNone(const CVrkTankaGyo& row)
{
    return sekkeiwalk::himokuIndex(row.HimokuCode);
}

int itemWhenNone(const CGyo& row)
{
    return VrkSubFromVrk4::GetCodeKind(row.CODE) == 4 ? 4 : 0;
}

// A row that shares out the cost items of the construction unit price it
// uses, scaled by its quantity.
bool sharesItems(const CVrkTankaGyo& row)
{
    return row.gyotype == 2;
}

bool sharesItems(const CGyo& row)
{
    return VrkSubFromVrk4::GetCodeKind(row.CODE) == 2;
}

void clearItems(CVrkTankaGyo& row)
{
    row.InitHimokuGaku();
}

void clearItems(CGyo& row)
{
    row.InitHimoku();
}

// Every row's cost items made to add up to its amount once the rows are
// calculated. The items are set where a row takes its price, before the
// formulas: an amount formula (諸雑費) changes the amount after that. A row
// priced by one cost item has that item at its amount; a row that shares out
// a construction price's items, scaled in decimals, or holds items in more
// than one place, has them cut to whole yen with the rest on その他
// (shareOutHimoku); a comment row's items go with its figures. False, with
// why in errmsg, when an item cannot be held.
template <typename Row> bool settleItems(QList<Row>& rows, QString& errmsg, const QString& owner)
{
    using F = RowFields<Row>;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (isComment(row.Kubun)) {
            clearItems(row);
            continue;
        }
        const QString& amountText = row.*F::Amount;
        int holding = 0;
        int whole = -1;
        for (int j = 0; j < CHimoku::Count(); ++j) {
            if (row.Himokus[j].Gaku.isEmpty())
                continue;
            ++holding;
            if (whole < 0)
                whole = j;
        }
        if (whole < 0)
            whole = itemWhenNone(row);
        if (!sharesItems(row) && holding <= 1) {
            // Most rows hold their amount in their one item already; a row of
            // no amount that holds none has none to give.
            if (holding == 1 ? row.Himokus[whole].Gaku == amountText : num(amountText) == 0)
                continue;
            for (int j = 0; j < CHimoku::Count(); ++j) {
                if (j == whole)
                    row.Himokus[j].Gaku = amountText;
                else
                    row.Himokus[j].Gaku.clear();
            }
            continue;
        }
        const auto refused = [&] {
            errmsg = tooLarge(rowPlace(owner, i + 1, row.*F::Code, row.*F::Name), HimokuGaku);
            return false;
        };
        const vb::Result<vb::Currency> amount = cur(amountText);
        if (!amount)
            return refused();
        std::array<vb::Currency, 5> held{};
        for (int j = 0; j < CHimoku::Count(); ++j) {
            const QString& text = row.Himokus[j].Gaku;
            if (text.isEmpty())
                continue;
            const vb::Result<vb::Currency> item = cur(text);
            if (!item)
                return refused();
            held[j] = item.value();
        }
        const vb::Result<std::array<vb::Currency, 5>> shares =
            shareOutHimoku(held, amount.value(), whole);
        if (!shares)
            return refused();
        for (int j = 0; j < CHimoku::Count(); ++j) {
            const vb::Currency value = shares.value()[j];
            QString& text = row.Himokus[j].Gaku;
            // An item that held nothing and takes nothing stays empty.
            if (!value.isZero() || !text.isEmpty())
                setText(text, value);
        }
    }
    return true;
}

// The base quantity to divide by: 1 when it reads as 0, and the stored base
// quantity then becomes the rounded text of 1.
double divisorOf(const QString& baseQuantity, QString& storedBase)
{
    const double base = num(baseQuantity);
    if (base != 0)
        return base;
    storedBase = VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
    return 1;
}

// The built-up unit price of a sum over a base quantity; false, with why in
// errmsg, when it cannot be held (a base quantity below 1 raises it).
bool builtUpPrice(vb::Currency sum, double base, double& price, QString& errmsg,
                  const QString& owner)
{
    const vb::Result<double> rounded = VrkKiteiDec::RoundTsumiage(sum.toDouble() / base);
    if (!rounded || !cur(text(rounded.value()))) {
        errmsg = tooLarge(owner, Tanka);
        return false;
    }
    price = rounded.value();
    return true;
}

} // namespace

namespace {

// The calculation of a sheet side in place (CalcSekkeiTanka without the
// copy); owner names the sheet in a message.
int calcSheetSide(QString& errmsg, CVrkTankaS& s, const QString& owner)
{
    if (s.gyo.isEmpty()) {
        s.tanka = QStringLiteral("0");
        s.kingaku = QStringLiteral("0");
        s.Ktanka = QStringLiteral("0");
        s.Kkingaku = QStringLiteral("0");
        s.InitHimokuGaku();
        return 0;
    }
    if (s.gyo.size() > RowFormulaRecord::MaxRows) {
        errmsg = RowFormulaRecord::tooManyRowsMessage();
        return -1;
    }

    // The side keeps the quantities it is priced on as its panel shows them
    // and stores them back, so that the first price shown is the one stored.
    VrkKiteiDec::KeepQuantity(s.Ksuryo);
    VrkKiteiDec::KeepQuantity(s.Suryo);
    for (CVrkTankaGyo& row : s.gyo)
        VrkKiteiDec::KeepQuantity(row.Suryo);
    vb::Currency sum;
    if (!calculateRows(s.gyo, s.Ksuryo, errmsg, owner) || !sumRows(s.gyo, sum, errmsg, owner) ||
        !settleItems(s.gyo, errmsg, owner))
        return -1;
    setText(s.Kkingaku, sum);
    const double base = divisorOf(s.Ksuryo, s.Ksuryo);
    double price = 0;
    if (!builtUpPrice(sum, base, price, errmsg, owner))
        return -1;
    setText(s.tanka, price);
    s.Ktanka = s.tanka;
    const vb::Result<vb::Currency> amount = intCurProduct(s.Suryo, s.tanka);
    if (!amount) {
        errmsg = tooLarge(owner, Kingaku);
        return -1;
    }
    setText(s.kingaku, amount.value());
    if (!s.CalcHimoku()) {
        errmsg = tooLarge(owner, HimokuGaku);
        return -1;
    }
    return 0;
}

// The calculation of a construction unit price in place, its rows' stored
// figures checked by the caller (rowFigureUnusable). The stored 基準数量 stays as stored; it is
// divided by as the library reads it, and one that is no number is refused
// rather than divide as 1.
int calcSekou(QString& errmsg, CSekou& result, const QString& storedBase)
{
    if (result.gyo.isEmpty()) {
        result.total = QStringLiteral("0");
        result.tanka = QStringLiteral("0");
        result.InitHimoku();
        return 0;
    }
    if (result.gyo.size() > RowFormulaRecord::MaxRows) {
        errmsg = RowFormulaRecord::tooManyRowsMessage();
        return -1;
    }
    const QString baseQuantity = sekkeinum::baseQuantity(storedBase);
    if (const vb::Error error = storedFigureError(baseQuantity); error != vb::Error::None) {
        errmsg =
            CKisotan::figureUnusable(JobPrices, result.CODE, QStringLiteral("基準数量"), error);
        return -1;
    }

    const QString owner = sekouPlace(result.CODE, result.Name);
    formRowFigures(result);
    vb::Currency sum;
    if (!calculateRows(result.gyo, baseQuantity, errmsg, owner) ||
        !sumRows(result.gyo, sum, errmsg, owner) || !settleItems(result.gyo, errmsg, owner))
        return -1;
    setText(result.total, sum);
    const double base = divisorOf(baseQuantity, result.amount);
    double price = 0;
    if (!builtUpPrice(sum, base, price, errmsg, owner))
        return -1;
    setText(result.tanka, price);
    QString item;
    if (!result.CalcHimoku(&item)) {
        errmsg = tooLarge(owner, item);
        return -1;
    }
    return 0;
}

} // namespace

int CVrkSekkei::CalcSekkeiTanka(int sekkei, const CVrkTanka& orgdata, CVrkTanka& result)
{
    errmsg_.clear();
    VrkSekkeiCom::CopyTanka(orgdata, result);
    if (!validSide(sekkei))
        return 0;
    if (const sheetfields::StoredFault fault = sheetfields::storedFault(orgdata, sekkei);
        fault.isFault()) {
        errmsg_ = fault.message;
        return -1;
    }
    return calcSheetSide(errmsg_, sideOf(result, sekkei), sheetPlace(orgdata.meisyo));
}

int CVrkSekkei::CalcSekouTan(const CSekou& orgdata, CSekou& result)
{
    errmsg_.clear();
    VrkSekkeiCom::CopySekou(orgdata, result);
    // Nothing is re-read: every row is priced by the figures it holds.
    formRowFigures(result);
    for (qsizetype r = 0; r < result.gyo.size(); ++r) {
        errmsg_ = rowFigureUnusable(result, r, JobPrices, true);
        if (!errmsg_.isEmpty())
            return -1;
    }
    return calcSekou(errmsg_, result, orgdata.amount);
}

int SekkeiWalk::recalcConstruction(CVrkSekkei& doc, int sekkei, CVrkSekouTan& target,
                                   qsizetype position, int& height)
{
    using namespace sekkeiwalk;
    QString& errmsg = doc.errmsg_;
    errmsg.clear();
    height = 1;
    const qint32 level = ++doc.nest_;
    const qint32 depth = VrkDec::gKit.dep;
    if (level > depth) {
        errmsg = tooDeep();
        return -1;
    }
    SourcesScope scope(doc);
    SekkeiPriceSources& sources = scope.sources();
    // Brought up to date already, and a second walk would stay within the
    // depth: it would give the same unit price again.
    const int done = sources.doneHeight(sekkei, position);
    if (done > 0 && level + done - 1 <= depth) {
        height = done;
        return 0;
    }

    QList<CVrkKisoTan>& basics = kiso(doc, sekkei);
    QList<CVrkSekouTan>& constructions = sekou(doc, sekkei);
    CSekou work;
    VrkSekkeiCom::CopySekou(target.Sekou, work);
    // The cost items are shared out by the figures the rows are priced on.
    formRowFigures(work);
    for (qsizetype r = 0; r < work.gyo.size(); ++r) {
        CGyo& row = work.gyo[r];
        const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
        if (const QString why = rowFigureUnusable(work, r, JobPrices, kind != 1 && kind != 2);
            !why.isEmpty()) {
            errmsg = why;
            return -1;
        }
        if (kind == 1) {
            const qsizetype at = sources.kisoIndex(sekkei, basics, row.CODE);
            if (at < 0) {
                errmsg = basicMissing(row.CODE);
                return -1;
            }
            const CKisotan& price = basics[at].kisotan;
            row.Kubun = price.Kubun;
            row.Name = price.Name;
            row.kikaku = price.kikaku;
            row.Tani = price.Tani;
            row.Tekiyou = price.Tekiyou;
            row.memo = price.memo;
            vb::Currency unitPrice;
            if (!sources.basicRowPrice(price, row.CODE, target.RWari, target.RWariHyo, unitPrice,
                                       errmsg))
                return -1;
            setText(row.tanka, unitPrice);
            row.siki.clear();
            row.saibetu.clear();
            row.AmountKj.clear();
            if (!setOnlyItem(row.Himokus, himokuIndex(price.HimokuCode),
                             intCurProduct(row.tanka, row.amount))) {
                errmsg = tooLarge(
                    rowPlace(sekouPlace(work.CODE, work.Name), r + 1, row.CODE, row.Name), Kingaku);
                return -1;
            }
        } else if (kind == 2) {
            const qsizetype at =
                sources.sekouIndex(sekkei, constructions, row.CODE, target.RWari, target.RWariHyo);
            if (at < 0) {
                errmsg = constructionMissing(row.CODE);
                return -1;
            }
            int below = 0;
            const int status = recalcConstruction(doc, sekkei, constructions[at], at, below);
            --doc.nest_;
            if (status != 0)
                return status;
            height = std::max(height, below + 1);
            const CSekou& used = constructions[at].Sekou;
            row.Kubun = used.Kubun;
            row.Name = used.Name;
            row.kikaku = used.kikaku;
            row.Tani = used.Tani;
            takeRowPrice(row.tanka, used.tanka);
            row.Tekiyou = used.Tekiyou;
            row.memo = used.memo;
            row.saibetu = used.saibetu;
            row.siki.clear();
            row.AmountKj = num(used.amount) == 0 ? QStringLiteral("1") : used.amount;
            const ItemScaler scaled(row.amount, row.AmountKj);
            for (int j = 0; j < CHimoku::Count(); ++j)
                scaled.into(row.Himokus[j].Gaku, used.Himokus[j].Gaku);
        } else {
            if (!setOnlyItem(row.Himokus, kind == 4 ? 4 : 0,
                             intCurProduct(row.amount, row.tanka))) {
                errmsg = tooLarge(
                    rowPlace(sekouPlace(work.CODE, work.Name), r + 1, row.CODE, row.Name), Kingaku);
                return -1;
            }
        }
    }
    // The working copy is calculated in place and then becomes the unit
    // price: the same as calculating into a further copy and copying that
    // back, without two more copies of every row.
    const QString baseQuantity = work.amount;
    if (calcSekou(errmsg, work, baseQuantity) != 0)
        return -1;
    if (SekkeiRecalcJournal* journal = SekkeiWalk::journal(doc))
        journal->keepPrice(sekkei, position, target.Sekou, work);
    VrkSubFromVrk4::CopySekou(work, target.Sekou);
    target.Sekou.gyo = std::move(work.gyo);
    sources.markDone(sekkei, position, height);
    return 0;
}

int CVrkSekkei::ReCalcSekouTan(int sekkei, CVrkSekouTan& sekkeisekou)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    const QList<CVrkSekouTan>& list = sekkei == 0 ? SekouTanGen : SekouTanHen;
    qsizetype position = -1;
    if (&sekkeisekou >= list.constData() && &sekkeisekou < list.constData() + list.size())
        position = &sekkeisekou - list.constData();
    nest_ = KaisoFukasa_Start - 1;
    int height = 0;
    const int status = SekkeiWalk::recalcConstruction(*this, sekkei, sekkeisekou, position, height);
    --nest_;
    return status;
}

int CVrkSekkei::ReCalcSekouTanbyCode(int sekkei, const QString& code, const QString& RWari,
                                     qint32 RWariHyo, CVrkSekouTan*& sekkeisekou)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    QList<CVrkSekouTan>& list = SekkeiWalk::sekou(*this, sekkei);
    const qsizetype at = scope.sources().sekouIndex(sekkei, list, code, RWari, RWariHyo);
    if (at < 0) {
        errmsg_ = sekkeiwalk::constructionMissing(code);
        return -1;
    }
    nest_ = KaisoFukasa_Start;
    int height = 0;
    const int status = SekkeiWalk::recalcConstruction(*this, sekkei, list[at], at, height);
    --nest_;
    if (status == 0)
        sekkeisekou = &list[at];
    return status;
}

namespace {

// A sheet without rows (market price, price entered directly).
int recalcWithoutRows(CVrkSekkei& doc, int sekkei, int houhou, CVrkTanka& sheet)
{
    QString& errmsg = SekkeiWalk::errmsg(doc);
    errmsg.clear();
    CVrkTankaS& s = sideOf(sheet, sekkei);
    const QString owner = sheetPlace(sheet.meisyo);
    QString price = s.tanka;
    const CKisotan* market = nullptr;
    if (!sheet.ShijoTankaCode.isEmpty() && houhou == 1) {
        SourcesScope scope(doc);
        QString message;
        const int opened = scope.sources().openBasic(message);
        if (opened != 0) {
            errmsg = message;
            return opened;
        }
        const CKisotan* found = scope.sources().basic(sheet.ShijoTankaCode);
        if (!found) {
            errmsg = QStringLiteral("基礎単価が取り込めません");
            return -1;
        }
        // Taken as 0, a market price that is no number would empty the
        // sheet's amount without a word; the sheet is left as it was.
        const vb::Result<vb::Currency> stored = vb::CheckedStoredPrice(found->tanka);
        if (!stored) {
            errmsg = CKisotan::priceUnusable(QStringLiteral("基礎単価データ（Tan.ktd）"),
                                             found->CODE, stored.error());
            return -1;
        }
        const vb::Result<vb::Currency> whole = intCur(exact(found->tanka));
        if (!whole) {
            errmsg = tooLarge(owner, Tanka);
            return -1;
        }
        price = text(whole.value());
        market = found;
    }
    // Both amounts are formed before anything changes: a sheet whose amount
    // cannot be held stays as it was.
    const vb::Result<vb::Currency> amount = intCurProduct(price, s.Suryo);
    const vb::Result<vb::Currency> total = intCurProduct(price, s.Ksuryo);
    if (!amount || !total) {
        errmsg = tooLarge(owner, !amount ? Kingaku : Gokei);
        return -1;
    }
    if (market) {
        sheet.meisyo = market->Name;
        sheet.Kikaku = market->kikaku;
        sheet.Tani = market->Tani;
        takeRemarks(sheet.Tekiyo, sheet.memo, market->Tekiyou, market->memo, doc.RecalcGetMode);
        s.tanka = price;
        s.Ktanka = price;
    }
    s.kingaku = text(amount.value());
    s.Kkingaku = text(total.value());
    s.InitHimokuGaku();
    s.Himokus[0].Gaku = s.kingaku;
    return 0;
}

// A sheet with rows: the import pass, the price pass, the calculation.
int recalcWithRows(CVrkSekkei& doc, int sekkei, int houhou, CVrkTanka& sheet, qsizetype index)
{
    using namespace sekkeiwalk;
    QString& errmsg = SekkeiWalk::errmsg(doc);
    errmsg.clear();
    // Only the side changes, and only as a whole: it is worked on as a copy
    // that replaces it on success.
    CVrkTankaS s = sideOf(sheet, sekkei);
    qint32& nest = SekkeiWalk::nest(doc);
    nest = doc.KaisoFukasa_Start;

    for (const CVrkTankaGyo& row : std::as_const(s.gyo)) {
        if ((row.gyotype == 1 || row.gyotype == 2) && !VrkSekkeiCom::IsUntenTankaCode(row.Code)) {
            const int status =
                doc.Get1Tanka_fromTankaDB(sekkei, houhou, row.Code, s.RWari, s.RWariHyo);
            if (status != 0)
                return status;
        }
    }

    SourcesScope scope(doc);
    SekkeiPriceSources& sources = scope.sources();
    QList<CVrkKisoTan>& basics = SekkeiWalk::kiso(doc, sekkei);
    QList<CVrkSekouTan>& constructions = SekkeiWalk::sekou(doc, sekkei);
    const QString owner = sheetPlace(sheet.meisyo);
    for (qsizetype r = 0; r < s.gyo.size(); ++r) {
        CVrkTankaGyo& row = s.gyo[r];
        // The quantity the row is priced on, as the side keeps it: a
        // construction price's items are scaled by it, as its amount is.
        VrkKiteiDec::KeepQuantity(row.Suryo);
        const auto amountRefused = [&] {
            errmsg = tooLarge(rowPlace(owner, r + 1, row.Code, row.meisyo), Kingaku);
            return -1;
        };
        switch (row.gyotype) {
        case 1: {
            const qsizetype at = sources.kisoIndex(sekkei, basics, row.Code);
            if (at < 0) {
                errmsg = basicMissing(row.Code);
                return -1;
            }
            const CKisotan& price = basics[at].kisotan;
            row.Kubun = price.Kubun;
            row.meisyo = price.Name;
            row.Kikaku = price.kikaku;
            row.Tani = price.Tani;
            vb::Currency unitPrice;
            if (!sources.basicRowPrice(price, row.Code, s.RWari, s.RWariHyo, unitPrice, errmsg))
                return -1;
            setText(row.tanka, unitPrice);
            row.siki.clear();
            takeRemarks(row.Tekiyo, row.memo, price.Tekiyou, price.memo, doc.RecalcGetMode);
            row.saibetu.clear();
            row.Ksuryo.clear();
            row.HimokuCode = price.HimokuCode;
            if (!setOnlyItem(row.Himokus, himokuIndex(price.HimokuCode),
                             intCurProduct(row.tanka, row.Suryo)))
                return amountRefused();
            break;
        }
        case 2: {
            const qsizetype at =
                sources.sekouIndex(sekkei, constructions, row.Code, s.RWari, s.RWariHyo);
            if (at < 0) {
                errmsg = constructionMissing(row.Code);
                return -1;
            }
            nest = doc.KaisoFukasa_Start;
            int height = 0;
            const int status =
                SekkeiWalk::recalcConstruction(doc, sekkei, constructions[at], at, height);
            --nest;
            if (status != 0)
                return status;
            const CSekou& used = constructions[at].Sekou;
            row.Kubun = used.Kubun;
            row.meisyo = used.Name;
            row.Kikaku = used.kikaku;
            row.Tani = used.Tani;
            row.tanka = used.tanka;
            row.siki.clear();
            takeRemarks(row.Tekiyo, row.memo, used.Tekiyou, used.memo, doc.RecalcGetMode);
            row.saibetu = used.saibetu;
            row.Ksuryo = num(used.amount) == 0 ? QStringLiteral("1") : used.amount;
            const ItemScaler scaled(row.Suryo, row.Ksuryo);
            for (int j = 0; j < CHimoku::Count(); ++j)
                scaled.into(row.Himokus[j].Gaku, used.Himokus[j].Gaku);
            break;
        }
        case 3:
            if (!setOnlyItem(row.Himokus, 0, intCurProduct(row.tanka, row.Suryo)))
                return amountRefused();
            break;
        case 4:
            if (!setOnlyItem(row.Himokus, himokuIndex(row.HimokuCode),
                             intCurProduct(row.tanka, row.Suryo)))
                return amountRefused();
            break;
        default:
            break;
        }
    }

    if (calcSheetSide(errmsg, s, owner) != 0)
        return -1;
    if (SekkeiRecalcJournal* journal = SekkeiWalk::journal(doc); journal && index >= 0)
        journal->replaceSide(sheet, index, sekkei, std::move(s));
    else
        sideOf(sheet, sekkei) = std::move(s);
    return 0;
}

// index is the sheet's place in its folder where a journal follows the
// recalculation (ReCalc), else -1.
int recalcSheet(CVrkSekkei& doc, int sekkei, int houhou, CVrkTanka& sheet, qsizetype index = -1)
{
    if (const sheetfields::StoredFault fault = sheetfields::storedFault(sheet, sekkei, houhou == 1);
        fault.isFault()) {
        SekkeiWalk::errmsg(doc) = fault.message;
        return -1;
    }
    if (sheet.sakuseikubun != 4 && sheet.sakuseikubun != 5)
        return recalcWithRows(doc, sekkei, houhou, sheet, index);
    SekkeiRecalcJournal* journal = index >= 0 ? SekkeiWalk::journal(doc) : nullptr;
    if (!journal)
        return recalcWithoutRows(doc, sekkei, houhou, sheet);
    // Changed in place: a sheet without rows is small enough to keep whole.
    CVrkTanka before = sheet;
    const int status = recalcWithoutRows(doc, sekkei, houhou, sheet);
    if (status == 0)
        journal->keepSheet(index, sekkei, std::move(before), sheet);
    else
        sheet = std::move(before);
    return status;
}

// What a recalculation that first re-reads every price from the unit-price
// folders (houhou 1) may change, kept so that a failed one leaves the job as
// it was: the job's prices, and for a whole side its folders and amounts.
class KeptForImport
{
public:
    KeptForImport(CVrkSekkei& doc, int sekkei, int houhou, bool wholeSide)
        : doc_(doc), sekkei_(sekkei), wholeSide_(wholeSide)
    {
        if (houhou != 1)
            return;
        prices_.emplace(doc, sekkei);
        if (wholeSide_) {
            folders_ = doc.fol;
            const std::array<QString*, 5> fields = amounts();
            for (std::size_t i = 0; i < fields.size(); ++i)
                keptAmounts_[i] = *fields[i];
        }
    }

    void restore(SekkeiPriceSources& sources)
    {
        if (!prices_)
            return;
        prices_->restore(sources);
        if (wholeSide_) {
            doc_.fol = folders_;
            const std::array<QString*, 5> fields = amounts();
            for (std::size_t i = 0; i < fields.size(); ++i)
                *fields[i] = keptAmounts_[i];
        }
    }

private:
    std::array<QString*, 5> amounts() const
    {
        CVrkSekkei& d = doc_;
        return sekkei_ == 0 ? std::array<QString*, 5>{&d.cyokkoGen, &d.KKyotuGen, &d.KGenbaGen,
                                                      &d.KIppanGen, &d.KImageGen}
                            : std::array<QString*, 5>{&d.cyokkoHen, &d.KKyotuHen, &d.KGenbaHen,
                                                      &d.KIppanHen, &d.KImageHen};
    }

    CVrkSekkei& doc_;
    const int sekkei_;
    const bool wholeSide_;
    std::optional<KeptJobPrices> prices_;
    QList<CVrkFol> folders_;
    std::array<QString, 5> keptAmounts_;
};

} // namespace

int CVrkSekkei::ReCalcSekkeiTanka(int sekkei, int houhou, CVrkTanka& sekkeitanka, double* gokei)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    KeptForImport kept(*this, sekkei, houhou, false);
    const int status = recalcSheet(*this, sekkei, houhou, sekkeitanka);
    if (status != 0)
        kept.restore(scope.sources());
    if (gokei)
        *gokei = num(sideOf(sekkeitanka, sekkei).kingaku);
    return status;
}

int CVrkSekkei::ReCalcSekkeiTankaAt(int sekkei, const QList<qsizetype>& place,
                                    SekkeiRecalcJournal& journal)
{
    errmsg_.clear();
    if (!validSide(sekkei) || place.size() < 2)
        return 0;
    QList<CVrkFol>* level = &fol;
    CVrkFol* folder = nullptr;
    for (qsizetype i = 0; i + 1 < place.size(); ++i) {
        if (place[i] < 0 || place[i] >= level->size())
            return 0;
        folder = &(*level)[place[i]];
        level = &folder->fol;
    }
    const qsizetype index = place.last();
    if (!folder || index < 0 || index >= folder->tanka.size())
        return 0;
    SekkeiRecalcJournal* const enclosing = std::exchange(journal_.journal, &journal);
    SourcesScope scope(*this);
    for (qsizetype i = 0; i + 1 < place.size(); ++i)
        journal.enterFolder(place[i]);
    KaisoFukasa_Start = 1;
    CVrkTanka& sheet = folder->tanka[index];
    const QString amount = sideOf(sheet, sekkei).kingaku;
    const int status = recalcSheet(*this, sekkei, 0, sheet, index);
    for (qsizetype i = 0; i + 1 < place.size(); ++i)
        journal.leaveFolder();
    // The totals follow the sheet's amount; one that came out as it was
    // leaves them as they are.
    if (status == 0 && sideOf(sheet, sekkei).kingaku != amount) {
        // The side's totals become what the folder panel now sums, as a
        // recalculation of the whole side would make them; the journal
        // keeps them as they stood.
        QString* const fields[] = {
            sekkei == 0 ? &cyokkoGen : &cyokkoHen, sekkei == 0 ? &KKyotuGen : &KKyotuHen,
            sekkei == 0 ? &KGenbaGen : &KGenbaHen, sekkei == 0 ? &KIppanGen : &KIppanHen,
            sekkei == 0 ? &KImageGen : &KImageHen};
        journal.keepTotals(sekkei, {*fields[0], *fields[1], *fields[2], *fields[3], *fields[4]});
        const sekkeifolder::Totals totals = sekkeifolder::documentTotals(*this, sekkei);
        const QString* const sums[] = {&totals.cyokko, &totals.kyotu, &totals.genba, &totals.ippan};
        for (std::size_t i = 0; i < std::size(sums); ++i) {
            if (*sums[i] != sekkeifolder::Unheld)
                *fields[i] = *sums[i];
        }
    }
    journal_.journal = enclosing;
    return status;
}

namespace {

// The sheets a recalculation prices again; null for every sheet.
using SheetChoice = std::function<bool(const CVrkTanka&)>;

int recalcFolder(CVrkSekkei& doc, CVrkFol& folder, int sekkei, int houhou, vb::Currency& amount,
                 const SheetChoice* which)
{
    QString& stored = amountOf(folder, sekkei);
    QString& errmsg = SekkeiWalk::errmsg(doc);
    SekkeiRecalcJournal* journal = SekkeiWalk::journal(doc);
    const auto refused = [&] {
        errmsg = tooLarge(folderPlace(folder.Title), Kingaku);
        return -1;
    };
    if (folder.Kubun < 1 || folder.Kubun > 4) {
        // Summed as stored: one that is no number is named, never summed as 0.
        if (storedFigureError(stored) != vb::Error::None) {
            errmsg = vb::TypedFigure::read(stored).refusal(folderPlace(folder.Title) +
                                                           QStringLiteral("の") + Kingaku);
            return -1;
        }
        const vb::Result<vb::Currency> own = cur(stored);
        if (!own)
            return refused();
        amount = own.value();
        return 0;
    }
    vb::Currency sum;
    int status = 0;
    // A sheet left out is only read: its folder's list is not written for it.
    const QList<CVrkTanka>& sheets = folder.tanka;
    for (qsizetype t = 0; t < sheets.size(); ++t) {
        if (!which || (*which)(sheets[t])) {
            doc.KaisoFukasa_Start = 1;
            status = recalcSheet(doc, sekkei, houhou, folder.tanka[t], journal ? t : -1);
            if (status != 0)
                break;
        }
        const CVrkTanka& sheet = sheets[t];
        const vb::Result<vb::Currency> part = cur((sekkei == 0 ? sheet.Gen : sheet.Hen).kingaku);
        if (!part) {
            errmsg = tooLarge(sheetPlace(sheet.meisyo), Kingaku);
            status = -1;
            break;
        }
        if (!add(sum, part.value())) {
            status = refused();
            break;
        }
    }
    if (status == 0) {
        for (qsizetype f = 0; f < folder.fol.size(); ++f) {
            vb::Currency part;
            if (journal)
                journal->enterFolder(f);
            status = recalcFolder(doc, folder.fol[f], sekkei, houhou, part, which);
            if (journal)
                journal->leaveFolder();
            if (status != 0)
                break;
            if (!add(sum, part)) {
                status = refused();
                break;
            }
        }
    }
    const QString computed = status == 0 ? text(sum) : QString();
    if (journal)
        journal->keepFolderAmount(sekkei, stored, computed);
    stored = computed;
    amount = status == 0 ? sum : vb::Currency();
    return status;
}

const CVrkFol* childTitled(const QList<CVrkFol>& folders, QStringView title)
{
    for (const CVrkFol& f : folders) {
        if (f.Title == title)
            return &f;
    }
    return nullptr;
}

QString imageUpAmount(const CVrkSekkei& doc, int sekkei)
{
    for (const CVrkFol& top : doc.fol) {
        if (top.Kubun != 2)
            continue;
        const CVrkFol* tsumiage = childTitled(top.fol, u"共通仮設費(積上)");
        const CVrkFol* image =
            tsumiage ? childTitled(tsumiage->fol, u"イメージアップ経費") : nullptr;
        if (!image)
            return QString();
        return sekkei == 0 ? image->kingakuGen : image->kingakuHen;
    }
    return QString();
}

} // namespace

int CVrkSekkei::ReCalc(int sekkei, int houhou, SekkeiRecalcJournal& journal)
{
    SekkeiRecalcJournal* const enclosing = std::exchange(journal_.journal, &journal);
    const int status = ReCalc(sekkei, houhou);
    journal_.journal = enclosing;
    return status;
}

int CVrkSekkei::ReCalc(int sekkei, int houhou)
{
    return recalcSide(sekkei, houhou, nullptr);
}

int CVrkSekkei::ReCalcSheets(int sekkei, const std::function<bool(const CVrkTanka&)>& which)
{
    return recalcSide(sekkei, 0, &which);
}

int CVrkSekkei::ReCalcSheets(int sekkei, const std::function<bool(const CVrkTanka&)>& which,
                             SekkeiRecalcJournal& journal)
{
    SekkeiRecalcJournal* const enclosing = std::exchange(journal_.journal, &journal);
    const int status = recalcSide(sekkei, 0, &which);
    journal_.journal = enclosing;
    return status;
}

int CVrkSekkei::recalcSide(int sekkei, int houhou,
                           const std::function<bool(const CVrkTanka&)>* which)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    KeptForImport kept(*this, sekkei, houhou, true);
    SekkeiRecalcJournal* const journal = journal_.journal;
    vb::Currency sums[5];
    int status = 0;
    for (qsizetype f = 0; f < fol.size(); ++f) {
        CVrkFol& top = fol[f];
        if (top.Kubun < 1 || top.Kubun > 4)
            continue;
        vb::Currency amount;
        if (journal)
            journal->enterFolder(f);
        status = recalcFolder(*this, top, sekkei, houhou, amount, which);
        if (journal)
            journal->leaveFolder();
        if (status != 0)
            break;
        if (!add(sums[top.Kubun], amount)) {
            static const QString classes[] = {
                QString(), QStringLiteral("直接工事費"), QStringLiteral("共通仮設費"),
                QStringLiteral("現場管理費"), QStringLiteral("一般管理費")};
            errmsg_ = tooLarge(QStringLiteral("設計書"), classes[top.Kubun]);
            status = -1;
            break;
        }
    }
    QString cyokko, kyotu, genba, ippan, image;
    if (status == 0) {
        cyokko = text(sums[1]);
        kyotu = text(sums[2]);
        genba = text(sums[3]);
        ippan = text(sums[4]);
        image = imageUpAmount(*this, sekkei);
    }
    if (journal) {
        journal->keepTotals(
            sekkei,
            sekkei == 0
                ? std::array<QString, 5>{cyokkoGen, KKyotuGen, KGenbaGen, KIppanGen, KImageGen}
                : std::array<QString, 5>{cyokkoHen, KKyotuHen, KGenbaHen, KIppanHen, KImageHen});
    }
    if (sekkei == 0) {
        cyokkoGen = cyokko;
        KKyotuGen = kyotu;
        KGenbaGen = genba;
        KIppanGen = ippan;
        KImageGen = image;
    } else {
        cyokkoHen = cyokko;
        KKyotuHen = kyotu;
        KGenbaHen = genba;
        KIppanHen = ippan;
        KImageHen = image;
    }
    if (status != 0)
        kept.restore(scope.sources());
    return status;
}

int CVrkSekkei::ReCalc_forPrint(int sekkei, int houhou)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    KeptForImport kept(*this, sekkei, houhou, true);
    for (CVrkFol& top : fol) {
        if (top.Kubun < 2 || top.Kubun > 4)
            continue;
        vb::Currency amount;
        const int status = recalcFolder(*this, top, sekkei, houhou, amount, nullptr);
        if (status != 0) {
            kept.restore(scope.sources());
            return status;
        }
    }
    return 0;
}
