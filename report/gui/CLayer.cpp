/*
 * Keeps a report's pages and their layers, and paints them through one routine for every target.
 * Callers add pages, then layers, then attach a MakeMeta to each layer; page and layer numbers
 * start at 1 and are checked before they index the vectors. Disp works out where each visible
 * layer stands and plays it. Preview and PrintOut check the page range and hand the document to
 * the installed LayerOutput, while the PDF path needs no such output and calls Disp itself.
 */
#include "report/gui/CLayer.h"

#include "platform/gui/Beep.h"
#include "platform/msg/MessageService.h"
#include "report/gui/LayerOutput.h"
#include "report/gui/MakeMeta.h"
#include "report/gui/PdfTextWriter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

const QString kBadRange = QStringLiteral("ページ指定が不正です");
const QString kNoPage = QStringLiteral("出力ページがありません");
// Also the answer of a program that has no printer at all.
const QString kPrinterFailed = QStringLiteral("プリンタに出力できませんでした");

// The paper of a PDF: A4 with the unprintable border of a common printer, so
// that a 2000 × 2850 page stands at actual size as it does on paper.
QPageLayout pdfLayout(int orientation)
{
    const bool lying = orientation == 2;
    // The borders turn with the paper. Upright, 210 × 297 mm less 5 and 6 mm on each side leaves
    // 200 × 285 mm; lying, it leaves 285 × 200 mm.
    const QMarginsF margins = lying ? QMarginsF(6, 5, 6, 5) : QMarginsF(5, 6, 5, 6);
    return QPageLayout(QPageSize(QPageSize::A4),
                       lying ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

QSizeF tenthsOf(const QPageLayout& layout)
{
    // Rounding to whole tenths clears floating-point residue, so upright A4 from pdfLayout comes
    // out as 2000 × 2850.
    const QRectF r = layout.paintRect(QPageLayout::Millimeter);
    return QSizeF(std::round(r.width() * 10), std::round(r.height() * 10));
}

} // namespace

PagePlacement placePage(int outType, double w, double h, double a, double b, double merginX,
                        double merginY)
{
    PagePlacement p;
    // A size that is not positive returns the default placement, the whole area, and keeps the
    // divisions below away from zero.
    if (a <= 0 || b <= 0 || w <= 0 || h <= 0)
        return p;
    switch (outType) {
    case 0:
        // Sizes become percentages of the printable area: a page 1000 wide on an area 2000 wide
        // gives zw = 50, and a margin of 100 gives ox = 5.
        p.ox = merginX / a * 100;
        p.oy = merginY / b * 100;
        p.zw = w / a * 100;
        p.zh = h / b * 100;
        break;
    case 2:
        p.ox = merginX / a * 100;
        p.oy = merginY / b * 100;
        if (h / w > b / a) {
            // The page is relatively taller than the area, so the height fills it and the width
            // follows. A 1000 × 2850 page on 2000 × 2850 gives zw = 50, and ox moves by 25 to
            // centre it.
            p.zw = 100 * (b * w) / (a * h);
            p.zh = 100;
            p.ox += (100 - p.zw) / 2;
        } else {
            p.zw = 100;
            // Here the width fills the area. A 2000 × 1425 page on 2000 × 2850 gives zh = 50, and
            // oy moves by 25.
            p.zh = 100 * (a * h) / (b * w);
            p.oy += (100 - p.zh) / 2;
        }
        break;
    // Type 1 ends here: the defaults of PagePlacement already cover the whole area, and the
    // margins play no part.
    default:
        break;
    }
    return p;
}

CLayer::CLayer() = default;
CLayer::~CLayer() = default;

int CLayer::PaperSize() const
{
    return pages_.empty() ? 0 : paperSize_;
}

void CLayer::PaperSize(int size)
{
    if (!pages_.empty())
        paperSize_ = size;
}

void CLayer::OutType(int type)
{
    if (type < 0 || type > 2) {
        MsgBox(QStringLiteral("値が不正です"), vbCritical, QStringLiteral("OutType"));
        return;
    }
    outType_ = type;
}

bool CLayer::AddPage(std::optional<int> page, std::optional<int> orientation)
{
    if (CountLimit > 0 && GetPageCount() >= CountLimit)
        return false;
    Page p;
    // An orientation that is missing or anything other than 2 becomes 1.
    p.orientation = orientation == 2 ? 2 : 1;
    if (!page)
        pages_.push_back(std::move(p));
    else if (validPage(*page))
        pages_.insert(pages_.begin() + (*page - 1), std::move(p));
    return false;
}

bool CLayer::DeletePage(int page)
{
    if (!validPage(page))
        return false;
    // The pages behind the deleted one move up, so their numbers drop by one.
    pages_.erase(pages_.begin() + (page - 1));
    return true;
}

int CLayer::GetLayerCount(int page) const
{
    return validPage(page) ? int(pages_[page - 1].layers.size()) : 0;
}

bool CLayer::validLayer(int page, int layer) const
{
    return validPage(page) && layer >= 1 && layer <= GetLayerCount(page);
}

bool CLayer::AddLayer(int page, std::optional<int> layer)
{
    if (!validPage(page))
        return false;
    auto& layers = pages_[page - 1].layers;
    if (CountLimit > 0 && int(layers.size()) >= CountLimit)
        return false;
    if (!layer) {
        layers.emplace_back();
        return true;
    }
    // One past the last layer is allowed and appends; such a layer has no predecessor to take
    // labels from.
    if (*layer < 1 || *layer > int(layers.size()) + 1)
        return false;
    Layer fresh;
    if (*layer <= int(layers.size())) {
        // The new layer keeps the labels of the one whose place it takes.
        const Layer& old = layers[*layer - 1];
        fresh.LayerName = old.LayerName;
        fresh.LayerKey = old.LayerKey;
        fresh.RealWidth = old.RealWidth;
        fresh.RealHeight = old.RealHeight;
    }
    // The labels are copied before this insertion because it can move the vector's elements and
    // leave the reference to the old layer dangling.
    layers.insert(layers.begin() + (*layer - 1), std::move(fresh));
    return true;
}

bool CLayer::DeleteLayer(int page, int layer)
{
    if (!validLayer(page, layer))
        return false;
    auto& layers = pages_[page - 1].layers;
    layers.erase(layers.begin() + (layer - 1));
    return true;
}

bool CLayer::MoveLayer(int page, int layer, int movePageNo, bool copyFlag)
{
    if (!validLayer(page, layer) || !validPage(movePageNo) || movePageNo == page)
        return false;
    // The copy goes on top of the target page's stack and shares the same MakeMeta, since only the
    // pointer is copied. Excluding the same page above also means the vector being extended is
    // never the one being read.
    pages_[movePageNo - 1].layers.push_back(pages_[page - 1].layers[layer - 1]);
    if (!copyFlag)
        (void)DeleteLayer(page, layer);
    return true;
}

bool CLayer::SetLayer(int page, int layer, std::shared_ptr<MakeMeta> meta)
{
    if (!validLayer(page, layer))
        return false;
    Layer& l = pages_[page - 1].layers[layer - 1];
    l.meta = std::move(meta);
    // Tests the member, as the parameter has been moved from. Passing null therefore empties the
    // layer and clears the flag.
    l.metaFlag = l.meta != nullptr;
    return true;
}

bool CLayer::GetLayer(int page, int layer, std::shared_ptr<MakeMeta>& meta, bool& metaFlag) const
{
    if (!validLayer(page, layer))
        return false;
    const Layer& l = pages_[page - 1].layers[layer - 1];
    meta = l.meta;
    metaFlag = l.metaFlag;
    return true;
}

bool CLayer::ExsitMeta(int page, int layer) const
{
    return validLayer(page, layer) && pages_[page - 1].layers[layer - 1].metaFlag;
}

bool CLayer::ReleaseLayer(int page, int layer)
{
    if (!validLayer(page, layer))
        return false;
    Layer& l = pages_[page - 1].layers[layer - 1];
    if (!l.metaFlag) {
        MsgBox(QStringLiteral("指定レイヤにメタファイルは存在しません"), vbCritical);
        return false;
    }
    // Gives up only this layer's share; the recording lives on while another layer or a caller
    // still holds it.
    l.meta.reset();
    l.metaFlag = false;
    return true;
}

bool CLayer::SetLayerMapping(int page, int layer, std::optional<bool> sojiFlag,
                             std::optional<double> ox, std::optional<double> oy,
                             std::optional<double> zw, std::optional<double> zh,
                             std::optional<bool> visible)
{
    if (!validLayer(page, layer)) {
        MsgBox(QStringLiteral("レイヤ指定が不正です"), vbCritical,
               QStringLiteral("SetLayerMappingErr 設定エラー"));
        return false;
    }
    Layer& l = pages_[page - 1].layers[layer - 1];
    // The values are stored unchecked. A zw or zh of zero or less shows up later, when Disp
    // reports it and stops.
    l.SojiFlag = sojiFlag.value_or(l.SojiFlag);
    l.ox = ox.value_or(l.ox);
    l.oy = oy.value_or(l.oy);
    l.zw = zw.value_or(l.zw);
    l.zh = zh.value_or(l.zh);
    l.VISIBLE = visible.value_or(l.VISIBLE);
    return true;
}

const CLayer::Layer* CLayer::layerAt(int page, int layer) const
{
    // The pointer leads into the page's vector, so it must not be kept across calls that add, move
    // or delete layers or pages.
    return validLayer(page, layer) ? &pages_[page - 1].layers[layer - 1] : nullptr;
}

int CLayer::PageOrientation(int page) const
{
    return validPage(page) ? pages_[page - 1].orientation : 0;
}

void CLayer::PageOrientation(int page, int orientation)
{
    if (!validPage(page)) {
        ui::beep();
        return;
    }
    pages_[page - 1].orientation = orientation;
}

int CLayer::outputOrientation() const
{
    if (MappingFlag)
        return PaperOrientation;
    const LayerOutput* output = layerOutput();
    return output ? output->printerOrientation() : PaperOrientation;
}

bool CLayer::Disp(int page, QPainter& painter, const QSizeF& target) const
{
    // Without an installed output the printable area is that of the PDF paper, so both ways of
    // calling Disp still work.
    const LayerOutput* output = layerOutput();
    return Disp(page, painter, target,
                output ? output->printableArea() : tenthsOf(pdfLayout(outputOrientation())));
}

bool CLayer::Disp(int page, QPainter& painter, const QSizeF& target, const QSizeF& printable) const
{
    if (!validPage(page))
        return false;
    // Pending events run first, so that a long redraw does not freeze the
    // window; the preview guards itself against re-entry.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (const Layer& layer : pages_[page - 1].layers) {
        // Hidden layers and those without a finished recording are passed over, so a page with
        // nothing to draw still returns true.
        if (!layer.VISIBLE || !layer.meta || !layer.meta->hasPage())
            continue;
        const MakeMeta& meta = *layer.meta;
        PagePlacement p;
        bool keepAspect = false;
        // With mapping on, each layer's own percentages count and the out type, margins and
        // printable area are ignored. With it off, the layer's placement fields are ignored
        // instead.
        if (MappingFlag) {
            p = {layer.ox, layer.oy, layer.zw, layer.zh};
            keepAspect = layer.SojiFlag;
        } else {
            p = placePage(outType_, meta.MetaWidth(), meta.MetaHeight(), printable.width(),
                          printable.height(), MerginX, MerginY);
        }
        // The layers before the faulty one are already painted when this stops the page. zh must
        // be positive even where SojiFlag lets the height follow from the width.
        if (p.zw <= 0 || p.zh <= 0) {
            MsgBox(QStringLiteral("倍率が不正です"), vbCritical);
            return false;
        }
        const double vw = p.zw / 100 * target.width();
        // With the proportions kept, zh does not set the height: zw = 50 on a target 4000 wide
        // gives vw = 2000, and a 2000 × 2850 recording then gets vh = 2850.
        const double vh = keepAspect ? vw * meta.MetaHeight() / meta.MetaWidth()
                                     : p.zh / 100 * target.height();
        meta.play(painter, QRectF(p.ox / 100 * target.width(), p.oy / 100 * target.height(), vw, vh));
    }
    return true;
}

