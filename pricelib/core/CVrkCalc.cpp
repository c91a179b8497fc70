#include "pricelib/core/CVrkCalc.h"

#include "platform/db/Database.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/JktSub.h"
#include "pricelib/core/VrkCalcSiki.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

using vb::Currency;

Currency plain(const QString& text)
{
    return vb::CCur(QStringView(text)).valueOr(Currency());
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
    QHash<QString, Currency>& cellsOf(const QString& pattern)
    {
        for (auto& [known, cells] : patterns_) {
            if (known == pattern)
                return cells;
        }
        patterns_.emplace_back(pattern, QHash<QString, Currency>());
        return patterns_.back().second;
    }

private:
    static thread_local ReadMemo* active_;
    ReadMemo* outer_;
    std::vector<std::pair<QString, QHash<QString, Currency>>> patterns_;
};

thread_local ReadMemo* ReadMemo::active_ = nullptr;

Currency readFresh(const QString& text, const QString& pattern)
{
    const auto value = vb::CCur(QStringView(text));
    if (!value)
        return {};
    return plain(vb::Format(value.value(), pattern));
}

// read() of a cell's text, kept in the active memo's table of that name.
template <typename Read> Currency remembered(const QString& table, const QString& text, Read read)
{
    ReadMemo* memo = ReadMemo::active();
    if (!memo)
        return read();
    QHash<QString, Currency>& cells = memo->cellsOf(table);
    const auto known = cells.constFind(text);
    if (known != cells.cend())
        return *known;
    const Currency value = read();
    cells.insert(text, value);
    return value;
}

// A cell read as the number it spells after writing it with its input
// pattern, so it carries only the decimals that pattern keeps.
Currency readAs(const QString& text, const QString& pattern)
{
    return remembered(pattern, text, [&] { return readFresh(text, pattern); });
}

// A quantity read as the editors show it: brought to the quantity digits by
// the rounding type (FormatS: with 切り捨て 0.3226 shows 0.322), then read
// through its input pattern. Read through the pattern alone it would round
// half up and price 0.323 where the row shows 0.322.
Currency quantityOf(const QString& text, const CVrkKitei& kit)
{
    static const QString shown = QStringLiteral("shown ");
    return remembered(shown + kit.FmtSInp, text,
                      [&] { return readFresh(kit.FormatS(text), kit.FmtSInp); });
}

Currency times(Currency a, Currency b)
{
    return (vb::Result<Currency>(a) * b).valueOr(Currency());
}

Currency wholeOf(Currency value)
{
    return vb::Int(value).valueOr(Currency());
}

QChar headOf(const QString& code)
{
    return code.isEmpty() ? QLatin1Char(' ') : code.front();
}

