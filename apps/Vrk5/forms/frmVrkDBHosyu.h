#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// データベース保守: compacts and checks one database file the user names
// (a job, a job list, a unit-price database or a report format). The file
// named is the file compacted; a file in use or a damaged one is refused and
// left as it was.
class frmVrkDBHosyu : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkDBHosyu(QWidget* parent = nullptr);
    ~frmVrkDBHosyu() override;

    // The current job's folder, kept for the caller.
    QString InitFol;
    // 1: 最適化・修復, the only kind of run.
    int exetype = 1;
    // 6 after a successful run, 7 otherwise.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the dialog modally and returns Status.
    int showModal();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void cmdRef_Click();
    void cmdExec_Click();

    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdRef = nullptr;
    QPushButton* cmdExec = nullptr;
    QPushButton* cmdCancel = nullptr;

    int status_ = 7;
};
