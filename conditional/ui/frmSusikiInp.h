#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class Grid;
class QComboBox;
class QLabel;
class QPushButton;

// The cells of the current numeric formula table (Suchisiki::Cur): picked
// from in mode "3" (表数値選択), entered in modes "0" to "2" (数値式表入力).
// The mode is Suchisiki::Mode when the dialog is shown. Result() is 0
// (picked, or saved), -1 (cancelled or closed without saving) or 1 (back);
// Picked() holds the picked text after a pick.
class frmSusikiInp : public FormDialog
{
    Q_OBJECT

public:
    explicit frmSusikiInp(QWidget* parent = nullptr);
    ~frmSusikiInp() override;

    [[nodiscard]] qint32 Result() const { return result_; }
    [[nodiscard]] QString Picked() const { return picked_; }
    // The entry's changed mark (Suchisiki::Changed), shared with the shape
    // dialog of the same entry.
    [[nodiscard]] bool Changed() const;
    // The page shown, 1-based.
    [[nodiscard]] int currentPage() const { return page_; }

    QLabel* lblTitle = nullptr;
    QLabel* lblRowTitle = nullptr;
    QLabel* lblColTitle = nullptr;
    QComboBox* cboHeader = nullptr;
    QLabel* lblHeaderSelNo = nullptr;
    Grid* grdData = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdCancel = nullptr;
    // ←, →, ↑, ↓.
    std::array<QPushButton*, 4> cmdMove{};

    void cmdOK_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    // 0 ←, 1 →, 2 ↑, 3 ↓.
    void cmdMove_Click(int direction);
    // Shows another page (0-based index of the page list) after storing the
    // grid; false, the page kept, when storing was refused.
    bool selectPage(int index);

    // Takes the grid back into the table: refused, with the offending cell
    // made active, when a cell holds a full-width character or a figure past
    // Currency's range; refused without a second word when the value being
    // typed is refused as it is taken.
    [[nodiscard]] bool storeGrid();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return result_; }
    void reject() override { cmdCancel_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A value as stored: a formula trimmed; a figure the evaluator cannot
    // read as typed (full-width, separated, a sign after it) in its plain
    // form.
    [[nodiscard]] static QString valueText(const QString& text);

private:
    [[nodiscard]] bool pickMode() const;
    // The cell named by its page, row and column titles.
    [[nodiscard]] QString valueName(int col, int row) const;
    // The refusal of a cell's figure past Currency's range, naming the cell;
    // empty for anything else.
    [[nodiscard]] QString valueRefusal(int col, int row) const;
    // A value left: a figure past the range is named, a figure the evaluator
    // cannot read as typed is written plainly.
    void valueLeft(int col, int row);
    void fillGrid();
    void showPage(int page);
    void finish(qint32 result);
    void imeOff();

    qint32 result_ = -1;
    QString picked_;
    bool closing_ = false;
    int page_ = 1;
};

namespace Suchisiki {

// Fills the value slot of ShowSusikiDlg with frmSusikiInp. Loading the
// dialogs does it; a program that reaches numeric formula tables only through
// the slot calls it at start, so that it carries the dialogs.
void installValueDialog();

} // namespace Suchisiki
