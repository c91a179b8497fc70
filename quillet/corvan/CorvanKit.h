#pragma once

#include <QColor>

class QLabel;
class QLineEdit;
class QWidget;

// Pieces the operating-cost and machine-loss windows share.
namespace CorvanKit {

// The light yellow of read-only fields and locked boxes.
inline const QColor LightYellow{255, 255, 192};

// A framed read-only field on the light yellow.
[[nodiscard]] QLabel* readOnlyField(QWidget* parent, int minimumWidth = 160);
// Shows the box locked on the light yellow.
void lockBox(QLineEdit* box);

} // namespace CorvanKit
