#include "pricelib/core/CVrkCalc.h"

#include "platform/db/Database.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/JktSub.h"
#include "pricelib/core/VrkCalcSiki.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// A figure of a unit price that cannot be used: which, and why.
struct FigureFault
{
    QString field;
    vb::Error error = vb::Error::None;

    explicit operator bool() const { return error != vb::Error::None; }
};

namespace {

using vb::Currency;
using Read = vb::Result<Currency>;

// What holds the unit prices the engine names in its messages.
const QString Where = QStringLiteral("施工単価データ（Tan.std）");
const QString Suryo = QStringLiteral("数量");
const QString Tanka = QStringLiteral("単価");
const QString Kingaku = QStringLiteral("金額");
const QString KijunSuryo = QStringLiteral("基準数量");
const QString GoukeiKingaku = QStringLiteral("合計金額");
const QString HimokuGaku = QStringLiteral("費目別金額");

// A stored figure read whole: empty is 0, and so is the mark of a row whose
// unit price was not found. Text that is no number and a figure Currency
// cannot hold are errors, never 0: priced as 0, or left out of a total, they
// would change a price without a word.
Read plain(const QString& text)
{
    if (QStringView(text).trimmed() == u"***")
        return Currency();
    return vb::CheckedStoredPrice(text);
}

// Cells read during one recalculation, by pattern and text. The same few
// quantities and prices recur in row after row, and reading one formats and
// parses it again; neither the patterns nor the number settings change while
// a recalculation runs.
class ReadMemo
{
public:
    ReadMemo() : outer_(std::exchange(active_, this)) {}
    ~ReadMemo() { active_ = outer_; }
    ReadMemo(const ReadMemo&) = delete;
    ReadMemo& operator=(const ReadMemo&) = delete;

    static ReadMemo* active() { return active_; }
    QHash<QString, Read>& cellsOf(const QString& pattern)
    {
        for (auto& [known, cells] : patterns_) {
            if (known == pattern)
                return cells;
        }
        patterns_.emplace_back(pattern, QHash<QString, Read>());
        return patterns_.back().second;
    }

private:
    static thread_local ReadMemo* active_;
    ReadMemo* outer_;
    std::vector<std::pair<QString, QHash<QString, Read>>> patterns_;
};

thread_local ReadMemo* ReadMemo::active_ = nullptr;

Read readFresh(const QString& text, const QString& pattern)
{
    const Read value = plain(text);
    if (!value)
        return value;
    return plain(vb::Format(value.value(), pattern));
}

// read() of a cell's text, kept in the active memo's table of that name.
template <typename ReadCell>
Read remembered(const QString& table, const QString& text, ReadCell read)
{
    ReadMemo* memo = ReadMemo::active();
    if (!memo)
        return read();
    QHash<QString, Read>& cells = memo->cellsOf(table);
    const auto known = cells.constFind(text);
    if (known != cells.cend())
        return *known;
    const Read value = read();
    cells.insert(text, value);
    return value;
}

// A cell read as the number it spells after writing it with its input
// pattern, so it carries only the decimals that pattern keeps. A figure that
// pattern rounds past Currency's range cannot be held.
Read readAs(const QString& text, const QString& pattern)
{
    return remembered(pattern, text, [&] { return readFresh(text, pattern); });
}

// A quantity read as the editors show it: brought to the quantity digits by
// the rounding type (FormatS: with 切り捨て 0.3226 shows 0.322), then read
// through its input pattern. Read through the pattern alone it would round
// half up and price 0.323 where the row shows 0.322.
Read quantityOf(const QString& text, const CVrkKitei& kit)
{
    static const QString shown = QStringLiteral("shown ");
    return remembered(shown + kit.FmtSInp, text, [&] {
        // FormatS takes text that is no number for 0.
        const Read stored = plain(text);
        return stored ? readFresh(kit.FormatS(text), kit.FmtSInp) : stored;
    });
}

// The quantity a stored row is read with where it names none: the figure
// the calculation writes in its place.
const QString EmptyQuantityRead = QStringLiteral("1.00");

// A quantity written with more decimals than the calculation reads (or in
// an exponent form, whose decimals are not written out): read as it is
// stored, it would show one figure and be priced on another.
bool beyondKeptDigits(QStringView text, const CVrkKitei& kit)
{
    const qsizetype dot = text.indexOf(u'.');
    qsizetype decimals = 0;
    for (qsizetype i = dot < 0 ? text.size() : dot + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'e' || c == u'E')
            return true;
        if (c.isDigit())
            ++decimals;
    }
    if (dot < 0)
        return text.contains(u'e') || text.contains(u'E');
    return decimals > std::min(kit.sketa, qint32(3));
}

// A stored quantity as the calculation reads it, written as the editors show
// a quantity; the text itself where it reads so already, or where it is no
// figure (the calculation names that).
QString formedQuantity(const QString& text, const CVrkKitei& kit)
{
    if (!beyondKeptDigits(text, kit))
        return text;
    const Read kept = quantityOf(text, kit);
    return kept ? kit.FormatS(vb::CStr(kept.value())) : text;
}

