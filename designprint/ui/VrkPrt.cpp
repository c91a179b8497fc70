/*
 * Records the summary sheet's pages, then hands them to the caller's output step or, without one,
 * to the preview or printer.
 */
#include "designprint/ui/VrkPrt.h"

#include "platform/ui/BusyScope.h"
#include "report/ui/OutputPages.h"

namespace VrkPrt {

int PrintSoukatu(const CVrkSekkei& copy, const SoukatuParam& param, bool preview, QWidget* parent,
                 const OutputStep& output)
{
    Pages pages;
    int orientation;
    {
        // The block ends the busy scope before the output step, which may open a window.
        ui::BusyScope busy;
        orientation = RecordSoukatu(copy, param, pages);
    }
    if (output)
        output(pages, orientation, preview, parent);
    else
        report::OutputPages(pages, orientation,
                            preview ? report::Output::Preview : report::Output::Print, parent);
    return 0;
}

} // namespace VrkPrt
