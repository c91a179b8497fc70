#pragma once

#include <QString>

class HistoryBox;
class QComboBox;
class QListWidget;
struct TblList;

// The history lists of the design document's dialogs: most recently used
// entries first, in a combo box or a list box.
namespace VrkSekkeiCom {

// Puts the text at the top of the control's entries and selects it: entries
// equal to it (exact comparison) go, and the oldest go so that at most
// maximum remain. An empty text changes nothing.
void PushHistoryItem(const QString& text, QComboBox& control, int maximum);
void PushHistoryItem(const QString& text, QListWidget& control, int maximum);

// mode 1: the control's entries become the first maximum entries of the
// list; mode 2: the list becomes the first maximum entries of the control.
// Any other mode does nothing.
void TransferHistoryList(int mode, TblList& list, QComboBox& control, int maximum);
void TransferHistoryList(int mode, TblList& list, QListWidget& control, int maximum);
// The same for a history box: mode 1 leaves the word it shows, and the box
// shows the program's list itself from then on, so that a word another
// window adds to it meanwhile is neither missing from the box nor lost when
// the box writes the list back (the list outlives the box); mode 2 takes the
// word still being typed first, and leaves the list as it is, giving
// false, when the box holds no entries (unless the user cleared them): a
// list the box could only have lost is not to be written.
bool TransferHistoryList(int mode, TblList& list, HistoryBox& control, int maximum);

} // namespace VrkSekkeiCom
