#pragma once

#include "base/ui/FormDialog.h"

#include <array>

namespace vb {
class TypedFigure;
}

class FigureBoxes;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// "印刷オプション": the per-run options of the main program's design-document
// and unit-price table print windows and of the library's list and sheet
// print windows. The caller sets exetype and the seven options, shows the
// dialog, and reads the options back when Status (the library spells it
// status) is 1.
class frmVrkPrtOption : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtOption(QWidget* parent = nullptr);

    // Shows the dialog modally and returns Status.
    int showModal();

    qint32 exetype = 1; // 1 design-document print window, 2 unit-price table print window
    qint32 PageDisp = 0;
    qint32 FirstPageNo = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
    qint32 GouDisp = 0;
    qint32 CodeDisp = 0;
    qint32 Kananuki = 0;
    // 1 OK, 2 cancelled.
    [[nodiscard]] qint32 Status() const { return status_; }
    [[nodiscard]] qint32 status() const { return status_; }

public slots:
    void cmdOK_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    // The 開始頁 box's text when it is left: Int(value + 0.5), never below 0.
    [[nodiscard]] static QString firstPageText(const vb::TypedFigure& figure);

    qint32 status_ = 2;
    QLineEdit* txtFirstPage = nullptr;
    FigureBoxes* figures_ = nullptr;
    std::array<QButtonGroup*, 6> groups_{};
};
