#pragma once

#include <QString>

class QWidget;
struct QuilletContext;

// The merges of the program's Options menu: choosing the other conditional
// unit-price folder, reading it and showing the merge dialog.
namespace JKTMergeV2 {

// Asks for the source folder until it holds a Tan.jkd that is not the
// program's own: 0 with both paths, -1 when cancelled, else the error
// number (shown already; a missing own Tan.jkd ends the choice).
[[nodiscard]] int ChooseSourceDB(QWidget* parent, QString& sourcePath, QString& targetPath);

// Conditional unit-price and numeric formula tables: 0 after the dialog, -1
// when cancelled, else the error number of a failed read (shown already).
[[nodiscard]] int MergeJkt(QWidget* parent, QuilletContext& context);

// Kind 1 operating-cost tables, 2 machine-loss records, 3 both; results as
// MergeJkt.
[[nodiscard]] int MergeUntenSonryo(QWidget* parent, QuilletContext& context, int kind);

// Puts the merges into the main window's slots.
void install();

} // namespace JKTMergeV2
