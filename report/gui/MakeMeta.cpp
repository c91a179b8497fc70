#include "report/gui/MakeMeta.h"

#include "platform/gui/Beep.h"
#include "platform/gui/FontSubstitution.h"
#include "report/gui/PdfTextMap.h"
#include "report/gui/PdfTextWriter.h"

#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/text/Cp932.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString kNotOpen = QStringLiteral("まだｵｰﾌﾟﾝされていないのでﾒｿｯﾄﾞが実行できません");
const QString kNotClosed = QStringLiteral("まだｸﾛｰｽﾞされていないのでﾒｿｯﾄﾞが実行できません");
constexpr int kPointCapacity = 256;
// Logical units of one millimetre (0.1 mm user units × 5).
constexpr double kLogicalPerMm = 50.0;
// Hatch lines stand this far apart on paper, screen and PDF alike; a hatch of
// device pixels would be a different pattern on every target.
constexpr double kHatchPitchMm = 1.0;

QColor colorOf(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Dash lengths in millimetres, so that a dotted line is dotted at any
// resolution.
QList<double> dashesMm(int style)
{
    switch (style) {
    case 1:
        return {2.0, 1.0};
    case 2:
        return {0.3, 0.5};
    case 3:
        return {2.0, 0.6, 0.3, 0.6};
    case 4:
        return {2.0, 0.5, 0.3, 0.5, 0.3, 0.5};
    default:
        return {};
    }
}

QPen qtPen(const MakeMeta::Pen& pen, const QPainter& painter)
{
    if (pen.style == 5)
        return QPen(Qt::NoPen);
    QPen result(colorOf(pen.color), pen.width);
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    const QList<double> mm = dashesMm(pen.style);
    if (!mm.isEmpty()) {
        // Dash lengths count in pen widths: a device pixel for the thinnest
        // pen, the pen's own width otherwise.
        const double devicePerLogical = std::hypot(painter.combinedTransform().m11(),
                                                   painter.combinedTransform().m12());
        const double unitDevice =
            pen.width == 0 ? 1.0 : std::max(1e-6, pen.width * devicePerLogical);
        QList<qreal> pattern;
        for (double len : mm)
            pattern.append(std::max(0.5, len * kLogicalPerMm * devicePerLogical / unitDevice));
        result.setDashPattern(pattern);
    }
    return result;
}

void drawHatch(QPainter& painter, const QPainterPath& shape, const MakeMeta::Brush& brush)
{
    MakeMeta::PaintHatch(painter, shape, brush.hatch, brush.color, kHatchPitchMm * kLogicalPerMm);
}

void fillAndStroke(QPainter& painter, const QPainterPath& shape, const MakeMeta::Op& op)
{
    if (op.brush.style == 0)
        painter.fillPath(shape, colorOf(op.brush.color));
    else if (op.brush.style == 2)
        drawHatch(painter, shape, op.brush);
    painter.strokePath(shape, qtPen(op.pen, painter));
}

QFont qtFont(const MakeMeta::Font& f, bool* vertical)
{
    QString face = f.face;
    *vertical = face.startsWith(u'@');
    if (*vertical)
        face.remove(0, 1);
    QFont font(ui::substituteFontFamily(face));
    font.setPixelSize(std::max(1, f.height));
    font.setWeight(f.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    // A glyph for each character, as GDI drew it.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::ForceOutline | PdfTextWriter::GlyphPerCharacter));
    // The width is that of a half-width glyph: half the height is the face's
    // own proportion, anything else stretches it.
    const int stretch = int(std::lround(100.0 * f.width / (0.5 * std::max(1, f.height))));
    if (stretch != 100)
        font.setStretch(std::clamp(stretch, 1, 4000));
    return font;
}

bool sameFont(const MakeMeta::Font& a, const MakeMeta::Font& b)
{
    return a.face == b.face && a.height == b.height && a.width == b.width && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut;
}

// The height of a text's line split at its baseline, as GDI lays text out:
// the line is as high as the font, and the face's own em box divides it. The
// stand-in faces tell Qt of a line far taller than their em (Noto's ascent
// is 1.16 em): placed by that, every text would stand a third of its height
// below where its page put it, over the line under its cell.
std::pair<double, double> lineOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    double up = metrics.ascent();
    double down = metrics.descent();
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 72) {
        const qint16 typoAscender = qFromBigEndian<qint16>(os2.constData() + 68);
        const qint16 typoDescender = qFromBigEndian<qint16>(os2.constData() + 70);
        if (typoAscender > 0 && typoDescender <= 0) {
            up = typoAscender;
            down = -typoDescender;
        }
    }
    const double height = font.pixelSize() > 0 ? font.pixelSize() : raw.pixelSize();
    return {height * up / (up + down), height * down / (up + down)};
}

