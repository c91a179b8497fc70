#pragma once

#include <QSizeF>

class QPrinter;
class QWidget;

// The printer the program prints on: one per process, chosen in the printer
// set-up dialog and turned upright or lying before a report prints.
namespace PrtDlgApi {

// The current printer; made on first use with the system's default printer.
[[nodiscard]] QPrinter& currentPrinter();

// The set-up dialog over the current printer, owned by owner. OK makes the
// chosen printer with its paper size and orientation current; cancel changes
// nothing.
void ShowPrinterSetup(QWidget* owner);

} // namespace PrtDlgApi

namespace MetaArea {

// 1 upright, 2 lying: the current printer's orientation.
[[nodiscard]] int PrinterOrientation();

// Turns the current printer upright (1) or lying (2). Only the program's own
// printer changes, never the printer's stored defaults that other programs
// share. False for any other value; otherwise true when the printer reads the
// wanted orientation back.
bool SetPrinterOrientation(int orientation);

// The preview's printer setting: applies an orientation of 1 or 2 and shows
// "用紙方向を設定できませんでした" when the printer does not take it.
// Returns 0.
int PrinterSetting(QWidget* owner, int dialogType, int orientation = 0);

// The current printer's printable area in 0.1 mm, in its orientation.
[[nodiscard]] QSizeF PrintableArea();

} // namespace MetaArea
