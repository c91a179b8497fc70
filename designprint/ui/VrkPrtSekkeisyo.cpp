/*
 * Loads the report format, records the pages under a progress display and outputs them only when
 * recording returned 0. The format has to be loaded first, because RecordPages lays out on gFmt
 * and the paper orientation is read from it afterwards.
 */
#include "designprint/ui/VrkPrtSekkeisyo.h"

#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/PrtProgress.h"
#include "platform/msg/MessageService.h"
#include "report/core/OstrelSub.h"
#include "report/ui/OutputPages.h"

namespace VrkPrtSekkeisyo {

int PrintSekkeisyo(const CVrkSekkei& document, const PrtSekkeiParam& request, bool preview,
                   QWidget* parent, const OutputStep& output)
{
    const QString title = QStringLiteral("印刷");
    const int loaded = LoadCurrentFormat();
    if (loaded != 0)
        return loaded;
    Pages pages;
    int status;
    {
        PrtProgress progress(parent, QStringLiteral("ページを作成しています"));
        // PrtProgress cannot be copied, so it is passed by reference. The block destroys it before
        // a message or preview can open.
        status = RecordPages(document, request, pages, std::ref(progress));
    }
    if (status == -1) {
        pages.clear();
        MsgBox(QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"), vbCritical,
               title);
        return -1;
    }
    if (status != 0) {
        pages.clear();
        showRunError(VrkPrtSub::keyIndexErrorText());
        return status;
    }
    const int orientation = gFmt.HyoSet2.YousiHoukou;
    if (output)
        output(pages, orientation, preview, parent);
    else
        report::OutputPages(pages, orientation,
                            preview ? report::Output::Preview : report::Output::Print, parent);
    return 0;
}

} // namespace VrkPrtSekkeisyo
