#pragma once

#include <QWidget>

#include <array>

class Grid;
class QPushButton;
class HistoryBox;
struct TblList;

// The text search of the operating-cost list, the cost-item picker and the
// machine-loss list: the box beside "文字" with 検索, 次 and 前 over the
// grid's 名称 and 規格 columns, and the search history they share
// (UntWord.tb).
class UntenSearchBar : public QWidget
{
    Q_OBJECT

public:
    UntenSearchBar(Grid* grid, TblList& history, QWidget* parent = nullptr);

    // The box's list from the history, and back into it and its file.
    void loadHistory();
    void storeHistory();

    // 0 検索, 1 次, 2 前.
    void search(int kind);

    HistoryBox* cboMoji = nullptr;
    std::array<QPushButton*, 3> cmdMojiSearch{};

private:
    Grid* grid_;
    TblList& history_;
};
