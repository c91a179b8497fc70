/*
 * Times the format editor on one synthetic layout: opening, dragging, hit testing, turning the
 * page, previewing a sheet and editing elements. generated() builds the record and session() wraps
 * it, so the benchmarks start from identical data. Those with an editor window show it and run the
 * event loop before they touch the canvas, then call repaint(), which paints at once instead of
 * queueing an update. Preparation that should not count stands before the loop or between
 * PauseTiming and ResumeTiming.
 */
#include "apps/Ostrel/formatedit/FormatCanvas.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/LayoutPainter.h"
#include "apps/Ostrel/formatedit/OstrelSub2.h"
#include "apps/Ostrel/formatedit/Print.h"
#include "apps/Ostrel/formatedit/frmOstrel.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/frmPrev.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace OstrelSub2;

namespace {

// 1,000 figures (lines, boxes, circles, some hatched) and 1,000 texts of a
// few fonts spread over each layout.
FmtRecord generated()
{
    FmtRecord f;
    f.HyoSet2 = {15, 35, 195, 280, 15, 3, 2, 2, 1, true, 0xE0E0E0, true, 2, true, 1};
    for (int layout = 0; layout < 2; ++layout) {
        QList<FmtGraph>& graphs = layout == 0 ? f.HyoshiGraph : f.TankaGraph;
        QList<FmtText>& texts = layout == 0 ? f.HyoshiText : f.TankaText;
        for (int i = 0; i < 1000; ++i) {
            FmtGraph g;
            g.GKbn = i % 3;
            // 37 shares no factor with 180 and 53 none with 270, so the positions scatter without
            // a random generator and are the same in each run. X stays within 10 to 189 and Y
            // within 10 to 279; i = 1 gives (47, 63).
            g.GX1 = float(10 + (i * 37) % 180);
            g.GY1 = float(10 + (i * 53) % 270);
            // Circles (GKbn 2) are given by GR, so their second point is zero; the other kinds use
            // the point and leave GR zero. An even i adds no height, an odd one 3 to 17: i = 1
            // runs from (47, 63) to (53, 67).
            g.GX2 = g.GKbn == 2 ? 0 : g.GX1 + float(5 + i % 20);
            g.GY2 = g.GKbn == 2 ? 0 : g.GY1 + float(i % 2 == 0 ? 0 : 3 + i % 15);
            g.GR = g.GKbn == 2 ? float(2 + i % 8) : 0;
            g.GFillStyle = i % 10 == 0 ? 4 : 1;
            g.GDrawWidth = 1 + i % 3;
            graphs.append(g);
            FmtText t;
            t.TKbn = i % 4 == 0 ? 1 : 0;
            t.TText = QStringLiteral("工事名称%1").arg(i);
            t.TDatMei = QStringLiteral("工事場所");
            t.TName = i % 2 ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
            t.TSize = float(9 + i % 3);
            t.THPos = i % 3;
            // Texts have multipliers of their own, which spreads them independently of the
            // figures: X 5 to 204, Y 5 to 289.
            t.TX = float(5 + (i * 29) % 200);
            t.TY = float(5 + (i * 31) % 285);
            texts.append(t);
        }
    }
    return f;
}

// Returned by value, so a benchmark can edit its record without changing the data of the next one.
FormatEditorSession session()
{
    FormatEditorSession s;
    s.fmt = generated();
    s.editedName = QStringLiteral("生成");
    s.settings.textName = QStringLiteral("ＭＳ Ｐ明朝");
    s.settings.textSize = 11;
    // The rectangle counts 15 units to the pixel: 13500 / 15 = 900 and 16500 / 15 = 1100.
    s.settings.windowRect = QRect(300, 300, 13500, 16500); // 900 × 1100 pixels
    return s;
}

// Each iteration builds a new editor, since opening is what is measured. Only hide() is left out
// of the time; the destructor runs at the end of the loop body, after ResumeTiming, and so counts.
void BM_OpenToFirstPaint(benchmark::State& state)
{
    FormatEditorSession s = session();
    for (auto _ : state) {
        frmOstrel editor(s);
        editor.show();
        // Delivers the events that show() queued, so the window is set up before its canvas is
        // painted.
        QApplication::processEvents();
        editor.canvas(0)->repaint();
        benchmark::DoNotOptimize(editor.canvas(0)->layer().constBits());
        state.PauseTiming();
        editor.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DragStep(benchmark::State& state)
{
    FormatEditorSession s = session();
    frmOstrel editor(s);
    editor.show();
    QApplication::processEvents();
    FormatCanvas* canvas = editor.canvas(0);
    // A box of the layout, caught on its left side and dragged to and fro.
    const GraphOnScreen box = editor.screen(0).graphs[1];
    // box is a copy taken before the drag, so grip keeps the starting position while the figure
    // moves. Half the height keeps the point away from the corners.
    const QPoint grip(int(box.x1), int((box.y1 + box.y2) / 2));
    // Sends the event straight to the canvas and returns once it is handled. button is the one
    // that changed, held the ones down afterwards: a move passes NoButton with the left button
    // held, the release LeftButton with none held.
    auto send = [canvas](QEvent::Type type, QPoint at, Qt::MouseButton button,
                         Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // A first move of one pixel gets the drag going before the timing starts.
    send(QEvent::MouseMove, grip + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // The offsets sweep 40 pixels across and 20 down and repeat after 800 steps; step 85 gives
        // (5, 2). Two successive points always differ, so no step is a move to the same place.
        const QPoint at = grip + QPoint(step % 40, (step / 40) % 20);
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        canvas->repaint();
        ++step;
    }
    send(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_HitTestOverAllElements(benchmark::State& state)
{
    const FmtRecord f = generated();
    // The same 900 by 1100 pixels as the session's window, but without creating one.
    const ScreenScale scale(900, 1100, 1, 15, 15);
    LayoutOnScreen screen;
    // Converted once before the loop, so only HitTest is timed. It takes the record's lists and
    // the screen lists together, so both must come from the same record.
    GraphsToScreen(f.HyoshiGraph, scale, screen.graphs);
    TextsToScreen(f.HyoshiText, scale, screen.texts);
    // A point that no element covers, so every one is tried.
    const QPointF miss(-50, -50);
    for (auto _ : state)
        benchmark::DoNotOptimize(HitTest(miss, f.HyoshiGraph, f.HyoshiText, screen));
}
BENCHMARK(BM_HitTestOverAllElements)->Unit(benchmark::kMicrosecond);

// Checks the two buttons in turn, landscape first. Checking a radio button that is already checked
// emits no signal, so repeating one of them would measure only the repaint.
void BM_SwitchOrientation(benchmark::State& state)
{
    FormatEditorSession s = session();
    frmOstrel editor(s);
    editor.show();
    QApplication::processEvents();
    // Found by object name: findChild returns null for an unknown one, so a rename in the form has
    // to be followed here.
    auto* tate = editor.findChild<QRadioButton*>(QStringLiteral("optTate"));
    auto* yoko = editor.findChild<QRadioButton*>(QStringLiteral("optYoko"));
    bool landscape = false;
    for (auto _ : state) {
        landscape = !landscape;
        (landscape ? yoko : tate)->setChecked(true);
        editor.canvas(0)->repaint();
    }
}
BENCHMARK(BM_SwitchOrientation)->Unit(benchmark::kMillisecond)->Iterations(20);

// The unit-price sheet's test preview of a format with 500 figures and 500
// texts: recorded with the sample data, put into a document and shown fitted
// in the preview window, to its first painted page.
void BM_SheetTestPreview(benchmark::State& state)
{
    FmtRecord f = generated();
    f.TankaGraph = f.TankaGraph.mid(0, 500);
    f.TankaText = f.TankaText.mid(0, 500);
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[std::size_t(i)];
        // Orders run from 1 to 8 and widths from 10 to 17, so the eight columns all differ.
        c.HyoujiJun = i + 1;
        c.KihonMeisyo = c.HyoujiMeisyo = QString::fromUtf8(names[i]);
        c.TName = c.dName = QStringLiteral("ＭＳ 明朝");
        c.TSize = c.dSize = 9;
        c.KoumokuHaba = 10 + i;
    }
    for (auto _ : state) {
        // Recording the pages belongs to the measured time, so they are made again in each
        // iteration.
        const auto pages = Print::SheetPages(f);
        CLayer doc;
        doc.MappingFlag = false;
        doc.PaperOrientation = 1;
        doc.OutType(1);
        doc.PreviewZoom = CLayer::Zoom::Double;
        doc.CountLimit = Print::kCountLimit;
        // Page numbers start at 1 and the vector at 0, hence k - 1. The page is added before its
        // layer, and the layer before its content.
        for (int k = 1; k <= int(pages.size()); ++k) {
            doc.AddPage();
            doc.AddLayer(k, 1);
            doc.SetLayer(k, 1, pages[std::size_t(k - 1)]);
        }
        doc.PaperSize(9);
        // The preview is given a pointer to doc. Being declared later it is destroyed first, so
        // the pointer stays valid for its whole life.
        frmPrev preview(&doc);
        preview.resize(900, 1000);
        preview.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(preview.sheetImage().constBits());
        state.PauseTiming();
        preview.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SheetTestPreview)->Unit(benchmark::kMillisecond)->Iterations(10);

// Edit commands on a layout of 2,000 elements, each to its repainted layout:
// paste (the new element drawn alone), delete (the layout drawn again) and
// properties on a selected text (screen values and layout drawn again).
void BM_RedrawAfterPasteAndDelete(benchmark::State& state)
{
    FormatEditorSession s = session();
    frmOstrel editor(s);
    editor.show();
    QApplication::processEvents();
    // Arg(0) times paste, Arg(1) delete.
    const bool deleting = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        Selection clip;
        clip.kind = kGraph;
        clip.index = 1;
        clip.graph = s.fmt.HyoshiGraph[1];
        s.clipboard = clip;
        if (deleting) {
            // An untimed paste gives the delete an element of its own: 1,000 figures become 1,001
            // and the selection is set to the new last one, index 1000. The timed delete then
            // brings the count back to 1,000.
            editor.editCommand(2);
            Selection last = clip;
            last.index = int(s.fmt.HyoshiGraph.size()) - 1;
            s.selection = last;
        }
        state.ResumeTiming();
        // The commands as 削除 and 貼り付け call them.
        editor.editCommand(deleting ? 3 : 2);
        editor.canvas(0)->repaint();
        if (!deleting) {
            state.PauseTiming();
            // Takes the pasted figure out of the record again, so the layout does not grow from
            // one iteration to the next.
            s.fmt.HyoshiGraph.removeLast();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RedrawAfterPasteAndDelete)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_RedrawAfterProperties(benchmark::State& state)
{
    FormatEditorSession s = session();
    frmOstrel editor(s);
    editor.show();
    QApplication::processEvents();
    auto* properties = editor.findChild<QAction*>(QStringLiteral("mnuProperty"));
    for (auto _ : state) {
        state.PauseTiming();
        // Set anew with a fresh copy of text 3, so each iteration opens the dialog on the same
        // element in its current state.
        Selection text;
        text.kind = kText;
        text.index = 3;
        text.text = s.fmt.HyoshiText[3];
        s.selection = text;
        state.ResumeTiming();
        // Queued before trigger(), because a modal dialog keeps trigger() from returning until it
        // is closed; the dialog's own event loop then runs accept().
        QTimer::singleShot(0, editor.propertyDialog(),
                           [&editor] { static_cast<QDialog*>(editor.propertyDialog())->accept(); });
        properties->trigger();
        editor.canvas(0)->repaint();
    }
}
BENCHMARK(BM_RedrawAfterProperties)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
