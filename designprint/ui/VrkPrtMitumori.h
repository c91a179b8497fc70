#pragma once

#include "designprint/gui/VrkPrtMitumori.h"
#include "designprint/ui/VrkPrt.h"

class QWidget;

// The window half of the estimate-job list: its parameter window, the file
// choice of the CSV, and the pages previewed or printed.
namespace VrkPrtMitumori {

// Records and previews (preview true) or prints the list; output, when
// given, takes the pages instead.
void PrintMitumori(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                   const QString& kojiFol, bool preview, QWidget* parent,
                   const VrkPrt::OutputStep& output = {});

// What the job selection window's 見積工事一覧表印刷 does with the titles it
// read: the parameter window, then the print, preview or CSV it chose.
void PrintJobList(QWidget* parent, const QString& kojiFol, const QList<CVrkKojiTitle>& titles,
                  const VrkPrt::OutputStep& output = {});

} // namespace VrkPrtMitumori
