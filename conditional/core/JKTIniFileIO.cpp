/*
 * Moves the table editor's 30 grid column widths between one array and two comma-separated ini
 * values, splitting the array at element 19 so that each key holds its own grid.
 */
#include "conditional/core/JKTIniFileIO.h"

#include "job/core/VrkIniFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QStringList>

namespace JKTIniFileIO {
namespace {

const QString kSection = QStringLiteral("Quillet");
const QString kTanka = QStringLiteral("MAINSpreadWidthSizeTanka0711");
const QString kHensu = QStringLiteral("MAINSpreadWidthSizeHensu0711");

QString clientIni()
{
    QString path;
    VrkIniFileIO::GetIniFileName(2, path);
    return path;
}

void readKey(const QString& file, const QString& key, SpreadWidths& widths, int first, int count)
{
    // Its own success is not looked at, because a failed read and a short list both end as zeros
    // below.
    QStringList values;
    (void)ProfileUty::GetIniValues({file, kSection, key}, values);
    for (int i = 0; i < count; ++i) {
        // value(i) yields an empty string past the end of the list, so a stored list of two
        // figures fills two elements and sets the rest of the range to 0.
        const QString field = vb::Trim(values.value(i));
        const auto n = vb::CLng(QStringView(field));
        widths[first + i] = (!field.isEmpty() && n) ? n.value() : 0;
    }
}

QString joined(const SpreadWidths& widths, int first, int count)
{
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields.append(QString::number(widths[first + i]));
    return fields.join(u',');
}

} // namespace

bool SpreadWidthIO(int mode, SpreadWidths& widths)
{
    const QString file = clientIni();
    if (mode == 3) {
        readKey(file, kTanka, widths, 0, 19);
        readKey(file, kHensu, widths, 19, 11);
        return true;
    }
    if (mode == 4) {
        (void)ProfileUty::PutIniValue({file, kSection, kTanka}, joined(widths, 0, 19));
        return ProfileUty::PutIniValue({file, kSection, kHensu}, joined(widths, 19, 11));
    }
    return false;
}

} // namespace JKTIniFileIO
