// The 建設物価 price-book file: its first line found and told, and every line
// read and cut into an item as the import does.
#include "FuzzSupport.h"
#include "pricelib/core/KbPriceBook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessages();
    const QString path = fuzz::asFile(QStringLiteral("KB.txt"), data, size);
    (void)kb::isKbFile(path);
    const QByteArray first = kb::firstLine(path);
    if (kb::isHeader(first)) {
        (void)kb::editionText(first);
        (void)kb::cityName(first);
    }
    kb::LineReader reader(path);
    if (!reader.open())
        return 0;
    QByteArrayView line;
    while (reader.next(line)) {
        const kb::Item item = kb::readItem(line);
        (void)kb::priceText(item.price);
        (void)kb::field(line, 95, 10);
    }
    return 0;
}
