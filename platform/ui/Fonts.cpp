/*
 * Makes a substituted font family the default for the whole application.
 */
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QFont>

namespace ui {

void setDefaultApplicationFont()
{
    installFontSubstitutions();
    QFont font(substituteFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    // A size in points follows the screen's DPI.
    font.setPointSize(9);
    QApplication::setFont(font);
}

} // namespace ui
