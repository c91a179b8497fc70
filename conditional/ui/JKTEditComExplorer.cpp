/*
 * Lets the user pick a unit price in the explorer dialog and hands its fields back.
 * SelectTankaByExplorer sets up an Interface with paths, passwords and a starting code, runs it
 * modally on the current databases and reads the result from its variant. The mode decides which
 * price kinds are offered and which starting code is accepted, and access decides what may be done
 * in the dialog.
 */
#include "conditional/ui/JKTEditComExplorer.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"

#include <QCoreApplication>

#include <memory>
#include <variant>

namespace JKTEditCom {

namespace {

// The GCIFFLAGS constants used here are bit positions, not masks, so they must pass through this
// before they are combined.
constexpr qint32 bit(qint32 n)
{
    return qint32(1) << n;
}

// The fields of whichever unit price the explorer handed back.
std::optional<PickedTanka> pickedOf(const TankaObject& tanka)
{
    return std::visit(
        [](const auto& price) -> std::optional<PickedTanka> {
            using T = std::decay_t<decltype(price)>;
            // The choice has to be made at compile time, because monostate has none of the price
            // fields and the other branch would not compile for it.
            if constexpr (std::is_same_v<T, std::monostate>)
                return std::nullopt;
            else
                return PickedTanka{price.CODE, price.Name, price.kikaku, price.Tani};
        },
        tanka);
}

// In mode 0 "s10" fits and "A10" does not; in mode 3 it is the other way round. An empty code
// gives a null character and fits neither, while the other modes take any code.
bool fitsMode(qint32 mode, const QString& code)
{
    const QChar first = code.isEmpty() ? QChar() : code.at(0).toUpper();
    if (mode == 0)
        return first >= u'S' && first <= u'Z';
    if (mode == 3)
        return first >= u'A' && first <= u'P';
    return true;
}

} // namespace

// Adding works like a bitwise or here, since no bit is added twice. Mode 1 with access 3 gives
// both price kinds, the three edit bits and the selection dialog; an access outside 1 to 3 adds
// nothing.
qint32 ExplorerFlags(qint32 mode, qint32 access)
{
    qint32 flags = 0;
    if (mode == 0 || mode == 1)
        flags += bit(GCIFFLAGS_KISOTANOK);
    if (mode == 1 || mode == 3)
        flags += bit(GCIFFLAGS_SEKOUOK);
    const qint32 edit = bit(GCIFFLAGS_EDIT) + bit(GCIFFLAGS_RECALC) + bit(GCIFFLAGS_RECALCEX);
    if (access == 1 || access == 3)
        flags += edit;
    if (access == 2 || access == 3)
        flags += bit(GCIFFLAGS_SELECTDLG);
    return flags;
}

// On false, code and the other outputs keep their values. The pointers may be null for fields the
// caller does not want.
bool SelectTankaByExplorer(qint32 mode, qint32 access, QString& code, QString* name,
                           QString* kikaku, QString* tani, std::optional<qint32> editModeFlag)
{
    Interface explorer;
    explorer.PropertyName = QStringLiteral("詳細");
    explorer.SystemPath = VrkDec::gProgPath;
    VrkIniFileIO::GetIniFileName(0, explorer.Sini);
    VrkIniFileIO::GetIniFileName(2, explorer.CIni);
    VrkIniFileIO::GetIniFileName(3, explorer.Fini);
    explorer.TbPathA = VrkDec::gSysPath;
    explorer.TbPathC = VrkDec::gCliPath;
    explorer.pass0 = explorer.pass1 = explorer.pass2 = VrkDBIO::SharedPassword();
    explorer.KbImpTb = VrkDec::gProgPath + QStringLiteral("/Kbimport.inf");
    explorer.FmtPath = VrkDec::gFmtPath;
    // A code of a kind that this mode does not offer is not passed on, and DefaultCode stays as
    // the Interface had it.
    if (fitsMode(mode, code))
        explorer.DefaultCode = code;
    QString displayName;
    explorer.Tinf = VrkTblFileIO::GetTblPath(16, displayName);
    explorer.EModeFlag = editModeFlag.value_or(0);

    CVrkKitei kit;
    const bool shown = explorer.ExploreDoModal(&kit, CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                               CurSekotanFol + QStringLiteral("/Tan.std"),
                                               QString(), CurCorvanFol + QStringLiteral("/Tan.jkd"),
                                               mode, ExplorerFlags(mode, access));
    // Handles the events still waiting after the dialog closed before the result is evaluated.
    QCoreApplication::processEvents();
    if (!shown || explorer.RtStatus != GCRTVAL_OK)
        return false;
    // An OK without a price in the variant counts as nothing picked.
    const std::optional<PickedTanka> picked = pickedOf(explorer.tanka);
    if (!picked)
        return false;
    code = picked->code;
    if (name)
        *name = picked->name;
    if (kikaku)
        *kikaku = picked->kikaku;
    if (tani)
        *tani = picked->tani;
    return true;
}

} // namespace JKTEditCom
