// The overhead parameter files as both families read and check them.
#include "FuzzSupport.h"
#include "overhead/core/KeihiInfCheck.h"
#include "overhead/core/VrkKeihiInf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessages();
    const QString path = fuzz::asFile(QStringLiteral("keihi.inf"), data, size);
    for (const KeihiFamily family : {KeihiFamily::Land, KeihiFamily::Agriculture}) {
        // Made anew for each family, so nothing read under Land is left in the parameters when the
        // file is read as Agriculture.
        KeihiParam param;
        (void)VrkKeihi::ReadKeihiFile(param, path, family);
        QString text;
        (void)VrkKeihi::CheckKeihiInfFile(path, family, text);
    }
    // Reading this list takes no family, so one call outside the loop covers it.
    QList<QPair<QString, QString>> list;
    (void)VrkKeihi::ReadKosyuList(list, path);
    return 0;
}