// A unit price written with more decimals than the unit-price input pattern
// keeps (単価桁), or in an exponent form: the calculation prices the row on
// the figure that pattern reads, so that 33741.429 with no price decimals is
// priced as 33,741 and 30700.5 as 30,701.
bool priceBeyondKeptDigits(QStringView text, const CVrkKitei& kit)
{
    qsizetype decimals = 0;
    bool afterPoint = false;
    for (const QChar c : text) {
        if (c == u'e' || c == u'E')
            return true;
        if (c == u'.')
            afterPoint = true;
        else if (afterPoint && c.isDigit())
            ++decimals;
    }
    return decimals > std::clamp(kit.tketa, qint32(0), qint32(4));
}

// A stored unit price as the calculation prices a row on it, written out
// plain; the text itself where it reads so already, or where it is no figure
// (the calculation names that).
QString formedPrice(const QString& text, const CVrkKitei& kit)
{
    if (!priceBeyondKeptDigits(text, kit))
        return text;
    const Read kept = readAs(text, kit.FmtTInp);
    return kept ? vb::CStr(kept.value()) : text;
}

Read times(Currency a, Currency b)
{
    return Read(a) * b;
}

Read wholeOf(Read value)
{
    return value ? vb::Int(value.value()) : value;
}

QChar headOf(const QString& code)
{
    return code.isEmpty() ? QLatin1Char(' ') : code.front();
}

bool between(QChar c, char from, char to)
{
    return c.unicode() >= ushort(from) && c.unicode() <= ushort(to);
}

// A comment row: the calculation clears its figures and leaves it out of the
// total.
bool commentKubun(QStringView kubun)
{
    while (kubun.endsWith(u' '))
        kubun.chop(1);
    return kubun == u"00";
}

bool commentRow(const CGyo& row)
{
    return commentKubun(row.Kubun);
}

// An empty figure: nothing, or blanks of any kind. A tab or a full-width
// blank left by an outside edit is as empty as one ASCII blank; read as a
// figure it would price the row at 0.
bool blank(QStringView text)
{
    return vb::IsBlankFigure(text);
}

// A row whose figures are none of the price's until the calculation: a
// comment row, or one whose amount formula gives its price. What cannot be
// read of them is no figure; the total refuses one still there after the
// formulas.
bool holdsNoFigure(const CGyo& row)
{
    return commentRow(row) || row.siki.startsWith(QLatin1String("<K>"));
}

// A row's quantity as every calculation reads it. An empty one is the 1.00
// the calculation writes in its place, from the first calculation on: read
// as 0 the first time and as 1 the next, one stored price gave two.
Read rowQuantityOf(const CGyo& row, const CVrkKitei& kit)
{
    if (blank(row.amount) && !commentRow(row))
        return quantityOf(EmptyQuantityRead, kit);
    return quantityOf(row.amount, kit);
}

// A lump row keeps the amount it holds where quantity × price is 0: a row
// whose price is its own (none is looked up for it) and whose quantity does
// not read as 0 (an empty one reads as 1).
bool keepsItsAmount(Currency amount, Currency q, bool ownPrice)
{
    return ownPrice && amount.isZero() && !q.isZero();
}

