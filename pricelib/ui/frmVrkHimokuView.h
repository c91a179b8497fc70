#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CHimoku.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace Melwick {

// "費目表示": the five cost items of a unit price or of a row, each with its
// amount and its share of the total, and the total. Shows only.
class frmVrkHimokuView : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkHimokuView(QWidget* parent = nullptr);
    ~frmVrkHimokuView() override;

    CHimokuSet Himokus = makeHimokus();

    // The shares of the amounts as the list shows them ("60.00 %"): empty
    // for an item of no amount; the first item of an amount takes what the
    // others' rounded shares leave of 100, so the shares add up to 100.
    [[nodiscard]] static QStringList shares(const CHimokuSet& items);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    QTreeWidget* lvw = nullptr;
    QLabel* lblKei = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace Melwick
