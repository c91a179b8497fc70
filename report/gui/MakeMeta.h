#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class PdfTextMap;
class QFont;
class QPainter;
class QPainterPath;

// One recorded page of a report. A report opens a recording on a canvas
// measured in tenths of a millimetre, draws texts, lines and figures, closes
// the recording and hands the page to a CLayer, which plays it onto the
// preview, a printer, a PDF or an image as often as needed.
//
// Every measure a caller gives is in user units (0.1 mm) and is multiplied by
// ritu (5) and rounded, halves to the even neighbour, into the page's logical
// units of 0.02 mm; the operations keep those whole numbers, together with
// the font, pen, brush and colours that were in force, so that a test can
// read back what a report drew. Text is measured, cut and wrapped by the
// bytes of its code page 932 form, never inside a double-byte character.
//
// Colours are Windows RGB values: red in the low byte, blue in the high one.
//
// Misuse (drawing before CreateMeta, playing or creating again while still
// recording) shows the fixed message and does nothing else.
class MakeMeta
{
public:
    // GDI text-align flags the callers pass.
    static constexpr int TA_LEFT = 0;
    static constexpr int TA_RIGHT = 2;
    static constexpr int TA_CENTER = 6;
    static constexpr int TA_BOTTOM = 8;
    static constexpr int TA_BASELINE = 24;
    static constexpr int MaxLines = 200;

    struct Pen
    {
        int color = 0;
        int width = 0; // logical units; 0 is the thinnest line the device draws
        int style = 0; // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    };
    struct Brush
    {
        int style = 1; // 0 solid, 1 hollow, 2 hatched
        int color = 0;
        int hatch = 0; // 0 horizontal, 1 vertical, 2 down-diagonal, 3 up-diagonal, 4 cross, 5 diagonal cross
    };
    struct Font
    {
        QString face;
        int height = 1; // logical units
        int width = 1;  // logical units, the average half-width glyph
        int escapement = 0; // tenths of a degree, counter-clockwise
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };

    struct Op
    {
        enum class Kind { Line, Polygon, Rectangle, Ellipse, Arc, Text, WindowOrg, WindowExt };
        Kind kind = Kind::Line;
        // Figures: their points; Rectangle, Ellipse and Arc: the bounding
        // box's corners then, for Arc, the two radial points. Text: its
        // reference point. WindowOrg/WindowExt: the value.
        std::vector<QPoint> points;
        Pen pen;
        Brush brush;
        // Text only.
        QString text;
        Font font;
        int align = 0;
        int textColor = 0;
        bool opaque = false; // background filled in backColor
        int backColor = 0xFFFFFF;
        std::optional<QRect> clip; // logical units
        int fixedCell = 0;         // > 0: every byte of the text is this wide
        bool fit = false;          // narrowed to the clip's width when wider
    };

    MakeMeta();
    ~MakeMeta();
    MakeMeta(const MakeMeta&) = delete;
    MakeMeta& operator=(const MakeMeta&) = delete;

    // Recording.
    void CreateMeta(double width, double height);
    void CloseMeta();
    [[nodiscard]] bool isRecording() const { return recording_; }
    [[nodiscard]] bool hasPage() const { return finished_; }
    [[nodiscard]] const std::vector<Op>& ops() const { return ops_; }

    void SetOrgMeta(double x, double y);
    void SetAreaMeta(double w, double h);
    void SetBackColorMeta(int mode, std::optional<int> color = std::nullopt);

    void LineMeta(double x1, double y1, double x2, double y2, std::optional<int> color = {},
                  std::optional<double> width = {}, std::optional<int> style = {});
    void BoxMeta2(double x1, double y1, double x2, double y2, std::optional<int> color = {},
                  std::optional<double> width = {}, std::optional<int> style = {},
                  std::optional<bool> fill = {});
    void BoxMeta(double x1, double y1, double x2, double y2, std::optional<int> color = {},
                 std::optional<double> width = {}, std::optional<int> style = {},
                 std::optional<bool> fill = {});
    void CircleMeta(double x, double y, double radius, std::optional<int> color = {},
                    std::optional<double> width = {}, std::optional<int> style = {},
                    std::optional<bool> fill = {});
    void EllipseMeta(double x1, double y1, double x2, double y2, std::optional<int> color = {},
                     std::optional<double> width = {}, std::optional<int> style = {},
                     std::optional<bool> fill = {});
    void ArcMeta(double x1, double y1, double x2, double y2, double xs1, double ys1, double xs2,
                 double ys2, std::optional<int> color = {}, std::optional<double> width = {},
                 std::optional<int> style = {});
    void TriangleMeta(double x1, double y1, double x2, double y2, double x3, double y3,
                      std::optional<int> color = {}, std::optional<double> width = {},
                      std::optional<int> style = {}, std::optional<bool> fill = {});
    // Closed polygon through PointX/PointY 0 … count − 1.
    void PolygonMeta(int count, std::optional<int> color = {}, std::optional<double> width = {},
                     std::optional<int> style = {}, std::optional<bool> fill = {});

