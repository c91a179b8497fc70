#pragma once

#include "pricelib/ui/PrtWindowBase.h"

class CSekou;

namespace Melwick {

// "施工単価印刷": the sheet of the construction unit price open in the
// construction unit-price editor.
class frmVrkPrtSekoTan : public PrtWindowBase
{
    Q_OBJECT

public:
    explicit frmVrkPrtSekoTan(QWidget* parent = nullptr);

    CSekou* dat = nullptr;

protected:
    qint32 printNow(bool preview, const QString& formatName) override;
};

} // namespace Melwick
