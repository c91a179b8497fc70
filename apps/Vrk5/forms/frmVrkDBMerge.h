#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// 単価一括併合: merges the construction and basic unit prices of one set
// unit price of the set table into another, keeping or replacing the
// destination's unit prices of the same code. Both destination databases are
// merged whole or not at all.
class frmVrkDBMerge : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkDBMerge(QWidget* parent = nullptr);
    ~frmVrkDBMerge() override;

    // The set preselected as the source: the row of the set table that holds
    // these three folders.
    QString corvanfol;
    QString sekotanfol;
    QString kisotanfol;

    int showModal();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void cmdExec_Click();
    [[nodiscard]] bool checkChoice();
    void runMerge();

    QComboBox* cboSource = nullptr;
    QComboBox* cboDest = nullptr;
    QRadioButton* optKeep = nullptr;
    QRadioButton* optOverwrite = nullptr;
    QLabel* lblCurrent = nullptr;
    QLineEdit* txtCurrent = nullptr;
    QProgressBar* prgMerge = nullptr;
    QPushButton* cmdExec = nullptr;
    QPushButton* cmdCancel = nullptr;
};
