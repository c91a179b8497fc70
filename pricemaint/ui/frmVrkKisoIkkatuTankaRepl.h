#pragma once

#include "base/ui/FormDialog.h"
#include "pricemaint/core/KisoIkkatuLists.h"
#include "pricemaint/core/TanSrhRec.h"

#include <array>
#include <functional>

class CVrkSekkei;
class Grid;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "単価一括修正": new prices for the basic, market and machine-loss prices of
// the document's current side, list by list. On closing with Yes the new
// prices replace the old ones everywhere on the side, the side is
// recalculated and the write-back into the job's databases is offered.
class frmVrkKisoIkkatuTankaRepl : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKisoIkkatuTankaRepl(QWidget* parent = nullptr);
    ~frmVrkKisoIkkatuTankaRepl() override;

    // Set by the caller before showing; the window works on its current side.
    CVrkSekkei* sekkei = nullptr;
    // 6 when the prices were replaced and the side recalculated, else 7.
    [[nodiscard]] int Status() const { return status_; }

    // The unit-price search; the program's search unless a test puts its own.
    using Search = std::function<bool(const TanSrhRec& source, TanSrhRec& found, QWidget* parent)>;
    Search search;

    [[nodiscard]] const kisoikkatu::Lists& lists() const { return lists_; }
    [[nodiscard]] int currentList() const { return current_; }

    std::array<QRadioButton*, kisoikkatu::ListCount> optH{};
    std::array<Grid*, kisoikkatu::ListCount> ssT{};
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblSekkeiKubun = nullptr;

    // Columns of every list.
    enum Column { ColCode = 1, ColName, ColKikaku, ColUnit, ColCurrent, ColNew, ColIndex, ColKind };

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void optH_Click(int index);
    void ssT_Change(int list, int col, int row);
    void cmdSearch_Click();
    void fill(int list);
    // Takes a new price into the line and its cell; false (after saying so)
    // for a text that is no price, which leaves both as they were.
    bool takePrice(int list, int row, const QString& typed);

    QStackedWidget* stack_ = nullptr;
    kisoikkatu::Lists lists_;
    int current_ = 0;
    bool changed_ = false;
    int status_ = 7;
};
