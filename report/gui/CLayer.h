#pragma once

#include "platform/io/FileWrite.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class MakeMeta;
class QPainter;
class QWidget;

// Where a page stands on its target, in percent of the target's width and
// height.
struct PagePlacement
{
    double ox = 0;
    double oy = 0;
    double zw = 100;
    double zh = 100;
};

// The placement of a W × H page (0.1 mm) on a printable area of A × B
// (0.1 mm) by OutType: 0 actual size at the margins, 1 stretched over the
// whole area, 2 fitted keeping its proportions, centred on the free axis and
// shifted by the margins.
[[nodiscard]] PagePlacement placePage(int outType, double w, double h, double a, double b,
                                      double merginX, double merginY);

// The document of one report run: pages numbered from 1, each a stack of
// layers numbered from 1, each layer holding a recorded page and how it is
// placed. Reports add their pages and ask for a preview or a print on the
// current printer; the preview plays single pages onto its sheet and writes
// PDF files. Previews and printing go through the LayerOutput that the window
// half installs.
class CLayer
{
public:
    struct Layer
    {
        bool SojiFlag = true;
        double ox = 0;
        double oy = 0;
        double zw = 100;
        double zh = 100;
        bool VISIBLE = true;
        std::shared_ptr<MakeMeta> meta;
        bool metaFlag = false;
        QString LayerName;
        double LayerKey = 0;
        double RealWidth = 0;
        double RealHeight = 0;
    };

    CLayer();
    ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Settings of the document.
    bool PrintEndDoc = false;
    int PaperOrientation = 1;
    bool MappingFlag = true;
    int MerginX = 0;
    int MerginY = 0;
    int PrtDlgType = 0;
    int m_StartPage = 0;
    int m_EndPage = 0;
    QWidget* hParentWnd = nullptr;
    bool PrtSettingHidden = false;
    bool DocuWorksIcon = false;
    // How a click zooms the preview: the main program's three steps
    // (×1, ×1.8, ×2.5, the clicked point brought to the middle), or the
    // library's and the format editor's two states (fitted, doubled at the
    // top left).
    enum class Zoom { Steps, Double };
    Zoom PreviewZoom = Zoom::Steps;
    // The most pages a document, and layers a page, may hold; 0 for no
    // limit. The format editor keeps its counts within 16 bits (32,767).
    int CountLimit = 0;

    // 0 while the document has no page; a set before the first page is
    // ignored.
    [[nodiscard]] int PaperSize() const;
    void PaperSize(int size);
    [[nodiscard]] int OutType() const { return outType_; }
    void OutType(int type);

    // Appends a page, or inserts one at a valid page number. Returns false in
    // every case, as it always has.
    bool AddPage(std::optional<int> page = {}, std::optional<int> orientation = {});
    bool DeletePage(int page);
    [[nodiscard]] int GetPageCount() const { return int(pages_.size()); }
    [[nodiscard]] int GetLayerCount(int page) const;
    bool AddLayer(int page, std::optional<int> layer = {});
    bool DeleteLayer(int page, int layer);
    bool MoveLayer(int page, int layer, int movePageNo, bool copyFlag = false);
    bool SetLayer(int page, int layer, std::shared_ptr<MakeMeta> meta);
    bool GetLayer(int page, int layer, std::shared_ptr<MakeMeta>& meta, bool& metaFlag) const;
    [[nodiscard]] bool ExsitMeta(int page, int layer) const;
    bool ReleaseLayer(int page, int layer);
    // The given fields of the layer; nullopt leaves a field as it is.
    bool SetLayerMapping(int page, int layer, std::optional<bool> sojiFlag = {},
                         std::optional<double> ox = {}, std::optional<double> oy = {},
                         std::optional<double> zw = {}, std::optional<double> zh = {},
                         std::optional<bool> visible = {});
    [[nodiscard]] const Layer* layerAt(int page, int layer) const;
    [[nodiscard]] int PageOrientation(int page) const;
    void PageOrientation(int page, int orientation);
    [[nodiscard]] bool DocWorksDeskInstalled() const { return false; }

    // Plays the page's visible layers onto a painter whose target measures
    // target (device units), placed as on a printable area of printable
    // (0.1 mm). The short form takes the current printer's printable area.
    bool Disp(int page, QPainter& painter, const QSizeF& target) const;
    bool Disp(int page, QPainter& painter, const QSizeF& target, const QSizeF& printable) const;

    // Opens the preview; true when it was shown.
    bool Preview(const QString& caption, std::optional<int> start = {},
                 std::optional<int> end = {});
    // Prints pages start … end on the current printer; true when every page
    // went out. A printer that refuses a page stops the run with a message.
    bool PrintOut(bool message = true, std::optional<int> start = {}, std::optional<int> end = {});
    // Writes pages start … end to a PDF file: A4 in the orientation the
    // pages print in, each page placed as on a printer, its text as drawn for
    // readers that search or copy it. False, after a message naming the
    // cause, when the file cannot be written; a file of that name stays as it
    // was.
    bool WritePdf(const QString& path, int start, int end) const;
    // The same without a message: what the writing came to (61 the disk is
    // full, 57 a device I/O error, 76 no such folder, 75 any other refusal).
    [[nodiscard]] io::WriteResult writePdfFile(const QString& path, int start, int end) const;

    // The orientation the pages print in: PaperOrientation with mapping,
    // else the printer's.
    [[nodiscard]] int outputOrientation() const;

private:
    struct Page
    {
        int orientation = 1;
        std::vector<Layer> layers;
    };
    [[nodiscard]] bool validPage(int page) const { return page >= 1 && page <= GetPageCount(); }
    [[nodiscard]] bool validLayer(int page, int layer) const;
    [[nodiscard]] bool checkRange(int start, int end) const;

    std::vector<Page> pages_;
    int paperSize_ = 9;
    int outType_ = 0;
};
