#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkSekkei.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/ui/VrkPrt.h"

#include <QPixmap>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

// "設計総括表印刷": the summary sheet of the design document in one of three
// layouts, for one side or comparing both ("設計総括表（当初、変更比較）印刷"),
// previewed, printed, written as CSV or as an Excel workbook. The options
// are read when the window opens and written when it closes.
class frmVrkPrtSoukatu : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtSoukatu(QWidget* parent = nullptr);

    // Shows the window modally. With readflg the job is read and its print
    // copy built afresh at every output; otherwise prtdat (already
    // recalculated for printing) is printed. DanSu 1 prints side
    // sekkeikubun, 2 compares both. Always 0.
    static int FormShow(QWidget* parent, bool readflg, const QString& pFol,
                        const QString& pHozonmei, const CVrkSekkei* prtdat, qint32 danSu,
                        qint32 sekkeikubun, const VrkPrt::OutputStep& output = {});

    bool readflg = false;
    QString pFol;
    QString pHozonmei;
    CVrkSekkei prtdat;
    qint32 DanSu = 1;
    qint32 Sekkeikubun = 0;
    // Where recorded pages go; the preview or the printer when empty.
    VrkPrt::OutputStep output;

    [[nodiscard]] const SoukatuParam& param() const { return param_; }

    // A small picture of layout 1 縦, 2 縦２段 or 3 横, as shown under its
    // choice.
    [[nodiscard]] static QPixmap layoutPicture(int layout);

public slots:
    void cmdPrt_Click(int index);
    void cmdExcel_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    // Esc is the Excel output, which asks for its file first.
    void reject() override { cmdExcel_Click(); }

private:
    [[nodiscard]] bool prepare();
    void setControls();

    SoukatuParam param_;
    QLabel* lblSekkei = nullptr;
    QLineEdit* txtHyoName = nullptr;
    QLineEdit* txtUtiTitle = nullptr;
    std::array<QCheckBox*, 2> chk{};
    // optY, optN, optKj, optH, optP, optF, optFP, optK, optO.
    std::array<QButtonGroup*, 9> groups_{};
};
