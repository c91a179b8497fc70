#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class FigureBoxes;
class QButtonGroup;
class QLabel;
class QLineEdit;

// The page-number options as the dialog shows them.
struct PageOptValues
{
    QString IPageStyle1;
    QString IPageStyle2;
    qint32 IPagePoint = 0; // 0 above the table, 1 below it
    float IPagePoint_V = 0;
    qint32 IPagePoint_H = 0; // 0 left, 1 centre, 2 right
};

// "頁付与ｵﾌﾟｼｮﾝ設定": how page numbers read (texts before and after the
// number) and where they stand (above or below the table, how far, left,
// centre or right). The main program and the library keep the options in
// their own places; each says where through loadOptions and saveOptions.
class PageOptForm : public FormDialog
{
    Q_OBJECT

public:
    static constexpr int StyleMaxBytes = 6;
    static constexpr int PointMaxBytes = 5;

public slots:
    void cmdOK_Click();

protected:
    explicit PageOptForm(QWidget* parent = nullptr);

    [[nodiscard]] virtual PageOptValues loadOptions() = 0;
    // False keeps the dialog open.
    [[nodiscard]] virtual bool saveOptions(const PageOptValues& values) = 0;
    [[nodiscard]] static QString caption();

    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void optPoint_Click(int index);
    void updateSample();

    bool loading_ = false;
    std::array<QLineEdit*, 2> txtStyle{};
    std::array<QLineEdit*, 2> txtPoint{};
    QLabel* lblSample = nullptr;
    QButtonGroup* optPoint = nullptr;
    QButtonGroup* optPointH = nullptr;
    FigureBoxes* figures_ = nullptr;
};
