#include "report/gui/PdfTextMap.h"

#include <QFont>
#include <QSet>

namespace {

constexpr int kUnits = 0x10000;

// The glyph the font maps each code unit of the basic plane to, as Qt's PDF
// writer asks it (a tab or no-break space the font lacks is its blank);
// surrogates map to nothing.
std::vector<quint32> glyphsOfPlane(const QRawFont& raw)
{
    std::vector<quint32> glyphs(kUnits, 0);
    auto fill = [&](int from, int to) {
        std::vector<QChar> chars;
        chars.reserve(size_t(to - from));
        for (int u = from; u < to; ++u)
            chars.push_back(QChar(char16_t(u)));
        int count = to - from;
        (void)raw.glyphIndexesForChars(chars.data(), count, glyphs.data() + from, &count);
    };
    fill(1, 0xD800);
    fill(0xE000, kUnits);
    return glyphs;
}

} // namespace

int PdfTextMap::faceOf(const QFont& font)
{
    const QString fontKey = font.family() + u'/' + QString::number(font.weight()) + u'/' +
                            QString::number(int(font.style()));
    const auto known = faceOfFont_.constFind(fontKey);
    if (known != faceOfFont_.cend())
        return *known;
    const int face = faceOf(QRawFont::fromFont(font));
    faceOfFont_.insert(fontKey, face);
    return face;
}

int PdfTextMap::faceOf(const QRawFont& raw)
{
    // Fonts that resolve to one face share it: Qt embeds a face once, whatever
    // names and sizes drew with it.
    const QString faceKey = raw.familyName() + u'/' + raw.styleName();
    int face = 0;
    while (face < int(faces_.size()) && faces_[size_t(face)].key != faceKey)
        ++face;
    if (face == int(faces_.size()))
        faces_.push_back({faceKey, raw, std::vector<bool>(kUnits, false)});
    return face;
}

void PdfTextMap::addText(int face, QStringView text)
{
    if (face < 0 || face >= int(faces_.size()))
        return;
    std::vector<bool>& drawn = faces_[size_t(face)].drawn;
    for (const QChar c : text)
        drawn[c.unicode()] = true;
}

QHash<char16_t, char16_t> PdfTextMap::corrections() const
{
    QHash<char16_t, char16_t> result;
    QSet<char16_t> ambiguous;
    auto drawnAnywhere = [this](char16_t u) {
        for (const Face& face : faces_)
            if (face.drawn[u])
                return true;
        return false;
    };
    for (const Face& face : faces_) {
        if (!face.raw.isValid())
            continue;
        const std::vector<quint32> glyphOf = glyphsOfPlane(face.raw);
        QSet<quint32> drawnGlyphs;
        for (int c = 1; c < kUnits; ++c)
            if (face.drawn[size_t(c)] && glyphOf[size_t(c)] != 0)
                drawnGlyphs.insert(glyphOf[size_t(c)]);
        if (drawnGlyphs.isEmpty())
            continue;
        // The code point Qt names each drawn glyph by: the lowest that maps
        // to it.
        QHash<quint32, char16_t> nameOf;
        for (int u = 1; u < kUnits; ++u) {
            const quint32 g = glyphOf[size_t(u)];
            if (g != 0 && drawnGlyphs.contains(g) && !nameOf.contains(g))
                nameOf.insert(g, char16_t(u));
        }
        for (int c = 1; c < kUnits; ++c) {
            const quint32 g = glyphOf[size_t(c)];
            if (!face.drawn[size_t(c)] || g == 0)
                continue;
            const char16_t name = nameOf.value(g);
            if (name == c)
                continue;
            const auto earlier = result.constFind(name);
            if (drawnAnywhere(name) || (earlier != result.cend() && *earlier != c))
                ambiguous.insert(name);
            else
                result.insert(name, char16_t(c));
        }
    }
    for (const char16_t name : ambiguous)
        result.remove(name);
    return result;
}
