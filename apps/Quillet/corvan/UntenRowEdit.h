#pragma once

#include <QString>

// One line of an operating-cost table handed between its entry dialog and
// the cost-item picker and row dialogs.
struct UntenRowEdit
{
    // The cost items, as the entry dialog's buttons are numbered.
    enum Himoku { Roumu = 0, Nenryo = 1, Sonryo = 2, Sonmo = 3, Chinryo = 4, Syozappi = 5 };

    // The button pressed, or -1 when a filled line is edited with 修正 (5
    // when that line is the 諸雑費 line).
    int himokuIndex = -1;
    QString rowCode;
    QString rowMeisyo;
    // Shown under the name only: a fuel's specification, a machine's name.
    QString rowMeisyo2;
    QString rowKikaku;
    QString rowTani;
    QString rowSuryo;
    QString rowTekiyo;
    // The line was filled before: OK asks before overwriting it.
    bool rowHadData = false;
    // Set by OK of a row dialog; the line is written only then.
    bool rowAccepted = false;
};
