#pragma once

#include <QDialog>

#include <array>

class Grid;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class UntenSonryoMerge;
struct QuilletContext;

// The merge of basic operating-cost tables (exetype 1), machine-loss records
// (2) or both (3): the source's items ticked and copied into the program's
// Tan.jkd. It stays open after each run and closes through 閉じる only.
class frmUntenSonryoMerge : public QDialog
{
    Q_OBJECT

public:
    frmUntenSonryoMerge(UntenSonryoMerge& merge, int exetype, QuilletContext& context,
                        QWidget* parent = nullptr);

    QLabel* lblSource = nullptr;
    QGroupBox* fraUnten = nullptr;
    QGroupBox* fraSonryo = nullptr;
    Grid* ssUnten = nullptr;
    Grid* ssSonryo = nullptr;
    std::array<QPushButton*, 2> cmdUntenAll{};
    std::array<QPushButton*, 2> cmdSonryoAll{};
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* progress = nullptr;

public slots:
    void cmdRun_Click();

protected:
    void reject() override;

private:
    void fill();

    UntenSonryoMerge& merge_;
    QuilletContext& context_;
    int exetype_ = 1;
};
