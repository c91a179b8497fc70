#pragma once

#include "pricemaint/core/TanSrhRec.h"

#include <QString>

class QWidget;

namespace TanSrh {

// Searches the unit-price search files for a price to replace `source` and
// lets the user settle it. True with the adopted record in `result`; false
// with `result` emptied when the search was cancelled, or untouched when
// there is no search file. importDb is the price-book import's Kbimport.inf,
// tmpPath the client folder.
bool SearchTanka(const TanSrhRec& source, TanSrhRec& result, const QString& importDb,
                 const QString& tmpPath, QWidget* parent = nullptr);

} // namespace TanSrh
