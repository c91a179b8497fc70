#pragma once

#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QString>

#include <functional>

class CSeqFile;
class CVrkBunrui;
class CVrkKitei;
class QWidget;

namespace db {
class Database;
}

namespace Melwick {

// What the explorer hands every unit-price editor it opens: the open
// databases, the defaults, the classification tables, the histories and the
// folders, files and passwords a nested explorer needs. Nothing is owned.
struct EditorHandOver
{
    db::Database* db = nullptr;    // Tan.std
    db::Database* db_kt = nullptr; // Tan.ktd
    db::Database* db_jk = nullptr; // Tan.jkd
    CVrkKitei* kit = nullptr;
    CVrkBunrui* BunruiTb = nullptr;
    // Unit and remark histories; written on OK only.
    CSeqFile* Tani = nullptr;
    CSeqFile* h_tekiyou = nullptr;
    QString TableDir;
    QString IniFile;
    QString Cini;
    QString Sini;
    QString Fini;
    QString TbPathA;
    QString TbPathC;
    QString FmtPath;
    QString pass0;
    QString pass1;
    QString pass2;
    QString Tinf;
    qint32 SanshoFlag = 0;
    // The window's caption; empty keeps its own.
    QString caption;
};

// How an editor is opened: new (EditMode 1, a code generated from CodeHdr),
// existing (view or edit by EditFlag) or a copy (FukusyaFlag -1).
struct EditorOpening
{
    qint32 EditMode = 0;
    qint32 EditFlag = 0;
    qint32 FukusyaFlag = 0;
    QString CodeHdr;
    qint32 CodeKetasu = 0;
    qint32 RecalcFlag = 0;
};

struct SekouEditResult
{
    qint32 RtStatus = 0;
    CSekou dat;
    // 再計算 wrote to Tan.std, whatever RtStatus says.
    bool wroteDatabase = false;
};

struct KisotanEditResult
{
    qint32 RtStatus = 0;
    CKisotan dat;
};

// Opens the construction unit-price window on a copy of dat (for a new one
// an empty object on the construction database) and returns what it hands
// back: RtStatus 1 and the calculated object after OK.
[[nodiscard]] SekouEditResult openSekou(QWidget* parent, const EditorHandOver& handOver,
                                        const EditorOpening& opening, const CSekou& dat);
// Opens the basic unit-price editor the same way.
[[nodiscard]] KisotanEditResult openKisotan(QWidget* parent, const EditorHandOver& handOver,
                                            const EditorOpening& opening, const CKisotan& dat);

// The code-entry dialog "コード入力" as the editors call it. The explorer,
// which owns the dialog, installs it when the library is loaded.
struct CodeEntryCall
{
    QString CodeHdr;
    CSekou* Sdat = nullptr;
    CKisotan* Kdat = nullptr;
    qint32 EditMode = 0;
    qint32 CodeKetasu = 0;
    QString CODE;
    // Out: 1 and the new code when one was accepted.
    qint32 RtStatus = 0;
    QString code;
};
using CodeEntryDialog = std::function<void(QWidget* parent, CodeEntryCall& call)>;
// Installs the dialog and returns the one it replaces.
CodeEntryDialog setCodeEntryDialog(CodeEntryDialog dialog);
// Shows the installed dialog; false, showing nothing, without one.
bool showCodeEntry(QWidget* parent, CodeEntryCall& call);

} // namespace Melwick