// A page repeats a handful of fonts many times, often taking turns (a
// name, then an amount in narrower digits); making each font and its metrics
// once per page keeps a long document quick to play.
class FontCache
{
public:
    void select(const MakeMeta::Font& f)
    {
        if (current_ >= 0 && sameFont(entries_[size_t(current_)].spec, f))
            return;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (sameFont(entries_[i].spec, f)) {
                current_ = int(i);
                return;
            }
        }
        if (entries_.size() >= 16)
            entries_.clear();
        bool vertical = false;
        QFont font = qtFont(f, &vertical);
        const QFontMetricsF metrics(font);
        const auto [ascent, descent] = lineOf(font);
        entries_.push_back({f, std::move(font), metrics, vertical, ascent, descent});
        current_ = int(entries_.size()) - 1;
    }
    [[nodiscard]] const QFont& font() const { return entries_[size_t(current_)].font; }
    [[nodiscard]] const QFontMetricsF& metrics() const { return entries_[size_t(current_)].metrics; }
    [[nodiscard]] bool vertical() const { return entries_[size_t(current_)].vertical; }
    [[nodiscard]] double ascent() const { return entries_[size_t(current_)].ascent; }
    [[nodiscard]] double descent() const { return entries_[size_t(current_)].descent; }

private:
    struct Entry
    {
        MakeMeta::Font spec;
        QFont font;
        QFontMetricsF metrics;
        bool vertical = false;
        double ascent = 0;
        double descent = 0;
    };
    std::vector<Entry> entries_;
    int current_ = -1;
};

// The width a fitted text may take from its reference point to its cell's
// sides, as its alignment anchors it.
double roomOf(const MakeMeta::Op& op)
{
    const QRectF cell(*op.clip);
    const double x = op.points.front().x();
    switch (op.align & 6) {
    case MakeMeta::TA_RIGHT:
        return x - cell.left();
    case MakeMeta::TA_CENTER:
        return 2 * std::min(x - cell.left(), cell.right() - x);
    default:
        return cell.right() - x;
    }
}

