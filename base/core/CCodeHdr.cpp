#include "base/core/CCodeHdr.h"

#include "platform/ini/CIni.h"

#include <QFileInfo>

#include <string_view>

namespace {

constexpr char16_t kLetters[] = u"STUVWXYZABCDEFGHIJKLMNOP";

} // namespace

CCodeHdr::CCodeHdr()
{
    for (const char16_t letter : std::u16string_view(kLetters))
        captions_[letter - u'A'] = QStringLiteral("Untitled") + QString::number(int(letter));
}

bool CCodeHdr::Read()
{
    if (!QFileInfo::exists(FileName))
        return false;
    CIni ini;
    ini.setFileName(FileName);
    ini.setSection(QStringLiteral("CodeTable"));
    for (const char16_t letter : std::u16string_view(kLetters)) {
        ini.setKey(QString(QChar(letter)));
        ini.GetBuffer();
        const QString caption = ini.Buffer();
        captions_[letter - u'A'] = caption.isEmpty() ? QStringLiteral("****") : caption;
    }
    return true;
}

QString CCodeHdr::GetComment(const QString& code) const
{
    // Only basic (S to Z) and construction (A to P) codes have a caption;
    // both code classifiers of the system agree on these two ranges.
    const char16_t first = code.isEmpty() ? u' ' : code.front().unicode();
    const bool captioned = (first >= u'S' && first <= u'Z') || (first >= u'A' && first <= u'P');
    return captioned ? captions_[first - u'A'] : QString();
}
