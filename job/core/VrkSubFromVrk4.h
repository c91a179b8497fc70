#pragma once

#include <QString>

class CGyo;
class CSekou;

namespace VrkSubFromVrk4 {

// The kind of a unit-price code by its leading capitals: 1 basic (S to Z),
// 2 construction (A to P), 4 machine-loss price ("QS"), -1 anything else.
[[nodiscard]] int GetCodeKind(const QString& code);

// True when the text holds a double-byte character of the code page; codes
// and formulas refuse them.
[[nodiscard]] bool HasWideChars(const QString& text);

// Copies the header fields and the five cost-item amounts of a construction
// unit price; the target's rows, usage flag, 細目, print settings and
// database stay as they are.
void CopySekou(const CSekou& source, CSekou& target);
// Copies the fields and the five cost-item amounts of a row; the target's row
// number, print settings and database stay as they are.
void CopyGyo(const CGyo& source, CGyo& target);

} // namespace VrkSubFromVrk4
