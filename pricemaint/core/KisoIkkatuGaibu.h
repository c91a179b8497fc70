#pragma once

#include "design/core/VrkSekkeiComWriteBack.h"
#include "pricemaint/core/KisoIkkatuLists.h"

#include <QString>

class CVrkKojiTitle;
class CVrkSekkei;

// 外部単価更新 after 単価一括修正: which of the job's unit-price databases the
// user may write, and the writing of the chosen kinds into them.
namespace kisoikkatu {

// The choice of the options dialog: 1 for each kind chosen, and 0 for the
// new prices only or 1 for every price of the chosen kinds.
struct GaibuChoice
{
    int Zairyo = 0;
    int Roumu = 0;
    int Kikai = 0;
    int Gaicyu = 0;
    int Sonota = 0;
    int JktKikai = 0;
    int ShijoTanka = 0;
    int TaisyoData = -1;
};

// Folders of the system's own unit prices (inside the program folder) are
// written by users with master rights only.
struct GaibuRights
{
    bool kisoRefused = false;
    bool jktRefused = false;
    // With both refused there is nothing to offer.
    [[nodiscard]] bool nothing() const { return kisoRefused && jktRefused; }
};

// Inside means the folder itself or below it, compared folder by folder on
// canonical paths: a sibling whose name merely begins with the program
// folder's name is outside.
[[nodiscard]] GaibuRights RightsFor(const CVrkKojiTitle& title, bool master,
                                    const QString& programFolder);

// The new prices of the chosen kinds that can be written back: lines with a
// code and a new price, basic kinds in the order 資材, 労務費, 機械損料, 外注費,
// その他. Free rows have no code and stay in the document only.
[[nodiscard]] VrkSekkeiCom::NewTanka NewTankaOf(const Lists& lists, const GaibuChoice& choice);

// Writes as chosen (the new prices of the lists, or the side's prices of the
// chosen kinds from the document) and reloads the machine-loss table once a
// write with the conditional machine loss chosen has succeeded. 0, or the
// first failure's result after its message.
[[nodiscard]] int WriteGaibu(const CVrkSekkei& document, const Lists& lists,
                             const GaibuChoice& choice);

} // namespace kisoikkatu
