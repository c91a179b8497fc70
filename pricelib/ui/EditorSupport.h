#pragma once

#include <QObject>
#include <QString>

class CSeqFile;
class HistoryBox;
class QLineEdit;
class QWidget;

// What the library's unit-price editors share: reading the numbers their
// boxes show, the rule for a typed unit price, Enter as a move to the next
// control and the look of a locked box.
namespace Melwick::editor {

// The value a box shows, read as every typed figure is (vb::TypedFigure:
// separators, full-width forms, a sign after it or parentheses around it,
// exponents), never by its leading digits; empty or non-numeric text is 0.
[[nodiscard]] double numberOf(const QString& shown);
// Every digit of the figure as exact decimal text ("1234.56" for
// "1.23456e3", "12.5" for "１２．５"); "0" for empty or non-numeric text. A
// figure past Currency's range is written out whole, for the conversion that
// follows to refuse.
[[nodiscard]] QString plainNumber(const QString& shown);
// True for a stored unit price that a box or cell shows as it stands rather
// than formatted: 0, empty, or a text that is no number ("abc", "24400円"),
// which formatted would show, and be written back, as 0.
[[nodiscard]] bool shownAsStored(const QString& stored);

// A stored figure in an exponent form ("3.07e4") written out as its digits
// ("30700"); any other text as it stands. The number formats cut such a text
// as if its exponent were decimals ("3.07e"), which reads as no number.
[[nodiscard]] QString writtenOut(const QString& stored);

// A typed unit price as the boxes keep it when they are left, and read again
// at OK.
struct UnitPriceInput
{
    // Why the box cannot be left, naming 単価 ("単価が数値ではありません", or
    // the range for a figure past it); empty when it can. A text that is no
    // number (typed, or a stored one the box shows as it stands) would
    // become a price of 0; a whole-number part (sign included) longer than
    // 15 characters would be divided by ten or more by the cut; a price past
    // Currency's range would become 0.
    QString refusal;
    QString text;
};
// Empty (or blank) text becomes "0"; a figure written out longer than 15
// characters loses what lies beyond them, which may only be decimals. A typed
// price and one adopted from 電卓 go through here alike.
[[nodiscard]] UnitPriceInput unitPriceInput(const QString& shown);
// The refusal of a quantity that is no number or past Currency's range,
// naming 数量; empty for a number or an empty box (OK asks for one).
[[nodiscard]] QString quantityRefusal(const QString& shown);
// Shows a figure formed with its box's pattern. Where the separators take it
// past the characters the box holds, which would cut its last digits and
// make it another number, it is shown without them; where even that does
// not fit, the box keeps what it holds.
void showFigure(QLineEdit* box, const QString& formed);

// Enter (and Return) on the watched controls moves the focus to the next
// control; the key itself goes no further.
class EnterMovesOn : public QObject
{
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A history box of the editors (units, remarks, formulas): at most 50
// entries, a word put on top by IF_VRK.PushHistoryItem when the box is left,
// its text limited to bytes of code page 932 (0: no limit) and selected on
// entry.
[[nodiscard]] HistoryBox* historyBox(QWidget* parent, const char* name, int bytes);
// The library's rule for putting a word at the top of a history box:
// IF_VRK.PushHistoryItem, at most 50 entries.
void setHistoryRule(HistoryBox& box);
// The box's list becomes the line list's lines, at most 50.
void loadHistory(HistoryBox& box, const CSeqFile& list);
// The line list becomes the box's entries (the word being typed taken
// first); false, with the list as it was, for a box without entries.
[[nodiscard]] bool storeHistory(HistoryBox& box, CSeqFile& list);
// storeHistory, and the line list written to its file when it took the
// entries.
void saveHistory(HistoryBox& box, CSeqFile* list);

// Locks a box (read-only, grey) or unlocks it (editable, white). Line
// edits, plain-text boxes and combo boxes.
void setLocked(QWidget* box, bool locked);
[[nodiscard]] bool isLocked(const QWidget* box);

} // namespace Melwick::editor
