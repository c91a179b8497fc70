#pragma once

#include "apps/Ostrel/formatedit/frmHeadFoot.h"

// "フッタ設定": how far below the table body and in which font the footer is
// printed. Where across the page it goes is a print option, so its place
// stays as loaded.
class frmFooter : public frmHeadFoot
{
    Q_OBJECT

public:
    frmFooter(FmtHeadFoot& footer, frmPropertySet& properties, QWidget* parent = nullptr);
};
