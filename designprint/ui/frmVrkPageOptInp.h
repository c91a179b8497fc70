#pragma once

#include "report/ui/PageOptForm.h"

// The main program's page-number options: the process-wide record, stored in
// the client ini for every later print.
class frmVrkPageOptInp : public PageOptForm
{
    Q_OBJECT

public:
    explicit frmVrkPageOptInp(QWidget* parent = nullptr);

protected:
    [[nodiscard]] PageOptValues loadOptions() override;
    [[nodiscard]] bool saveOptions(const PageOptValues& values) override;
};