// Cost item index (0-based) of a basic unit price's 費目 "01" to "04"; その他
// for anything else.
int himokuIndex(const QString& code)
{
    static const QStringList items{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04")};
    const qsizetype at = items.indexOf(code);
    return at < 0 ? 0 : int(at) + 1;
}

qint32 machineUnitKind(const QString& tani)
{
    if (tani == QStringLiteral("ｈ"))
        return 0;
    if (tani == QStringLiteral("日"))
        return 1;
    if (tani == QStringLiteral("供用日"))
        return 2;
    return -1;
}

FigureFault faultOf(const QString& field, const Read& value)
{
    return value ? FigureFault() : FigureFault{field, value.error()};
}

// The quantity and the amount of a row as it reads them from its quantity
// and unit price; the figure that fails otherwise.
FigureFault productOf(const QString& quantity, const QString& price, const CVrkKitei& kit,
                      Currency& q, Currency& amount)
{
    const Read counted = quantityOf(quantity, kit);
    if (!counted)
        return faultOf(Suryo, counted);
    const Read p = readAs(price, kit.FmtTInp);
    if (!p)
        return faultOf(Tanka, p);
    const Read product = wholeOf(times(counted.value(), p.value()));
    if (!product)
        return faultOf(Kingaku, product);
    q = counted.value();
    amount = product.value();
    return {};
}

// The amount of a row from its quantity and unit price, the quantity formed
// as it is read (CVrkCalc::formRowQuantity). A product of 0 leaves the amount the row
// holds alone (a lump row: no price, an amount); a quantity that reads as 0
// makes the amount 0.
FigureFault applyRowAmount(CGyo& row, const CVrkKitei& kit)
{
    Currency q;
    Currency amount;
    if (const FigureFault fault = productOf(row.amount, row.tanka, kit, q, amount))
        return fault;
    if (!keepsItsAmount(amount, q, true))
        row.total = kit.FormatK(vb::CStr(amount));
    return {};
}

// The header's unit price: the total divided by the base quantity, cut to
// the significant digits of FormatTT. A base quantity below 1 raises it above
// the total.
QString unitPriceText(Currency total, double base, const CVrkKitei& kit)
{
    return kit.FormatTT(vb::CStr(total.toDouble() / base));
}

// A row's cost items from the construction unit price it refers to: each of
// its items ÷ its base quantity × the row's quantity. The nested calculation
// has read its base quantity and summed its items.
void shareItems(const CSekou& nested, Currency q, CGyo& row, const CVrkKitei& kit)
{
    row.InitHimoku();
    double b = quantityOf(nested.amount, kit).value().toDouble();
    if (b == 0)
        b = 1;
    for (int j = 0; j < CHimoku::Count(); ++j)
        row.Himokus[j].Gaku =
            vb::CStr(plain(nested.Himokus[j].Gaku).value().toDouble() / b * q.toDouble());
}

// A cost item as the library writes its amounts: by the amount pattern, or
// plain where that pattern would round it (その他 of a lump amount stored
// with more decimals than it keeps).
QString itemText(Currency value, const CVrkKitei& kit)
{
    const QString formatted = kit.FormatK(vb::CStr(value));
    const Read back = plain(formatted);
    return back && back.value() == value ? formatted : vb::CStr(value);
}

// The row's cost items made to add up to its amount, once the calculation
// has set that amount. A row priced by one cost item (a basic price, a
// machine, a free or 諸雑費 row) has that item at its amount: the item was set
// where the price was taken, and a formula (諸雑費) or an edit may have moved
// the amount since. A construction row shares out its price's items
// (shareOutHimoku), as does a row that holds items in more than one place. A
// lump row of an amount formula is a free row, all その他; a row that holds
// no item gives its amount, where it has one, to 機械･損料 for a machine
// code, else to その他.
FigureFault settleItems(CGyo& row, Currency amount, const CVrkKitei& kit)
{
    if (row.siki.startsWith(QLatin1String("<K>")))
        row.InitHimoku();
    int holding = 0;
    int whole = -1;
    for (int j = 0; j < CHimoku::Count(); ++j) {
        if (blank(row.Himokus[j].Gaku))
            continue;
        ++holding;
        if (whole < 0)
            whole = j;
    }
    if (whole < 0)
        whole = headOf(row.CODE) == QLatin1Char('Q') ? 4 : 0;
    if (!between(headOf(row.CODE), 'A', 'P') && holding <= 1) {
        // A row of no amount that holds no item (its price was not found)
        // has no items to give.
        if (holding == 0 && amount.isZero())
            return {};
        for (int j = 0; j < CHimoku::Count(); ++j) {
            QString& text = row.Himokus[j].Gaku;
            if (j == whole)
                text = itemText(amount, kit);
            else
                text.clear();
        }
        return {};
    }
    std::array<Currency, 5> held{};
    for (int j = 0; j < CHimoku::Count(); ++j) {
        const QString& text = row.Himokus[j].Gaku;
        if (blank(text))
            continue;
        const Read item = plain(text);
        if (!item)
            return faultOf(CHimoku::amountField(j), item);
        held[j] = item.value();
    }
    const vb::Result<std::array<Currency, 5>> shares =
        shareOutHimoku(held, amount, whole, kit.kketa);
    if (!shares)
        return {HimokuGaku, shares.error()};
    for (int j = 0; j < CHimoku::Count(); ++j) {
        const Currency value = shares.value()[j];
        QString& text = row.Himokus[j].Gaku;
        // An item that held nothing and takes nothing stays empty.
        if (value.isZero() && blank(text))
            text.clear();
        else
            text = itemText(value, kit);
    }
    return {};
}

// A quantity formula gives the row another quantity than its items were
// worked out on (a construction row's scaled by it): each item follows the
// quantity. Items that cannot be read are left for the cost items' own
// check.
void followQuantity(CGyo& row, Currency before, Currency after)
{
    if (before.isZero() || before == after)
        return;
    for (CHimoku& item : row.Himokus) {
        if (blank(item.Gaku))
            continue;
        if (const Read value = plain(item.Gaku))
            item.Gaku = vb::CStr(value.value().toDouble() * after.toDouble() / before.toDouble());
    }
}

// The row as the formulas see it; the figures of a row that holds none that
// cannot be read are seen as 0.
FigureFault formulaRow(const CGyo& row, const CVrkKitei& kit, RowFormulaRow& out)
{
    const Read q = rowQuantityOf(row, kit);
    const Read p = readAs(row.tanka, kit.FmtTInp);
    const Read k = readAs(row.total, kit.FmtKInp);
    if (!holdsNoFigure(row)) {
        for (const FigureFault& fault :
             {faultOf(Suryo, q), faultOf(Tanka, p), faultOf(Kingaku, k)}) {
            if (fault)
                return fault;
        }
    }
    out = {row.CODE, row.Kubun, q ? q.value() : Currency(), p ? p.value() : Currency(),
           k ? k.value() : Currency()};
    return {};
}

// RAII for one level of nested recalculation.
class NestLevel
{
public:
    NestLevel(int& nesting, QSet<QString>& path, const QString& code)
        : nesting_(nesting), path_(path), code_(code)
    {
        ++nesting_;
        path_.insert(code_);
    }
    ~NestLevel()
    {
        --nesting_;
        path_.remove(code_);
    }
    NestLevel(const NestLevel&) = delete;
    NestLevel& operator=(const NestLevel&) = delete;

private:
    int& nesting_;
    QSet<QString>& path_;
    QString code_;
};

} // namespace

CVrkCalc::CVrkCalc() : siki_(std::make_unique<VrkCalcSiki>()) {}

