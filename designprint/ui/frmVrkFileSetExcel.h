#pragma once

#include "designprint/ui/frmVrkFileSet.h"

// "Excel出力": where a report's workbook goes, with a guide to what the
// workbook takes over from the print settings. exetype 0 the design-document
// print window, 1 the unit-price table print window, 2 the summary sheet.
class frmVrkFileSetExcel : public frmVrkFileSet
{
    Q_OBJECT

public:
    explicit frmVrkFileSetExcel(QWidget* parent = nullptr);

    // The guide lines shown for an exetype.
    [[nodiscard]] static QStringList guideLines(qint32 exetype);

protected:
    void formLoad() override;
};