    // One line of text at (x, y). Without newFont the font recorded last
    // stays, whatever size and bold say.
    void PrintMeta(const QString& text, double x, double y, std::optional<bool> newFont = {},
                   std::optional<double> size = {}, std::optional<bool> bold = {},
                   std::optional<int> color = {}, std::optional<int> align = {});
    // Text wrapped at bytesPerLine and clipped to the rectangle; lines
    // pitch apart (FontSize when pitch is omitted or negative).
    void PrintExMeta(const QString& text, double x1, double y1, double x2, double y2,
                     int bytesPerLine, std::optional<double> pitch = {},
                     std::optional<bool> fixedPitch = {}, std::optional<bool> newFont = {},
                     std::optional<double> size = {}, std::optional<bool> bold = {},
                     std::optional<int> color = {}, std::optional<int> align = {});
    // One line of text in the cell from x1 to x2, standing at x1, x2 or their
    // middle as align says; a text wider than the cell is narrowed to fit it.
    void printInCell(const QString& text, double x1, double x2, double y,
                     std::optional<bool> newFont = {}, std::optional<double> size = {},
                     std::optional<bool> bold = {}, std::optional<int> color = {},
                     std::optional<int> align = {});
    // Text in the lines from x1 to x2 whose tops stand at ys, left-aligned: a
    // line breaks at a CR, at bytesPerLine bytes or where the next character
    // would pass x2. A text that needs more lines than ys holds is spread
    // over them evenly, and each line is narrowed to the width as printInCell
    // narrows: nothing is ever cut.
    void printInLines(const QString& text, double x1, double x2, const QList<double>& ys,
                      int bytesPerLine, std::optional<bool> newFont = {},
                      std::optional<double> size = {}, std::optional<bool> bold = {},
                      std::optional<int> color = {});
    // Text in one of four directions (0, 90, 180, 270 degrees), optionally in
    // vertical writing, cut at splitMax bytes and wrapped at bytesPerLine.
    struct FieldStyle
    {
        bool vertical = false;
        double spacing = 0;
        std::optional<double> size;
        std::optional<bool> bold;
        std::optional<int> color;
        std::optional<int> align;
        std::optional<int> transParent; // 1 transparent, 2 opaque
        int splitMax = 0;
        double wh = 0; // width ratio for this call; 0 the half-width default
    };
    void PrintFieldMeta(const QString& text, double x, double y, int direction,
                        int bytesPerLine, const FieldStyle& style);

    // Plays the page onto a painter: the page's window mapped onto the
    // viewport rectangle given in the painter's device units.
    void play(QPainter& painter, const QRectF& viewport) const;
    // Tells map each text of the page with the font it is drawn in.
    void addTextTo(PdfTextMap& map) const;

    // The text cut to at most maxBytes code page 932 bytes after its trailing
    // blanks are removed, never inside a character.
    [[nodiscard]] static QString CutToBytes(const QString& text, int maxBytes);
    // Source lines at CR (CR LF), each broken into pieces of at most
    // bytesPerLine bytes; at most MaxLines lines.
    [[nodiscard]] static QStringList SplitLines(const QString& text, int bytesPerLine);
    // A user measure in logical units.
    [[nodiscard]] static int toLogical(double userUnits);
    // The hatch of a hatched brush (hatch as HatchStyle) across shape in
    // colour, its lines pitch apart in the painter's units. Pages hatch at a
    // fixed 1 mm; the format editor's screen passes 1 mm in its pixels, so a
    // format looks on screen as it prints.
    static void PaintHatch(QPainter& painter, const QPainterPath& shape, int hatch, int color,
                           double pitch);
    // The line a text of font stands in, split at its baseline (above,
    // below): as high as the font's em, divided by the face's own em box, as
    // pages place text. The format editor's screen places its texts by it
    // too, so that a text stands on screen where it prints.
    [[nodiscard]] static std::pair<double, double> TextLine(const QFont& font);
    // The width, in user units, of one line of text as a page plays it in
    // the face at a character height of size user units.
    [[nodiscard]] static double TextWidth(const QString& text, const QString& face, double size,
                                          bool bold, bool italic);
    // How far, in user units, the face's own line reaches above the top of
    // the line a text stands in (TextLine) and below its foot: the room its
    // accents and the box a reader of the page gives its words may take.
    [[nodiscard]] static std::pair<double, double> TextReach(const QString& face, double size,
                                                             bool bold, bool italic);

