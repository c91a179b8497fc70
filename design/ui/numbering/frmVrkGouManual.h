#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/SekkeiGouManual.h"

#include <array>

class CVrkSekkei;
class Grid;
class QFrame;
class QPushButton;
class QRadioButton;
class QStackedLayout;

// 単価番号付与（個別）: the labels of the used construction unit prices and of
// the sheets in five grids (prices and common prices of each side, sheets),
// typed over and written back on a confirmed close.
class frmVrkGouManual : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkGouManual(QWidget* parent = nullptr);
    ~frmVrkGouManual() override;

    CVrkSekkei* sekkei = nullptr;
    // 0 発生順, 1 階層順.
    qint32 Jun = 1;
    qint32 Sekkeikubun = 0;
    QString Kyotukubun = QStringLiteral("02");
    // 6 labels written back, 7 not.
    [[nodiscard]] int Status() const { return status_; }

    std::array<Grid*, SekkeiGouManual::kLists> grd{};
    QPushButton* cmdClose = nullptr;
    // 一位単価, 施工単価, 共通単価.
    std::array<QRadioButton*, 3> optKind{};
    QFrame* fraSide = nullptr;
    std::array<QRadioButton*, 2> optSide{};
    std::array<QRadioButton*, 2> optJun{};

    // The grid shown: 4 for the sheets, else by kind and side.
    [[nodiscard]] int visibleGrid() const;
    [[nodiscard]] const SekkeiGouManual& rows() const { return rows_; }

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void fillGrid(int index);
    void showGrid();
    void sortGrids(int jun);
    void showRow(int list, int row);

    QStackedLayout* stack_ = nullptr;
    SekkeiGouManual rows_;
    bool changed_ = false;
    int status_ = 7;
};