CVrkCalc::~CVrkCalc() = default;

QString CVrkCalc::baseQuantityRefusal(const QString& kept, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(kept);
    if (!figure.isNumber())
        return figure.refusal(what);
    if (figure.currency().isZero())
        return what + QStringLiteral("に 0 は指定できません");
    return {};
}

vb::Result<QString> CVrkCalc::quantityKept(const QString& quantity, const CVrkKitei& kit)
{
    const Read value = quantityOf(quantity, kit);
    if (!value)
        return value.error();
    return kit.FormatS(vb::CStr(value.value()));
}

QString CVrkCalc::quantityShown(const QString& stored, const CVrkKitei& kit)
{
    // FormatS makes "." empty, the quantity a row is priced on as 1.00:
    // what the calculation refuses shows as it stands.
    if (!blank(stored) && !vb::CheckedStoredPrice(stored))
        return stored;
    return kit.FormatS(formedQuantity(stored, kit));
}

void CVrkCalc::formRowQuantity(QString& quantity, const QString& kubun, const CVrkKitei& kit)
{
    if (blank(quantity)) {
        if (!commentKubun(kubun))
            quantity = EmptyQuantityRead;
    } else if (beyondKeptDigits(quantity, kit) && !commentKubun(kubun)) {
        quantity = formedQuantity(quantity, kit);
    }
}

void CVrkCalc::formRowPrice(QString& price, const QString& kubun, const CVrkKitei& kit)
{
    if (!commentKubun(kubun))
        price = formedPrice(price, kit);
}

void CVrkCalc::formRowFigures(CSekou& price, const CVrkKitei& kit)
{
    for (CGyo& row : price.gyo) {
        formRowQuantity(row.amount, row.Kubun, kit);
        formRowPrice(row.tanka, row.Kubun, kit);
    }
}

QString CVrkCalc::rowPriceShown(const QString& stored, const CVrkKitei& kit)
{
    return priceShown(formedPrice(stored, kit), kit);
}

QString CVrkCalc::priceShown(const QString& stored, const CVrkKitei& kit)
{
    const Read price = vb::CheckedStoredPrice(stored);
    if (!price || price.value().isZero())
        return stored;
    return price.value() == vb::Fix(price.value()) ? kit.FormatK(stored) : kit.FormatS(stored);
}

vb::Result<Currency> CVrkCalc::rowAmount(const QString& quantity, const QString& price,
                                         const CVrkKitei& kit)
{
    Currency q;
    Currency amount;
    if (const FigureFault fault = productOf(quantity, price, kit, q, amount))
        return fault.error;
    return amount;
}

bool CVrkCalc::settleRowItems(CGyo& row, const CVrkKitei& kit)
{
    if (commentRow(row)) {
        row.InitHimoku();
        return true;
    }
    const Read amount = plain(row.total);
    if (!amount)
        return false;
    CHimokuSet held = row.Himokus;
    if (settleItems(row, amount.value(), kit)) {
        row.Himokus = std::move(held);
        return false;
    }
    return true;
}

vb::Result<QString> CVrkCalc::unitPriceOf(const QString& total, const QString& base,
                                          const CVrkKitei& kit)
{
    const Read sum = plain(total);
    if (!sum)
        return sum.error();
    const Read stated = quantityOf(base, kit);
    if (!stated)
        return stated.error();
    const double divisor = stated.value().isZero() ? 1 : stated.value().toDouble();
    const QString tanka = unitPriceText(sum.value(), divisor, kit);
    if (const Read unit = plain(tanka); !unit)
        return unit.error();
    return tanka;
}

const CVrkKitei& CVrkCalc::kitInUse()
{
    if (kit)
        return *kit;
    if (!ownKit_)
        ownKit_ = std::make_unique<CVrkKitei>();
    return *ownKit_;
}

void CVrkCalc::prepareSiki()
{
    const CVrkKitei& k = kitInUse();
    RowFormulaFormats formats;
    formats.FmtSInp = k.FmtSInp;
    formats.FmtTInp = k.FmtTInp;
    formats.FmtKInp = k.FmtKInp;
    formats.FmtS = k.FmtS;
    formats.FmtK = k.FmtK;
    formats.sketa = k.sketa;
    formats.HsAdd = k.HsAdd;
    siki_->setFormats(formats);
    siki_->SikiCal.resetOutputs();
    siki_->SikiCal.Code.clear();
    siki_->SikiCal.Meisyo.clear();
}

bool CVrkCalc::fillRows(const CSekou& sekou)
{
    const CVrkKitei& k = kitInUse();
    RowFormulaRecord& record = siki_->SikiCal;
    if (!record.setRowCount(qint32(sekou.gyo.size()))) {
        msg = RowFormulaRecord::tooManyRowsMessage();
        return false;
    }
    for (qsizetype n = 0; n < sekou.gyo.size(); ++n) {
        RowFormulaRow row;
        if (const FigureFault fault = formulaRow(sekou.gyo[n], k, row))
            return refuseFigure(sekou, n, fault);
        record.setRow(qint32(n + 1), row);
    }
    const Read base = quantityOf(sekou.amount, k);
    if (!base)
        return refuseFigure(sekou, -1, faultOf(KijunSuryo, base));
    record.Ksuryo = float(base.value().toDouble());
    return true;
}