void drawText(QPainter& painter, const MakeMeta::Op& op, FontCache& cache)
{
    cache.select(op.font);
    const bool vertical = cache.vertical();
    const QFont& font = cache.font();
    const QFontMetricsF& fm = cache.metrics();
    const QPoint ref = op.points.front();
    const bool turned = op.font.escapement != 0;
    const double ascent = cache.ascent();
    const double descent = cache.descent();
    double baseline = ascent;
    if ((op.align & 24) == MakeMeta::TA_BASELINE)
        baseline = 0;
    else if ((op.align & 24) == MakeMeta::TA_BOTTOM)
        baseline = -descent;

    // Advance of each character: its own, or the fixed cell per byte. Plain
    // text is measured whole, and only where its width matters: aligned to
    // the right or the centre, on a background, or inside a clip.
    const bool perCharacter = op.fixedCell > 0 || vertical;
    // A left-aligned line that stays inside its box even were every
    // character the font's widest is neither measured nor clipped.
    bool fitsUnmeasured = false;
    if (op.clip && !perCharacter && (op.align & 6) == 0 && !op.opaque && !turned &&
        !op.text.isEmpty()) {
        const double stretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
        const double widest = double(op.text.size()) * fm.maxWidth() * std::max(1.0, stretch);
        fitsUnmeasured =
            widest > 0 && QRectF(*op.clip).contains(QRectF(ref.x(), ref.y() + baseline - ascent,
                                                           widest, ascent + descent));
    }
    const bool needsWidth =
        !fitsUnmeasured && ((op.align & 6) != 0 || op.opaque || op.clip.has_value());
    // Characters as (first code unit, code units): a surrogate pair is one.
    std::vector<std::pair<qsizetype, qsizetype>> chars;
    QList<double> advances;
    double width = 0;
    auto measureEach = [&] {
        chars.clear();
        advances.clear();
        width = 0;
        for (qsizetype i = 0; i < op.text.size(); ++i) {
            const qsizetype n =
                op.text.at(i).isHighSurrogate() && i + 1 < op.text.size() ? 2 : 1;
            const QString ch = op.text.mid(i, n);
            const double a = op.fixedCell > 0 ? double(op.fixedCell) * text::byteLength(ch)
                                              : fm.horizontalAdvance(ch);
            chars.emplace_back(i, n);
            advances.append(a);
            width += a;
            i += n - 1;
        }
    };
    if (perCharacter)
        measureEach();
    else if (needsWidth)
        width = fm.horizontalAdvance(op.text);
    double x = 0;
    switch (op.align & 6) {
    case MakeMeta::TA_RIGHT:
        x = -width;
        break;
    case MakeMeta::TA_CENTER:
        x = -width / 2;
        break;
    default:
        break;
    }
    // A text fitted to its cell is narrowed about its reference point until
    // it fits, never cut: the end of a name or the leading digits of an
    // amount would be lost without a trace.
    double narrow = 1;
    if (op.fit && op.clip && !fitsUnmeasured && !turned && width > 0) {
        const double room = roomOf(op);
        if (room > 0 && width > room)
            narrow = room / width;
    }
    // Wrapped text is clipped to its box only where it would cross it: a
    // clip per line costs a long document dearly in PDF and on paper.
    const QRectF line(ref.x() + x * narrow, ref.y() + baseline - ascent, width * narrow,
                      ascent + descent);
    const bool clipped =
        op.clip && !fitsUnmeasured && narrow == 1 && (turned || !QRectF(*op.clip).contains(line));
    // What a clip would hide is not drawn at all, so that a PDF holds as text
    // only what shows: a line whose middle lies outside the clip, and the
    // characters that would stand beyond its sides, whole, not in part.
    qsizetype first = 0;
    qsizetype count = -1; // characters from first; -1 all
    double skip = 0;      // the advance of the characters left out before first
    if (clipped && !turned) {
        const QRectF box(*op.clip);
        if (line.center().y() < box.top() || line.center().y() > box.bottom())
            return;
        if (!perCharacter)
            measureEach();
        constexpr double kSlack = 1;
        double at = ref.x() + x;
        qsizetype shown = 0;
        first = -1;
        for (qsizetype k = 0; k < advances.size(); ++k) {
            const double a = advances.at(k);
            if (at >= box.left() - kSlack && at + a <= box.right() + kSlack) {
                if (first < 0)
                    first = k;
                ++shown;
            } else if (first < 0) {
                skip += a;
            }
            at += a;
        }
        if (shown == 0)
            return;
        count = shown;
    }
    // Turned, narrowed or clipped text draws in a state of its own; any other
    // text is drawn where it stands in the page's own state, which a PDF then
    // need not save and restore around every text. The font and colour stay
    // set for the next text, and every figure sets its own pen and brush.
    const bool ownState = clipped || turned || narrow != 1;
    QPointF origin(0, 0);
    if (ownState) {
        painter.save();
        if (clipped)
            painter.setClipRect(*op.clip, Qt::IntersectClip);
        painter.translate(ref);
        if (turned)
            painter.rotate(-op.font.escapement / 10.0);
        if (narrow != 1)
            painter.scale(narrow, 1);
    } else {
        origin = ref;
    }
    if (painter.font() != font)
        painter.setFont(font);
    painter.setPen(colorOf(op.textColor));
    if (op.opaque)
        painter.fillRect(
            QRectF(origin.x() + x, origin.y() + baseline - ascent, width, ascent + descent),
            colorOf(op.backColor));

    if (!perCharacter && count < 0) {
        painter.drawText(origin + QPointF(x, baseline), op.text);
    } else if (!perCharacter) {
        const qsizetype from = chars[size_t(first)].first;
        const auto& last = chars[size_t(first + count - 1)];
        painter.drawText(origin + QPointF(x + skip, baseline),
                         op.text.mid(from, last.first + last.second - from));
    } else {
        const qsizetype end = count < 0 ? advances.size() : first + count;
        x += skip;
        for (qsizetype k = first; k < end; ++k) {
            const QString ch = op.text.mid(chars[size_t(k)].first, chars[size_t(k)].second);
            const double a = advances.at(k);
            if (vertical && text::byteLength(ch) == 2) {
                // Vertical writing: a full-width glyph stands upright in its
                // cell, turned against the line's direction.
                painter.save();
                painter.translate(origin.x() + x + a / 2,
                                  origin.y() + baseline - (ascent - descent) / 2);
                painter.rotate(90);
                const double w = fm.horizontalAdvance(ch);
                painter.drawText(QPointF(-w / 2, (ascent - descent) / 2), ch);
                painter.restore();
            } else {
                const double w = op.fixedCell > 0 ? fm.horizontalAdvance(ch) : a;
                painter.drawText(origin + QPointF(x + (a - w) / 2 * (op.fixedCell > 0), baseline),
                                 ch);
            }
            x += a;
        }
    }
    if (ownState)
        painter.restore();
}

} // namespace

MakeMeta::MakeMeta() : fontName_(QStringLiteral("ＭＳ 明朝"))
{
    pointX_.resize(kPointCapacity);
    pointY_.resize(kPointCapacity);
    selectFont(fontSize_, fontBold_, 0, false, fontWH_);
}

MakeMeta::~MakeMeta() = default;

