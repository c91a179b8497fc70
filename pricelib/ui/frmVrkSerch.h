#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CSeqFile.h"

#include <QString>

#include <array>

class CCodeHdr;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class HistoryBox;

// The explorer's search dialog "検索", as code search ("コード検索",
// SerchType 0) or text search ("文字列検索", any other SerchType). The
// explorer keeps one for its whole life: the histories, the ticked fields
// and the chosen target carry over from one search to the next.
//
// OK hands the request back in Word, Taisho and koumoku and saves the
// history of the search kind; ｷｬﾝｾﾙ leaves Word empty and saves nothing.
class frmVrkSerch : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSerch(QWidget* parent = nullptr);
    ~frmVrkSerch() override;

    qint32 SerchType = 0;
    // Histories of searched codes (code.tb) and words (word.tb).
    CSeqFile CodeT;
    CSeqFile WordT;
    // Captions of the code letters; not owned.
    const CCodeHdr* cdhdr = nullptr;

    // Results: the code or text ("" when cancelled); code search: the kind
    // of the code (1 basic, 2 construction, 3 design document, 4
    // conditional, -1 other); text search: 1 basic, 2 construction unit
    // prices; the ticked fields summed (名称 2, 規格 3, 摘要 4), 0 for a
    // code search.
    QString Word;
    qint32 Taisho = 0;
    qint32 koumoku = 0;

    // The target carried by the hidden label: set by the caller to the
    // selected tree node's text, read back as the chosen target.
    [[nodiscard]] QString lblTaishou() const;
    void lblTaishou(const QString& caption);
    // Offers the 基礎単価 (0) or 施工単価 (1) target of a text search.
    void setTargetVisible(int index, bool visible);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Word.isEmpty() ? 0 : 1; }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate();
    void chooseTarget(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    [[nodiscard]] bool textSearch() const { return SerchType != 0; }

    QLabel* Label4 = nullptr;
    QComboBox* cboTaishou = nullptr;
    QLabel* lblTaishou_ = nullptr;
    QLabel* lblTaisho = nullptr;
    HistoryBox* cboSerchCode = nullptr;
    HistoryBox* cboSerchWord = nullptr;
    QGroupBox* fraTaisho = nullptr;
    QGroupBox* fraKoumoku = nullptr;
    std::array<QRadioButton*, 2> optTaisho{};
    std::array<bool, 2> optOffered_{true, true};
    // Index 0 名称, 1 規格, 2 摘要 (the numbers 2, 3, 4).
    std::array<QCheckBox*, 3> chkKoumoku{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
