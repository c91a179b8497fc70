#pragma once

#include <QString>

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

} // namespace dialogparts
