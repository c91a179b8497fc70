/*
 * Stores the seven print options of the list windows as one comma-joined ini value, and shapes
 * text for printing. Reading and writing both go through fieldsOf, whose order is therefore the
 * order in the ini; changing it would misread values already saved.
 */
#include "pricelib/core/VrkPrtItiran.h"

#include "platform/ini/ProfileUty.h"
#include "platform/text/ByteText.h"
#include "platform/text/TextFile.h"
#include "platform/vb/VbNumber.h"

#include <array>

namespace VrkPrtItiran {

namespace {

std::array<qint32*, 7> fieldsOf(PrintOptions& o)
{
    return {&o.PageDisp, &o.FirstPageNo, &o.FooterDisp, &o.FooterPoint_H,
            &o.GouDisp,  &o.CodeDisp,    &o.Kananuki};
}

ProfileUty::ProfileKey keyOf(const QString& iniPath)
{
    return {iniPath, QStringLiteral("単価エクスプローラ"), QStringLiteral("一覧表パラメータ")};
}

} // namespace

bool ListParamIO(int mode, PrintOptions& options, const QString& iniPath)
{
    if (mode == 3) {
        QStringList values;
        const int count = ProfileUty::GetIniValues(keyOf(iniPath), values);
        if (count < 2 || count > 7) {
            options = {1, 1, 1, 2, 0, 1, 0};
            return true;
        }
        const auto fields = fieldsOf(options);
        // values.value(i) is empty past the end, and a number that does not fit becomes 0. A key
        // of "1,5" sets PageDisp to 1, FirstPageNo to 5 and the other five to 0.
        for (int i = 0; i < 7; ++i) {
            *fields[size_t(i)] = vb::CLng(vb::Val(values.value(i))).valueOr(0);
        }
        return true;
    }
    if (mode == 4) {
        QStringList parts;
        for (const qint32* field : fieldsOf(options))
            parts << QString::number(*field);
        return ProfileUty::PutIniValue(keyOf(iniPath), parts.join(u','));
    }
    return false;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = text::splitLines(text);
    while (lines.size() < 3)
        lines << QString();
    return lines;
}

QString LeftByteSjis(const QString& text, int n)
{
    return text::fitToBytes(text, n);
}

} // namespace VrkPrtItiran
