#pragma once

class QWidget;

// The table commands of the main window's maintenance menu: editing the
// seven item tables, and backing up and restoring the table files as a set.
namespace VrkTableMaint {

// Edits the item table of the index (0 担当者, 1 単位名, 2 摘要, 3 式,
// 4 工事区分, 5 外注業者名, 6 帳票フッタ) in the item editor. True when the
// user saved it; the table in memory takes the new entries once its file is
// written.
bool EditItemTable(QWidget* parent, int index);

// テーブルバックアップ: copies the eleven table files into "VrkTblBackup"
// under a folder the user chooses; every file that could not be copied is
// listed.
void TableBackup(QWidget* parent);

// テーブルリストア: copies the table files back from a "VrkTblBackup" folder
// (the classification and password tables with master rights only) and
// reads every table again. The running login stays as it is.
void TableRestore(QWidget* parent);

} // namespace VrkTableMaint
