#pragma once

#include <QString>

#include <functional>
#include <optional>

// The rules of the operating-cost tables and their lines that the windows
// apply: proposed codes, the save checks, the unit buttons and the quantity
// pattern.
namespace KihonUntenRules {

// Lines of an operating-cost table's entry grid.
constexpr int RowCount = 20;

// The first free code of prefix + 10, 20, 30 …, the number padded with zeros
// to digits − 2 places ("QA00000010" with 10 digits).
[[nodiscard]] QString ProposeCode(const QString& prefix, int digits,
                                  const std::function<bool(const QString&)>& taken);

// The save checks of the entry dialog in their order: the message of the
// first that fails, empty when the table may be saved. Modes 0 (add) and 2
// (copy) check the length and ask taken whether the code, trimmed and in
// capitals, is used already.
[[nodiscard]] QString CheckSave(int mode, const QString& code, const QString& name, int minDigits,
                                const std::function<bool(const QString&)>& taken);

// 変更 beside the table's 単位: "日" → "ｈ" → "" → "日".
[[nodiscard]] QString NextTableUnit(const QString& unit);
// 変更 of a line's unit: "ｈ" → "供用日" → "日" → "ｈ"; any other unit stays.
[[nodiscard]] QString NextRowUnit(const QString& unit);

// Whether a machine with the 日区分 may be priced in the unit: 0 per
// operating hour takes "ｈ" or "供用日", 1 per operating day "日" or
// "供用日", 2 per day at the site only "供用日". No 日区分 (the machine is
// not in the table) accepts every unit.
[[nodiscard]] bool UnitFits(std::optional<int> hiKubun, const QString& unit);

// A line's 数量 is a figure or a formula the test run evaluates. What reads
// as a figure (vb::TypedFigure: full-width digits, separators, a sign, an
// exponent) is stored as a figure; what does not is a formula and stored as
// typed. The refusal of the box, naming it, for a figure past Currency's
// range; empty for anything else.
[[nodiscard]] QString SuryoRefusal(const QString& text);
// The quantity of a plain line as stored: a figure with the pattern "0.#00"
// (three decimals, rounded half away from zero, no separators), whole
// however long; a formula trimmed.
[[nodiscard]] QString FormatSuryo(const QString& text);
// The quantity of a machine-loss line as stored: a figure with every digit
// typed and no separators; a formula trimmed.
[[nodiscard]] QString PlainSuryo(const QString& text);

} // namespace KihonUntenRules
