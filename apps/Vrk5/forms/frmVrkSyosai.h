#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class CVrkKojiTitle;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The title data of one job (詳細・編集). Mode 0 makes a new job from the job
// template, 1 and 3 modify a job (3 also updates its row of the job list),
// 2 makes a copy of the job under a new save name; the job exists on disk
// only once its title is written, so a cancelled or refused save leaves
// nothing behind.
class frmVrkSyosai : public FormDialog
{
    Q_OBJECT

public:
    enum Mode { ModeNew = 0, ModeModify = 1, ModeCopy = 2, ModeModifyMain = 3 };

    explicit frmVrkSyosai(QWidget* parent = nullptr);
    ~frmVrkSyosai() override;

    // Shows the form for the job (kojiFol, hozonmei) and returns 6 when the
    // title was saved, 7 otherwise. After a save in modes 0 and 2 hozonmei
    // holds the new job's save name.
    static int FormShow(QWidget* parent, const QString& kojiFol, QString& hozonmei, int mode);

    // Fills every control from the record.
    void DispData(const CVrkKojiTitle& title);

    // The name of the set unit price with these three folders (letter case
    // aside), else "名称非設定".
    [[nodiscard]] static QString GetTanFolTitle(const QString& corvanfol, const QString& sekotanfol,
                                                const QString& kisotanfol);

    [[nodiscard]] int Status() const { return status_; }

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    [[nodiscard]] QLineEdit* box(const char* name) const;
    void showFolders(const QString& corvanfol, const QString& sekotanfol,
                     const QString& kisotanfol);
    void cmdTanChange_Click();
    void cmdKitei_Click();
    void leaveDate(int field);
    void leaveCombo(QComboBox* combo);
    void refuse(const QString& text, int page, QWidget* focus);
    [[nodiscard]] bool save();
    [[nodiscard]] bool storeFields();
    // A date box as a refusal names it ("工期（自）の月").
    [[nodiscard]] static QString dateName(int field);
    void setModified() { modified_ = true; }

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtDataMei = nullptr;
    QLabel* lblKjFol = nullptr;
    std::array<QLabel*, 3> lblFol{}; // lblJkFol, lblStFol, lblKtFol
    QLabel* lblFolTableTitle = nullptr;
    QPushButton* cmdTanChange = nullptr;
    QLabel* lblKojiKakaku = nullptr;
    QLabel* lblZei = nullptr;
    QLabel* lblKojihi = nullptr;
    std::array<QLabel*, 2> lblNengou{};
    QComboBox* cboSekoKubun = nullptr;
    QComboBox* cboKeihiType = nullptr;
    QLabel* lblKeihiType = nullptr;
    QComboBox* cboTanto = nullptr;
    QWidget* fraYosan = nullptr;
    QWidget* pic2 = nullptr;
    QPushButton* cmdKitei = nullptr;
    QPushButton* cmdClose = nullptr;
    std::vector<QLineEdit*> boxes_; // one a text field, in field order

    std::unique_ptr<CVrkKojiTitle> title_;
    QString kojiFol_;
    QString hozonmei_;
    int mode_ = ModeNew;
    int status_ = 7;
    bool modified_ = false;
};
