#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkGouParam.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/SekkeiWindows.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/ui/VrkPrt.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// "設計書印刷": the main window's task of printing the design document. The
// user ticks the cover and entries of five lists (設計内訳書, 一位単価, 施工単価,
// 共通単価, 基礎単価) for one design side and previews, prints, writes CSV or
// an Excel workbook; numbers the unit prices; chooses the format and the
// print settings. Everything prints from a print copy of the job, so nothing
// is written back to the job except the numbers, when the user asks.
class frmVrkPrtSekkei : public FormDialog
{
    Q_OBJECT

public:
    enum List { Uchiwake, Ichii, Sekou, Kyotu, Kiso, ListCount };

    explicit frmVrkPrtSekkei(QWidget* parent = nullptr,
                             SekkeiWindows windows = SekkeiWindows::available());

    // With load true the window reads the job itself and, when that fails,
    // shows why and returns the read's status without opening; otherwise it
    // prints the given document. 0 once the window was shown and closed.
    static int FormShow(QWidget* parent, bool load, const QString& kojiFol,
                        const QString& kojiHozonmei, CVrkSekkei* document = nullptr,
                        const SekkeiWindows& windows = SekkeiWindows::available());

    // The document to print; set before the window is shown.
    CVrkSekkei sekkei;

    [[nodiscard]] const CVrkSekkei& printCopy() const { return copy_; }
    [[nodiscard]] const PrtSekkeiParam& request() const { return request_; }
    [[nodiscard]] QListWidget* list(List which) const { return lists_[which]; }
    // The key of every entry of a list, in list order.
    [[nodiscard]] QStringList keys(List which) const;

    // Fills the request's targets from the ticks and selections; false after
    // "印刷対象を選択してください" when nothing is chosen.
    bool CollectTargets();

    // Where the design document's pages go, and the summary sheet's and the
    // statements'; the preview or the printer when empty.
    VrkPrtSekkeisyo::OutputStep output;
    VrkPrt::OutputStep soukatuOutput;

public slots:
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdCsv_Click();
    void cmdExcel_Click();
    void cmdGou_Click();
    void cmdOption_Click();
    void optSekkei_Click(int side);
    // 設計総括表印刷 (1) and its comparison of both sides (2).
    void cmdSoukatu_Click(int danSu);
    void cmdCyosyo_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void buildControls();
    void fillUchiwakeIchii();
    // 施工単価 and 共通単価, and 基礎単価 unless told otherwise.
    void fillTankaLists(bool withKiso = true);
    void updateCount(List which);
    void rebuildCopy();
    bool recalcCopy();
    void clearKeys();
    // Whether anything besides the cover is chosen.
    [[nodiscard]] bool tablesChosen() const;
    void run(bool preview);

    SekkeiWindows windows_;
    CVrkSekkei copy_;
    CVrkGouParam gouParam_;
    PrtSekkeiParam request_;

    QFrame* fraSekkei = nullptr;
    std::array<QRadioButton*, 2> optSekkei{};
    QCheckBox* chkHyoshi = nullptr;
    std::array<QListWidget*, ListCount> lists_{};
    std::array<QLabel*, ListCount> counts_{};
    QPushButton* cmdSoukatu = nullptr;
    QPushButton* cmdHikaku = nullptr;
    QPushButton* cmdCyosyo = nullptr;
};
