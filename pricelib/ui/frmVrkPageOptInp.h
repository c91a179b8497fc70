#pragma once

#include "report/ui/PageOptForm.h"

#include <QString>

namespace Melwick {

// The library's page-number options: [単価エクスプローラ] 頁付与スタイル and
// 頁付与位置 of the client ini Cini, through CVrkKitei (nothing is written to
// an ini that does not exist).
class frmVrkPageOptInp : public PageOptForm
{
    Q_OBJECT

public:
    explicit frmVrkPageOptInp(QWidget* parent = nullptr);

    QString Cini;

protected:
    [[nodiscard]] PageOptValues loadOptions() override;
    [[nodiscard]] bool saveOptions(const PageOptValues& values) override;
};

} // namespace Melwick