int MakeMeta::toLogical(double userUnits)
{
    // The default rounding mode rounds halves to the even neighbour, as the
    // original conversion did: 10.5 × 5 = 52.5 becomes 52.
    return int(std::nearbyint(userUnits * 5.0));
}

QPoint MakeMeta::pt(double x, double y) const
{
    return QPoint(int(std::nearbyint(x * ritu)), int(std::nearbyint(y * ritu)));
}

bool MakeMeta::CheckOpen() const
{
    if (recording_)
        return true;
    MsgBox(kNotOpen, vbInformation);
    return false;
}

bool MakeMeta::CheckClosed() const
{
    if (!recording_)
        return true;
    MsgBox(kNotClosed, vbInformation);
    return false;
}

void MakeMeta::CreateMeta(double width, double height)
{
    if (width == 0 || height == 0) {
        MsgBox(QStringLiteral("ﾒﾀﾌｧｲﾙ作成領域の不正です"));
        return;
    }
    if (!CheckClosed())
        return;
    ops_.clear();
    finished_ = false;
    metaWidth_ = width;
    metaHeight_ = height;
    orgX_ = 0;
    orgY_ = 0;
    opaque_ = false;
    backColor_ = 0xFFFFFF;
    transParent_ = 1;
    selectFont(fontSize_, fontBold_, 0, false, fontWH_);
    recording_ = true;
}

void MakeMeta::CloseMeta()
{
    if (!CheckOpen())
        return;
    recording_ = false;
    finished_ = true;
}

void MakeMeta::SetOrgMeta(double x, double y)
{
    if (!CheckOpen())
        return;
    orgX_ = x;
    orgY_ = y;
    Op op;
    op.kind = Op::Kind::WindowOrg;
    op.points = {pt(x, y)};
    ops_.push_back(std::move(op));
}

void MakeMeta::SetAreaMeta(double w, double h)
{
    if (!CheckOpen())
        return;
    metaWidth_ = w;
    metaHeight_ = h;
    Op op;
    op.kind = Op::Kind::WindowExt;
    op.points = {pt(w, h)};
    ops_.push_back(std::move(op));
}

void MakeMeta::SetBackColorMeta(int mode, std::optional<int> color)
{
    if (!CheckOpen())
        return;
    if (mode != 1 && mode != 2) {
        MsgBox(QStringLiteral("値が不正です"), vbCritical, QStringLiteral("SetBackColorMeta"));
        return;
    }
    opaque_ = mode == 2;
    backColor_ = color.value_or(textBackColor_);
    transParent_ = mode;
}

void MakeMeta::MetaTransParent(int mode)
{
    if (mode != 1 && mode != 2) {
        MsgBox(QStringLiteral("値が不正です"), vbCritical, QStringLiteral("MetaTransParent"));
        return;
    }
    transParent_ = mode;
}

void MakeMeta::Rotate(double degrees)
{
    rotateTenths_ = int(std::nearbyint(degrees * 10));
}

double MakeMeta::PointX(int index) const
{
    if (index < 0 || index >= pointX_.size()) {
        ui::beep();
        return 0;
    }
    return pointX_.at(index);
}

void MakeMeta::PointX(int index, double value)
{
    if (index < 0 || index >= pointX_.size()) {
        ui::beep();
        return;
    }
    pointX_[index] = value;
}

double MakeMeta::PointY(int index) const
{
    if (index < 0 || index >= pointY_.size()) {
        ui::beep();
        return 0;
    }
    return pointY_.at(index);
}

void MakeMeta::PointY(int index, double value)
{
    if (index < 0 || index >= pointY_.size()) {
        ui::beep();
        return;
    }
    pointY_[index] = value;
}

MakeMeta::Pen MakeMeta::makePen(std::optional<int> color, std::optional<double> width,
                                std::optional<int> style) const
{
    return Pen{color.value_or(foreColor_), toLogical(width.value_or(drawWidth_)),
               style.value_or(drawStyle_)};
}

MakeMeta::Brush MakeMeta::makeBrush(std::optional<bool> fill) const
{
    if (!fill.value_or(false))
        return Brush{1, 0, 0};
    return Brush{brushStyle_, fillColor_, hatchStyle_};
}

void MakeMeta::addFigure(Op::Kind kind, std::vector<QPoint> points, const Pen& pen,
                         const Brush& brush)
{
    Op op;
    op.kind = kind;
    op.points = std::move(points);
    op.pen = pen;
    op.brush = brush;
    ops_.push_back(std::move(op));
}

void MakeMeta::LineMeta(double x1, double y1, double x2, double y2, std::optional<int> color,
                        std::optional<double> width, std::optional<int> style)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Line, {pt(x1, y1), pt(x2, y2)}, makePen(color, width, style), Brush{});
}

