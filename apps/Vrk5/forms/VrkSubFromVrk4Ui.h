#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class CVrkBunrui;
class QWidget;

// The window half of the code-kind helpers: the call that opens the
// classification dialog, and the status it leaves behind.
namespace VrkSubFromVrk4 {

// Shows the classification dialog modally over parent on the given
// classification object (read, and re-read by the dialog after each change).
// formMode: 0 view, 1 select, 2 edit. bunruiType (0 基礎単価, 1 施工単価,
// 3 建設物価) becomes the tree of the option chosen when the dialog closes with
// OK; kubun becomes the chosen classification when it closes with OK in
// select mode. A non-empty caption replaces the dialog's own; without a
// position the dialog is centred. dispFlags: bit 0 offers 基礎単価, bit 1
// 施工単価, bit 2 建設物価. Always true.
bool ShowBunruiDlg(QWidget* parent, CVrkBunrui& bunrui, int formMode, qint32& bunruiType,
                   QString& kubun, const QString& caption, bool headerMatchVisible,
                   qint32 dispFlags, std::optional<QPoint> topLeft = std::nullopt);

// The result of the last classification dialog: 1 when it closed with OK.
[[nodiscard]] qint32 BunruiRtStatus();

} // namespace VrkSubFromVrk4
