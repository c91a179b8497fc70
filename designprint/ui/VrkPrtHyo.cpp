/*
 * Records the table-input document's pages and gives them to the output step, or to the preview or
 * printer when there is none. The busy scope covers the recording alone and has ended when output
 * begins.
 */
#include "designprint/ui/VrkPrtHyo.h"

#include "platform/ui/BusyScope.h"
#include "report/ui/OutputPages.h"

namespace VrkPrtHyo {

int PrintHyo(const CVrkSekkei& document, const QString& title, const QString& sideText,
             const QList<HyoPrtGyo>& rows, const HyoInpParam& options, bool preview,
             QWidget* parent, const VrkPrt::OutputStep& output)
{
    VrkPrt::Pages pages;
    {
        ui::BusyScope busy;
        RecordHyo(document, title, sideText, rows, options, pages);
    }
    if (output)
        output(pages, 2, preview, parent);
    else
        report::OutputPages(pages, 2, preview ? report::Output::Preview : report::Output::Print,
                            parent);
    return 0;
}

} // namespace VrkPrtHyo