void MakeMeta::BoxMeta2(double x1, double y1, double x2, double y2, std::optional<int> color,
                        std::optional<double> width, std::optional<int> style,
                        std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Polygon, {pt(x1, y1), pt(x1, y2), pt(x2, y2), pt(x2, y1)},
              makePen(color, width, style), makeBrush(fill));
}

void MakeMeta::BoxMeta(double x1, double y1, double x2, double y2, std::optional<int> color,
                       std::optional<double> width, std::optional<int> style,
                       std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Rectangle, {pt(x1, y1), pt(x2, y2)}, makePen(color, width, style),
              makeBrush(fill));
}

void MakeMeta::CircleMeta(double x, double y, double radius, std::optional<int> color,
                          std::optional<double> width, std::optional<int> style,
                          std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Ellipse, {pt(x - radius, y - radius), pt(x + radius, y + radius)},
              makePen(color, width, style), makeBrush(fill));
}

void MakeMeta::EllipseMeta(double x1, double y1, double x2, double y2, std::optional<int> color,
                           std::optional<double> width, std::optional<int> style,
                           std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Ellipse, {pt(x1, y1), pt(x2, y2)}, makePen(color, width, style),
              makeBrush(fill));
}

void MakeMeta::ArcMeta(double x1, double y1, double x2, double y2, double xs1, double ys1,
                       double xs2, double ys2, std::optional<int> color,
                       std::optional<double> width, std::optional<int> style)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Arc, {pt(x1, y1), pt(x2, y2), pt(xs1, ys1), pt(xs2, ys2)},
              makePen(color, width, style), Brush{});
}

void MakeMeta::TriangleMeta(double x1, double y1, double x2, double y2, double x3, double y3,
                            std::optional<int> color, std::optional<double> width,
                            std::optional<int> style, std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    addFigure(Op::Kind::Polygon, {pt(x1, y1), pt(x2, y2), pt(x3, y3)},
              makePen(color, width, style), makeBrush(fill));
}

void MakeMeta::PolygonMeta(int count, std::optional<int> color, std::optional<double> width,
                           std::optional<int> style, std::optional<bool> fill)
{
    if (!CheckOpen())
        return;
    std::vector<QPoint> points;
    for (int i = 0; i < count && i < pointX_.size(); ++i)
        points.push_back(pt(pointX_.at(i), pointY_.at(i)));
    addFigure(Op::Kind::Polygon, std::move(points), makePen(color, width, style),
              makeBrush(fill));
}

void MakeMeta::selectFont(double size, bool bold, int escapement, bool vertical, double wh)
{
    font_.face = vertical ? u'@' + fontName_ : fontName_;
    font_.height = std::max(1, int(std::nearbyint(size * ritu)));
    font_.width = std::max(1, int(std::nearbyint(size * wh * ritu)));
    font_.escapement = escapement;
    font_.bold = bold;
    font_.italic = fontItalic_;
    font_.underline = fontUnderline_;
    font_.strikeOut = fontStrike_;
}

MakeMeta::Op& MakeMeta::addText(const QString& text, QPoint at, int align, int color,
                                std::optional<QRect> clip, int fixedCell)
{
    Op op;
    op.kind = Op::Kind::Text;
    op.points = {at};
    op.text = text;
    op.font = font_;
    op.align = align;
    op.textColor = color;
    op.opaque = opaque_;
    op.backColor = backColor_;
    op.clip = clip;
    op.fixedCell = fixedCell;
    ops_.push_back(std::move(op));
    return ops_.back();
}

void MakeMeta::PrintMeta(const QString& text, double x, double y, std::optional<bool> newFont,
                         std::optional<double> size, std::optional<bool> bold,
                         std::optional<int> color, std::optional<int> align)
{
    if (!CheckOpen())
        return;
    if (newFont.value_or(false))
        selectFont(size.value_or(fontSize_), bold.value_or(fontBold_), rotateTenths_, false,
                   fontWH_);
    addText(text, pt(x, y), align.value_or(alignText_), color.value_or(fontColor_));
}

void MakeMeta::PrintExMeta(const QString& text, double x1, double y1, double x2, double y2,
                           int bytesPerLine, std::optional<double> pitch,
                           std::optional<bool> fixedPitch, std::optional<bool> newFont,
                           std::optional<double> size, std::optional<bool> bold,
                           std::optional<int> color, std::optional<int> align)
{
    if (!CheckOpen() || text.isEmpty())
        return;
    const int linePitch = pitch && *pitch >= 0 ? int(std::nearbyint(*pitch * ritu))
                                               : int(std::nearbyint(fontSize_ * ritu));
    const int cell = fixedPitch.value_or(false)
                         ? int(std::nearbyint((fontSize_ / 2 + std::nearbyint(fontInterval_)) *
                                              ritu))
                         : 0;
    const QStringList lines = SplitLines(text, bytesPerLine);
    if (newFont.value_or(false))
        selectFont(size.value_or(fontSize_), bold.value_or(fontBold_), rotateTenths_, false,
                   fontWH_);
    const QRect clip = QRect(pt(x1, y1), pt(x2, y2)).normalized();
    const QPoint origin = pt(x1, y1);
    for (int i = 0; i < lines.size(); ++i)
        addText(lines.at(i), origin + QPoint(0, i * linePitch), align.value_or(alignText_),
                color.value_or(fontColor_), clip, cell);
}

