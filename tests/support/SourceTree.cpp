#include "SourceTree.h"

QString shippedData(const QString& relativePath)
{
    return QStringLiteral(VRK_DATA_DIR "/") + relativePath;
}
