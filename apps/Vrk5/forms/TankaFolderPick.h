#pragma once

#include <QString>

#include <array>

class QLineEdit;
class QWidget;

// Choosing one of a set's unit-price folders by picking its database file:
// 0 conditional (Tan.jkd), 1 construction (Tan.std), 2 basic (Tan.ktd).
namespace tankafolder {

// The database file a folder of that kind must hold.
[[nodiscard]] QString fileName(int kind);

// Shows the file picker, starting in `startFolder`, until the user picks the
// kind's file (its name compared without regard to letter case) or cancels.
// The chosen file's folder, or an empty text when cancelled.
[[nodiscard]] QString pickFolder(QWidget* owner, int kind, const QString& startFolder);

// Shows the folders of row `index` (from 1) of the set-unit-price table in the
// three boxes; any other index leaves them as they are.
void showSetRow(int index, const std::array<QLineEdit*, 3>& boxes);

// Opens the set-unit-price table editor on the row at `index` (from 1; none
// otherwise). After a save the position of that row in the table as it now
// stands (0 when it is gone); -1 when nothing was saved.
[[nodiscard]] int editSetTable(QWidget* owner, int index);

} // namespace tankafolder