void MakeMeta::printInCell(const QString& text, double x1, double x2, double y,
                           std::optional<bool> newFont, std::optional<double> size,
                           std::optional<bool> bold, std::optional<int> color,
                           std::optional<int> align)
{
    if (!CheckOpen() || text.isEmpty())
        return;
    // A cell's text is never turned: its width is measured along the cell.
    if (newFont.value_or(false) || font_.escapement != 0)
        selectFont(size.value_or(fontSize_), bold.value_or(fontBold_), 0, false, fontWH_);
    const int a = align.value_or(alignText_);
    const double x = (a & 6) == TA_RIGHT ? x2 : (a & 6) == TA_CENTER ? (x1 + x2) / 2 : x1;
    // The cell bounds the text across only.
    constexpr int kAnyHeight = 1 << 28;
    const QRect cell(QPoint(pt(x1, 0).x(), -kAnyHeight), QPoint(pt(x2, 0).x(), kAnyHeight));
    addText(text, pt(x, y), a, color.value_or(fontColor_), cell.normalized()).fit = true;
}

void MakeMeta::printInLines(const QString& text, double x1, double x2, const QList<double>& ys,
                            int bytesPerLine, std::optional<bool> newFont,
                            std::optional<double> size, std::optional<bool> bold,
                            std::optional<int> color)
{
    if (!CheckOpen() || text.isEmpty() || ys.isEmpty())
        return;
    if (newFont.value_or(false) || font_.escapement != 0)
        selectFont(size.value_or(fontSize_), bold.value_or(fontBold_), 0, false, fontWH_);
    const int left = std::min(pt(x1, 0).x(), pt(x2, 0).x());
    const int right = std::max(pt(x1, 0).x(), pt(x2, 0).x());
    const QStringList lines = linesInRoom(text, right - left, bytesPerLine, int(ys.size()));
    // As in printInCell, the width bounds each line and its height is free.
    constexpr int kAnyHeight = 1 << 28;
    const QRect cell(QPoint(left, -kAnyHeight), QPoint(right, kAnyHeight));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            addText(lines.at(i), pt(x1, ys.at(i)), TA_LEFT, color.value_or(fontColor_), cell).fit =
                true;
    }
}

QStringList MakeMeta::linesInRoom(const QString& text, double room, int bytesPerLine,
                                  int lines) const
{
    // Measured in the font the page plays the text in: its metrics are what
    // the page narrows by.
    bool vertical = false;
    const QFontMetricsF metrics(qtFont(font_, &vertical));
    const int limit = std::max(1, bytesPerLine);
    const bool oneSource = !text.contains(u'\r');
    if (oneSource && text::byteLength(text) <= limit && metrics.horizontalAdvance(text) <= room)
        return {text};

    // The characters (a surrogate pair is one) with their advances; a CR, with
    // the LF after it, breaks the line.
    struct Char
    {
        QString text;
        double advance = 0;
        int bytes = 0;
        bool lineEnd = false;
    };
    std::vector<Char> chars;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            chars.push_back({QString(), 0, 0, true});
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            continue;
        }
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        chars.push_back({ch, metrics.horizontalAdvance(ch), int(text::byteLength(ch)), false});
        i += n - 1;
    }
    auto blank = [](const Char& c) { return c.text == u" " || c.text == u"\u3000"; };

    QStringList wrapped;
    QString line;
    double width = 0;
    int bytes = 0;
    bool broken = false; // the line began where the last one ran out of room
    for (const Char& c : chars) {
        if (c.lineEnd) {
            wrapped.append(line);
            line.clear();
            width = 0;
            bytes = 0;
            broken = false;
            continue;
        }
        if (!line.isEmpty() && (bytes + c.bytes > limit || width + c.advance > room)) {
            wrapped.append(line);
            line.clear();
            width = 0;
            bytes = 0;
            broken = true;
        }
        // A blank where a line was broken would only push the line in.
        if (line.isEmpty() && broken && blank(c))
            continue;
        line += c.text;
        width += c.advance;
        bytes += c.bytes;
    }
    wrapped.append(line);
    while (wrapped.size() > 1 && wrapped.last().isEmpty())
        wrapped.removeLast();
    if (wrapped.size() <= lines)
        return wrapped;

    // Too long for its lines: the whole text over all of them, each about as
    // wide as the others, a line break of the text read as a blank.
    double total = 0;
    for (const Char& c : chars)
        total += c.lineEnd ? metrics.horizontalAdvance(u' ') : c.advance;
    const double share = total / lines;
    QStringList spread;
    line.clear();
    double done = 0;
    for (const Char& c : chars) {
        const QString piece = c.lineEnd ? QStringLiteral(" ") : c.text;
        const double advance = c.lineEnd ? metrics.horizontalAdvance(u' ') : c.advance;
        if (!line.isEmpty() && spread.size() < lines - 1 &&
            done + advance > share * double(spread.size() + 1)) {
            spread.append(line);
            line.clear();
        }
        line += piece;
        done += advance;
    }
    spread.append(line);
    return spread;
}

