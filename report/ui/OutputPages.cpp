/*
 * Turns recorded pages into one CLayer document and sends it to preview or print. The document is
 * built inside a busy scope: settings first, then the pages, then the paper and the printer's
 * orientation. That scope closes before the preview or print starts, because both can wait for the
 * user.
 */
#include "report/ui/OutputPages.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/PrtDlgApi.h"

#include <algorithm>
#include <optional>

namespace report {

bool OutputPages(const std::vector<std::shared_ptr<MakeMeta>>& pages, int orientation, Output how,
                 QWidget* parent, bool twoStateZoom, int countLimit)
{
    if (pages.empty())
        return false;
    CLayer layer;
    {
        std::optional<ui::BusyScope> busy(std::in_place);
        layer.MappingFlag = false;
        layer.PaperOrientation = orientation;
        layer.OutType(1);
        layer.PrtDlgType = 0;
        layer.PrintEndDoc = true;
        layer.DocuWorksIcon = false;
        layer.PrtSettingHidden = true;
        layer.PreviewZoom = twoStateZoom ? CLayer::Zoom::Double : CLayer::Zoom::Steps;
        layer.CountLimit = countLimit;
        // Twelve pages with a countLimit of 10 give 10; with 0 or less all 12 go in.
        const int count =
            countLimit > 0 ? std::min(int(pages.size()), countLimit) : int(pages.size());
        for (int k = 1; k <= count; ++k) {
            const std::shared_ptr<MakeMeta>& page = pages[k - 1];
            if (page->isRecording())
                page->CloseMeta();
            (void)layer.AddPage();
            (void)layer.AddLayer(k, 1);
            (void)layer.SetLayer(k, 1, page);
        }
        layer.PaperSize(9);
        // With MappingFlag false, PrinterOutput::print leaves the orientation alone, so the
        // printer is turned here. A printer that will not turn is reported, and the output still
        // goes ahead.
        if (MetaArea::PrinterOrientation() != orientation) {
            if (!MetaArea::SetPrinterOrientation(orientation) ||
                MetaArea::PrinterOrientation() != orientation) {
                // The busy scope ends first, because the message box waits for the user.
                busy.reset();
                MsgBox(QStringLiteral("用紙方向を自動に変更できませんでした"), vbCritical,
                       QStringLiteral("ｴﾗｰ"));
            }
        }
    }
    layer.hParentWnd = parent;
    if (how == Output::Preview)
        return layer.Preview(QStringLiteral("プレビュー"));
    return layer.PrintOut(true);
}

} // namespace report
