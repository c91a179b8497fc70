#pragma once

#include <QSizeF>

class CLayer;
class QString;

// What a document needs of the printer and the screen. Pages are made and
// written to PDF files by the page library alone; the printer, the preview
// and printing belong to the window half above it, which installs itself
// here when it loads. Without it a program has no printer: pages stand in
// their own orientation on the paper of a PDF and can be neither previewed
// nor printed.
class LayerOutput
{
public:
    virtual ~LayerOutput() = default;

    // 1 upright, 2 lying.
    [[nodiscard]] virtual int printerOrientation() const = 0;
    // The current printer's printable area in 0.1 mm, in its orientation.
    [[nodiscard]] virtual QSizeF printableArea() const = 0;
    // Shows pages m_StartPage … m_EndPage of the document, modally.
    virtual void preview(CLayer& document, const QString& caption) = 0;
    // Prints pages start … end (a valid range) on the current printer; true
    // when every page went out.
    virtual bool print(CLayer& document, int start, int end) = 0;
};

// Installs the output every document goes through and returns the one it
// replaces; nullptr for none.
LayerOutput* setLayerOutput(LayerOutput* output);
[[nodiscard]] LayerOutput* layerOutput();