bool CVrkCalc::refuseFigure(const CSekou& price, qsizetype index, const FigureFault& fault)
{
    msg = index < 0 ? CKisotan::figureUnusable(Where, price.CODE, fault.field, fault.error)
                    : price.rowFigureUnusable(Where, index, fault.field, fault.error);
    return false;
}

bool CVrkCalc::Calculation(const CSekou& Orgdata, CSekou& ResultData)
{
    msg.clear();
    IF_VRK::CopySekou(Orgdata, ResultData);
    // Rows left in the target would be summed with the new ones.
    ResultData.gyo.clear();
    if (Orgdata.gyo.isEmpty())
        return true;
    if (Orgdata.gyo.size() > RowFormulaRecord::MaxRows) {
        msg = RowFormulaRecord::tooManyRowsMessage();
        return false;
    }

    ResultData.gyo.reserve(Orgdata.gyo.size());
    for (const CGyo& source : Orgdata.gyo)
        IF_VRK::CopyGyo(source, ResultData.gyo.emplaceBack());
    // 計算 re-reads nothing: every row is priced by the figure it holds.
    for (qsizetype r = 0; r < ResultData.gyo.size(); ++r) {
        if (!usableRow(ResultData, r))
            return false;
    }
    return calculate(ResultData);
}

bool CVrkCalc::calculate(CSekou& ResultData)
{
    const CVrkKitei& k = kitInUse();
    for (qsizetype r = 0; r < ResultData.gyo.size(); ++r) {
        CGyo& row = ResultData.gyo[r];
        CVrkCalc::formRowQuantity(row.amount, row.Kubun, k);
        CVrkCalc::formRowPrice(row.tanka, row.Kubun, k);
        if (const FigureFault fault = applyRowAmount(row, k); fault && !holdsNoFigure(row))
            return refuseFigure(ResultData, r, fault);
    }

    prepareSiki();
    if (!fillRows(ResultData))
        return false;
    QList<RowFormulaInput> inputs;
    inputs.reserve(ResultData.gyo.size());
    for (const CGyo& row : ResultData.gyo)
        inputs.append({row.siki, QString(), QString()});
    // The first row a formula gave a figure that cannot be held; the formulas
    // run on, but nothing of the calculation is kept.
    qsizetype faultRow = -1;
    FigureFault fault;
    (void)siki_->evaluateRows(inputs, [&](const RowFormulaOutcome& outcome) {
        const qsizetype index = outcome.GyoNo - 1;
        CGyo& row = ResultData.gyo[index];
        row.siki = joinStoredRowFormula(outcome.KeiKbn, outcome.Siki, outcome.Suuti);
        FigureFault found;
        if (outcome.KeiKbn == RowFormulaQuantity) {
            const Read before = rowQuantityOf(row, k);
            row.amount = k.FormatS(outcome.Kekka);
            found = applyRowAmount(row, k);
            const Read after = rowQuantityOf(row, k);
            if (before && after)
                followQuantity(row, before.value(), after.value());
        } else {
            if (!row.CODE.isEmpty() && between(row.CODE.front(), 'A', 'Z'))
                row.CODE.clear();
            row.Tani = QStringLiteral("式");
            row.amount = k.FormatS(QStringLiteral("1"));
            row.tanka = k.FormatT(outcome.Kekka);
            row.total = outcome.Kekka;
        }
        RowFormulaRow seen{row.CODE, row.Kubun, {}, {}, {}};
        if (!found)
            found = formulaRow(row, k, seen);
        if (found && faultRow < 0 && !holdsNoFigure(row)) {
            faultRow = index;
            fault = found;
        }
        return seen;
    });
    if (faultRow >= 0)
        return refuseFigure(ResultData, faultRow, fault);

    Read sum = Currency();
    for (qsizetype r = 0; r < ResultData.gyo.size(); ++r) {
        CGyo& row = ResultData.gyo[r];
        if (commentRow(row)) {
            row.amount.clear();
            row.tanka.clear();
            row.total.clear();
            row.InitHimoku();
            continue;
        }
        const Read amount = plain(row.total);
        if (!amount)
            return refuseFigure(ResultData, r, faultOf(Kingaku, amount));
        sum = sum + amount;
        if (!sum)
            return refuseFigure(ResultData, -1, faultOf(GoukeiKingaku, sum));
        const Read price = plain(row.tanka);
        if (!price)
            return refuseFigure(ResultData, r, faultOf(Tanka, price));
        row.tanka = price.value() == vb::Fix(price.value()) ? k.FormatK(vb::CStr(price.value()))
                                                            : k.FormatS(vb::CStr(price.value()));
        if (const FigureFault fault = settleItems(row, amount.value(), k))
            return refuseFigure(ResultData, r, fault);
    }

    const Currency total = sum.value();
    ResultData.total = k.FormatK(vb::CStr(total));
    const Read stated = quantityOf(ResultData.amount, k);
    if (!stated)
        return refuseFigure(ResultData, -1, faultOf(KijunSuryo, stated));
    double base = stated.value().toDouble();
    if (base == 0) {
        base = 1;
        ResultData.amount = k.FormatS(QStringLiteral("1"));
    }
    ResultData.tanka = unitPriceText(total, base, k);
    if (const Read unit = plain(ResultData.tanka); !unit)
        return refuseFigure(ResultData, -1, faultOf(Tanka, unit));
    return himokuHeld(ResultData);
}

