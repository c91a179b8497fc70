/*
 * Vets an overhead parameter file before it may replace the one in use, returning 0 or a code with
 * a text for the caller. The file is loaded once to check six sections for a usable count, filled
 * rows and numeric fields, then read again from disk by the family's own reader, whose stricter
 * rules have the last word.
 */
#include "overhead/core/KeihiInfCheck.h"

#include "overhead/core/KeihiParam.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileUty.h"
#include "platform/msg/MessageService.h"
#include "platform/vb/VbNumber.h"

#include <QDir>
#include <QFileInfo>

namespace VrkKeihi {
namespace {

const QString FileFault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");

struct Section
{
    QString name;
    QString item; // as the message names it
    // Fields of each row key that must be numbers, from 0.
    QList<int> numericFields;
};

// Two digits are a minimum width: row 7 gives "07", row 100 gives "100".
QString rowKey(int row)
{
    return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

QStringList fieldsOf(const ini::Document& file, const QString& section, const QString& key)
{
    QStringList values;
    ProfileUty::SplitComma(file.value(section, key), values);
    return values;
}

// The reader reports a file it cannot use in a message box; here that report
// becomes the check's text instead.
class Collected : public msg::MessageService
{
public:
    int show(const msg::Message& message) override
    {
        // Only the first message is kept, and the default answer is returned so that the reading
        // goes on without a user.
        if (prompt.isEmpty())
            prompt = message.prompt;
        return message.defaultResult();
    }
    QString prompt;
};

} // namespace

int CheckKeihiInfFile(const QString& fileName, KeihiFamily family, QString& text)
{
    // Emptied first, because success and the [現場管理費] count fault both return without setting it.
    text.clear();
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        text = QStringLiteral("ファイルが見つかりません");
        return 53;
    }
    ini::Document file;
    if (const QString unloaded = LoadKeihiInfFile(file, fileName); !unloaded.isEmpty()) {
        text = unloaded + QStringLiteral("\r\n") + QDir::toNativeSeparators(fileName);
        return info.size() > KeihiInfSizeLimit ? -1 : 75;
    }
    // The order decides which fault is reported first. Fields 3 and 4 are a bracket's bounds; 2 to
    // 6 are the low rate, A, B, the high rate and the bracket number.
    const Section sections[] = {
        {QStringLiteral("工種"), QStringLiteral("[工種]"), {}},
        {QStringLiteral("地域区分"), QStringLiteral("[地域]"), {}},
        {QStringLiteral("対象額区分"), QStringLiteral("[対象額区分]"), {3, 4}},
        {QStringLiteral("現場管理費"), QStringLiteral("[現場管理費]"), {2, 3, 4, 5, 6}},
        {QStringLiteral("共通仮設費"), QStringLiteral("[共通仮設費]"), {2, 3, 4, 5, 6}},
        {QStringLiteral("一般管理費"), QStringLiteral("[一般管理費]"), {2, 3, 4, 5, 6}},
    };
    for (const Section& section : sections) {
        const QString count = fieldsOf(file, section.name, QStringLiteral("cnt")).value(0);
        const vb::Result<qint32> n = vb::CLng(vb::Val(count));
        // Val takes leading digits, so "12abc" would pass as 12; IsNumeric refuses it.
        if (!n || n.value() <= 0 || !vb::IsNumeric(count)) {
            if (section.name == QStringLiteral("現場管理費")) {
                MsgBox(FileFault + section.item, vbCritical, QStringLiteral("ｴﾗｰ"));
                return -1;
            }
            text = FileFault + section.item;
            return -1;
        }
        for (int row = 1; row <= n.value(); ++row) {
            const QStringList fields = fieldsOf(file, section.name, rowKey(row));
            bool sound = !file.value(section.name, rowKey(row)).trimmed().isEmpty();
            // A row too short yields empty text for the missing field, which is no number, so it
            // fails too.
            for (const int field : section.numericFields)
                sound = sound && vb::IsNumeric(fields.value(field));
            if (!sound) {
                text = FileFault + section.item;
                return -1;
            }
        }
    }

    Collected report;
    KeihiParam param;
    bool read = false;
    {
        // Redirects messages for this block only; the [現場管理費] box above is shown before it.
        const msg::ScopedMessageService collecting(&report);
        read = ReadKeihiFile(param, fileName, family);
    }
    if (!read) {
        text = report.prompt.isEmpty() ? QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です")
                                       : report.prompt;
        return -1;
    }
    return 0;
}

} // namespace VrkKeihi
