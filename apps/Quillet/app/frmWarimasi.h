#pragma once

#include "conditional/core/WarimasiStore.h"

#include <QDialog>

class Grid;
class QPushButton;

// The surcharge wage ratios of the conditional folder's Tan.jkd: the ratio
// column of the stored rows is edited and the table written back whole on
// 閉じる after a question.
class frmWarimasi : public QDialog
{
    Q_OBJECT

public:
    explicit frmWarimasi(QWidget* parent = nullptr);

    [[nodiscard]] bool isChanged() const { return changed_; }

    Grid* ss = nullptr;
    QPushButton* cmdClose = nullptr;

public slots:
    void cmdClose_Click();
    // A cell the user changed: a ratio that is no number is refused there.
    void ss_Change(int col, int row);

protected:
    void reject() override;

private:
    void load();
    QString path() const;

    QList<WarimasiStore::Row> rows_;
    bool changed_ = false;
};