bool CVrkCalc::himokuHeld(CSekou& price)
{
    FigureFault fault;
    if (price.CalcHimoku(&fault.field, &fault.error))
        return true;
    return refuseFigure(price, -1, fault);
}

bool CVrkCalc::CalcGyo(const QString& strSiki, qint32 GyoNo, qint32 KeiKbn, const CSekou& Sekou,
                       QString& Suuti, QString& Kekka)
{
    msg.clear();
    prepareSiki();
    if (!fillRows(Sekou))
        return false;
    RowFormulaRecord& record = siki_->SikiCal;
    record.GyoNo = GyoNo;
    record.Siki = strSiki;
    record.KeiKbn = KeiKbn;
    siki_->Siki_Keisan2();
    if (!record.CalOK)
        return false;
    Suuti = record.Suuti;
    Kekka = record.Kekka;
    return true;
}

const CKisotan* CVrkCalc::basicPrice(const QString& code)
{
    const auto known = basicPrices_.constFind(code);
    if (known != basicPrices_.cend())
        return known->get();
    std::shared_ptr<CKisotan> price;
    if (db1) {
        if (basicReader_.db() != db1)
            basicReader_.setDb(db1);
        if (basicReader_.GetTanka(code))
            price = std::make_shared<CKisotan>(basicReader_);
    }
    basicPrices_.insert(code, price);
    return price.get();
}

bool CVrkCalc::usablePrice(const CKisotan& price)
{
    const Read stored = vb::CheckedStoredPrice(price.tanka);
    if (stored)
        return true;
    msg = CKisotan::priceUnusable(QStringLiteral("基礎単価データ（Tan.ktd）"), price.CODE,
                                  stored.error());
    return false;
}

bool CVrkCalc::usableRow(const CSekou& price, qsizetype index)
{
    msg = price.rowPriceUnusable(QStringLiteral("施工単価データ（Tan.std）"), index);
    return msg.isEmpty();
}

bool CVrkCalc::save(CSekou& sekou)
{
    if (!db2) {
        msg = QStringLiteral("施工単価データベースが開かれていません");
        return false;
    }
    sekou.setDb(db2);
    for (CGyo& row : sekou.gyo)
        row.setDb(db2);
    QString error;
    if (VrkSqlFunc::WriteSekou(*db2, sekou, VrkSqlFunc::SekouWrite::Replace, error) != 0) {
        msg = error.isEmpty() ? QStringLiteral("施工単価 %1 を書き込めません").arg(sekou.CODE)
                              : error;
        return false;
    }
    return true;
}

bool CVrkCalc::Recalc(const CSekou& Orgdata, CSekou& ResultData)
{
    msg.clear();
    nesting_ = 0;
    inProgress_.clear();
    basicPrices_.clear();
    // The top unit price is on the path (a row using it is a cycle) but is
    // not a nesting level of its own.
    inProgress_.insert(Orgdata.CODE);
    struct Reset
    {
        CVrkCalc& calc;
        ~Reset()
        {
            calc.inProgress_.clear();
            calc.basicPrices_.clear();
        }
    } const reset{*this};
    const ReadMemo memo;

    if (!db2) {
        msg = QStringLiteral("施工単価データベースが開かれていません");
        return false;
    }
    // One commit for the unit price and all it uses; each of them is still
    // written whole or not at all (a savepoint of its own), and those written
    // before a refusal stay written, so the outer part is committed whatever
    // the outcome.
    auto outer = db2->transaction();
    if (!outer) {
        msg = outer.error().text;
        return false;
    }
    // The basic prices are read under one read transaction too: the whole
    // recalculation sees one state of Tan.ktd, and the file is locked once
    // instead of once per price read.
    std::optional<db::Transaction> basicRead;
    if (db1 && db1 != db2) {
        auto begun = db1->transaction();
        if (!begun) {
            msg = begun.error().text;
            return false;
        }
        basicRead.emplace(std::move(*begun));
    }
    const bool done = recalcTop(Orgdata, ResultData);
    if (basicRead)
        (void)basicRead->commit();
    const db::Error committed = outer->commit();
    if (!committed.ok()) {
        msg = committed.text;
        return false;
    }
    return done;
}

