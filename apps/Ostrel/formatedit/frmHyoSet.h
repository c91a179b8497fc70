#pragma once

#include "apps/Ostrel/formatedit/HyoSetModel.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class FigureBoxes;
class Grid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmPropertySet;

// "単価表本体の詳細設定": the eight column items of the unit-price table body
// (names, fonts, widths, order, lower lines) and its table settings (rows per
// page, line widths, title background, total lines, two-line display). It
// works on its own copy and writes the format's columns and table settings
// only on a successful OK.
class frmHyoSet : public QDialog
{
    Q_OBJECT

public:
    frmHyoSet(FmtRecord& fmt, frmPropertySet& properties, QWidget* parent = nullptr);

    [[nodiscard]] const HyoSetModel& model() const { return model_; }
    [[nodiscard]] Grid* grid() const { return grdItem; }

    // The colour dialog, replaceable by tests.
    std::function<std::optional<QColor>(QWidget*, QColor)> chooseColor;

    // 合計行スタイル from the options: kind 0 表示しない, 1 合計, 2 合計と単価;
    // spacing 0 to 2. −1 for 表示しない.
    [[nodiscard]] static int totalStyle(int kind, int spacing);

public slots:
    void moveDown();
    void moveUp();
    void resetWidths();

private:
    void buildWindow();
    void load();
    void showRow(int b);
    void cellChanged(int col, int row);
    void fontClicked(int col, int row);
    void totalKindChosen(int kind);
    // Says why a change of the grid was refused; false for none.
    bool refuse(HyoSetModel::Refusal refusal);
    void accept() override;

    FmtRecord& fmt_;
    frmPropertySet& properties_;
    HyoSetModel model_;
    qint32 background_ = 0;
    bool loading_ = true;

    Grid* grdItem = nullptr;
    QLineEdit* txtRows = nullptr;
    QLineEdit* txtWidth[4] = {};
    FigureBoxes* figures_ = nullptr;
    QRadioButton* optTwoLine[2] = {};
    QRadioButton* optBack[2] = {};
    QPushButton* picBack = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdOK = nullptr;
    QRadioButton* optTotal[3] = {};
    QGroupBox* fraSpacing = nullptr;
    QRadioButton* optSpacing[3] = {};
};
