/*
 * Runs the estimate-job list from its parameter window to a CSV file or to recorded pages.
 * PrintJobList collects the choices and, unless CSV was chosen, passes them to PrintMitumori,
 * which records under the busy pointer and then outputs.
 */
#include "designprint/ui/VrkPrtMitumori.h"

#include "designprint/core/VrkPrtParam.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkPrtMituhyoParam.h"
#include "platform/ui/BusyScope.h"
#include "report/ui/OutputPages.h"

namespace VrkPrtMitumori {

void PrintMitumori(const QList<CVrkKojiTitle>& titles, const MituParam& options,
                   const QString& kojiFol, bool preview, QWidget* parent,
                   const VrkPrt::OutputStep& output)
{
    VrkPrt::Pages pages;
    {
        ui::BusyScope busy;
        RecordMitumori(titles, options, kojiFol, pages);
    }
    if (output)
        output(pages, 2, preview, parent);
    else
        report::OutputPages(pages, 2, preview ? report::Output::Preview : report::Output::Print,
                            parent);
}

void PrintJobList(QWidget* parent, const QString& kojiFol, const QList<CVrkKojiTitle>& titles,
                  const VrkPrt::OutputStep& output)
{
    frmVrkPrtMituhyoParam form(parent);
    form.exec();
    // Status 7 ends the run before any option is read, with nothing recorded or written.
    if (form.Status() == 7)
        return;
    MituParam options;
    options.PageDisp = form.PageDisp();
    options.FooterDisp = form.FooterDisp();
    options.FooterPoint_H = form.FooterPoint_H();
    if (form.CSV()) {
        frmVrkFileSet dialog(parent);
        // With no starting folder the picker makes its own choice, and exetype 1 gives the dialog
        // its CSV captions. Both have to be set before showModal.
        dialog.InitFol = QString();
        dialog.exetype = 1;
        if (dialog.showModal() == 2)
            return;
        (void)WriteMitumoriCsv(titles, options, kojiFol, dialog.FileName());
        return;
    }
    PrintMitumori(titles, options, kojiFol, form.Prev(), parent, output);
}

} // namespace VrkPrtMitumori
