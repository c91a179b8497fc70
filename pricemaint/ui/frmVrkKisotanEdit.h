#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/SekkeiWindows.h"

#include <array>
#include <functional>

class CKisotan;
class CVrkKisoTan;
class MemoBox;
class HistoryBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// 基礎単価の編集: edits the job's copy of a basic unit price (not the
// unit-price database). Nothing is written into it before OK.
class frmVrkKisotanEdit : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKisotanEdit(QWidget* parent = nullptr,
                               SekkeiWindows windows = SekkeiWindows::available());

    // In/out: the job's basic unit price.
    CVrkKisoTan* kisotan = nullptr;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;
    // Why the document cannot take the price as edited (the message of its
    // recalculation, naming the row), or empty. OK asks it before anything
    // is written and keeps the dialog open on a refusal; unset, nothing is
    // asked.
    std::function<QString(const CKisotan& edited)> check;

    int showModal();
    // Fills the fields from the basic unit price.
    void DispData(const CKisotan& data);

    QLabel* lblCode = nullptr;
    QLabel* lblKubun = nullptr;
    QPushButton* cmdKubun = nullptr;
    QComboBox* cboHimoku = nullptr;
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdTani = nullptr;
    QLineEdit* txtTanka = nullptr;
    HistoryBox* cboTekiyo = nullptr;
    MemoBox* txtMemo = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False after the message when the typed price cannot be held.
    bool tankaLeft();
    void cmdOK_Click(int index);

    SekkeiWindows windows_;
    // The cost-item code shown as an extra list entry when it is none of the
    // five; written back as it came unless another item is picked.
    QString otherHimoku_;
};
