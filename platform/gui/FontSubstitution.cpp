#include "platform/gui/FontSubstitution.h"

#include <QFont>

#include <mutex>

namespace ui {
namespace {

constexpr auto Serif = u"Noto Serif CJK JP";
constexpr auto Sans = u"Noto Sans CJK JP";

struct Substitution
{
    const char16_t* windowsName;
    const char16_t* family;
};

// The Japanese spellings have full-width letters and an ASCII blank.
constexpr Substitution Substitutions[] = {
    {u"ＭＳ 明朝", Serif},      {u"MS Mincho", Serif},    {u"ＭＳ Ｐ明朝", Serif},
    {u"MS PMincho", Serif},     {u"ＭＳ ゴシック", Sans}, {u"MS Gothic", Sans},
    {u"ＭＳ Ｐゴシック", Sans}, {u"MS PGothic", Sans},    {u"ＭＳ ＵＩ Gothic", Sans},
    {u"MS UI Gothic", Sans},
};

} // namespace

QString substituteFontFamily(const QString& family)
{
    for (const Substitution& s : Substitutions) {
        if (family.compare(QStringView(s.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.family);
    }
    return family;
}

void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const Substitution& s : Substitutions)
            QFont::insertSubstitution(QString::fromUtf16(s.windowsName),
                                      QString::fromUtf16(s.family));
    });
}

} // namespace ui
