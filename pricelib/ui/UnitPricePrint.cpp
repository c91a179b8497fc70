/*
 * Sends library prints to the printer, the preview or a label, and registers itself as the
 * library's print target during static initialisation. A print member builds a PrintRun from its
 * object's format path and ini, and print takes it through loading, recording and output in that
 * order, stopping early if loading or recording gives a nonzero code. The output step is a
 * replaceable function; while it is empty, the report engine does the work. The check dump takes
 * its own path and paints its lines directly, without a PrintRun.
 */
#include "pricelib/ui/UnitPricePrint.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/gui/PrintRun.h"
#include "report/ui/OutputPages.h"
#include "report/ui/PrtDlgApi.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

namespace Melwick {

namespace {

PrintOutput& output()
{
    static PrintOutput fn;
    return fn;
}

// What a print member returns when the pages did not leave: the engine has
// said why, and the result says so too.
constexpr int kNotPrinted = 482;

// One print call: the format loaded, the pages recorded under the busy
// pointer by record, then handed to the output; the codes that were not
// found are named after it. The result of the print members.
template <typename Record> qint32 print(PrintRun& run, Record record)
{
    if (const int rc = run.load(); rc != 0)
        return rc;
    {
        // The busy pointer covers the recording alone; its scope ends before a preview or message
        // appears.
        ui::BusyScope busy;
        if (const int rc = record(); rc != 0)
            return rc;
    }
    const PrintRequest& request = run.request();
    // A phWnd that is null or no widget gives null here, and the active window takes its place.
    QWidget* parent = qobject_cast<QWidget*>(request.phWnd);
    if (!parent)
        parent = QApplication::activeWindow();
    bool out = false;
    if (output())
        out = output()(run.pages(), run.orientation(), request.flgPrev, parent);
    else
        out = report::OutputPages(run.pages(), run.orientation(),
                                  request.flgPrev ? report::Output::Preview : report::Output::Print,
                                  parent, true);
    if (!run.missingCodes().isEmpty())
        MsgBox(QStringLiteral("次の単価が見つからないため印刷しませんでした。") + u'\n' +
                   run.missingCodes().join(QStringLiteral("\n")),
               vbExclamation, QStringLiteral("印刷"));
    // A preview returns 0 whatever the output step said; a print that did not go out gives 482.
    return out || request.flgPrev ? 0 : kNotPrinted;
}

class Target final : public LibraryPrint
{
public:
    qint32 printSekou(const CSekou& sekou, const PrintRequest& request) override
    {
        PrintRun run(sekou.FmtPath, sekou.CIni, request);
        return print(run, [&] { return run.recordSekou(sekou); });
    }

    qint32 printSekou1(CSekou& sekou, const PrintRequest& request) override
    {
        PrintRun run(sekou.FmtPath, sekou.CIni, request);
        return print(run, [&] { return run.recordSekou1(sekou); });
    }

    qint32 printSekouGyo(CGyo& gyo, const PrintRequest& request) override
    {
        PrintRun run(gyo.FmtPath, gyo.CIni, request);
        return print(run, [&] { return run.recordSekouGyo(gyo); });
    }

    qint32 printKisotan(CKisotan& kiso, const PrintRequest& request) override
    {
        PrintRun run(kiso.FmtPath, kiso.CIni, request);
        return print(run, [&] { return run.recordKisotan(kiso); });
    }

    bool dataPrint(const QStringList& lines, QObject* device) override
    {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd - HH:mm:ss"));
        QStringList all{stamp};
        all << lines;
        auto draw = [&all](QPainter& painter, int width) {
            // Text starts one line down: with a line spacing of 16, the time stamp is drawn at 16
            // and the first line of data at 32.
            const int pitch = painter.fontMetrics().lineSpacing();
            int y = pitch;
            for (const QString& line : all) {
                painter.drawText(0, y, width, pitch, Qt::AlignLeft, line);
                y += pitch;
            }
        };
        if (!device) {
            QPrinter& printer = PrtDlgApi::currentPrinter();
            QPainter painter;
            if (!painter.begin(&printer))
                return false;
            draw(painter, printer.width());
            return painter.end();
        }
        auto* surface = qobject_cast<QLabel*>(device);
        if (!surface)
            return false;
        // A pixmap of zero width or height is null and cannot be painted on, hence at least 1 × 1.
        QPixmap sheet(surface->size().expandedTo(QSize(1, 1)));
        sheet.fill(Qt::white);
        {
            // The painter has to end before the pixmap is handed to the label, so it has its own
            // block.
            QPainter painter(&sheet);
            draw(painter, sheet.width());
        }
        surface->setPixmap(sheet);
        return true;
    }
};

Target target;

// target stands above installed because such variables of one file are initialised in the order
// they are written.
[[maybe_unused]] const bool installed = (setLibraryPrint(&target), true);

} // namespace

PrintOutput setPrintOutput(PrintOutput fn)
{
    PrintOutput previous = std::move(output());
    output() = std::move(fn);
    return previous;
}

} // namespace Melwick
