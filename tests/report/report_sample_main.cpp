#include "SamplePages.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtMessageService.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/OutputPages.h"
#include "report/ui/PrtDlgApi.h"

#include <QApplication>

#include <cstdio>

// report_sample <format folder> <format name> [<pdf>]: the cover and two
// table pages of a format, in the preview, or written to a PDF.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::setDefaultApplicationFont();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: report_sample <folder> <name> [<pdf>]\n");
        return 2;
    }
    if (int e = OstrelSub::LoadFormat(args[1], args[2])) {
        std::fprintf(stderr, "cannot load the format (%d)\n", e);
        return 1;
    }
    const std::vector<std::shared_ptr<MakeMeta>> pages = {
        SamplePages::cover(gFmt), SamplePages::tablePage(gFmt, 1), SamplePages::tablePage(gFmt, 2)};
    if (args.size() > 3) {
        CLayer layer;
        layer.MappingFlag = false;
        layer.OutType(1);
        for (int k = 1; k <= int(pages.size()); ++k) {
            (void)layer.AddPage();
            (void)layer.AddLayer(k, 1);
            (void)layer.SetLayer(k, 1, pages[k - 1]);
        }
        (void)MetaArea::SetPrinterOrientation(gFmt.HyoSet2.YousiHoukou);
        return layer.WritePdf(args[3], 1, layer.GetPageCount()) ? 0 : 1;
    }
    ui::QtMessageService messages;
    msg::ScopedMessageService installed(&messages);
    return report::OutputPages(pages, gFmt.HyoSet2.YousiHoukou, report::Output::Preview, nullptr)
               ? 0
               : 1;
}
