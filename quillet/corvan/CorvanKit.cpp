/*
 * Gives labels and line edits the light yellow that marks them as not editable, through each
 * widget's own palette.
 */
#include "quillet/corvan/CorvanKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace CorvanKit {

QLabel* readOnlyField(QWidget* parent, int minimumWidth)
{
    auto* field = new QLabel(parent);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    // A label does not paint its Window colour by itself; without this the yellow would not show.
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, LightYellow);
    field->setPalette(palette);
    field->setMinimumWidth(minimumWidth);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return field;
}

void lockBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    // A line edit paints its text area with Base, not Window.
    palette.setColor(QPalette::Base, LightYellow);
    box->setPalette(palette);
}

} // namespace CorvanKit
