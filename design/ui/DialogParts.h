#pragma once

#include <QString>

class HistoryBox;
class MemoBox;
class QLabel;
class QPushButton;
class QWidget;

// Controls the design-document dialogs build alike.
namespace dialogparts {

// A command button that never acts as the dialog's default on Enter.
[[nodiscard]] QPushButton* button(const QString& text, const char* name, QWidget* parent);
// A sunken, right-aligned label that shows an amount.
[[nodiscard]] QLabel* amountLabel(const char* name, QWidget* parent, int minimumWidth = 150);
// A memo of a few lines: Enter moves on, Ctrl+Enter begins a line.
[[nodiscard]] MemoBox* memoBox(const char* name, QWidget* parent);
// A combo box with a history of at most maximum entries (remarks,
// subcontractors, formulas, footers): a word left in it is cut to bytes of
// code page 932 (VrkSekkeiCom.LeftByteSjis) and put at the top of the list by
// the box's own rule, which is VrkSekkeiCom.PushHistoryItem's.
[[nodiscard]] HistoryBox* historyBox(const char* name, QWidget* parent, int maximum, int bytes);
// Gives a history box made elsewhere the rules of historyBox.
void setHistoryRules(HistoryBox& box, int bytes);

} // namespace dialogparts
