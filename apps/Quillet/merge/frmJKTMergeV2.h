#pragma once

#include <QDialog>

class Grid;
class JktMerge;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
struct QuilletContext;

// 条件単価表、数値式表の併合: the source's conditional unit-price tables and
// numeric formula tables, ticked and merged into the program's Tan.jkd. It
// stays open after each run and closes through 閉じる only.
class frmJKTMergeV2 : public QDialog
{
    Q_OBJECT

public:
    frmJKTMergeV2(JktMerge& merge, QuilletContext& context, QWidget* parent = nullptr);

    QLabel* lblSource = nullptr;
    Grid* ssJkt = nullptr;
    Grid* ssSusiki = nullptr;
    std::array<QPushButton*, 2> cmdJktAll{};
    std::array<QPushButton*, 2> cmdSusikiAll{};
    QLabel* lblGrey = nullptr;
    QRadioButton* optOverwrite = nullptr;
    QRadioButton* optKeep = nullptr;
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* progress = nullptr;

public slots:
    void cmdRun_Click();

protected:
    void reject() override;

private:
    void fill();
    void showSusikiTicks();

    JktMerge& merge_;
    QuilletContext& context_;
};
