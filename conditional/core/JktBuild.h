#pragma once

#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JktEvaluator.h"
#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CKisotan;
class CSekou;

// Turning a conditional unit-price table and the user's answers into a build
// plan: the rows a unit price gets, with their quantities and memos, the
// operation unit prices (運転単価) with their lines and priced machine losses,
// and the 諸雑費 formula. The main program's condition input and the table
// editor's test run both build through it, so one table with the same answers
// and corrections gives the same plan in both; each prices the plan its own
// way.
namespace JktBuild {

// One answered line of the condition grid.
struct AnswerLine
{
    // 1 a price row of kind 2 or 6, 2 a variable.
    qint32 lineKind = 0;
    // 1-based position of the row or variable in the table.
    qint32 index = 0;
    // 0-based chosen item of a choice row (or formula choice); -1 none.
    qint32 chosen = -1;
    // The value column: the chosen code, or the variable's formula or number.
    QString text;
};

struct Answers
{
    // 0-based chosen method condition; -1 none.
    qint32 method = -1;
    QList<AnswerLine> lines;

    [[nodiscard]] const AnswerLine* row(qint32 index) const;
    [[nodiscard]] const AnswerLine* variable(qint32 index) const;
};

// Labour surcharge and machine-loss corrections, as the caller read them.
struct Corrections
{
    // Surcharge in percent, as text; empty for none.
    QString rate;
    // The premium-wage ratio table is used on the surcharge.
    bool wageRatio = false;
    double hosei1 = 0;
    double hosei2 = 0;
};

// Where the build finds prices and basic operations; each program opens its
// databases once per build behind it. Results: 0 found, -1 not found, else
// the error number.
class PriceSource
{
public:
    virtual ~PriceSource();
    [[nodiscard]] virtual qint32 basicPrice(const QString& code, CKisotan& price) = 0;
    [[nodiscard]] virtual qint32 constructionPrice(const QString& code, CSekou& price) = 0;
    // The construction unit price of the code as a row of the build takes it
    // under the corrections' labour surcharge: 0, -1 when the code has none,
    // else the error number, with why in message when the price says it.
    // Here it is the price as stored, refused when that is no number; both
    // programs price it as a sheet of the design document prices the row
    // (SekkeiBuildSource): from the current basic unit prices it uses,
    // surcharged, so that the test run and the condition input agree.
    [[nodiscard]] virtual qint32 pricedConstruction(const QString& code,
                                                    const Corrections& corrections, CSekou& price,
                                                    QString& message);
    [[nodiscard]] virtual qint32 operationTitle(const QString& code,
                                                CorvanSub::KihonUntenTitleRec& title) = 0;
    [[nodiscard]] virtual qint32 operationRows(const QString& code,
                                               QList<CorvanSub::KihonUntenDataRec>& rows) = 0;
    // The ratio of a code, 1 when the code has none. 0, or the error number
    // when the ratio table cannot be opened or read.
    [[nodiscard]] virtual qint32 wageRatio(const QString& code, double& ratio) = 0;
    // The machine cost from the machine-loss table loaded in CorvanSub.
    [[nodiscard]] virtual vb::Currency machineCost(const QString& code, qint32 unitKind, double a,
                                                   double b, QString& message);
};

// The databases of three folders: Tan.ktd of the basic, Tan.std of the
// construction and Tan.jkd of the conditional folder, each opened at its
// first use and kept for the build.
class DatabasePriceSource : public PriceSource
{
public:
    DatabasePriceSource(QString kisotanFol, QString sekotanFol, QString corvanFol);
    ~DatabasePriceSource() override;
    qint32 basicPrice(const QString& code, CKisotan& price) override;
    qint32 constructionPrice(const QString& code, CSekou& price) override;
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override;
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override;
    qint32 wageRatio(const QString& code, double& ratio) override;

private:
    struct Open;
    std::unique_ptr<Open> open_;
};

// A line of an operation unit price.
struct PlanLine
{
    enum Kind { Basic, Syozappi, Sonryo };
    Kind kind = Basic;
    QString code;
    // Machine-loss lines: the data row's texts.
    QString name;
    QString kikaku;
    QString tani;
    QString tekiyo;
    double quantity = 0;
    QString quantityText;
    QString memo;
    // Machine-loss lines: whole yen, and Int(quantity × unit price).
    vb::Currency unitPrice;
    vb::Currency amount;
    // The sundries line: "<K>\4|".
    QString siki;
};

struct PlanOperation
{
    QString code;
    CorvanSub::KihonUntenTitleRec title;
    // The built row (1-based) that uses it.
    qint32 row = 0;
    QList<PlanLine> lines;
};

struct PlanRow
{
    // 1 basic price, 2 construction price (operation rows too), 3 諸雑費,
    // 4 free row (一式計算).
    qint32 gyotype = 0;
    // The table's price row it comes from (1-based).
    qint32 source = 0;
    QString code;
    QString name;
    QString kikaku;
    QString tani;
    double quantity = 0;
    QString quantityText;
    QString memo;
    QString siki;
    QString himokuCode;
    // Index into Plan::operations; -1 none.
    qint32 operation = -1;
};

struct Plan
{
    QList<PlanRow> rows;
    QList<PlanOperation> operations;
    // The built row (1-based) of the first 諸雑費 price row; 0 none.
    qint32 syozappiRow = 0;
    // Its rate in percent, held to 0..100.
    double syozappiRate = 0;
    // The variables as evaluated: name and expanded formula, in order.
    QList<QPair<QString, QString>> variables;
};

// How a build ended: result 0, -1 (variables, a missing price or choice, an
// evaluator or limit code) or an error number; the codes and the table's row
// that stopped it, and the message as the user is shown it.
struct Outcome
{
    qint32 result = 0;
    qint16 evalCode = 0;
    qint16 limitCode = 0;
    qint32 row = 0;
    QString message;
};

// Information boxes of the machine-loss lines, shown in order without
// stopping the build.
using Notify = std::function<void(const QString&)>;

constexpr double Limit = 9999999999.9;

// The quantity formula of price row i under the 0-based method condition.
[[nodiscard]] QString RowFormula(const ClsJKT& table, qint32 i, qint32 method);

// Evaluates the variables in 計算順位 order, each rounded and stored back;
// 0, the evaluator's code, or -1 for a variable without a formula, with the
// message naming the variable.
[[nodiscard]] qint16 CalcHensu(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
                               QList<QPair<QString, QString>>& variables, QString& message);

// A bare quantity formula: empty, or blanks of any kind, gives 0 without
// evaluating; the value is rounded as a quantity by the defaults and kept to
// the three decimals the design document keeps (VrkKiteiDec::KeepQuantity).
// The evaluator's code, or limit code 1 for a quantity beyond what a
// quantity can hold.
[[nodiscard]] qint16 EvalQuantity(JktEvaluator& evaluator, const QString& formula, double& quantity,
                                  QString& quantityText, qint16& limitCode);

// The memo of a formula: each variable name replaced by its expanded
// formula, in parentheses when it holds an operator.
[[nodiscard]] QString ExpandSiki(const QString& formula,
                                 const QList<QPair<QString, QString>>& variables);

[[nodiscard]] bool CheckLimit(double value);
// The limit code of a priced row: 1 quantity, 2 unit price, 3 its amount
// Int(quantity × price) beyond the limit; 0 within it. Every path that
// prices a row of a table checks it here, so each stops at the same row with
// the same message.
[[nodiscard]] qint16 PricedLimit(double quantity, double price);
// The message of a row that stopped a build: the cause, then the row's code
// and name.
[[nodiscard]] QString RowMessage(const QString& cause, const ClsTGyo& row);
[[nodiscard]] QString RowMessage(const QString& cause, const QString& code, const QString& name);
// The message of a row priced by its formula (a lump sum, 諸雑費) whose
// amount is beyond the limit, naming it by its name; empty within the limit.
[[nodiscard]] QString FormulaRowLimit(double amount, const QString& name);
// The labour surcharge and machine-loss corrections as the client ini holds
// them: RunRoumu's two fields, then RunKikaisonryo's. The wage-ratio flag and
// the two corrections are read as stored figures; one that is no number (or
// too large to hold) fails with a message naming it, never read as 0. The
// rate stays text: it is refused where it surcharges a labour price, naming
// the price.
[[nodiscard]] bool CorrectionsOf(const std::array<QString, 4>& settings, Corrections& corrections,
                                 QString& message);
[[nodiscard]] QString EvalCodeText(qint16 code);
[[nodiscard]] QString LimitCodeText(qint16 code);

// The rows of the table with the variables already evaluated in evaluator,
// then the 諸雑費 formula. Stops at the first failure (outcome).
[[nodiscard]] qint32 PlanRows(const ClsJKT& table, const Answers& answers, JktEvaluator& evaluator,
                              PriceSource& source, const Corrections& corrections, Plan& plan,
                              Outcome& outcome, const Notify& notify = {});

// The 諸雑費 formula of a plan into its 諸雑費 row: own-rate terms and the
// common "○" terms times the rate, "<K>\4(…)|". A failing rate formula is
// the outcome's evaluator code.
[[nodiscard]] qint32 SyozappiSiki(const ClsJKT& table, const Answers& answers,
                                  JktEvaluator& evaluator, Plan& plan, Outcome& outcome);

// A whole build on a fresh evaluator: the variables, then the rows. A table
// with a stored figure refused (StoredFigureRefusal) builds nothing.
[[nodiscard]] qint32 Build(const ClsJKT& table, const Answers& answers, PriceSource& source,
                           const Corrections& corrections, Plan& plan, Outcome& outcome,
                           const Notify& notify = {});

// The labour surcharge: a price of cost item "02" with a surcharge rate
// becomes price × (1 + ratio × rate / 100), the surcharge applying to the
// wage's share ratio (1 unless the wage-ratio table is used), formed exactly
// and floored to whole yen after the four-decimal step; other prices are only
// floored. The stored price is read by vb::CheckedStoredNumber: one that is
// no number is a type mismatch, and one that a price cannot hold, surcharged
// or not, an overflow; neither is ever priced as 0. So is a rate that is no
// number or too large, where it surcharges: its callers name it first
// (SurchargeRate).
//
// Only a labour price under a rate other than 0 with the table in use needs
// the wage ratio of its code: a rate of 0 surcharges nothing, whatever the
// wage's share.
[[nodiscard]] bool UsesWageRatio(const QString& himokuCode, const QString& rate, qint32 rateTable);
[[nodiscard]] vb::Result<vb::Currency>
SurchargedPrice(const QString& himokuCode, const QString& price, const QString& rate, double ratio);
// The surcharge rate in percent as a side or the client ini stores it, read
// as a stored figure: empty is none (0).
[[nodiscard]] vb::Result<vb::Currency> SurchargeRate(const QString& rate);
// Why the rate cannot surcharge the labour price of the code: it is no
// number, or too large. Empty, with errorNumber 0, where it can, and for a
// price of another cost item, which the rate does not touch.
[[nodiscard]] QString SurchargeRateRefusal(const QString& himokuCode, const QString& rate,
                                           const QString& code, qint32& errorNumber);

// The unit price a built row gets from the basic unit price of the code in
// the source: its stored price, surcharged by the corrections when it is
// labour, in whole yen; found receives the price as stored. A stored figure
// beyond what a price can hold comes back as it stands, for the caller's
// limit check (code 2) to meet. 0; -1 when the code has no basic price;
// else the error number, with why in message when the stored price or the
// code's wage ratio or the labour surcharge rate is at fault (a price that
// is no number is 13, as a ratio or a rate that is no number is).
[[nodiscard]] qint32 BasicRowPrice(PriceSource& source, const QString& code,
                                   const Corrections& corrections, CKisotan& found, double& price,
                                   QString& message);

// A double as plain decimal text of its 15 significant digits (never "1E-05").
[[nodiscard]] QString PlainNumber(double value);

// The table's 基準数量 as every price made of it reads it. The design
// document keeps a 基準数量 to three decimals, cut, as its boxes form a typed
// one (VrkKiteiDec::KeepQuantity), and divides by what it keeps; a table
// stored with more (1.0009), taken as stored, would be priced on every
// decimal by the first calculation and on three by the next. One that keeps
// as 0 (0.0004) divides as 1, as a sheet of base quantity 0 does. The
// condition input and the test run show this figure, and the sheet and the
// saved price are priced on it.
[[nodiscard]] double BaseQuantity(double stored);

// The table's 基準数量 as the messages name it: 条件単価表「名称」の基準数量.
[[nodiscard]] QString BaseQuantityName(const ClsJKT& table);
// Why the table's 基準数量 as stored cannot be priced on, as a box names a
// figure typed into it (what names it): text that is no number, or a figure
// past the range (1e2000000, which the database keeps as Inf). Empty for a
// figure, 0 and empty among them, which divide as 1. Nothing is built on a
// table it refuses.
[[nodiscard]] QString BaseQuantityRefusal(const ClsJKT& table, const QString& what);
[[nodiscard]] QString BaseQuantityRefusal(const ClsJKT& table);
// The first figure of the table stored as none can be read or held, named
// with the table as BaseQuantityRefusal names 基準数量: 基準数量, then each
// variable's 小数桁, 丸め and 入力範囲 (ClsHGyo::Unread). Empty when every
// figure was read. Nothing is built on a table it refuses.
[[nodiscard]] QString StoredFigureRefusal(const ClsJKT& table);
// The same for one variable, named with what names the table.
[[nodiscard]] QString VariableRefusal(const ClsHGyo& variable, const QString& table);
// A variable's figure of that column as stored where it was not read
// (ClsHGyo::Unread), as the database shows it; empty for one read.
[[nodiscard]] QString UnreadText(const ClsHGyo& variable, const QString& column);
// 基準数量 as the condition input and the test run show it: the figure it
// is priced on (BaseQuantity), or what is stored where it is refused.
[[nodiscard]] QString ShownBaseQuantity(const ClsJKT& table);

} // namespace JktBuild
