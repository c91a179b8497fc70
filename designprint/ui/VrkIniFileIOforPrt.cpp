/*
 * Maps each print window's record to one ini key whose value is a list of fields. Every record
 * function passes its key and an ordered list of member pointers to access, which either fills the
 * members from the ini or writes them back, so one list serves both directions. CsvType stands
 * apart: it reads a different ini file and has no write.
 */
#include "designprint/ui/VrkIniFileIOforPrt.h"

#include "design/core/CVrkGouParam.h"
#include "designprint/core/VrkPrtParam.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/vb/VbNumber.h"

#include <variant>
#include <vector>

namespace VrkIniFileIOforPrt {

namespace {

constexpr int kRead = 3;
constexpr int kWrite = 4;

// One field of a record: a whole number or a text.
using Field = std::variant<qint32*, QString*>;

ProfileUty::ProfileKey clientKey(const QString& section, const QString& key)
{
    QString path;
    VrkIniFileIO::GetIniFileName(2, path);
    return {path, section, key};
}

// An empty field sets 0, but text that does not convert leaves the member alone, so a default set
// by the caller survives a bad entry. Halves round to even: "2.5" gives 2 and "3.5" gives 4.
void readInto(const QString& value, qint32* member)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) {
        *member = 0;
        return;
    }
    const auto number = vb::CDbl(trimmed);
    if (!number)
        return;
    const auto whole = vb::CLng(number.value());
    if (whole)
        *member = whole.value();
}

bool access(int mode, const ProfileUty::ProfileKey& key, const std::vector<Field>& fields)
{
    if (mode == kRead) {
        QStringList values;
        const int count = ProfileUty::GetIniValues(key, values);
        // Stops at the shorter of the two lists: surplus values are ignored, and members beyond
        // the last stored value keep what they had. With three number fields, "1,,x" sets 1, sets
        // 0 and leaves the third unchanged.
        for (int i = 0; i < count && i < int(fields.size()); ++i) {
            if (const auto* number = std::get_if<qint32*>(&fields[i]))
                readInto(values.value(i), *number);
            else
                *std::get<QString*>(fields[i]) = values.value(i);
        }
        return true;
    }
    if (mode != kWrite)
        return false;
    QStringList parts;
    for (const Field& field : fields) {
        if (const auto* number = std::get_if<qint32*>(&field)) {
            parts.append(QString::number(**number));
        } else {
            parts.append(*std::get<QString*>(field));
        }
    }
    return ProfileUty::PutIniFields(key, parts);
}

} // namespace

bool GouParam(int mode, CVrkGouParam& p)
{
    // A member's position in this list is its place in the stored value. Reordering or inserting
    // in the middle would make existing settings load into the wrong members; a field added at the
    // end is simply missing from older entries. The same holds for the lists below.
    return access(mode, clientKey(QStringLiteral("設計書"), QStringLiteral("号パラメータ")),
                  {&p.FuyoType, &p.Jun, &p.sekkeiGen, &p.sekkeiHen, &p.top, &p.TopSekou,
                   &p.TopKyotu, &p.Top1Siki, &p.Tail, &p.TailSekou, &p.TailKyotu, &p.Tail1Siki,
                   &p.HyoName, &p.HyoNameSekou, &p.HyoNameKyotu, &p.HyoName1Siki, &p.flg1Siki,
                   &p.flgKyotu, &p.Kubun});
}

bool TankahyoParam(int mode, PrtSekkeiParam& p)
{
    return access(mode, clientKey(QStringLiteral("印刷"), QStringLiteral("単価表パラメータ")),
                  {&p.PageDisp, &p.FirstPageNo, &p.FooterDisp, &p.FooterPoint_H, &p.GouDisp,
                   &p.CodeDisp, &p.Kananuki});
}

bool SoukatuParam(int mode, ::SoukatuParam& p)
{
    const bool done =
        access(mode, clientKey(QStringLiteral("印刷"), QStringLiteral("総括表パラメータ")),
               {&p.InsatuYoshiki, &p.HyoNameDisp, &p.HyoName, &p.KojiNameDisp, &p.HeaderDisp,
                &p.PageDisp, &p.FooterDisp, &p.FooterPoint_H, &p.UtiTitle, &p.Kananuki,
                &p.KakkoGen, &p.KakkoHen, &p.NameWrap});
    // Applies after reading only, and also when the field was missing and the member was already
    // 0. A write stores the member as it stands.
    if (mode == kRead && p.InsatuYoshiki == 0)
        p.InsatuYoshiki = 1;
    return done;
}

bool CyosyoParam(int mode, ::CyosyoParam& p)
{
    return access(mode, clientKey(QStringLiteral("印刷"), QStringLiteral("調書等パラメータ")),
                  {&p.GaicyuKeijo, &p.PageDisp, &p.FooterDisp, &p.FooterPoint_H});
}

bool MituParam(int mode, ::MituParam& p)
{
    return access(mode,
                  clientKey(QStringLiteral("印刷"), QStringLiteral("見積工事一覧パラメータ")),
                  {&p.PageDisp, &p.FooterDisp, &p.FooterPoint_H});
}

bool HyoInpParam(int mode, ::HyoInpParam& p)
{
    return access(mode,
                  clientKey(QStringLiteral("印刷"),
                            QStringLiteral("設計書作成（表入力）パラメータ")),
                  {&p.PageDisp, &p.FooterDisp, &p.FooterPoint_H, &p.HyoTitle});
}

bool CsvType(int mode, QString& type)
{
    if (mode != kRead)
        return false;
    QString path;
    VrkIniFileIO::GetIniFileName(0, path);
    QStringList values;
    (void)ProfileUty::GetIniValues({path, QStringLiteral("印刷"), QStringLiteral("設計書ＣＳＶタイプ")},
                                   values);
    // value(0) yields an empty string when the key gave no values, so a missing key and an empty
    // first field both end as "A".
    type = values.value(0);
    if (type.isEmpty())
        type = QStringLiteral("A");
    return true;
}

} // namespace VrkIniFileIOforPrt
