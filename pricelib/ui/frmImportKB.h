#pragma once

#include "base/ui/FormDialog.h"

#include <QByteArray>
#include <QString>

#include <array>

class CVrkBunrui;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "建設物価データの取込": brings the items of a 建設物価 price-book file into
// the current basic unit prices of one Tan.ktd (KbImport.h). The opener sets
// the inputs and shows it modally; it closes itself after a successful
// import and stays open after a failed one.
//
// While 件数 or 実　行 runs, every control but キャンセル is disabled and a
// progress bar shows the items taken; キャンセル (or Esc, or the close box)
// stops the run, leaves the database as it was and closes the window.
class frmImportKB : public FormDialog
{
    Q_OBJECT

public:
    explicit frmImportKB(QWidget* parent = nullptr);
    ~frmImportKB() override;

    // Kbimport.inf, the set's Tan.ktd and the password of both.
    QString pImportDBName;
    QString KisotanDBName;
    QString pass;
    // Accepted and not used: the import writes no scratch files.
    QString TmpPath;
    QString KbTaniTbName;
    QString KbDaiTbName;
    // The classification trees; its tree 2 (建設物価) lists the major
    // classes. Not owned; none leaves the list empty.
    CVrkBunrui* Bunrui = nullptr;

    // The chosen file, as 参照 takes it once the picker returned a path.
    void chooseFile(const QString& path);
    // The buttons, as a click runs them.
    void cmdSearch_Click();
    void cmdOK_Click();

    // The count of the last 件数.
    [[nodiscard]] qint64 lastCount() const { return count_; }
    [[nodiscard]] bool isRunning() const { return running_; }

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return imported_ ? Accepted : Rejected; }

private:
    void cmdBrose_Click();
    void cmdBunruiReset_Click();
    void cmdOpt_Click();
    void cmdCancel_Click();
    void setFileText(const QString& path);
    void optSearch_Click();
    void optType_Click();
    void beginRun(const QString& status);
    void endRun();
    // Lets the window answer during a run; false once キャンセル was pressed.
    bool keepRunning(qint64 items);
    [[nodiscard]] bool wholeFile() const;

    QLabel* lblFile = nullptr;
    QPushButton* cmdBrose = nullptr;
    QLabel* lblYYMM = nullptr;
    QLabel* lblToshi = nullptr;
    QGroupBox* fraSearch = nullptr;
    std::array<QRadioButton*, 2> optSearch{};
    QListWidget* lstBunrui = nullptr;
    QLabel* lblCaution = nullptr;
    QPushButton* cmdBunruiReset = nullptr;
    QPushButton* cmdSearch = nullptr;
    std::array<QRadioButton*, 2> optType{};
    QPushButton* cmdOpt = nullptr;
    QGroupBox* fraMsg = nullptr;
    QLabel* picMsg = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblNum = nullptr;
    QProgressBar* progress = nullptr;

    QString file_;
    QByteArray firstLine_;
    qint64 count_ = 0;
    bool running_ = false;
    bool cancelRequested_ = false;
    bool imported_ = false;
    bool closeAfterRun_ = false;
};

// "ｵﾌﾟｼｮﾝ": which fields besides the price 互換ﾓｰﾄﾞ updates. It edits the
// process-wide options record (kbImportOptions) when 閉じる is pressed.
class frmKbOption : public FormDialog
{
    Q_OBJECT

public:
    explicit frmKbOption(QWidget* parent = nullptr);
    ~frmKbOption() override;

    void cmdEnd_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Accepted; }
    void reject() override;

private:
    class QCheckBox* chkUpdFld = nullptr;
    QListWidget* lstUpdate = nullptr;
    QPushButton* cmdEnd = nullptr;
};