bool CVrkCalc::recalcTop(const CSekou& Orgdata, CSekou& ResultData)
{
    const CVrkKitei& k = kitInUse();
    CSekou work;
    IF_VRK::CopySekou(Orgdata, work);
    work.KanriNo = Orgdata.KanriNo;
    work.gyo.clear();
    Read sum = Currency();
    if (!Orgdata.gyo.isEmpty()) {
        // A figure of row at; one that cannot be used stops the
        // recalculation, naming it, but in a row that holds none it is no
        // figure.
        const auto take = [&](qsizetype at, const Read& value, const QString& field,
                              Currency& out) {
            out = value ? value.value() : Currency();
            return value || holdsNoFigure(work.gyo[at]) ||
                   refuseFigure(work, at, faultOf(field, value));
        };
        for (const CGyo& source : Orgdata.gyo) {
            const qsizetype at = work.gyo.size();
            CGyo& row = work.gyo.emplaceBack();
            IF_VRK::CopyGyo(source, row);
            Currency q;
            if (!take(at, rowQuantityOf(row, k), Suryo, q))
                return false;
            const QChar c = headOf(row.CODE);
            bool takesPart = true;
            // Priced by the figure it holds: no price is looked up for it.
            bool ownPrice = false;
            // Rows of no basic, construction or machine code keep the price
            // they hold (the digit-coded ones are summed by the calculation).
            if (!between(c, 'S', 'Z') && !between(c, 'A', 'P') && c != QLatin1Char('Q') &&
                !usableRow(work, at))
                return false;
            if (between(c, 'S', 'Z')) {
                if (const CKisotan* found = basicPrice(row.CODE)) {
                    const CKisotan& kiso = *found;
                    if (!usablePrice(kiso))
                        return false;
                    row.tanka = k.FormatT(kiso.tanka);
                    row.Kubun = kiso.Kubun;
                    row.Name = kiso.Name;
                    row.kikaku = kiso.kikaku;
                    row.Tani = kiso.Tani;
                    row.memo = kiso.memo;
                    // The item is priced on the price the row reads (30,700.5
                    // as 30,701), as its amount is.
                    Currency p;
                    Currency item;
                    if (!take(at, readAs(row.tanka, k.FmtTInp), Tanka, p) ||
                        !take(at, times(p, q), Kingaku, item))
                        return false;
                    row.InitHimoku();
                    row.Himokus[himokuIndex(kiso.HimokuCode)].Gaku = k.FormatK(vb::CStr(item));
                } else {
                    row.tanka = QStringLiteral("***");
                    row.InitHimoku();
                }
            } else if (between(c, 'A', 'P')) {
                CSekou nested;
                bool found = false;
                const int rc = RecalcSekou(1, row.CODE, nested, found);
                if (rc == -1)
                    return false;
                if (!found) {
                    row.tanka = QStringLiteral("***");
                    row.InitHimoku();
                } else if (rc == 0) {
                    // Stored without rows: the row keeps the price it holds.
                    if (!usableRow(work, at))
                        return false;
                    ownPrice = true;
                } else {
                    row.AmountKj = nested.amount;
                    row.tanka = nested.tanka;
                    row.Kubun = nested.Kubun;
                    row.Name = nested.Name;
                    row.kikaku = nested.kikaku;
                    row.Tani = nested.Tani;
                    if (row.Tekiyou.isEmpty())
                        row.Tekiyou = nested.Tekiyou;
                    shareItems(nested, q, row, k);
                }
            } else if (c == QLatin1Char('Q')) {
                const qint32 unitKind = machineUnitKind(row.Tani);
                bool lossKnown = false;
                if (unitKind >= 0) {
                    QString message;
                    vb::Error refused = vb::Error::None;
                    const Currency loss =
                        JktSub::GetSonryo(row.CODE, unitKind, 0, 0, message, &refused);
                    // A figure of the table that cannot be read stops the
                    // recalculation, as a row price that cannot be read
                    // does: the row's own price would hide it.
                    if (refused != vb::Error::None) {
                        msg = message;
                        return false;
                    }
                    lossKnown = message.isEmpty();
                    if (lossKnown)
                        row.tanka = k.FormatT(vb::CStr(loss));
                }
                if (!lossKnown && !usableRow(work, at))
                    return false;
                ownPrice = !lossKnown;
                Currency p;
                Currency item;
                if (!take(at, readAs(row.tanka, k.FmtTInp), Tanka, p) ||
                    !take(at, times(p, q), Kingaku, item))
                    return false;
                row.InitHimoku();
                row.Himokus[4].Gaku = k.FormatK(vb::CStr(item));
            } else if (between(c, '1', '9')) {
                takesPart = false;
            } else if (c == QLatin1Char(' ')) {
                ownPrice = true;
                Currency p;
                Currency item;
                if (!take(at, readAs(row.tanka, k.FmtTInp), Tanka, p) ||
                    !take(at, times(p, q), Kingaku, item))
                    return false;
                row.InitHimoku();
                row.Himokus[0].Gaku = k.FormatK(vb::CStr(item));
            } else if (vb::Trim(row.Kubun) != QLatin1String("00") &&
                       (!q.isZero() || !blank(row.tanka))) {
                Currency p;
                if (!take(at, readAs(row.tanka, k.FmtTInp), Tanka, p))
                    return false;
                row.tanka = vb::CStr(p);
                ownPrice = true;
            } else {
                takesPart = false;
            }
            if (!takesPart)
                continue;
            Currency amount;
            Currency p;
            if (!take(at, readAs(row.tanka, k.FmtTInp), Tanka, p))
                return false;
            const Read product = times(q, p);
            if (!take(at, product ? plain(k.FormatK(vb::CStr(product.value()))) : product, Kingaku,
                      amount))
                return false;
            // A lump row keeps the amount it holds, as the calculation that
            // follows keeps it.
            if (keepsItsAmount(amount, q, ownPrice)) {
                if (!take(at, plain(row.total), Kingaku, amount))
                    return false;
            } else {
                row.total = k.FormatK(vb::CStr(amount));
            }
            sum = sum + amount;
            if (!sum)
                return refuseFigure(work, -1, faultOf(GoukeiKingaku, sum));
        }
        const Read stated = quantityOf(Orgdata.amount, k);
        if (!stated)
            return refuseFigure(work, -1, faultOf(KijunSuryo, stated));
        const Currency base = stated.value();
        if (!base.isZero()) {
            work.amount = k.FormatS(vb::CStr(base));
            // A base quantity below 1 raises the unit price above the sum.
            work.tanka = k.FormatT(vb::CStr(sum.value().toDouble() / base.toDouble()));
            if (const Read unit = plain(work.tanka); !unit)
                return refuseFigure(work, -1, faultOf(Tanka, unit));
            work.total = k.FormatK(vb::CStr(sum.value()));
        } else {
            work.tanka = k.FormatT(Orgdata.amount);
            work.total.clear();
        }
        if (!himokuHeld(work))
            return false;
    }

    if (!work.gyo.isEmpty() && !calculate(work))
        return false;
    if (!save(work))
        return false;
    ResultData = std::move(work);
    return true;
}

