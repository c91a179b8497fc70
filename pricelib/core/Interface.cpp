/*
 * Connects the library's dialog calls to windows that another part of the program installs as
 * callbacks, so this code needs no window classes itself. The callbacks sit in one shared
 * registry; each dialog method packs its arguments into a call structure, runs the callback and
 * hands back the result. Until a window is installed, the explorer calls show a notice and the
 * other two dialogs return False. ConvertDoModal needs no callback: it converts old price data
 * into an existing database within one transaction.
 */
#include "pricelib/core/Interface.h"

#include "platform/db/Database.h"
#include "platform/ini/CIni.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/CVrkConvert.h"
#include "pricelib/core/CVrkKitei.h"

#include <QFileInfo>

#include <exception>

namespace {

const QString ExplorerTitle = QStringLiteral("単価エクスプローラ");

// A program without the library's window half has no explorer to show.
bool notAvailable(Interface& object)
{
    // Set as well as returning False, so a caller that looks at RtStatus instead of the result
    // also sees a cancel.
    object.RtStatus = GCRTVAL_CANCEL;
    MsgBox(QStringLiteral("単価エクスプローラはまだ使用できません。"), vbExclamation,
           ExplorerTitle);
    return false;
}

// The explorers start with built-in functions that only show the notice, while the other callbacks
// start empty and are tested before use. An installed explorer takes precedence over builtIn.
struct Explorers
{
    Interface::Explorer builtIn = [](Interface& object, const Interface::ExploreCall&) {
        return notAvailable(object);
    };
    Interface::Explorer2 builtIn2 = [](Interface& object, const Interface::ExploreCall2&) {
        return notAvailable(object);
    };
    Interface::Explorer installed;
    Interface::BunruiDialog bunrui;
    Interface::ImportKBDialog importKB;
};

Explorers& explorers()
{
    // Created on first use, so a callback can be installed during program start-up whatever the
    // order in which files are initialised.
    static Explorers all;
    return all;
}

} // namespace

int tankaAttrib(const TankaObject& tanka)
{
    if (const auto* kisotan = std::get_if<CKisotan>(&tanka))
        return kisotan->Attrib;
    if (const auto* sekou = std::get_if<CSekou>(&tanka))
        return sekou->Attrib;
    return -1;
}

// Returns the explorer that was in effect, so a caller can put it back later. The installed one is
// moved out, the built-in one only copied, as it must stay usable. An empty function brings the
// built-in explorer back into effect.
Interface::Explorer Interface::setExplorer(Explorer explorer)
{
    Explorers& all = explorers();
    Explorer previous = all.installed ? std::move(all.installed) : all.builtIn;
    all.installed = std::move(explorer);
    return previous;
}

// Replaces both fallbacks together. An explorer set through setExplorer still comes first in
// ExploreDoModal, while ExploreDoModal2 uses builtIn2 alone.
void Interface::installBuiltIn(Explorer explorer, Explorer2 explorer2)
{
    Explorers& all = explorers();
    all.builtIn = std::move(explorer);
    all.builtIn2 = std::move(explorer2);
}

// The two optional position arguments are not passed on. A standard exception from the explorer
// ends here as a message box and False.
bool Interface::ExploreDoModal(CVrkKitei* kit, const QString& Fname0, const QString& Fname1,
                               const QString& Fname2, const QString& Fname3, qint32 TanMode,
                               qint32 flags, std::optional<double>, std::optional<double>,
                               const QString& caption)
{
    const ExploreCall call{kit, Fname0, Fname1, Fname2, Fname3, TanMode, flags, caption};
    try {
        const Explorers& all = explorers();
        return all.installed ? all.installed(*this, call) : all.builtIn(*this, call);
    } catch (const std::exception& error) {
        MsgBox(QString::fromUtf8(error.what()), vbExclamation, ExplorerTitle);
        return false;
    }
}

bool Interface::ExploreDoModal2(CVrkKitei* kit, db::Database* db0, db::Database* db1, db::Database*,
                                qint32 TanMode, qint32 flags, double* X, double* Y,
                                const QString& caption)
{
    // Read comes last, so it runs only when the pointers and the file name are there. A refusal
    // shows no box, and the third database is not looked at.
    if (!kit || kit->Filename.isEmpty() || !db0 || !db1 || !kit->Read())
        return false;
    return explorers().builtIn2(*this, {kit, db0, db1, TanMode, flags, X, Y, caption});
}