bool CLayer::checkRange(int start, int end) const
{
    if (pages_.empty()) {
        MsgBox(kNoPage, vbCritical, QStringLiteral("エラー"));
        return false;
    }
    if (end < start || !validPage(start) || !validPage(end)) {
        MsgBox(kBadRange, vbCritical, QStringLiteral("エラー"));
        return false;
    }
    return true;
}

bool CLayer::Preview(const QString& caption, std::optional<int> start, std::optional<int> end)
{
    if (pages_.empty()) {
        MsgBox(kNoPage, vbCritical, QStringLiteral("エラー"));
        return false;
    }
    if (!checkRange(start.value_or(1), end.value_or(GetPageCount())))
        return false;
    LayerOutput* output = layerOutput();
    if (!output)
        return false;
    // The range must be stored before the call, because the output receives only the document and
    // reads the pages to show from it.
    m_StartPage = start.value_or(1);
    m_EndPage = end.value_or(GetPageCount());
    output->preview(*this, caption);
    return true;
}

bool CLayer::PrintOut(bool message, std::optional<int> start, std::optional<int> end)
{
    if (!hParentWnd) {
        MsgBox(QStringLiteral("ウィンドウハンドルが設定されていません"), vbCritical,
               QStringLiteral("PrintOut"));
        return false;
    }
    if (message && MsgBox(QStringLiteral("印刷を開始します"), vbOKCancel | vbInformation,
                          QStringLiteral("印刷")) != vbOK)
        return false;
    const int first = start.value_or(1);
    const int last = end.value_or(GetPageCount());
    if (!checkRange(first, last))
        return false;
    LayerOutput* output = layerOutput();
    // Preview returns false silently in this case, while printing tells the user.
    if (!output) {
        MsgBox(kPrinterFailed, vbCritical, QStringLiteral("印刷"));
        return false;
    }
    return output->print(*this, first, last);
}

