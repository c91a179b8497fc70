#pragma once

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

#include <functional>

// The row-formula language of construction unit prices and unit-price sheets:
// "<S>" or "<K>", the expression, "|" and the numeric form of the last
// evaluation. The library and the main program each evaluate it by their own
// rules; those rules are the two RowFormulaPolicy values below, over one
// scanner, one reference resolver and one arithmetic evaluator.

// Kind of a formula (KeiKbn).
inline constexpr qint32 RowFormulaQuantity = 0; // "<S>": the result is the row's quantity
inline constexpr qint32 RowFormulaAmount = 1;   // "<K>": the result is the row's amount

// The digit settings and patterns of the defaults the evaluation rounds and
// writes with: gKit in the main program, the engine's kit in the library.
struct RowFormulaFormats
{
    // Input patterns (no thousands separators) of quantity, unit price and
    // amount: the value text of references.
    QString FmtSInp = QStringLiteral("#0.00");
    QString FmtTInp = QStringLiteral("#");
    QString FmtKInp = QStringLiteral("#");
    // Display patterns of the result (Kekka).
    QString FmtS = QStringLiteral("#,##0.00");
    QString FmtK = QStringLiteral("#,##0");
    // Quantity decimals.
    qint32 sketa = 2;
    // Rounding addend of the rounding type; each side has its own value for
    // 切り上げ (RowFormulaPolicy::roundingAddend).
    double HsAdd = 0.5;
};

struct RowFormulaPolicy
{
    // Value text of "#n_K" and "$code_K".
    enum class RowAmountText {
        AmountInputFormat, // FmtKInp (the library)
        WholeNumber,       // pattern "0" (the main program)
    };
    // Step of the significant-digit marker "\d".
    enum class SignificantStep {
        // 10^(characters of the base quantity's text - 1) scaled to the
        // digits of the total (the library).
        FromBaseQuantity,
        // 10^(floor(log10(total / 10^d)) + 1), 1 for a total of 0 or less
        // (the main program).
        FromTotal,
    };
    // What the entry limit of the evaluator (RowFormulaCore::MaxEntries)
    // counts.
    enum class TokenLimit {
        PostfixEntries, // the postfix list, besides as many cells of stack and output (the library)
        InfixTokens,    // the tokens of the expression, brackets included (the main program)
    };
    // What later rows of one sheet see (evaluateRows).
    enum class LaterRows {
        SeeStartValues, // the values the calculation began with (the library)
        SeeResults,     // each row's values as its formula left them (the main program)
    };
    // What a failed formula does to the rest of the sheet (evaluateRows).
    enum class OnError {
        NextRow,   // the row is left as it is and the next row is evaluated (the library)
        StopSheet, // no further row is evaluated (the main program)
    };

    RowAmountText rowAmountText = RowAmountText::AmountInputFormat;
    SignificantStep significantStep = SignificantStep::FromBaseQuantity;
    TokenLimit tokenLimit = TokenLimit::PostfixEntries;
    LaterRows laterRows = LaterRows::SeeStartValues;
    OnError onError = OnError::NextRow;

    [[nodiscard]] static RowFormulaPolicy library();
    [[nodiscard]] static RowFormulaPolicy mainProgram();
    // HsAdd of a rounding type (0 四捨五入, 1 切り上げ, 2 切り捨て): 0.5, 0.999999
    // or 0 for the library, 0.5, 0.9999 or 0 for the main program; 0 for any
    // other type.
    [[nodiscard]] static double libraryRoundingAddend(qint32 hstype);
    [[nodiscard]] static double mainProgramRoundingAddend(qint32 hstype);
};

// One row of the sheet as formulas see it (row n of GyoCode, GyoBunrui,
// GyoSuryo, GyoTanka, GyoKingaku).
struct RowFormulaRow
{
    QString GyoCode;
    QString GyoBunrui;
    vb::Currency GyoSuryo;
    vb::Currency GyoTanka;
    vb::Currency GyoKingaku;
};

// What went wrong with the last formula; each is shown once as a message.
enum class RowFormulaError {
    None,
    Reference,         // "式が誤っています" with the reference text
    SignificantDigits, // " 式が誤っています": "\" with a digit outside 1 to 8, or in "<S>"
    Expression,        // "計算できません"
};

// The calculation record: inputs and outputs of one formula evaluation, and
// the rows of the sheet. It holds as many rows as the sheet has, up to
// MaxRows; a larger sheet is refused by setRowCount before any row is stored.
class RowFormulaRecord
{
public:
    static constexpr qint32 MaxRows = 99;

    // Base quantity (基準数量); the step of "??" and "?>".
    float Ksuryo = 0;
    // Formula body: the stored formula without "<S>"/"<K>" and from "|" on.
    QString Siki;
    // 1-based row being evaluated.
    qint32 GyoNo = 0;
    // Context at the head of messages.
    QString Code;
    QString Meisyo;
    // Out: numeric form of the evaluation.
    QString Suuti;
    // Out: the result formatted with FmtK or FmtS.
    QString Kekka;
    qint32 KeiKbn = RowFormulaAmount;
    // True while no error has been reported.
    bool CalOK = true;
    // Out: why CalOK went False (None while it is True).
    RowFormulaError lastError = RowFormulaError::None;

