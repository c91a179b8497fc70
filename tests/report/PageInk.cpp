/*
 * Finds out where the characters of a recorded page leave ink and which texts collide, run off the
 * paper or are cut. The page is played through a painter onto a device whose engine draws nothing
 * and only measures characters, while the ruled lines and the full texts are taken from the
 * recorded operations. Both land in one Page in the same logical units, 50 to the millimetre. The
 * checks then work on that data alone: one looks for overlaps by text item, another matches the
 * visible characters against the recorded texts.
 */
#include "PageInk.h"

#include "report/gui/MakeMeta.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace PageInk {

namespace {

// A tenth of a millimetre: ink this close to a line or to other ink is
// taken as touching, not crossing.
constexpr double kTolerance = 5;

// Claims all features so that QPainter passes text on without emulating anything, which leaves
// transforms and clipping to be worked out here. begin has to return true, or the painter would
// not become active.
class InkEngine : public QPaintEngine
{
public:
    InkEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Figures are read from the recording; only the texts are measured.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    Type type() const override { return User; }

    // Splits one text item into characters and stores each with its ink box in page units. The pen
    // starts at p on the baseline and moves on by each character's own advance.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        const QFont font = item.font();
        const QFontMetricsF metrics(font);
        const QTransform toPage = painter()->combinedTransform();
        const bool clipped = painter()->hasClipping();
        // The clip rectangle comes in the painter's logical coordinates and is mapped to the page
        // like the ink, so the two can be intersected. For a clip of another shape only its
        // bounding box counts.
        const QRectF clip = clipped ? toPage.mapRect(painter()->clipBoundingRect()) : QRectF();
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is one character of two code units; the i += n - 1 below skips its
            // second half.
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            const QRectF outline = outlineOf(font, ch);
            Glyph glyph;
            glyph.character = ch;
            glyph.item = items_;
            // A blank has no outline. It is still stored, with null boxes, so the text of the item
            // stays complete.
            if (!outline.isEmpty()) {
                glyph.ink = toPage.mapRect(outline.translated(p.x() + x, p.y()));
                glyph.visible = clipped ? glyph.ink.intersected(clip) : glyph.ink;
            }
            glyphs.push_back(glyph);
            x += metrics.horizontalAdvance(ch);
            i += n - 1;
        }
        // Counts up once per call, so all characters of one item share a number and overflows can
        // group them.
        ++items_;
    }

    std::vector<Glyph> glyphs;

private:
    QRectF outlineOf(const QFont& font, const QString& ch)
    {
        // The line feed separates the font key from the character, and the outline is taken at the
        // origin so that one cached box serves every position.
        const QString key = font.key() + u'\n' + ch;
        const auto known = outlines_.constFind(key);
        if (known != outlines_.cend())
            return *known;
        QPainterPath path;
        path.addText(QPointF(0, 0), font, ch);
        const QRectF box = path.boundingRect();
        outlines_.insert(key, box);
        return box;
    }

    QHash<QString, QRectF> outlines_;
    int items_ = 0;
};

// A device whose units are the page's logical units.
class InkDevice : public QPaintDevice
{
public:
    explicit InkDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    InkEngine& engine() { return engine_; }

protected:
    // The millimetre sizes and the resolution must agree: 1270 dots per inch over 25.4 is 50 units
    // per millimetre, so a width of 10500 units reports 210 mm.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() / 50;
        case PdmHeightMM:
            return size_.height() / 50;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1270; // 0.02 mm a unit
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    // Mutable because paintEngine is const in QPaintDevice but has to return a pointer that can be
    // modified.
    mutable InkEngine engine_;
};

void addSides(std::vector<QLineF>& rules, const std::vector<QPoint>& corners)
{
    // The remainder closes the figure: with four corners the last side runs from corner 3 back to
    // corner 0. An empty list adds nothing.
    for (size_t i = 0; i < corners.size(); ++i)
        rules.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
}

QRectF inner(const QRectF& r)
{
    return r.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
}

// Tests the rule against the ink shrunk by the tolerance. Ink from 100 to 200 becomes 105 to 195,
// so an upright rule at 103 only touches while one at 110 crosses, provided their heights overlap
// too.
bool crosses(const QLineF& rule, const QRectF& ink)
{
    const QRectF box = inner(ink);
    // Ink of 10 units or less in either direction has nothing left after shrinking and never
    // counts as crossed.
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    const QRectF span = QRectF(rule.p1(), rule.p2()).normalized();
    // Ruled lines stand upright or lie flat.
    if (span.width() == 0)
        return span.left() > box.left() && span.left() < box.right() && span.bottom() > box.top() &&
               span.top() < box.bottom();
    if (span.height() == 0)
        return span.top() > box.top() && span.top() < box.bottom() && span.right() > box.left() &&
               span.left() < box.right();
    return false;
}

} // namespace

// More than half of the ink area must be visible; exactly half is not enough. Blanks have no area,
// so they are never shown and are absent from shownText.
bool Glyph::shown() const
{
    const double all = ink.width() * ink.height();
    return all > 0 && visible.width() * visible.height() > all / 2;
}

