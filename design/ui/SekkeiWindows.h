#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class CVrkKeihi;
class CVrkSearchString;
class CVrkSekkei;
class CVrkTanka;
class QWidget;
class SearchTarget;

// The windows the design-document editors open that live elsewhere, by the
// name the system gives them. A command whose window is not registered here
// stays disabled, marked as not yet available; a window becomes available
// by one add() line in available(). Tests build a table of their own with
// fakes.
class SekkeiWindows
{
public:
    enum class Id {
        frmVrkGou,                 // 単価番号付与; Status 6 when numbered
        frmVrkKosyuYogo,           // work-term picker; text out
        frmVrkTaniSel,             // unit picker; text in/out; 1 OK, 2 cancel
        ShowBunruiDlg,             // classification picker; kind, code in/out
        ShowPrinterSetup,          // PrtDlgApi.ShowPrinterSetup
        frmVrkPrtTankahyo,         // 単価表印刷 of one sheet (tanka, dataKey)
        PrintHyoInp,               // the table-input document's print
        frmVrkKeihiKeisan1,        // overhead input of the table-input editor; kind = KeihiType
        // 金額修正 of the table-input editor, as frmVrkKeihiKeisan1: keihi and
        // its side in index; -1 when adopted into keihi.
        frmVrkKeihiKeisan2,
        frmVrkSekkeiHosei,         // labour surcharge and machine-loss correction
        frmJktHyoSel,              // conditional table selector
        frmVrkSekkeiJoken,         // condition input
        frmVrkSekou,               // construction unit-price editor
        frmVrkKisotanEdit,         // basic unit-price editor
        frmVrkGaicyuSet,           // subcontract setting
        frmVrkKisoIkkatuTankaRepl, // bulk unit-price replacement; Status 6 when replaced
        // TanSrh.SearchTanka: the source row is row 1 of tanka's side kind;
        // on adoption (1) it holds the adopted name, spec, unit, price, 摘要.
        SearchTanka,
        frmVrkSearch,              // find dialog over searchTarget with searchParam
        PrintSekkeisyoCover,       // 表紙印刷: the cover of sekkei, previewed
        frmVrkFileSet,             // CSV file name: text out; 1 OK, 2 cancelled
        // Sheets built from conditional unit-price tables, with sekkei, tanka
        // and kind = the unit-price setting method. The first builds the
        // working sheet of a new sheet: 0 store it, -1 cancelled, other values
        // an error. The second re-creates the selected sheet after its own
        // checks and question: 0 re-created, other values unchanged.
        JokenTankaMake,
        JokenTankaReNew,
        // (both registered by design/ui/joken at start-up)
        // Not a window: reloads the work classification and the machine-loss
        // table of the current conditional unit-price folder.
        LoadKosyuSonryo,
    };

    // What a design window hands over, and what comes back in it.
    struct Call
    {
        CVrkSekkei* sekkei = nullptr;
        CVrkTanka* tanka = nullptr;
        QString dataKey;
        QString caption;
        QString text;
        QString code;
        int kind = 0;
        int status = 0;
        SearchTarget* searchTarget = nullptr;
        CVrkSearchString* searchParam = nullptr;
        // PrintHyoInp: the grid rows as printed (level names, 規格, 数量,
        // 単位, 単価, 金額, 備考).
        QList<QStringList> rows;
        // The job's unit-price editors: the design side is kind, the price
        // is entry index (1-based) of the side's collection, method the
        // unit-price setting method; frmVrkSekou takes the labour surcharge
        // from tanka's side.
        int index = 0;
        qint32 method = 0;
        // frmVrkSekou from the level view: FirstKaisoFukasa, the depth of
        // the price's node (0 elsewhere).
        int depth = 0;
        // The overhead windows: the job's records, the side in index.
        CVrkKeihi* keihi = nullptr;
    };

    // Shows the window modally over parent and returns its result (its
    // Status where it has one).
    using Opener = std::function<int(QWidget* parent, Call& call)>;

    // The windows that exist in this build.
    [[nodiscard]] static SekkeiWindows available();
    // Windows of the layers above the design windows register here when the
    // program starts; available() hands them out with its own.
    static void install(Id id, Opener opener);

    void add(Id id, Opener opener);
    void remove(Id id);
    [[nodiscard]] bool has(Id id) const;
    // The window's result; 0 when it is not registered.
    int open(Id id, QWidget* parent, Call& call) const;

    // The tooltip of a command whose window is missing.
    [[nodiscard]] static QString notYetAvailable();

private:
    std::map<Id, Opener> openers_;
};
