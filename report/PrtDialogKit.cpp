/*
 * Saves one settings section and tells the user when that fails.
 */
#include "report/PrtDialogKit.h"

#include "platform/msg/MessageService.h"
#include "shell/core/CVrkKiteiIO.h"
#include "shell/core/VrkIniFileIO.h"

namespace PrtDialogKit {

bool saveKitei(int section, const QString& caption)
{
    CVrkKiteiIO io;
    QString path;
    // The system file, the client file and the section are all set before save() runs.
    VrkIniFileIO::GetIniFileName(0, path);
    io.setFileNameSystem(path);
    VrkIniFileIO::GetIniFileName(2, path);
    io.setFileNameClient(path);
    io.setSection(section);
    if (io.save())
        return true;
    MsgBox(QStringLiteral("設定を保存できませんでした"), vbCritical, caption);
    return false;
}

} // namespace PrtDialogKit
