#pragma once

#include "apps/Vrk5/app/frmVrkMainWindows.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

class CVrkKojiTitle;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The main window (土木工事積算システム): the summary of the current job and
// the dispatch of every task. It owns the current job (gKojiFol,
// gKojiHozonmei) and writes it to the client ini whenever it changes and when
// the window closes. A job task runs after the guards it needs and with the
// job's in-use flag set for as long as its window is open.
//
// The start routine shows the start-up splash (frmVrkVer) before it creates
// this window.
class frmVrkMain : public QMainWindow
{
    Q_OBJECT

public:
    enum Task {
        TaskKojiSet = 0,
        TaskSekkeiKosei = 1,
        TaskSekkeiSakusei = 2,
        TaskKeihi = 3,
        TaskPrint = 4,
        TaskCorvan = 5,
        TaskSekotan = 6,
        TaskKisotan = 7,
        TaskKankyo = 8,
        TaskEnd = 9,
        TaskCount = 10
    };

    // Loads the window for the current job: reads its title and fills the
    // summary. windows are the windows the tasks and menus open.
    explicit frmVrkMain(frmVrkMainWindows windows = frmVrkMainWindows::available(),
                        QWidget* parent = nullptr);
    ~frmVrkMain() override;

    // Runs a task as its button does.
    void cmdTask_Click(int index);

signals:
    // The window has closed (終了, the menu or the title bar): the program
    // ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Id = frmVrkMainWindows::Id;

    void buildMenus();
    QAction* addWindowAction(QMenu* menu, const QString& caption, const QString& name, Id id);
    void disableUnavailable(QPushButton* button, bool available);

    // Reads the current job's title. A failure is shown here and drops the
    // job (gKojiHozonmei empty), so callers go on with the summary as it then
    // is; the status is for callers that want it. A job that is there but
    // cannot be read now (no right to its folder, a share away, a damaged
    // file) stays the client ini's current job until the user chooses
    // another, so that the next start opens it again once it can be read.
    int ReadKojiTitle();
    void ShowKojiSummary();
    [[nodiscard]] bool CheckKojiEditable(const QString& caption);
    [[nodiscard]] bool CheckTankaDB(int task, const QString& caption);
    [[nodiscard]] bool CheckSystemFolder(int task, const QString& caption);
    [[nodiscard]] int SetUsedFlag(int flag, const QString& caption);
    [[nodiscard]] bool jobChosen(const QString& caption) const;

    // 詳細・修正 runs as a job task of its own.
    static constexpr int TaskSyosai = TaskCount;

    void runJobTask(int task, Id id, const QString& caption, int mode = 0);
    void runTankaTask(int task, const QString& caption);
    void openKojiSet();
    void openKankyoMenu();
    void mnuSyosai_Click();
    void mnuFolChange_Click();
    void mnuKojiClose_Click();
    void mnuBunrui_Click();
    void mnuDBHosyu_Click();
    void mnuFmtEdit_Click();
    void mnuTankaConvert_Click(int exetype);
    void mnuDBMerge_Click();
    void mnuNetInfo_Click();
    void mnuVersion_Click();
    // The window's result: what the user chose in it (changed or not, OK or
    // cancel, a unit price adopted), never a failure; every window and
    // companion program shows its own failures.
    [[nodiscard]] int openWindow(Id id, frmVrkMainWindows::Call& call);
    [[nodiscard]] int openWindow(Id id, int kind = 0);
    // For windows whose choice this window does not act on: what they change
    // they save themselves, and it is read afresh where it is used.
    void showWindow(Id id, frmVrkMainWindows::Call& call);
    void showWindow(Id id, int kind = 0);
    void changeCurrentJob(const QString& kojiFol, const QString& hozonmei);
    void writeCurrentJob();

    frmVrkMainWindows windows_;
    std::unique_ptr<CVrkKojiTitle> title_;
    // The save name of a job of gKojiFol dropped because its title could
    // not be read, while the client ini keeps naming it.
    QString unreadJob_;

    std::array<QPushButton*, TaskCount> cmdTask{};
    QPushButton* cmdSyosai = nullptr;
    QLabel* lblMituNo = nullptr;
    QLabel* lblNendo = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblHaccyusya = nullptr;
    QLabel* lblKojimei = nullptr;
    QLabel* lblKakaku = nullptr;
    QLabel* lblTanFol = nullptr;
    std::array<QLabel*, 3> lblFol{}; // 条件, 施工, 基礎 (hidden)
};