bool CLayer::WritePdf(const QString& path, int start, int end) const
{
    if (!checkRange(start, end))
        return false;
    const io::WriteResult written = writePdfFile(path, start, end);
    if (written.ok())
        return true;
    MsgBox(QStringLiteral("ﾌｧｲﾙに書き込めませんでした") + u'\n' + path + u'\n' + written.message(),
           vbCritical, QStringLiteral("PDF"));
    return false;
}

io::WriteResult CLayer::writePdfFile(const QString& path, int start, int end) const
{
    // This method can be called directly, so it repeats the range check without a message and
    // answers with a result code.
    if (end < start || !validPage(start) || !validPage(end))
        return {75, QStringLiteral("no such pages")};
    // One layout serves the whole file; the orientation stored with each page is not consulted.
    const QPageLayout layout = pdfLayout(outputOrientation());
    // Streamed beside the file and put in its place only when whole on the
    // disk, so a failure leaves an earlier file of that name as it was.
    io::FileWrite file(path);
    if (const io::WriteResult opened = file.open(); !opened.ok())
        return opened;
    PdfTextWriter pdf(file.device());
    for (int page = start; page <= end; ++page) {
        for (const Layer& layer : pages_[page - 1].layers) {
            // The same test as in Disp, so that the text handed to the PDF comes from the layers
            // that are drawn.
            if (layer.VISIBLE && layer.meta && layer.meta->hasPage())
                layer.meta->addTextTo(pdf.text());
        }
    }
    QPdfWriter& writer = pdf.writer();
    // The resolution is set before the target is measured: at 600 dots per inch, 200 mm of paper
    // is about 4724 dots.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Vrk5"));
    (void)writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancel();
        return {75, QStringLiteral("the PDF writer did not start")};
    }
    const QSizeF target(layout.paintRectPixels(writer.resolution()).size());
    // A disk that failed takes nothing more: the pages after it are not
    // drawn.
    for (int page = start; page <= end && file.result().ok(); ++page) {
        // The writer already stands on its first page after begin, so a new page is started only
        // between pages.
        if (page > start)
            (void)writer.newPage();
        (void)Disp(page, painter, target, tenthsOf(layout));
    }
    (void)painter.end();
    // Drawing has to end before the PDF is finished. If finishing fails while the file itself
    // reports no error, the file is cancelled so that an incomplete PDF is not put in place.
    if (!pdf.finish() && file.result().ok())
        file.cancel();
    return file.commit();
}
