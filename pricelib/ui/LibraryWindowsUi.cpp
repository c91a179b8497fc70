#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/CVrkKouji.h"
#include "pricelib/core/LibraryWindows.h"
#include "pricelib/ui/frmDebug.h"
#include "pricelib/ui/frmVrkKitei.h"
#include "pricelib/ui/frmVrkTitle.h"

#include <QApplication>
#include <QPlainTextEdit>

// The windows the library's data classes open (CVrkKitei::DoModal,
// CVrkKouji::DoModal, DebugPrint with flag 1). Loading the library's window
// half installs them.

namespace {

class Windows final : public LibraryWindows
{
public:
    void showKitei(CVrkKitei& kit, const QString& caption) override
    {
        frmVrkKitei dialog(QApplication::activeWindow());
        dialog.kit = &kit;
        if (!caption.isEmpty())
            dialog.setWindowTitle(caption);
        dialog.exec();
    }

    bool showKoujiTitle(CVrkKouji& kouji, std::optional<QPoint> twips) override
    {
        frmVrkTitle dialog(QApplication::activeWindow());
        dialog.DatObj = &kouji;
        dialog.adjustSize();
        if (twips)
            placeOnScreenTwips(&dialog, *twips);
        else
            ui::centreOnScreen(&dialog);
        dialog.exec();
        return true;
    }

    void showDebug(const QString& text) override
    {
        frmDebug window(QApplication::activeWindow());
        window.Text1->setPlainText(text);
        window.exec();
    }
};

Windows windows;

[[maybe_unused]] const bool installed = (setLibraryWindows(&windows), true);

} // namespace
