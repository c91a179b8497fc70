#pragma once

#include "report/ui/HyomeiFootForm.h"

// The main program's table names of the five list kinds and its footer, in
// the process-wide record and the client ini; the footer history in its
// table file.
class frmVrkPrtHyomeiFootInp : public HyomeiFootForm
{
    Q_OBJECT

public:
    explicit frmVrkPrtHyomeiFootInp(QWidget* parent = nullptr);

protected:
    void loadNames() override;
    [[nodiscard]] bool saveNames() override;
    void saveHistory() override;
};
