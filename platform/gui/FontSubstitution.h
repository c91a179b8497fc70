#pragma once

#include <QString>

// The Windows Japanese fonts that windows and report formats name, and the
// installed fonts that stand in for them: the Mincho faces by Noto Serif CJK JP,
// the Gothic faces by Noto Sans CJK JP.
namespace ui {

// The installed family for a family name; a name without a stand-in is
// returned as it is. Letter case does not matter, as for Windows font names.
[[nodiscard]] QString substituteFontFamily(const QString& family);

// Registers the stand-ins with Qt, so that a QFont naming a Windows font
// draws with its stand-in. Repeated calls do nothing more.
void installFontSubstitutions();

} // namespace ui