    // Properties: read without an argument, set with one.
    [[nodiscard]] int ForeColor() const { return foreColor_; }
    void ForeColor(int c) { foreColor_ = c; }
    [[nodiscard]] int AlignText() const { return alignText_; }
    void AlignText(int a) { alignText_ = a; }
    [[nodiscard]] QString FontName() const { return fontName_; }
    void FontName(const QString& n) { fontName_ = n; }
    [[nodiscard]] double DrawWidth() const { return drawWidth_; }
    void DrawWidth(double w) { drawWidth_ = w; }
    [[nodiscard]] double Rotate() const { return rotateTenths_ / 10.0; }
    void Rotate(double degrees);
    [[nodiscard]] bool FontBold() const { return fontBold_; }
    void FontBold(bool b) { fontBold_ = b; }
    [[nodiscard]] bool FontItalic() const { return fontItalic_; }
    void FontItalic(bool b) { fontItalic_ = b; }
    [[nodiscard]] bool FontUnderline() const { return fontUnderline_; }
    void FontUnderline(bool b) { fontUnderline_ = b; }
    [[nodiscard]] bool FontStrikeThrough() const { return fontStrike_; }
    void FontStrikeThrough(bool b) { fontStrike_ = b; }
    [[nodiscard]] double FontSize() const { return fontSize_; }
    void FontSize(double s) { fontSize_ = s; }
    [[nodiscard]] int FontColor() const { return fontColor_; }
    void FontColor(int c) { fontColor_ = c; }
    [[nodiscard]] int DrawStyle() const { return drawStyle_; }
    void DrawStyle(int s) { drawStyle_ = s; }
    [[nodiscard]] int FillColor() const { return fillColor_; }
    void FillColor(int c) { fillColor_ = c; }
    [[nodiscard]] double FontWHPortion() const { return fontWH_; }
    void FontWHPortion(double r) { fontWH_ = r; }
    [[nodiscard]] int BrushStyle() const { return brushStyle_; }
    void BrushStyle(int s) { brushStyle_ = s; }
    [[nodiscard]] int HatchStyle() const { return hatchStyle_; }
    void HatchStyle(int h) { hatchStyle_ = h; }
    [[nodiscard]] int TextBackColor() const { return textBackColor_; }
    void TextBackColor(int c) { textBackColor_ = c; }
    [[nodiscard]] double FontInterval() const { return fontInterval_; }
    void FontInterval(double v) { fontInterval_ = v; }
    [[nodiscard]] int MetaTransParent() const { return transParent_; }
    void MetaTransParent(int mode);
    [[nodiscard]] int ClipMode() const { return clipMode_; }
    void ClipMode(int m) { clipMode_ = m; }
    [[nodiscard]] double MetaWidth() const { return metaWidth_; }
    [[nodiscard]] double MetaHeight() const { return metaHeight_; }
    [[nodiscard]] double OrgX() const { return orgX_; }
    [[nodiscard]] double OrgY() const { return orgY_; }
    // Point list of PolygonMeta; an index outside the list beeps.
    [[nodiscard]] double PointX(int index) const;
    void PointX(int index, double value);
    [[nodiscard]] double PointY(int index) const;
    void PointY(int index, double value);

    // The font the next text call without a new font draws with.
    [[nodiscard]] const Font& currentFont() const { return font_; }

    double ritu = 5.0;

private:
    [[nodiscard]] bool CheckOpen() const;
    [[nodiscard]] bool CheckClosed() const;
    [[nodiscard]] Pen makePen(std::optional<int> color, std::optional<double> width,
                              std::optional<int> style) const;
    [[nodiscard]] Brush makeBrush(std::optional<bool> fill) const;
    void selectFont(double size, bool bold, int escapement, bool vertical, double wh);
    void addFigure(Op::Kind kind, std::vector<QPoint> points, const Pen& pen, const Brush& brush);
    Op& addText(const QString& text, QPoint at, int align, int color,
                std::optional<QRect> clip = {}, int fixedCell = 0);
    // The lines of text in room logical units across (printInLines).
    [[nodiscard]] QStringList linesInRoom(const QString& text, double room, int bytesPerLine,
                                          int lines) const;
    [[nodiscard]] QPoint pt(double x, double y) const;

    bool recording_ = false;
    bool finished_ = false;
    std::vector<Op> ops_;
    Font font_;
    bool opaque_ = false;
    int backColor_ = 0xFFFFFF;

    int textBackColor_ = 0xFFFFFF;
    int foreColor_ = 0;
    int alignText_ = 0;
    QString fontName_;
    double drawWidth_ = 0.1;
    int rotateTenths_ = 0;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrike_ = false;
    double fontSize_ = 10.5;
    int fontColor_ = 0;
    int drawStyle_ = 0;
    int fillColor_ = 0;
    double fontWH_ = 0.5;
    int brushStyle_ = 0;
    int hatchStyle_ = 0;
    double metaWidth_ = 100;
    double metaHeight_ = 100;
    double orgX_ = 0;
    double orgY_ = 0;
    int transParent_ = 1;
    int clipMode_ = 0;
    double fontInterval_ = 0;
    QList<double> pointX_;
    QList<double> pointY_;
};
