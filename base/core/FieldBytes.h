#pragma once

// The most bytes of code page 932 the system lets into a kind of text field,
// as its entry boxes and writers cut them. A database handed in from outside
// with a longer value is refused (db::Reads): such a value is none the system
// made, and taking it whole has frozen windows for many seconds.
namespace FieldBytes {

// A unit price's code (コード, 親コード, 単価コード): the library's codes, the
// job's "KS" and eight digits, a copy's twelve characters, "~" and two digits.
inline constexpr int Code = 15;
// A unit price's classification (分類): the codes of its levels.
inline constexpr int Bunrui = 10;
// A unit price's cost item (費目): "00" to "04".
inline constexpr int Himoku = 2;
// 名称, 規格, 細別 and the other names an entry box takes.
inline constexpr int Name = 50;
// A classification's name (名称 of Bunrui.tb and of a search file's
// classification lists): 125 characters.
inline constexpr int BunruiName = 250;
inline constexpr int Unit = 10;   // 単位
inline constexpr int Remark = 80; // 摘要, as the library takes it
// A text no entry box limits (メモ, formulas, folders, passwords): the most a
// memo field of the system's databases holds.
inline constexpr int Free = 65535;

} // namespace FieldBytes
