#include "platform/text/TextCompare.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace text {
namespace {

constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;
constexpr char16_t kKatakanaFirst = 0x30A0;
constexpr char16_t kKatakanaLast = 0x30FF;

struct KanaTables
{
    std::array<char16_t, kHalfKanaLast - kHalfKanaFirst + 1> fullWidth{};
    // By full-width katakana; 0 where the letter has no such form.
    std::array<char16_t, kKatakanaLast - kKatakanaFirst + 1> voiced{};
    std::array<char16_t, kKatakanaLast - kKatakanaFirst + 1> semiVoiced{};
};

// Taken from the Unicode data Qt carries, so the 63 half-width forms and the
// voiced pairs (including ｳﾞ = ヴ and ﾜﾞ = ヷ) cannot drift from the standard.
KanaTables makeKanaTables()
{
    KanaTables t;
    for (char16_t c = kHalfKanaFirst; c <= kHalfKanaLast; ++c) {
        const QString d = QChar(c).decomposition();
        char16_t full = d.size() == 1 ? d[0].unicode() : c;
        // A voiced mark on its own is the spacing ゛ or ゜, not the combining one.
        if (full == 0x3099 || full == 0x309A)
            full += 2;
        t.fullWidth[c - kHalfKanaFirst] = full;
    }
    const auto composed = [](char16_t letter, char16_t mark) -> char16_t {
        const QChar pair[] = {QChar(letter), QChar(mark)};
        const QString s = QString(pair, 2).normalized(QString::NormalizationForm_C);
        return s.size() == 1 ? s[0].unicode() : 0;
    };
    for (char16_t c = kKatakanaFirst; c <= kKatakanaLast; ++c) {
        t.voiced[c - kKatakanaFirst] = composed(c, 0x3099);
        t.semiVoiced[c - kKatakanaFirst] = composed(c, 0x309A);
    }
    return t;
}

const KanaTables& kanaTables()
{
    static const KanaTables tables = makeKanaTables();
    return tables;
}

char16_t foldWidth(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    if (c == 0x3000)
        return u' ';
    // Full-width signs with a narrow form: ￠ ￡ ￢ ￣ ￤ ￥ ￦.
    static constexpr char16_t kWideSigns[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF,
                                              0x00A6, 0x00A5, 0x20A9};
    if (c >= 0xFFE0 && c <= 0xFFE6)
        return kWideSigns[c - 0xFFE0];
    return c;
}

char16_t foldKanaAndCase(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    if (c >= 0x3041 && c <= 0x3096)
        return c + 0x60;
    if (c == 0x309D || c == 0x309E) // ゝ ゞ
        return c + 0x60;
    // Katakana, the CJK symbols and the ideographs have no case: most of a
    // Japanese text is passed here without the look-up.
    if (c >= 0x3000 && c < 0xA000)
        return c;
    if (QChar::isSurrogate(c))
        return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// Walks a text one folded unit at a time; a half-width letter with its voiced
// mark is one step.
class FoldCursor
{
public:
    explicit FoldCursor(QStringView s) : s_(s) {}

    [[nodiscard]] bool atEnd() const { return pos_ >= s_.size(); }
    [[nodiscard]] qsizetype position() const { return pos_; }

    char16_t next()
    {
        char16_t c = s_[pos_++].unicode();
        if (c >= kHalfKanaFirst && c <= kHalfKanaLast) {
            c = kanaTables().fullWidth[c - kHalfKanaFirst];
            if (pos_ < s_.size() && c >= kKatakanaFirst && c <= kKatakanaLast) {
                const char16_t mark = s_[pos_].unicode();
                const auto& t = kanaTables();
                const char16_t joined = mark == kHalfVoicedMark ? t.voiced[c - kKatakanaFirst]
                                        : mark == kHalfSemiVoicedMark
                                            ? t.semiVoiced[c - kKatakanaFirst]
                                            : char16_t(0);
                if (joined) {
                    c = joined;
                    ++pos_;
                }
            }
            return c;
        }
        return foldKanaAndCase(foldWidth(c));
    }

private:
    QStringView s_;
    qsizetype pos_ = 0;
};

} // namespace

QString foldAsciiCase(QStringView name)
{
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

QString foldForCompare(QStringView s)
{
    QString out;
    out.reserve(s.size());
    FoldCursor cursor(s);
    while (!cursor.atEnd())
        out.append(QChar(cursor.next()));
    return out;
}

int compareText(QStringView a, QStringView b)
{
    // Codes and most keys are plain ASCII, whose fold is its letter case
    // alone, one letter for one: they are compared without the fold's steps
    // as long as both texts stay so.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x >= u'A' && x <= u'Z')
            x += 0x20;
        if (y >= u'A' && y <= u'Z')
            y += 0x20;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i == common)
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    FoldCursor ca(a.mid(i));
    FoldCursor cb(b.mid(i));
    while (!ca.atEnd() && !cb.atEnd()) {
        const char16_t x = ca.next();
        const char16_t y = cb.next();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (ca.atEnd() && cb.atEnd())
        return 0;
    return ca.atEnd() ? -1 : 1;
}

bool equalsText(QStringView a, QStringView b)
{
    return compareText(a, b) == 0;
}

bool containsFolded(QStringView s, QStringView foldedPart)
{
    if (foldedPart.isEmpty())
        return true;
    // A search calls this for every field of every row: short texts are
    // folded on the stack, so that no call allocates.
    char16_t local[256];
    std::u16string heap;
    char16_t* folded = local;
    if (s.size() > qsizetype(std::size(local))) {
        heap.resize(size_t(s.size()));
        folded = heap.data();
    }
    qsizetype n = 0;
    FoldCursor cursor(s);
    while (!cursor.atEnd())
        folded[n++] = cursor.next();
    return QStringView(folded, n).contains(foldedPart);
}

qsizetype matchTextPrefix(QStringView s, QStringView prefix)
{
    FoldCursor cs(s);
    FoldCursor cp(prefix);
    while (!cp.atEnd()) {
        if (cs.atEnd() || cs.next() != cp.next())
            return -1;
    }
    return cs.position();
}

} // namespace text
