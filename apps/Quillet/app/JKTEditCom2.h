#pragma once

#include <QString>

class QComboBox;
class QWidget;

// Small utilities the editor program's windows share: byte cuts, the
// history lists of the search boxes and the folder browser.
namespace JKTEditCom2 {

// The text without trailing blanks, cut to n bytes of its Shift-JIS form
// without splitting a character.
[[nodiscard]] QString LeftByteSjis(const QString& text, int n);

// Puts the text at the top of the box's list (once) and selects it; the
// oldest entry goes when the list is full. An empty text changes nothing.
// A search box (JktUiKit::searchBox) keeps its history by the same rule.
void AddSearchHistory(const QString& text, QComboBox* box, int maximum);

// 0 with the chosen folder (ending in "/"), 1 when cancelled.
[[nodiscard]] int BrowseFolder(QWidget* owner, const QString& title, QString& folder);

} // namespace JKTEditCom2
