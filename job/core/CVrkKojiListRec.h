#pragma once

#include "platform/vb/Currency.h"

#include <QString>

// One row of the job list 工事一覧 in "VrkKoji.lst" of the job folder
// KojiFol: the job Hozonmei and the title fields the job selection window
// shows. The update methods find the row by 保存名 (without regard to case,
// an exact match first) and return 0, -1 when the list has no such row
// ("工事一覧の指定データがありません"), -2 when the list cannot be opened
// ("工事一覧ファイルが開けません") or the database error number, with the
// text in msg.
class CVrkKojiListRec
{
public:
    // Writes all eight fields into the row.
    [[nodiscard]] int Update1Rec();
    // Writes 工事価格 only.
    [[nodiscard]] int Update1RecKakaku();

    // Why the row cannot be stored (a text longer than its field takes), or
    // an empty text.
    [[nodiscard]] QString lengthError() const;

    QString KojiFol;
    QString msg;
    QString Hozonmei;
    QString MituNo;
    QString Nen;
    QString Tuki;
    QString hi;
    QString haccyusya;
    QString Kojimei;
    vb::Currency Kakaku;

private:
    int update(bool allFields);
};
