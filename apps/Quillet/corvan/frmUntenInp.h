#pragma once

#include "conditional/core/CorvanSub.h"

#include <QDialog>

#include <array>

class Grid;
class QLineEdit;
class QPushButton;
struct QuilletContext;
struct UntenRowEdit;

// 基本運転単価表入力: one operating-cost table's title and its lines, added
// (mode 0), modified (1) or copied and modified (2). 閉じる asks whether to
// save; the dialog stays open while a check or the write fails.
class frmUntenInp : public QDialog
{
    Q_OBJECT

public:
    // True when the table was saved; title then holds what was saved.
    static bool FormShow(QWidget* parent, QuilletContext& context, int mode,
                         CorvanSub::KihonUntenTitleRec& title);

    frmUntenInp(QuilletContext& context, int mode, const CorvanSub::KihonUntenTitleRec& title,
                QWidget* parent = nullptr);

    [[nodiscard]] bool saved() const { return saved_; }
    [[nodiscard]] const CorvanSub::KihonUntenTitleRec& savedTitle() const { return savedTitle_; }
    [[nodiscard]] bool isChanged() const { return changed_; }

    QLineEdit* txtCode = nullptr;
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTani = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QLineEdit* txtMotoCode = nullptr;
    Grid* ssData = nullptr;
    // 労務費, 燃料費, 機械損料, 損耗費, 賃料, 諸雑費.
    std::array<QPushButton*, 6> cmdHimoku{};
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdTani = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdHimoku_Click(int index);
    void cmdEdit_Click();
    void cmdClear_Click();
    void cmdMove_Click(bool up);
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc is 閉じる: the save question decides.
    void reject() override;

private:
    [[nodiscard]] bool lineBlank(int row) const;
    // Writes an accepted line into the grid.
    void putLine(int row, const UntenRowEdit& edit);
    [[nodiscard]] int firstBlankLine() const;
    [[nodiscard]] bool save();

    QuilletContext& context_;
    int mode_;
    bool activated_ = false;
    bool changed_ = false;
    bool saved_ = false;
    bool closing_ = false;
    CorvanSub::KihonUntenTitleRec savedTitle_;
};
