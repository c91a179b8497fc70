#pragma once

#include <QString>

#include <memory>
#include <vector>

class MakeMeta;
class QWidget;

namespace report {

enum class Output { Preview, Print };

// The output step every report ends with: the recorded pages (closed here if
// still recording) become pages 1 … n of one CLayer with the reports'
// settings (no mapping, stretched over the printable area, A4, a print job per
// page); the printer is turned to the orientation (1 upright, 2 lying) when it
// stands otherwise; then the pages are previewed under the caption
// "プレビュー" or printed, after the printer's question, over parent. Nothing
// happens for no page. True when the preview was shown or the pages printed.
// The library and the format editor preview with the two-state zoom; a
// countLimit above 0 is the most pages the document takes (CLayer::CountLimit).
bool OutputPages(const std::vector<std::shared_ptr<MakeMeta>>& pages, int orientation, Output how,
                 QWidget* parent, bool twoStateZoom = false, int countLimit = 0);

} // namespace report
