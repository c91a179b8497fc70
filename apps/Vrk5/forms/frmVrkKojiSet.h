#pragma once

#include "base/ui/FormDialog.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class CVrkKojiListRead;
class CVrkKojiTitle;
class Grid;
class QAction;
class QLabel;
class QPushButton;

// The job selection window (工事設定): the job list of one job folder, from
// which the user chooses the current job and creates, modifies, copies,
// deletes and password-protects jobs, and changes the job folder. Each
// operation writes the job list and the job databases at once.
class frmVrkKojiSet : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKojiSet(QWidget* parent = nullptr);
    ~frmVrkKojiSet() override;

    // Shows the window for the job folder and the current job. On return the
    // two hold the window's folder and chosen job (after a cancel, as they
    // stand then: a folder change or the deletion of the current job shows).
    // 0, or the status of a job-list read that failed, in which case the
    // window was not shown and the arguments are unchanged.
    static int FormShow(QWidget* parent, QString& kojiFol, QString& hozonmei);

    // What prints the estimate-job list from the titles of every job of the
    // folder, read in list order; registered by the program when the report
    // windows are present, and 見積工事一覧表印刷 stays disabled without it.
    using JobListPrinter = std::function<void(QWidget* parent, const QString& kojiFol,
                                              const QList<CVrkKojiTitle>& titles)>;
    static void installJobListPrinter(JobListPrinter printer);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    enum Command { New, Modify, CopyModify, Delete };

    void fillGrid();
    void fillRows();
    void activateRow(int row);
    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] bool readJob(int row, const QString& caption, bool checkPassword,
                               CVrkKojiTitle& title);
    void writeList();

    void cmdOk_Click();
    void cmdM_Click(int index);
    void cmdNew();
    void cmdModify(int row);
    void cmdCopyModify(int row);
    void cmdDelete(int row);
    void cmdTanto_Click();
    void mnuFolChange_Click();
    void mnuSaiDisp_Click();
    void mnuBackUp_Click();
    void mnuRestore_Click();
    void mnuMituKojiPrt_Click();

    Grid* ssK = nullptr;
    QLabel* lblCurKojiFol = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdTanto = nullptr;
    std::array<QPushButton*, 4> cmdM{};

    std::unique_ptr<CVrkKojiListRead> list_;
    QString kojiFol_;
    QString dispFol_;
    QString hozonmei_;
};
