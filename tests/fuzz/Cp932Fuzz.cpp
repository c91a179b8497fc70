// The code page 932 decoder over any bytes, and the encoders and byte
// counting over what it makes: text decoded from the code page encodes back
// to bytes that decode to it again, as many bytes as its counted length.
#include "FuzzSupport.h"
#include "platform/text/Cp932.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString decoded = text::fromCp932(fuzz::bytes(data, size));
    const QByteArray lossy = text::toCp932(decoded);
    const std::optional<QByteArray> strict = text::toCp932Strict(decoded);
    if (!strict) {
        if (text::firstUnencodable(decoded) < 0)
            std::abort();
        return 0;
    }
    if (*strict != lossy || text::fromCp932(*strict) != decoded ||
        text::cp932Length(decoded) != strict->size() || text::asCp932Text(decoded) != decoded)
        std::abort();
    return 0;
}