QString Page::shownText() const
{
    QString text;
    for (const Glyph& g : glyphs) {
        if (g.shown())
            text += g.character;
    }
    return text;
}

// Joins the visible ink of each text item into one box, then reports boxes that leave the paper,
// cross a rule or overlap another box. Ink that is clipped away is not counted.
QStringList Page::overflows() const
{
    struct Run
    {
        QString text;
        QRectF ink;
    };
    std::vector<Run> runs;
    for (const Glyph& g : glyphs) {
        if (size_t(g.item) >= runs.size())
            runs.resize(size_t(g.item) + 1);
        // The reference is taken after the resize, which may move the elements.
        Run& run = runs[size_t(g.item)];
        run.text += g.character;
        if (!g.visible.isEmpty())
            run.ink = run.ink.isNull() ? g.visible : run.ink.united(g.visible);
    }
    // Dividing by 5 gives tenths of a millimetre: 1000 units, or 20 mm, is printed as 200.0.
    auto place = [](const QRectF& r) {
        return QStringLiteral("(%1, %2)–(%3, %4)")
            .arg(r.left() / 5, 0, 'f', 1)
            .arg(r.top() / 5, 0, 'f', 1)
            .arg(r.right() / 5, 0, 'f', 1)
            .arg(r.bottom() / 5, 0, 'f', 1);
    };
    QStringList faults;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.ink.isNull())
            continue;
        if (!paper.contains(inner(run.ink)))
            faults << QStringLiteral("「%1」 %2 leaves the paper").arg(run.text, place(run.ink));
        for (const QLineF& rule : rules) {
            if (crosses(rule, run.ink)) {
                faults << QStringLiteral("「%1」 %2 crosses the line %3")
                              .arg(run.text, place(run.ink),
                                   place(QRectF(rule.p1(), rule.p2()).normalized()));
                // One crossed rule is enough; further rules are not reported for the same text.
                break;
            }
        }
        // Starting at i + 1 reports each overlapping pair once and never compares a text with
        // itself.
        for (size_t k = i + 1; k < runs.size(); ++k) {
            const Run& other = runs[k];
            if (!other.ink.isNull() && inner(run.ink).intersects(inner(other.ink)))
                faults << QStringLiteral("「%1」 %2 covers 「%3」 %4")
                              .arg(run.text, place(run.ink), other.text, place(other.ink));
        }
    }
    return faults;
}

// Walks the recorded texts and the visible characters side by side, leaving blanks out of both
// since they leave no ink.
QStringList Page::cutTexts() const
{
    auto blank = [](QStringView ch) { return ch.trimmed().isEmpty() || ch == u"\u3000"; };
    QStringList shown;
    for (const Glyph& g : glyphs) {
        if (g.shown() && !blank(g.character))
            shown << g.character;
    }
    // The page draws its texts in the order it records them, so each text's
    // characters follow those of the texts before it.
    QStringList cut;
    qsizetype at = 0;
    for (const QString& text : texts) {
        bool whole = true;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            i += n - 1;
            if (blank(ch))
                continue;
            // The position moves only on a match. With the texts AB and CD and the visible
            // characters A, C, D, the B fails against C, AB is reported, and C is still waiting
            // when CD is checked.
            if (at < shown.size() && shown.at(at) == ch)
                ++at;
            else
                whole = false;
        }
        if (!whole)
            cut << QStringLiteral("「%1」 does not show whole").arg(text);
    }
    return cut;
}

Page of(const MakeMeta& page)
{
    const QSize size(MakeMeta::toLogical(page.MetaWidth()), MakeMeta::toLogical(page.MetaHeight()));
    InkDevice device(size);
    {
        // The painter must be gone before the glyphs are moved out of the device's engine. The
        // target rectangle equals the device size, so recorded lines and measured ink share one
        // scale.
        QPainter painter(&device);
        page.play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    Page result;
    result.glyphs = std::move(device.engine().glyphs);
    result.paper = QRectF(QPointF(0, 0), QSizeF(size));
    for (const MakeMeta::Op& op : page.ops()) {
        // An operation with pen style 5 is passed over and gives no rule.
        if (op.pen.style == 5)
            continue;
        switch (op.kind) {
        case MakeMeta::Op::Kind::Line:
            result.rules.emplace_back(op.points.at(0), op.points.at(1));
            break;
        case MakeMeta::Op::Kind::Polygon:
            addSides(result.rules, op.points);
            break;
        case MakeMeta::Op::Kind::Rectangle: {
            // The integer QRect keeps the second point as its bottomRight, so for points already
            // in order the sides run exactly through both recorded corners.
            const QRect box = QRect(op.points.at(0), op.points.at(1)).normalized();
            addSides(result.rules,
                     {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()});
            break;
        }
        case MakeMeta::Op::Kind::Text:
            result.texts.push_back(op.text);
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace PageInk