int CVrkCalc::RecalcSekou(int kind, const QString& code, CSekou& sekou, bool& found)
{
    Q_UNUSED(kind);
    found = false;
    KeiMod = true;
    const CVrkKitei& k = kitInUse();
    if (inProgress_.contains(code)) {
        msg = QStringLiteral("施工単価 %1 が自身を含んでいるため再計算できません").arg(code);
        return -1;
    }
    if (nesting_ > k.dep) {
        msg = QStringLiteral("施工単価 %1 の階層が深すぎるため再計算できません").arg(code);
        return -1;
    }
    const NestLevel level(nesting_, inProgress_, code);

    CSekou header;
    header.setDb(db2);
    if (!db2 || !header.GetTanka(code)) {
        if (!header.msg.isEmpty()) {
            msg = header.msg;
            return -1;
        }
        return 0;
    }
    found = true;
    // Stored without rows: the row that uses it keeps its own values.
    if (header.gyo.isEmpty())
        return 0;

    // As in recalcTop: a figure that cannot be used stops this unit price,
    // and nothing of it is stored.
    const auto take = [&](qsizetype at, const Read& value, const QString& field, Currency& out) {
        out = value ? value.value() : Currency();
        return value || holdsNoFigure(header.gyo[at]) ||
               refuseFigure(header, at, faultOf(field, value));
    };
    for (qsizetype r = 0; r < header.gyo.size(); ++r) {
        CGyo& row = header.gyo[r];
        Currency q;
        if (!take(r, rowQuantityOf(row, k), Suryo, q))
            return -1;
        Read u = Currency();
        const QChar c = headOf(row.CODE);
        int item = -1;
        // Priced by the figure it holds: no price is looked up for it.
        bool ownPrice = false;
        if (between(c, 'S', 'Z')) {
            if (const CKisotan* found = basicPrice(row.CODE)) {
                const CKisotan& kiso = *found;
                if (!usablePrice(kiso))
                    return -1;
                row.tanka = kiso.tanka;
                row.Kubun = kiso.Kubun;
                row.Name = kiso.Name;
                row.kikaku = kiso.kikaku;
                row.Tani = kiso.Tani;
                u = plain(row.tanka);
                item = himokuIndex(kiso.HimokuCode);
            }
            row.InitHimoku();
        } else if (between(c, 'A', 'P')) {
            CSekou nested;
            bool nestedFound = false;
            const int rc = RecalcSekou(1, row.CODE, nested, nestedFound);
            if (rc == -1)
                return -1;
            if (rc == 1) {
                u = plain(nested.tanka);
                row.AmountKj = nested.amount;
                row.Name = nested.Name;
                row.kikaku = nested.kikaku;
                row.total = nested.total;
                row.Tani = nested.Tani;
                if (row.Tekiyou.isEmpty())
                    row.Tekiyou = nested.Tekiyou;
                shareItems(nested, q, row, k);
            } else {
                if (!usableRow(header, r))
                    return -1;
                u = readAs(row.tanka, k.FmtTInp);
                ownPrice = true;
            }
        } else if (c == QLatin1Char('Q')) {
            const qint32 unitKind = machineUnitKind(row.Tani);
            QString message = QStringLiteral("-");
            vb::Error refused = vb::Error::None;
            if (unitKind >= 0)
                u = JktSub::GetSonryo(row.CODE, unitKind, 0, 0, message, &refused);
            if (refused != vb::Error::None) {
                msg = message;
                return -1;
            }
            if (!message.isEmpty()) {
                if (!usableRow(header, r))
                    return -1;
                u = readAs(row.tanka, k.FmtTInp);
                ownPrice = true;
            }
            item = 4;
        } else {
            if (!usableRow(header, r))
                return -1;
            u = row.CODE.isEmpty() ? plain(row.tanka) : readAs(row.tanka, k.FmtTInp);
            item = 0;
            ownPrice = true;
        }
        Currency price;
        Currency amount;
        if (!take(r, u, Tanka, price) || !take(r, times(q, price), Kingaku, amount))
            return -1;
        if (item >= 0) {
            row.InitHimoku();
            row.Himokus[item].Gaku = k.FormatK(vb::CStr(amount));
        }
        row.tanka = k.FormatT(vb::CStr(price));
        if (!keepsItsAmount(amount, q, ownPrice))
            row.total = k.FormatK(vb::CStr(amount));
    }
    // calculate sums the cost items once the figures are known to hold.
    if (!calculate(header) || !save(header))
        return -1;
    sekou = std::move(header);
    return 1;
}
