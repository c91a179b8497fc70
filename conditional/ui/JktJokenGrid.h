#pragma once

#include "conditional/core/JktBuild.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ClsHGyo;
class ClsJKT;
class Grid;

// The question grid (ssJ) of the condition input: one row per price-choice
// row (kinds 2 and 6) and per variable of a conditional table, the user's
// choices and values in it, and what the build takes from it. Columns: 1
// 条件名, 2 selection number, 3 変数名, 4 選択・表名, 5 データ, 6 入力/選択
// button, 7 表区分 (1 price row, 2 variable), 8 index in the table, 9 行区分.
class JktJokenGrid : public QObject
{
    Q_OBJECT

public:
    // A stored answer of a sheet: the keys of its grid row and what was
    // chosen or entered (SelectChr cut to 50 bytes when it was stored).
    struct StoredLine
    {
        qint32 HyoKubun = 0;
        QString JokenMei;
        qint32 GyoKubun = 0;
        QString SelectChr;
        QString siki;
    };

    // What the grid's part of the input check found: the message and the
    // cell to make active. Empty message: nothing to refuse.
    struct CheckResult
    {
        QString message;
        int col = 0;
        int row = 0;
    };

    // Opens the data-input dialog for a 式選択 variable: true with text
    // replaced on OK.
    using ShikiInput = std::function<bool(const ClsHGyo& variable, QString& text)>;
    // Picks a value of the numeric formula table kno: true with text set.
    using SusikiPick = std::function<bool(qint32 kno, QString& text)>;

    explicit JktJokenGrid(Grid& ssJ, QObject* parent = nullptr);
    ~JktJokenGrid() override;

    void setShikiInput(ShikiInput input) { shikiInput_ = std::move(input); }
    void setSusikiPick(SusikiPick pick) { susikiPick_ = std::move(pick); }

    // Empties the grid and fills it with the table's questions; dbname is
    // the Tan.jkd the numeric formula tables' selection numbers come from.
    void fill(std::shared_ptr<ClsJKT> table, const QString& dbname);
    // The first choice of every choice row and 式選択 row.
    void setDefaults();
    // Puts stored answers back.
    void restore(const QList<StoredLine>& lines);

    [[nodiscard]] CheckResult check() const;
    [[nodiscard]] QList<StoredLine> storedLines() const;
    // The answers the build reads, method condition left at -1.
    [[nodiscard]] JktBuild::Answers answers() const;

    [[nodiscard]] Grid& grid() const { return grid_; }

private:
    void rowChosen(int row);
    void numberChanged(int row);
    void numberRefused(int row);
    // What a numeric answer takes, naming its condition.
    [[nodiscard]] QString numberWanted(int row) const;
    // The refusal of what a numeric answer holds, naming its condition:
    // empty for a number, and for an empty cell, which the check asks for.
    [[nodiscard]] QString numberRefusal(int row) const;
    void buttonPressed(int row);
    [[nodiscard]] std::shared_ptr<ClsHGyo> variableOf(int row) const;
    void choose(int row, int item);

    Grid& grid_;
    std::shared_ptr<ClsJKT> table_;
    ShikiInput shikiInput_;
    SusikiPick susikiPick_;
};
