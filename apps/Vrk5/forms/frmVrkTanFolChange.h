#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

// Chooses the set unit price of a job (設定単価変更): three unit-price
// folders, picked by the name of a row of the set-unit-price table. It closes
// with OK only when the three unit-price databases exist, and offers to
// register a folder triple that no row holds.
class frmVrkTanFolChange : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTanFolChange(QWidget* parent = nullptr);
    ~frmVrkTanFolChange() override;

    // In: the job's folders; out after OK: the chosen ones.
    QString corvanfol;
    QString sekotanfol;
    QString kisotanfol;

    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the dialog modally and returns Status.
    int showModal();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void fillTitles();
    void cboTitle_Click(int index);
    void cmdTblEdit_Click();
    void cmdOK_Click();
    void offerRegistration();

    QComboBox* cboTitle = nullptr;
    QPushButton* cmdTblEdit = nullptr;
    std::array<QLineEdit*, 3> txtFol{}; // txtCorvanFol, txtSekotanFol, txtKisotanFol
    std::array<QPushButton*, 2> cmdOK{};

    int status_ = 2;
};
