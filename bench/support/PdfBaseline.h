#pragma once

#include "platform/ui/Fonts.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

// The yardstick of the report engine's PDF output: a bare QPdfWriter program
// that draws the same texts, lines and figures as the recorded pages, each
// with one QPainter call in its font, pen and brush and nothing in between.
// The engine's PDF is within a small factor of it when the engine adds little
// to what Qt itself costs.
namespace pdfbaseline {

using Pages = std::vector<std::shared_ptr<MakeMeta>>;

inline QColor colorOf(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The font as a plain program would ask for it, with the engine's own
// rendering choices so that both draw the same glyphs.
inline QFont fontOf(const MakeMeta::Font& f)
{
    QFont font(ui::substituteFontFamily(f.face.startsWith(u'@') ? f.face.mid(1) : f.face));
    font.setPixelSize(std::max(1, f.height));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferNoShaping));
    return font;
}

inline void drawBare(QPainter& painter, const MakeMeta& page)
{
    using Kind = MakeMeta::Op::Kind;
    std::optional<MakeMeta::Font> font;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind != Kind::Text)
            painter.setPen(QPen(colorOf(op.pen.color), op.pen.width));
        switch (op.kind) {
        case Kind::Line:
            painter.drawLine(op.points.at(0), op.points.at(1));
            break;
        case Kind::Polygon:
            painter.setBrush(op.brush.style == 0 ? QBrush(colorOf(op.brush.color)) : QBrush());
            painter.drawPolygon(op.points.data(), int(op.points.size()));
            break;
        case Kind::Rectangle:
            painter.setBrush(op.brush.style == 0 ? QBrush(colorOf(op.brush.color)) : QBrush());
            painter.drawRect(QRect(op.points.at(0), op.points.at(1)));
            break;
        case Kind::Ellipse:
            painter.setBrush(op.brush.style == 0 ? QBrush(colorOf(op.brush.color)) : QBrush());
            painter.drawEllipse(QRect(op.points.at(0), op.points.at(1)));
            break;
        case Kind::Arc:
            painter.drawArc(QRect(op.points.at(0), op.points.at(1)), 0, 90 * 16);
            break;
        case Kind::Text:
            if (!font || font->face != op.font.face || font->height != op.font.height ||
                font->bold != op.font.bold) {
                font = op.font;
                painter.setFont(fontOf(op.font));
            }
            painter.setPen(colorOf(op.textColor));
            painter.drawText(op.points.front() + QPoint(0, op.font.height), op.text);
            break;
        default:
            break;
        }
    }
}

// A4 with the engine's margins for a PDF, upright (1) or lying (2).
inline QPageLayout layoutOf(int orientation)
{
    const bool lying = orientation == 2;
    return QPageLayout(QPageSize(QPageSize::A4),
                       lying ? QPageLayout::Landscape : QPageLayout::Portrait,
                       lying ? QMarginsF(6, 5, 6, 5) : QMarginsF(5, 6, 5, 6),
                       QPageLayout::Millimeter);
}

// The pages on A4 at 600 dpi, each page's logical units scaled onto the
// paper as the engine places it.
inline bool writeBare(const Pages& pages, const QString& path, int orientation = 1)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(600);
    (void)writer.setPageLayout(layoutOf(orientation));
    QPainter painter(&writer);
    const QSizeF target(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    for (size_t k = 0; k < pages.size(); ++k) {
        if (k > 0)
            (void)writer.newPage();
        const MakeMeta& page = *pages[k];
        painter.resetTransform();
        painter.scale(target.width() / (page.MetaWidth() * 5),
                      target.height() / (page.MetaHeight() * 5));
        drawBare(painter, page);
    }
    return painter.end();
}

inline double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// count pages made of the recorded ones taken in turn, for a document longer
// than a report records in one run.
inline Pages repeated(const Pages& recorded, int count)
{
    Pages pages;
    for (int k = 0; k < count && !recorded.empty(); ++k)
        pages.push_back(recorded[size_t(k) % recorded.size()]);
    return pages;
}

// Writes the pages through the engine and through the bare program in turn,
// each iteration, on paper of the orientation (1 upright, 2 lying) as the
// reports' output step sets it; the engine's processor time is the
// benchmark's time. The counters give the bare program's time, the ratio of
// the two (x_bare) and the ratio of each side's fastest iteration
// (x_bare_fastest, the one least slowed by others on a shared machine).
// Fonts and Qt's own caches are warmed on a few pages first, and the two
// sides take turns going first, so that neither pays for what the other
// loaded.
inline void compare(benchmark::State& state, const Pages& pages, const QString& folder,
                    int orientation = 1)
{
    CLayer doc;
    doc.MappingFlag = false;
    doc.PaperOrientation = orientation;
    doc.OutType(1);
    for (size_t k = 0; k < pages.size(); ++k) {
        if (pages[k]->isRecording())
            pages[k]->CloseMeta();
        (void)doc.AddPage();
        (void)doc.AddLayer(int(k) + 1, 1);
        (void)doc.SetLayer(int(k) + 1, 1, pages[k]);
    }
    const QString enginePdf = folder + QStringLiteral("/engine.pdf");
    const QString barePdf = folder + QStringLiteral("/bare.pdf");
    const int paper = doc.outputOrientation();
    const auto writeEngine = [&](int count) {
        const double t0 = processSeconds();
        if (!doc.writePdfFile(enginePdf, 1, count).ok())
            state.SkipWithError("engine PDF not written");
        return processSeconds() - t0;
    };
    const auto writeBareTimed = [&](const Pages& some) {
        const double t0 = processSeconds();
        if (!writeBare(some, barePdf, paper))
            state.SkipWithError("bare PDF not written");
        return processSeconds() - t0;
    };
    const int warm = int(std::min<size_t>(pages.size(), 20));
    (void)writeEngine(warm);
    (void)writeBareTimed(Pages(pages.begin(), pages.begin() + warm));
    double engine = 0;
    double bare = 0;
    double fastestEngine = 0;
    double fastestBare = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        double e = 0;
        double b = 0;
        if (engineFirst) {
            e = writeEngine(doc.GetPageCount());
            b = writeBareTimed(pages);
        } else {
            b = writeBareTimed(pages);
            e = writeEngine(doc.GetPageCount());
        }
        engineFirst = !engineFirst;
        engine += e;
        bare += b;
        fastestEngine = fastestEngine > 0 ? std::min(fastestEngine, e) : e;
        fastestBare = fastestBare > 0 ? std::min(fastestBare, b) : b;
        state.SetIterationTime(e);
    }
    const double n = double(state.iterations());
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["x_bare"] = bare > 0 ? engine / bare : 0;
    state.counters["x_bare_fastest"] = fastestBare > 0 ? fastestEngine / fastestBare : 0;
    state.counters["ms_per_page"] = engine / n * 1e3 / double(pages.size());
    state.counters["pages"] = double(pages.size());
    state.counters["KB"] = double(QFile(enginePdf).size()) / 1024;
}

} // namespace pdfbaseline
