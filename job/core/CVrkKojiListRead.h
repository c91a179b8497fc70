#pragma once

#include "job/core/CVrkKojiListRec.h"

#include <QList>
#include <QString>

// The job list of the folder KojiFol as a whole. Both methods return 0, -1
// when the list is empty ("工事一覧データがありません"), -2 when it cannot be
// opened ("工事一覧ファイルが開けません") or the database error number, with
// the text in msg.
class CVrkKojiListRead
{
public:
    // Fills gyo with every row by 見積書No (as text, so "10" before "9"); on
    // any failure gyo is left empty.
    [[nodiscard]] int ReadList();
    // Replaces every row by gyo, in its order, in one transaction; a failed
    // write keeps the old rows.
    [[nodiscard]] int WriteList();

    // Index 0 is the list's first row. Rows read carry no KojiFol.
    QList<CVrkKojiListRec> gyo;
    QString KojiFol;
    QString msg;
};
