#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/ui/KTListData.h"

#include <QString>

class Grid;
class QComboBox;
class QPushButton;

namespace db {
class Database;
}

// "単価一括入力": new prices for many basic unit prices in one grid, letter by
// letter (S to Z), written when the window closes. Only 単価 is editable; a
// price that does not read as a number is refused in its cell.
class frmKTList : public FormDialog
{
    Q_OBJECT

public:
    explicit frmKTList(QWidget* parent = nullptr);
    ~frmKTList() override;

    // Set by the caller.
    db::Database* db0 = nullptr;
    QString Sini;
    // The letter shown first: 0 S … 7 Z.
    int startLetter = 0;

    [[nodiscard]] Grid* grid() const { return ssKT; }
    [[nodiscard]] QComboBox* letters() const { return cboBunrui; }
    [[nodiscard]] const KTListData& data() const { return data_; }

    // "閉じる": asks about unsaved prices, writes them on Yes.
    void cmdClose_Click();

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Accepted; }

private:
    void cboBunrui_Click();
    void ssKT_Change(int col, int row);

    QPushButton* cmdClose = nullptr;
    QComboBox* cboBunrui = nullptr;
    Grid* ssKT = nullptr;
    KTListData data_;
    int current_ = 0;
    // Prices refused so far: one refused as the window closes keeps it open.
    int refusals_ = 0;
};
