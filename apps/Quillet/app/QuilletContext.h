#pragma once

#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"

#include <QString>

#include <array>

// The line last chosen in the cost-item picker, per cost item 0 (労務費) to
// 4 (賃料); 0 before the first pick.
class LastPickedRow
{
public:
    [[nodiscard]] int of(int item) const
    {
        return item >= 0 && item < int(rows_.size()) ? rows_[std::size_t(item)] : 0;
    }
    void set(int item, int row)
    {
        if (item >= 0 && item < int(rows_.size()))
            rows_[std::size_t(item)] = row;
    }

private:
    std::array<int, 5> rows_{};
};

// The program-wide state of the table editor program, established once at
// start-up and handed to every window. The folders and the loaded tables
// stay where the shared routines keep them (VrkDec, JKTEditCom, CorvanSub);
// this names them for the windows and adds the program's own switches.
struct QuilletContext
{
    // Table files of the client folder: unit names and the three search
    // histories.
    TblList& taniMei = VrkDec::gTaniMeiTbl;
    TblList& kosWord = VrkDec::gKosWordTbl;
    TblList& jktWord = VrkDec::gJKTWordTbl;
    TblList& untWord = VrkDec::gUntWordTbl;

    // The basic unit prices are read on first use by the cost-item picker.
    bool kisoTankaLoaded = false;
    // The operating-cost list opens as a picker for the row editors.
    bool untenSelectMode = false;
    // Lives while the program runs.
    LastPickedRow lastPickedRow;
    // A merge run ended with 「終了しました」: the main window refills.
    bool jktMergeDone = false;
};
