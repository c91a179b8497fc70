#pragma once

#include <QRect>
#include <QString>

class HistoryBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small behaviours the conditional unit-price dialogs share.
namespace JktUiKit {

// A named push button that Enter never presses by default.
[[nodiscard]] QPushButton* button(QWidget* parent, const QString& caption, const QString& name);

// A 文字 box of the table searches, named: its word is cut to 50 bytes of
// code page 932 when it is left and goes to the top of its 50 entries,
// duplicates removed.
[[nodiscard]] HistoryBox* searchBox(QWidget* parent, const QString& name);

// A sunken panel showing a value, at least minimumWidth wide; figures are
// right-aligned.
[[nodiscard]] QLabel* valueLabel(QWidget* parent, const QString& name, int minimumWidth,
                                 bool right);

// Letters typed into the box appear in capitals (upper) or small letters.
void forceLetterCase(QLineEdit* box, bool upper);

// The window's placement from the client ini's window-size key of the kind,
// or centred when none is stored; and back.
void restorePlacement(QWidget* window, int kind);
void storePlacement(const QWidget* window, int kind);

// The text shown in parentheses after an error number of a database
// operation that hands back the number alone.
[[nodiscard]] QString errorText(qint32 number);

} // namespace JktUiKit
