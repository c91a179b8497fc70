#pragma once

#include <QDialog>

#include <array>

class ClsKohoJoken;
class ClsTGyo;
class QPushButton;
class QRadioButton;

// 条件単価の追加 / 条件単価の挿入: the kind of a new price row, the pick its
// kind needs, then the kind's editor.
class frmJKTGyoAdd : public QDialog
{
    Q_OBJECT

public:
    // mode 1 add, 2 insert; 1 when the row was filled, 2 cancelled.
    static int FormShow(QWidget* parent, int mode, ClsTGyo& row, const ClsKohoJoken& conditions);

    frmJKTGyoAdd(int mode, ClsTGyo& row, const ClsKohoJoken& conditions, QWidget* parent = nullptr);

    // 単価, 単価選択, 運転単価, 運転単価選択, 一式計算, 諸雑費 (top to bottom).
    std::array<QRadioButton*, 6> optKubun{};
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

    [[nodiscard]] int status() const { return status_; }
    [[nodiscard]] int kind() const;
    void cmdNext_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    int mode_;
    ClsTGyo& row_;
    const ClsKohoJoken& conditions_;
    int status_ = 2;
};
