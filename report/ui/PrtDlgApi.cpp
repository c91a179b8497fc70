/*
 * Holds the one QPrinter of the process and answers questions about its orientation and printable
 * area. The set-up dialog, the preview and the print path all work on this same object, so a
 * change made by one is seen by the others.
 */
#include "report/ui/PrtDlgApi.h"

#include "platform/msg/MessageService.h"
#include "report/ui/PrinterSetupDialog.h"

#include <QPageLayout>
#include <QPrinter>

#include <cmath>
#include <memory>

namespace PrtDlgApi {

QPrinter& currentPrinter()
{
    // Made on the first call, which must come after the application object exists, as QPrinter
    // needs it.
    static std::unique_ptr<QPrinter> printer = [] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    }();
    return *printer;
}

void ShowPrinterSetup(QWidget* owner)
{
    // The dialog writes the chosen printer and its settings into the printer
    // only on OK.
    PrinterSetupDialog dialog(currentPrinter(), owner);
    (void)dialog.exec();
}

} // namespace PrtDlgApi

namespace MetaArea {

int PrinterOrientation()
{
    return PrtDlgApi::currentPrinter().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

bool SetPrinterOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        return false;
    QPrinter& printer = PrtDlgApi::currentPrinter();
    (void)printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    // The orientation is read back, because the printer can refuse the setting.
    return PrinterOrientation() == orientation;
}

// An orientation of 0 changes nothing. The result is 0 even after a refusal, so callers learn of
// that from the message alone.
int PrinterSetting(QWidget*, int, int orientation)
{
    if (orientation == 1 || orientation == 2) {
        if (!SetPrinterOrientation(orientation))
            MsgBox(QStringLiteral("用紙方向を設定できませんでした"), vbCritical,
                   QStringLiteral("ｴﾗｰ"));
    }
    return 0;
}

QSizeF PrintableArea()
{
    const QRectF paint =
        PrtDlgApi::currentPrinter().pageLayout().paintRect(QPageLayout::Millimeter);
    // Millimetres to tenths, rounded to whole units: 204.32 mm becomes 2043.
    return QSizeF(std::round(paint.width() * 10), std::round(paint.height() * 10));
}

} // namespace MetaArea
