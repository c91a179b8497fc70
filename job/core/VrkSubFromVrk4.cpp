#include "job/core/VrkSubFromVrk4.h"

#include "platform/text/Cp932.h"
#include "pricelib/core/IF_VRK.h"

namespace VrkSubFromVrk4 {

// By character code: small letters, full-width letters and other Q codes
// ("QA" operating costs) are none of the kinds.
int GetCodeKind(const QString& code)
{
    const char16_t first = code.isEmpty() ? u' ' : code.front().unicode();
    if (first >= u'S' && first <= u'Z')
        return 1;
    if (first >= u'A' && first <= u'P')
        return 2;
    if (code.startsWith(QLatin1String("QS")))
        return 4;
    return -1;
}

bool HasWideChars(const QString& text)
{
    return !text.isEmpty() && text::cp932Length(text) != text.size();
}

// The main program copies exactly what the library's own copies do.
void CopySekou(const CSekou& source, CSekou& target)
{
    IF_VRK::CopySekou(source, target);
}

void CopyGyo(const CGyo& source, CGyo& target)
{
    IF_VRK::CopyGyo(source, target);
}

} // namespace VrkSubFromVrk4
