#pragma once

#include <QString>

// Texts and figures at the lengths their fields allow, for opening a window
// on the longest a user may have stored: names and 規格 of 50 bytes, folder
// titles of 40, remarks of 80, all full-width, and figures of 12 digits and
// more.
namespace fieldlimits {

// The first characters of a full-width text long enough for any field.
inline QString fullWidth(int characters, QStringView seed)
{
    QString text;
    while (text.size() < characters)
        text += seed;
    return text.left(characters);
}

inline QString name()
{
    return fullWidth(25, u"排出ガス対策型バックホウ掘削積込（土砂）標準");
}
inline QString kikaku()
{
    return fullWidth(25, u"山積０．８ｍ３（平積０．６ｍ３）クローラ型");
}
inline QString folderTitle()
{
    return fullWidth(20, u"道路改良工事第二工区舗装");
}
inline QString remark()
{
    return fullWidth(40, u"東京都　公共工事設計労務単価による　");
}

// Figures as stored, without separators, and as a list shows them.
inline const QString price = QStringLiteral("123456789012");
inline const QString shownPrice = QStringLiteral("123,456,789,012");
inline const QString quantity = QStringLiteral("123456789.123");
inline const QString amount = QStringLiteral("15241578750190");

} // namespace fieldlimits
