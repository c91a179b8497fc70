#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

// The windows and programs the main window opens, by the name the system
// gives them. The main window offers a task or a menu entry only when its
// window is registered here; one that is not is shown, disabled, as not yet
// available. A window becomes available by adding it to available().
class frmVrkMainWindows
{
public:
    enum class Id {
        // Job tasks: they get the job and return 6 when data was changed or
        // saved, 7 otherwise.
        frmVrkKojiSet,        // in/out: kojiFol, hozonmei; 0 or a failed list read
        frmVrkSekkeisyoKosei, // 設計書構成
        frmVrkSekkeiMain,     // 設計書作成, tree-and-grid editor
        frmVrkSekkeiHyoInp,   // 設計書作成, table-input editor
        ShowKeihiKeisan,      // 経費計算 (VrkKeihi.ShowKeihiKeisan)
        frmVrkPrtSekkei,      // 設計書印刷
        frmVrkSyosai,         // 詳細・修正 (mode 3)
        // Unit prices: kind = the explorer mode; the three folders of the job.
        ExploreTanka, // VrkSekkeiCom.ExploreTanka; 1 when a unit price was adopted
        Quillet,      // the conditional unit-price editor program
        // Job folder change: in kojiFol the proposed folder; 1 with the chosen
        // one in kojiFol, anything else when cancelled.
        frmVrkFolderSet,
        // Maintenance and options; kind as each names.
        PrinterSetup, // PrtDlgApi.ShowPrinterSetup
        frmVrkKaisya,
        EditItemTable, // kind = table index 0 to 6; 1 when saved
        frmVrkKosyuYogo,
        ShowBunruiDlg, // VrkSubFromVrk4.ShowBunruiDlg in edit mode
        frmFolTable,
        TableBackup,
        TableRestore,
        frmVrkTankaConvert, // kind = exetype 11, 12, 13; kojiFol = MotoFol
        frmVrkDBMerge,      // the three folders
        frmVrkDBHosyu,      // kind = exetype; kojiFol = InitFol
        frmVrkKiteiInp,
        frmVrkPrtHyomeiFootInp,
        frmVrkPageOptInp,
        Ostrel, // the report format editor program
        frmVrkFmtSel,
        frmVrkKisotanUpd,
        frmVrkKieihiKihonTbl,
        frmVrkKeihiEdit,
        frmVrkKieihiKihonTblN,
        frmVrkKeihiEditN,
        frmVrkKeihiParamDownload, // kind = KeihiType 1 or 2
        frmVrkNetTankaInfo,
        Manual,   // the online manual
        HomePage, // the maker's home page
    };

    // What the main window hands a window, and what comes back in it.
    struct Call
    {
        QString kojiFol;
        QString hozonmei;
        int kind = 0;
        QString corvanfol;
        QString sekotanfol;
        QString kisotanfol;
    };

    // Shows the window modally over parent and returns its result.
    using Opener = std::function<int(QWidget* parent, Call& call)>;

    // The windows that exist in this build.
    [[nodiscard]] static frmVrkMainWindows available();

    void add(Id id, Opener opener);
    void remove(Id id);
    [[nodiscard]] bool has(Id id) const;
    // The window's result; 0 when it is not registered.
    int open(Id id, QWidget* parent, Call& call) const;

private:
    std::map<Id, Opener> openers_;
};