void MakeMeta::PrintFieldMeta(const QString& text, double x, double y, int direction,
                              int bytesPerLine, const FieldStyle& style)
{
    if (!CheckOpen())
        return;
    const double size = style.size.value_or(fontSize_);
    const double wh = style.wh > 0 ? style.wh : 0.5;
    if (text.isEmpty())
        return;
    const QString cut = style.splitMax > 1 ? CutToBytes(text, style.splitMax) : text;
    const QStringList lines = bytesPerLine <= 0 ? QStringList{cut} : SplitLines(cut, bytesPerLine);
    selectFont(size, style.bold.value_or(fontBold_), ((direction % 4 + 4) % 4) * 900,
               style.vertical, wh);
    if (style.transParent == 2)
        SetBackColorMeta(2, textBackColor_);
    else if (style.transParent == 1)
        SetBackColorMeta(1);
    const QPoint origin = pt(x, y);
    double d = 0;
    for (const QString& line : lines) {
        const int di = int(std::nearbyint(d));
        QPoint at = origin;
        switch ((direction % 4 + 4) % 4) {
        case 0:
            at += QPoint(0, di);
            break;
        case 1:
            at += QPoint(di, 0);
            break;
        case 2:
            at -= QPoint(0, di);
            break;
        default:
            at -= QPoint(di, 0);
            break;
        }
        addText(line, at, style.align.value_or(alignText_), style.color.value_or(fontColor_));
        // The original adds the size in user units to a distance in logical
        // units; callers space their lines with that in mind.
        d += style.spacing * ritu + size;
    }
}

QString MakeMeta::CutToBytes(const QString& text, int maxBytes)
{
    return text::fitToBytes(text, std::max(0, maxBytes));
}

QStringList MakeMeta::SplitLines(const QString& text, int bytesPerLine)
{
    QStringList sources;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            sources.append(current);
            current.clear();
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(text.at(i));
        }
    }
    sources.append(current);

    QStringList lines;
    const int limit = std::max(1, bytesPerLine);
    for (const QString& source : sources) {
        if (lines.size() >= MaxLines)
            break;
        if (text::byteLength(source) <= limit) {
            lines.append(source);
            continue;
        }
        QString rest = source;
        while (lines.size() < MaxLines) {
            QString part = CutToBytes(rest, limit);
            if (part.isEmpty()) // a double-byte character in a one-byte line
                part = rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
            lines.append(part);
            rest = rest.mid(part.size());
            if (std::all_of(rest.cbegin(), rest.cend(), [](QChar c) { return c == u' '; }))
                break;
        }
    }
    return lines;
}

