#pragma once

#include "base/ui/FormDialog.h"

#include <array>
#include <functional>

class CCText;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The defaults dialog (既定値設定): edits gKit and, when the user saves on
// closing, writes it to the client ini and recomputes the number formats, so
// the new settings apply at once to later calculations and displays.
class frmVrkKiteiInp : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKiteiInp(QWidget* parent = nullptr);
    ~frmVrkKiteiInp() override;

    // 6 when the defaults were saved, 7 otherwise.
    [[nodiscard]] int Status() const { return status_; }

    // Shows the dialog modally and returns Status.
    int showModal();

    // The dialog of the button 設計書作成方法, which lives with the design
    // windows; without one the button stays unavailable.
    void SekTypeDialog(std::function<void(QWidget*)> dialog) { sekTypeDialog_ = std::move(dialog); }

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void fillTitles();
    void cboTitle_Click(int index);
    void cmdTblEdit_Click();
    void cmdRef_Click(int index);
    [[nodiscard]] bool validate();
    void refuse(int tab, QWidget* focus);
    [[nodiscard]] bool store();
    void setModified() { modified_ = true; }

    QTabWidget* tabK = nullptr;
    QComboBox* cboTitle = nullptr;
    QPushButton* cmdTblEdit = nullptr;
    std::array<QLineEdit*, 3> txtFol{}; // txtCorvanFol, txtSekotanFol, txtKisotanFol
    std::array<QPushButton*, 3> cmdRef{};
    QLineEdit* txtNengou = nullptr;
    QLineEdit* txtsketa = nullptr;
    QLineEdit* txttketa = nullptr;
    QLineEdit* txtkketa = nullptr;
    QComboBox* cboHasu = nullptr;
    QLabel* lblHasu = nullptr;
    QComboBox* cboDep = nullptr;
    QLabel* lblDep = nullptr;
    QLineEdit* txtZeiritu = nullptr;
    QCheckBox* chkT = nullptr;
    QPushButton* cmdSekType = nullptr;
    std::function<void(QWidget*)> sekTypeDialog_;
    QWidget* picOpt = nullptr;
    QLineEdit* txtChohyo = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdClose = nullptr;

    int status_ = 7;
    bool modified_ = false;
};
