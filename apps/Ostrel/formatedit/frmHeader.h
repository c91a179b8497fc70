#pragma once

#include "apps/Ostrel/formatedit/frmHeadFoot.h"

// "表名位置設定": how far above the table body, where across it and in which
// font the sheet title is printed.
class frmHeader : public frmHeadFoot
{
    Q_OBJECT

public:
    frmHeader(FmtHeadFoot& header, frmPropertySet& properties, QWidget* parent = nullptr);
};
