#pragma once

#include <QString>

// What the design-document window searches for. It belongs to that window and
// outlives the find dialog, so the next opening shows the last text and
// choices, and the window's 次を検索 and 前を検索 reuse it.
class CVrkSearchString
{
public:
    QString SearchString;
    int houkou = 1; // 1 forward, -1 backward
    int SItem = 2;  // what the window searches; the find dialog leaves it alone
    int flgT_Header = 0;
    int flgT_Meisai = 0;
    int flgK_Meisyo = 0;
    int flgK_Kikaku = 0;
    int flgK_Tekiyo = 0;
};