bool between(QChar c, char from, char to)
{
    return c.unicode() >= ushort(from) && c.unicode() <= ushort(to);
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

// The amount of a row from its quantity and unit price. A product of 0
// leaves a typed amount alone when the quantity is empty (a lump row); a
// quantity that reads as 0 makes the amount 0.
void applyRowAmount(CGyo& row, const CVrkKitei& kit)
{
    const Currency q = quantityOf(row.amount, kit);
    const Currency p = readAs(row.tanka, kit.FmtTInp);
    const Currency amount = wholeOf(times(q, p));
    if (!amount.isZero())
        row.total = kit.FormatK(vb::CStr(amount));
    else if (q.isZero() && !vb::Trim(row.amount).isEmpty())
        row.total = kit.FormatK(QStringLiteral("0"));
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
        const CGyo& row = sekou.gyo[n];
        record.setRow(qint32(n + 1), {row.CODE, row.Kubun, quantityOf(row.amount, k),
                                      readAs(row.tanka, k.FmtTInp), readAs(row.total, k.FmtKInp)});
    }
    record.Ksuryo = float(quantityOf(sekou.amount, k).toDouble());
    return true;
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
    for (CGyo& row : ResultData.gyo)
        applyRowAmount(row, k);

    prepareSiki();
    if (!fillRows(ResultData))
        return false;
    QList<RowFormulaInput> inputs;
    inputs.reserve(ResultData.gyo.size());
    for (const CGyo& row : ResultData.gyo)
        inputs.append({row.siki, QString(), QString()});
    (void)siki_->evaluateRows(inputs, [&](const RowFormulaOutcome& outcome) {
        CGyo& row = ResultData.gyo[outcome.GyoNo - 1];
        row.siki = joinStoredRowFormula(outcome.KeiKbn, outcome.Siki, outcome.Suuti);
        if (outcome.KeiKbn == RowFormulaQuantity) {
            row.amount = k.FormatS(outcome.Kekka);
            applyRowAmount(row, k);
        } else {
            if (!row.CODE.isEmpty() && between(row.CODE.front(), 'A', 'Z'))
                row.CODE.clear();
            row.Tani = QStringLiteral("式");
            row.amount = k.FormatS(QStringLiteral("1"));
            row.tanka = k.FormatT(outcome.Kekka);
            row.total = outcome.Kekka;
        }
        return RowFormulaRow{row.CODE, row.Kubun, quantityOf(row.amount, k),
                             readAs(row.tanka, k.FmtTInp), readAs(row.total, k.FmtKInp)};
    });

    vb::Result<Currency> sum = Currency();
    for (CGyo& row : ResultData.gyo) {
        if (vb::RTrim(row.Kubun) == QLatin1String("00")) {
            row.amount.clear();
            row.tanka.clear();
            row.total.clear();
            continue;
        }
        sum = sum + plain(row.total);
        if (row.amount.isEmpty())
            row.amount = QStringLiteral("1.00");
        const Currency price = plain(row.tanka);
        row.tanka =
            price == vb::Fix(price) ? k.FormatK(vb::CStr(price)) : k.FormatS(vb::CStr(price));
    }

    const Currency total = sum.valueOr(Currency());
    ResultData.total = k.FormatK(vb::CStr(total));
    double base = quantityOf(ResultData.amount, k).toDouble();
    if (base == 0) {
        base = 1;
        ResultData.amount = k.FormatS(QStringLiteral("1"));
    }
    ResultData.tanka = k.FormatTT(vb::CStr(total.toDouble() / base));
    ResultData.CalcHimoku();
    return true;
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
    const vb::Result<double> stored = vb::CheckedStoredNumber(price.tanka);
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
    vb::Result<Currency> sum = Currency();
    if (!Orgdata.gyo.isEmpty()) {
        for (const CGyo& source : Orgdata.gyo) {
            const qsizetype at = work.gyo.size();
            CGyo& row = work.gyo.emplaceBack();
            IF_VRK::CopyGyo(source, row);
            const Currency q = quantityOf(row.amount, k);
            const QChar c = headOf(row.CODE);
            bool takesPart = true;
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
                    row.InitHimoku();
                    row.Himokus[himokuIndex(kiso.HimokuCode)].Gaku =
                        k.FormatK(vb::CStr(plain(kiso.tanka).toDouble() * q.toDouble()));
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
                } else {
                    row.AmountKj = nested.amount;
                    row.tanka = nested.tanka;
                    row.Kubun = nested.Kubun;
                    row.Name = nested.Name;
                    row.kikaku = nested.kikaku;
                    row.Tani = nested.Tani;
                    if (row.Tekiyou.isEmpty())
                        row.Tekiyou = nested.Tekiyou;
                    row.InitHimoku();
                    double b = quantityOf(nested.amount, k).toDouble();
                    if (b == 0)
                        b = 1;
                    for (int j = 0; j < CHimoku::Count(); ++j)
                        row.Himokus[j].Gaku =
                            vb::CStr(plain(nested.Himokus[j].Gaku).toDouble() / b * q.toDouble());
                }
            } else if (c == QLatin1Char('Q')) {
                const qint32 unitKind = machineUnitKind(row.Tani);
                bool lossKnown = false;
                if (unitKind >= 0) {
                    QString message;
                    const Currency loss = JktSub::GetSonryo(row.CODE, unitKind, 0, 0, message);
                    lossKnown = message.isEmpty();
                    if (lossKnown)
                        row.tanka = k.FormatT(vb::CStr(loss));
                }
                if (!lossKnown && !usableRow(work, at))
                    return false;
                row.InitHimoku();
                row.Himokus[4].Gaku = k.FormatK(vb::CStr(times(readAs(row.tanka, k.FmtTInp), q)));
            } else if (between(c, '1', '9')) {
                takesPart = false;
            } else if (c == QLatin1Char(' ')) {
                row.InitHimoku();
                row.Himokus[0].Gaku = k.FormatK(vb::CStr(times(readAs(row.tanka, k.FmtTInp), q)));
            } else if (vb::Trim(row.Kubun) != QLatin1String("00") &&
                       (!q.isZero() || !row.tanka.isEmpty())) {
                row.tanka = vb::CStr(readAs(row.tanka, k.FmtTInp));
            } else {
                takesPart = false;
            }
            if (!takesPart)
                continue;
            // A lump row (empty quantity) keeps the amount typed into it.
            if (vb::Trim(row.amount).isEmpty()) {
                sum = sum + plain(row.total);
                continue;
            }
            const Currency amount =
                plain(k.FormatK(vb::CStr(times(q, readAs(row.tanka, k.FmtTInp)))));
            row.total = k.FormatK(vb::CStr(amount));
            sum = sum + amount;
        }
        const Currency base = quantityOf(Orgdata.amount, k);
        if (!base.isZero()) {
            work.amount = k.FormatS(vb::CStr(base));
            work.tanka = k.FormatT(vb::CStr(sum.valueOr(Currency()).toDouble() / base.toDouble()));
            work.total = k.FormatK(vb::CStr(sum.valueOr(Currency())));
        } else {
            work.tanka = k.FormatT(Orgdata.amount);
            work.total.clear();
        }
        work.CalcHimoku();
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

    for (qsizetype r = 0; r < header.gyo.size(); ++r) {
        CGyo& row = header.gyo[r];
        const Currency q = quantityOf(row.amount, k);
        Currency u;
        const QChar c = headOf(row.CODE);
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
                row.InitHimoku();
                row.Himokus[himokuIndex(kiso.HimokuCode)].Gaku = k.FormatK(vb::CStr(times(u, q)));
            } else {
                row.InitHimoku();
            }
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
                row.InitHimoku();
                double b = quantityOf(nested.amount, k).toDouble();
                if (b == 0)
                    b = 1;
                for (int j = 0; j < CHimoku::Count(); ++j)
                    row.Himokus[j].Gaku =
                        vb::CStr(plain(nested.Himokus[j].Gaku).toDouble() / b * q.toDouble());
            } else {
                if (!usableRow(header, r))
                    return -1;
                u = readAs(row.tanka, k.FmtTInp);
            }
        } else if (c == QLatin1Char('Q')) {
            const qint32 unitKind = machineUnitKind(row.Tani);
            QString message = QStringLiteral("-");
            if (unitKind >= 0)
                u = JktSub::GetSonryo(row.CODE, unitKind, 0, 0, message);
            if (!message.isEmpty()) {
                if (!usableRow(header, r))
                    return -1;
                u = readAs(row.tanka, k.FmtTInp);
            }
            row.InitHimoku();
            row.Himokus[4].Gaku = k.FormatK(vb::CStr(times(u, q)));
        } else {
            if (!usableRow(header, r))
                return -1;
            u = row.CODE.isEmpty() ? plain(row.tanka) : readAs(row.tanka, k.FmtTInp);
            row.InitHimoku();
            row.Himokus[0].Gaku = k.FormatK(vb::CStr(times(u, q)));
        }
        row.tanka = k.FormatT(vb::CStr(u));
        if (!vb::Trim(row.amount).isEmpty())
            row.total = k.FormatK(vb::CStr(times(q, u)));
    }
    header.CalcHimoku();
    if (!calculate(header) || !save(header))
        return -1;
    sekou = std::move(header);
    return 1;
}