    // Sizes the row tables to rows 1..count, all empty; false (and nothing
    // changed) for a negative count or one above MaxRows.
    [[nodiscard]] bool setRowCount(qint32 count);
    // The message of a calculation refused because its sheet has more rows
    // than the record holds.
    [[nodiscard]] static QString tooManyRowsMessage();
    [[nodiscard]] qint32 GyoCnt() const { return static_cast<qint32>(rows_.size()); }
    // Row n, 1 <= n <= GyoCnt(); a row outside is ignored by setRow and reads
    // as an empty row.
    void setRow(qint32 n, const RowFormulaRow& row);
    [[nodiscard]] RowFormulaRow row(qint32 n) const;
    // Refreshes the three values of row n (code and classification stay).
    void setRowValues(qint32 n, vb::Currency suryo, vb::Currency tanka, vb::Currency kingaku);

    // Clears Suuti, Kekka and lastError and sets CalOK, before a new sheet.
    void resetOutputs();

private:
    QList<RowFormulaRow> rows_;
};

// A stored formula cut into its kind and body: "<S>" or "<K>", the text up to
// the first "|". kind is -1 for text without a marker or without "|" (such a
// formula is left as it is).
struct StoredRowFormula
{
    qint32 kind = -1;
    QString body;
};
[[nodiscard]] StoredRowFormula splitStoredRowFormula(const QString& siki);
// The stored text of an evaluated formula: marker + body + "|" + Suuti.
[[nodiscard]] QString joinStoredRowFormula(qint32 kind, const QString& body, const QString& suuti);

// One evaluated row handed to the caller of evaluateRows.
struct RowFormulaOutcome
{
    qint32 GyoNo = 0;
    qint32 KeiKbn = RowFormulaAmount;
    QString Siki;
    QString Suuti;
    QString Kekka;
};

// A row of a sheet to evaluate: its stored formula and the message context.
struct RowFormulaInput
{
    QString siki;
    QString Code;
    QString Meisyo;
};

struct RowFormulaSheetResult
{
    // Rows whose outcome was handed to the store.
    qint32 stored = 0;
    // Rows whose formula reported an error.
    qint32 failed = 0;
    // False when an error stopped the sheet (OnError::StopSheet).
    bool completed = true;
};

class RowFormulaCore
{
public:
    // The most entries (or tokens) an expression may have; a longer one fails
    // with the evaluation error.
    static constexpr qsizetype MaxEntries = 1000;

    RowFormulaCore(const RowFormulaPolicy& policy, const RowFormulaFormats& formats);

    [[nodiscard]] const RowFormulaPolicy& policy() const { return policy_; }
    [[nodiscard]] const RowFormulaFormats& formats() const { return formats_; }
    void setFormats(const RowFormulaFormats& formats) { formats_ = formats; }

    // One formula: reads Ksuryo, Siki, GyoNo, Code, Meisyo, KeiKbn and the
    // rows of the record, writes Suuti, Kekka, CalOK and lastError. Both
    // outputs empty with CalOK True means "leave the row as it is".
    void evaluate(RowFormulaRecord& record) const;
    // The value text of one reference token, or "" after the reference error
    // (CalOK False) or for a zero value under a "#" pattern (CalOK True).
    [[nodiscard]] QString resolveReference(const QString& token, RowFormulaRecord& record) const;
    // The value of an arithmetic expression; the blanks of the argument are
    // removed in place. 0 with CalOK False after the evaluation error.
    [[nodiscard]] vb::Currency evaluateExpression(QString& expression,
                                                  RowFormulaRecord& record) const;

    // Called for each formula row whose outcome is to be stored; returns the
    // row's values as they stand after storing it (for a quantity formula the
    // amount the new quantity gives), which later rows see under
    // LaterRows::SeeResults.
    using Store = std::function<RowFormulaRow(const RowFormulaOutcome&)>;
    // Every row of the sheet in ascending order whose stored formula has a
    // kind: inputs[i] is row i + 1, and the record's rows must already hold
    // the sheet (GyoCnt() == inputs.size()). Ksuryo is the record's. Rows
    // without a result (both outputs empty) are not stored.
    [[nodiscard]] RowFormulaSheetResult evaluateRows(RowFormulaRecord& record,
                                                     const QList<RowFormulaInput>& inputs,
                                                     const Store& store) const;

private:
    RowFormulaPolicy policy_;
    RowFormulaFormats formats_;
};

// Rewrites the code references of a stored row formula as the evaluator reads
// them: a reference opens at one of # $ & ! %, a mark inside it opens a new
// one, and it is complete at the first "_" followed by K, S or T. For each
// "$" reference whose code (blanks around it trimmed) equals code without
// regard to case, replace(ending) gives its new text, or a null text to keep
// it. The formula ends at the first "|"; the numeric form after it holds no
// references.
[[nodiscard]] QString
rewriteRowFormulaCodeRefs(const QString& siki, const QString& code,
                          const std::function<QString(QChar ending)>& replace);
// Every whole "$oldCode_K/_T/_S" reference becomes one to newCode.
[[nodiscard]] QString renameRowFormulaCode(const QString& siki, const QString& oldCode,
                                           const QString& newCode);