void MakeMeta::play(QPainter& painter, const QRectF& viewport) const
{
    if (!finished_)
        return;
    painter.save();
    QRect window(0, 0, int(std::nearbyint(metaWidth_ * ritu)),
                 int(std::nearbyint(metaHeight_ * ritu)));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (clipMode_ == -1)
        painter.setClipRect(viewport, Qt::IntersectClip);
    // The page's window onto the viewport: setWindow/setViewport in whole
    // units would move a small preview by a pixel, so the same mapping is
    // applied as one transform.
    auto apply = [&] {
        QTransform t;
        t.translate(viewport.x(), viewport.y());
        t.scale(viewport.width() / std::max(1, window.width()),
                viewport.height() / std::max(1, window.height()));
        t.translate(-window.x(), -window.y());
        painter.setWorldTransform(t, true);
    };
    const QTransform base = painter.worldTransform();
    apply();
    FontCache fonts;
    for (const Op& op : ops_) {
        switch (op.kind) {
        case Op::Kind::WindowOrg:
        case Op::Kind::WindowExt:
            if (op.kind == Op::Kind::WindowOrg)
                window.moveTopLeft(op.points.front());
            else
                window.setSize(QSize(op.points.front().x(), op.points.front().y()));
            painter.setWorldTransform(base);
            apply();
            break;
        case Op::Kind::Line:
            painter.setPen(qtPen(op.pen, painter));
            painter.drawLine(op.points.at(0), op.points.at(1));
            break;
        case Op::Kind::Polygon: {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(op.points.begin(), op.points.end()))));
            path.closeSubpath();
            fillAndStroke(painter, path, op);
            break;
        }
        case Op::Kind::Rectangle: {
            QPainterPath path;
            path.addRect(QRectF(QRect(op.points.at(0), op.points.at(1)).normalized()));
            fillAndStroke(painter, path, op);
            break;
        }
        case Op::Kind::Ellipse: {
            QPainterPath path;
            path.addEllipse(QRectF(op.points.at(0), op.points.at(1)).normalized());
            fillAndStroke(painter, path, op);
            break;
        }
        case Op::Kind::Arc: {
            const QRectF box = QRectF(op.points.at(0), op.points.at(1)).normalized();
            const QPointF c = box.center();
            auto angle = [&](QPoint p) {
                return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180 / std::numbers::pi;
            };
            const double start = angle(op.points.at(2));
            double span = angle(op.points.at(3)) - start;
            while (span <= 0)
                span += 360;
            painter.setPen(qtPen(op.pen, painter));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
            break;
        }
        case Op::Kind::Text:
            drawText(painter, op, fonts);
            break;
        }
    }
    painter.restore();
}

void MakeMeta::addTextTo(PdfTextMap& map) const
{
    // The face of each font met so far on the page.
    std::vector<std::pair<Font, int>> faces;
    for (const Op& op : ops_) {
        if (op.kind != Op::Kind::Text)
            continue;
        auto known = std::find_if(faces.begin(), faces.end(),
                                  [&op](const auto& f) { return sameFont(f.first, op.font); });
        if (known == faces.end()) {
            bool vertical = false;
            faces.emplace_back(op.font, map.faceOf(qtFont(op.font, &vertical)));
            known = faces.end() - 1;
        }
        map.addText(known->second, op.text);
    }
}

std::pair<double, double> MakeMeta::TextLine(const QFont& font)
{
    return lineOf(font);
}

namespace {

// The font a text call with a new font of this size selects, at the default
// width of its glyphs.
QFont fontFor(const QString& face, double size, bool bold, bool italic)
{
    MakeMeta::Font spec;
    spec.face = face;
    spec.height = std::max(1, MakeMeta::toLogical(size));
    spec.width = std::max(1, MakeMeta::toLogical(size * 0.5));
    spec.bold = bold;
    spec.italic = italic;
    bool vertical = false;
    return qtFont(spec, &vertical);
}

} // namespace

double MakeMeta::TextWidth(const QString& text, const QString& face, double size, bool bold,
                           bool italic)
{
    return QFontMetricsF(fontFor(face, size, bold, italic)).horizontalAdvance(text) / 5.0;
}

std::pair<double, double> MakeMeta::TextReach(const QString& face, double size, bool bold,
                                              bool italic)
{
    const QFont font = fontFor(face, size, bold, italic);
    const QFontMetricsF metrics(font);
    const auto [up, down] = lineOf(font);
    return {std::max(0.0, metrics.ascent() - up) / 5.0,
            std::max(0.0, metrics.descent() - down) / 5.0};
}

void MakeMeta::PaintHatch(QPainter& painter, const QPainterPath& shape, int hatch, int color,
                          double pitch)
{
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(QPen(colorOf(color), 0));
    const QRectF box = shape.boundingRect();
    const bool horizontal = hatch == 0 || hatch == 4;
    const bool vertical = hatch == 1 || hatch == 4;
    const bool down = hatch == 2 || hatch == 5;
    const bool up = hatch == 3 || hatch == 5;
    if (horizontal)
        for (double y = std::floor(box.top() / pitch) * pitch; y <= box.bottom(); y += pitch)
            painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    if (vertical)
        for (double x = std::floor(box.left() / pitch) * pitch; x <= box.right(); x += pitch)
            painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    const double span = box.width() + box.height();
    if (down) // from top left to bottom right
        for (double s = std::floor((box.left() - box.bottom()) / pitch) * pitch;
             s <= box.right() - box.top(); s += pitch)
            painter.drawLine(QPointF(s + box.top(), box.top()),
                             QPointF(s + box.top() + span, box.top() + span));
    if (up)
        for (double s = std::floor((box.left() + box.top()) / pitch) * pitch;
             s <= box.right() + box.bottom() + span; s += pitch)
            painter.drawLine(QPointF(s - box.top(), box.top()),
                             QPointF(s - box.top() - span, box.top() + span));
    painter.restore();
}