// Without the file both numbers keep the values the caller gave them, so they should be set
// beforehand.
void Interface::GetCodeKetasu(const QString& iniPath, qint32& kisoDigits, qint32& sekouDigits)
{
    if (!QFileInfo::exists(iniPath))
        return;
    ::CIni ini;
    ini.setFileName(iniPath);
    ini.setSection(QStringLiteral("system"));
    // A missing or empty entry gives 7 digits; text whose number CLng refuses gives 0.
    const auto read = [&](const QString& key) {
        ini.setKey(key);
        ini.GetBuffer();
        const QString value = ini.Buffer();
        return value.isEmpty() ? 7 : vb::CLng(vb::Val(value)).valueOr(0);
    };
    kisoDigits = read(QStringLiteral("基礎単価コード最低桁数"));
    sekouDigits = read(QStringLiteral("施工単価コード最低桁数"));
}

void Interface::installBunruiDialog(BunruiDialog dialog)
{
    explorers().bunrui = std::move(dialog);
}

// True means that the dialog ran, not that OK was chosen; that is in RtStatus. When the dialog
// itself returns False, RtStatus and the caller's variables stay as they were.
bool Interface::BunruiDlgDoModal(CVrkBunrui& Bunrui, qint32 FormMode, qint32& BunruiType,
                                 QString& Kubun, const QString& caption, bool& S_Mode,
                                 qint32 DispFlags, std::optional<double> X,
                                 std::optional<double> Y)
{
    const BunruiDialog& dialog = explorers().bunrui;
    if (!dialog) {
        RtStatus = GCRTVAL_CANCEL;
        return false;
    }
    Bunrui.pass(pass2);
    BunruiCall call{&Bunrui, FormMode, BunruiType, Kubun, caption, DispFlags, X, Y};
    if (!dialog(call))
        return false;
    RtStatus = call.RtStatus;
    // The chosen type goes back to the caller only on OK, and Kubun only in form mode 1 as well.
    // S_Mode is set after a cancel too.
    if (RtStatus == GCRTVAL_OK) {
        BunruiType = call.BunruiType;
        if (FormMode == 1)
            Kubun = call.Kubun;
    }
    S_Mode = call.BunruiHdr;
    return true;
}

void Interface::installImportKBDialog(ImportKBDialog dialog)
{
    explorers().importKB = std::move(dialog);
}

bool Interface::ImportKBDoModal(const QString& TaniTb, const QString& DaiTB, const QString& ImpTB,
                                const QString& KisoTB)
{
    const ImportKBDialog& dialog = explorers().importKB;
    if (!dialog)
        return false;
    try {
        return dialog({TaniTb, DaiTB, ImpTB, KisoTB, pass1, nullptr});
    } catch (const std::exception&) {
        // A run-time error of the window gives False without a message.
        return false;
    }
}

// Mode 0 converts basic unit prices into tan.ktd, mode 1 construction unit prices into tan.std,
// both in NewDir. Another mode returns False without a message.
bool Interface::ConvertDoModal(qint32 TanMode, const QString& OldDir, const QString& NewDir,
                               const QString& DBPass)
{
    if (TanMode != 0 && TanMode != 1)
        return false;
    const QString title =
        TanMode == 0 ? QStringLiteral("基礎単価コンバート") : QStringLiteral("施工単価コンバート");
    const QString path = paths::locateFixedName(
        NewDir, TanMode == 0 ? QStringLiteral("tan.ktd") : QStringLiteral("tan.std"));
    auto opened = db::Database::open(path, QStringLiteral(";pwd=") + DBPass);
    if (!opened) {
        MsgBox(opened.error().text, vbCritical, title);
        return false;
    }
    // Covers the whole conversion, so a failure partway leaves none of its rows in the database.
    auto transaction = opened->transaction();
    if (!transaction) {
        MsgBox(transaction.error().text, vbCritical, title);
        return false;
    }
    CVrkConvert convert;
    const bool converted = TanMode == 0
                               ? convert.ConvertKisotan(OldDir, *opened, 0)
                               : convert.ConvertSekoutan(OldDir, *opened, 1, QString(), true);
    if (converted) {
        // The conversion counts as done only once the commit succeeds; the reminder to
        // recalculate, shown for construction prices alone, therefore comes after it.
        if (db::Error e = transaction->commit(); !e.ok()) {
            MsgBox(e.text, vbCritical, title);
            return false;
        }
        if (TanMode == 1)
            MsgBox(QStringLiteral("(注意)\r使用する前に一括再計算を行って下さい"), vbExclamation,
                   title);
        return true;
    }
    (void)transaction->rollback();
    MsgBox(QStringLiteral("コンバートに失敗しました"), vbCritical, title);
    return false;
}
