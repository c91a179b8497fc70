#pragma once

#include <QString>

#include <optional>

// Unit-price picks through the library's explorer.
namespace JKTEditCom {

// The explorer's flags value for a unit-price mode (0 basic, 1 basic and
// construction, 3 construction; any other none) and an access kind (1 edit,
// 2 pick, 3 both).
[[nodiscard]] qint32 ExplorerFlags(qint32 mode, qint32 access);

// The picked price's fields, read alike from a basic or a construction unit
// price.
struct PickedTanka
{
    QString code;
    QString name;
    QString kikaku;
    QString tani;
};

// Opens the explorer over Tan.ktd, Tan.std and Tan.jkd of the current
// folders and lets the user pick one unit price. True with code (and the
// other fields, where given) set when one was picked; false, everything
// unchanged, otherwise. Errors are shown under 「単価エクスプローラ」.
bool SelectTankaByExplorer(qint32 mode, qint32 access, QString& code, QString* name = nullptr,
                           QString* kikaku = nullptr, QString* tani = nullptr,
                           std::optional<qint32> editModeFlag = {});

} // namespace JKTEditCom
