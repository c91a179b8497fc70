/*
 * Runs the unit-price search as a modal dialog, provided there is a search file to look in. The
 * inputs are set on the dialog before exec(), and CloseMode afterwards tells an adopted price (1)
 * from every other way of closing.
 */
#include "pricemaint/ui/TanSrh.h"

#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/ui/frmVrkTanSrh.h"

namespace TanSrh {

bool SearchTanka(const TanSrhRec& source, TanSrhRec& result, const QString& importDb,
                 const QString& tmpPath, QWidget* parent)
{
    if (TanSrhFiles::names(VrkDec::gProgPath).isEmpty()) {
        MsgBox(QStringLiteral("検索単価が有りません"), vbCritical, QStringLiteral("単価検索"));
        return false;
    }
    frmVrkTanSrh dialog(parent);
    dialog.source = source;
    dialog.ImportDBName = importDb;
    dialog.TmpPath = tmpPath;
    dialog.exec();
    if (dialog.CloseMode == 1) {
        result = dialog.adopted;
        return true;
    }
    result = {};
    return false;
}

} // namespace TanSrh
