/*
 * Records the statements' pages and passes them on for preview or print only when recording
 * returned 0. Any other status drops the pages recorded so far, shows the message and returns -1,
 * so a partial set is never output.
 */
#include "designprint/ui/VrkPrtCyosyo.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "report/ui/OutputPages.h"

namespace VrkPrtCyosyo {

int PrintCyosyo(const CVrkSekkei& document, const PrtCyosyoParam& request, bool preview,
                QWidget* parent, const VrkPrt::OutputStep& output)
{
    VrkPrt::Pages pages;
    int status;
    {
        ui::BusyScope busy;
        status = RecordCyosyo(document, request, pages);
    }
    if (status != 0) {
        pages.clear();
        MsgBox(QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"), vbCritical,
               QStringLiteral("印刷"));
        return -1;
    }
    if (output)
        output(pages, 2, preview, parent);
    else
        report::OutputPages(pages, 2, preview ? report::Output::Preview : report::Output::Print,
                            parent);
    return 0;
}

} // namespace VrkPrtCyosyo
