#pragma once

#include <QString>

#include <functional>

// The entry of numeric formula tables through their two dialogs: the shape
// dialog (titles, pages, rows and columns) and the value dialog (the cell
// formulas). The windows fill the two slots; this is the order in which they
// are shown and what is stored.
namespace Suchisiki {

// Each dialog works on Suchisiki::Cur and returns 0 save, -1 close without
// saving, 1 go to the other dialog. The value dialog also hands back the
// formula picked in mode "3".
struct DialogSlots
{
    std::function<int()> shape;
    std::function<int(QString& picked)> value;
};

[[nodiscard]] DialogSlots& Dialogs();

// Modes "0" new, "1" copy then modify, "2" modify, "3" pick a cell formula.
// kno is the table's 管理番号, and after a stored new or copied table its new
// number. 0 saved or picked, -1 closed or cancelled, else the error number of
// a read or a save (already shown). Any other mode does nothing and gives 0.
// path is the Tan.jkd to read and write; empty means the one of the current
// conditional folder.
[[nodiscard]] qint32 ShowSusikiDlg(const QString& mode, const QString& d, const QString& t,
                                   const QString& s, const QString& a, qint32& kno,
                                   qint32 treeDispNo, QString& picked,
                                   const QString& path = QString());

} // namespace Suchisiki
