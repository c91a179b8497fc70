#pragma once

#include <QDialog>

class Grid;
namespace CorvanKit {
class KeptPlacement;
}
class QLabel;
class QPushButton;
class UntenSearchBar;
struct QuilletContext;
struct UntenRowEdit;

// データ選択: the candidates of one cost item (labour, fuel, machine loss,
// wear or rent); 次へ ＞ hands the chosen one to the row dialog of the item.
class frmHimokuDatSel : public QDialog
{
    Q_OBJECT

public:
    // Shows the picker for edit.himokuIndex and, after a pick, the row
    // dialog; edit.rowAccepted says whether the line is to be written.
    static void FormShow(QWidget* parent, QuilletContext& context, UntenRowEdit& edit);

    frmHimokuDatSel(QuilletContext& context, UntenRowEdit& edit, QWidget* parent = nullptr);
    ~frmHimokuDatSel() override;

    [[nodiscard]] bool picked() const { return picked_; }

    QLabel* lblHimoku = nullptr;
    QLabel* lblGuide = nullptr;
    Grid* ssData = nullptr;
    UntenSearchBar* search = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNext = nullptr;

    void cmdNext_Click();

protected:
    void done(int result) override;

private:
    QuilletContext& context_;
    UntenRowEdit& edit_;
    CorvanKit::KeptPlacement* placement_ = nullptr;
    bool picked_ = false;
};
