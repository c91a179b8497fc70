/*
 * Gives CLayer documents their way out: it opens the preview window or paints pages on the current
 * printer. One static object is registered through setLayerOutput during static initialisation,
 * before main runs in a plainly linked program. Printing first settles the orientation if the
 * document uses mapping, then paints the page range as one job or as one job per page.
 */
#include "platform/msg/MessageService.h"
#include "report/gui/CLayer.h"
#include "report/gui/LayerOutput.h"
#include "report/ui/PrtDlgApi.h"
#include "report/ui/frmPrev.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// The documents' way to the current printer and to the preview window.
class PrinterOutput final : public LayerOutput
{
public:
    int printerOrientation() const override { return MetaArea::PrinterOrientation(); }

    QSizeF printableArea() const override { return MetaArea::PrintableArea(); }

    void preview(CLayer& document, const QString& caption) override
    {
        // exec() returns once the window closes, so the document has to live just as long as this
        // call.
        frmPrev preview(&document, document.hParentWnd);
        preview.DocuWorksIcon(document.DocuWorksIcon);
        preview.setWindowTitle(caption);
        preview.exec();
    }

    bool print(CLayer& document, int start, int end) override
    {
        if (document.MappingFlag) {
            const int wanted = document.PaperOrientation;
            const bool set = MetaArea::SetPrinterOrientation(wanted);
            // A printer that will not turn stops the job for PrtDlgType 1; with another type the
            // pages print in the orientation the printer has.
            if (document.PrtDlgType == 1 && (!set || MetaArea::PrinterOrientation() != wanted)) {
                MsgBox(QStringLiteral("用紙方向を自動に変更できませんでした\nプリンタ設定方式を変"
                                      "えてやり直してください"),
                       vbCritical, QStringLiteral("ｴﾗｰ"));
                return false;
            }
        }
        return printPages(document, PrtDlgApi::currentPrinter(), start, end);
    }

private:
    static bool printPages(const CLayer& document, QPrinter& printer, int start, int end)
    {
        const QSizeF printable = MetaArea::PrintableArea();
        // The paintable area in device pixels, whereas printable is in 0.1 mm: a width of 200 mm
        // at 600 dpi is 4724 here and 2000 there.
        auto target = [&printer] {
            return QSizeF(printer.pageLayout().paintRectPixels(printer.resolution()).size());
        };
        auto refused = [] {
            MsgBox(QStringLiteral("プリンタに出力できませんでした"), vbCritical,
                   QStringLiteral("印刷"));
            return false;
        };
        // A job per page, as the reports ask; but a printer that writes a
        // file takes every page in one job, or each page would replace the
        // last.
        if (document.PrintEndDoc && printer.outputFileName().isEmpty()) {
            for (int page = start; page <= end; ++page) {
                // A painter's begin and end bound one print job, so a fresh painter per page gives
                // a job per page.
                QPainter painter;
                if (!painter.begin(&printer))
                    return refused();
                (void)document.Disp(page, painter, target(), printable);
                if (!painter.end())
                    return refused();
            }
            return true;
        }
        QPainter painter;
        if (!painter.begin(&printer))
            return refused();
        for (int page = start; page <= end; ++page) {
            // begin() has already opened the first page, so pages 3 to 5 take two newPage() calls.
            if (page > start && !printer.newPage())
                return refused();
            (void)document.Disp(page, painter, target(), printable);
        }
        // Ended explicitly so that a failure can still be reported; the painter's destructor
        // returns nothing.
        if (!painter.end())
            return refused();
        return true;
    }
};

PrinterOutput output;

// Every program that loads the window half previews and prints.
[[maybe_unused]] const bool installed = (setLayerOutput(&output), true);

} // namespace
