#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/JktSub.h"
#include "pricelib/ui/frmVrkExplore.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The explorer window behind the library's entry class. Loading the library
// installs it, so every program that links the window half opens it through
// Interface, and code without windows never reaches it.

namespace {

const QString ExplorerTitle = QStringLiteral("単価エクスプローラ");

// Failures before the window shows end the call here: the message, and
// nothing written anywhere.
bool refuse(const QString& message)
{
    MsgBox(message, vbExclamation, ExplorerTitle);
    return false;
}

db::Database openOrThrow(const QString& path, const QString& password, bool readOnly)
{
    const QString connect = QStringLiteral(";pwd=") + password;
    auto opened =
        readOnly ? db::Database::openReadOnly(path, connect) : db::Database::open(path, connect);
    if (!opened)
        throw std::runtime_error(opened.error().text.toStdString());
    return std::move(*opened);
}

void handOver(frmVrkExplore& window, Interface& object, const Interface::ExploreCall& call)
{
    window.controller.TanMode = call.TanMode;
    window.controller.flags = call.flags;
    window.controller.EModeFlag = object.EModeFlag;
    window.controller.PrtMode = object.PrtMode;
    window.controller.kit = call.kit;
    window.Cancel = object.Cancel;
    window.PropertyName = object.PropertyName;
    window.SanshoFlag = object.SanshoFlag;
    window.Tinf = object.Tinf;
    window.TbPathC = object.TbPathC;
    window.pass0 = object.pass0;
    window.pass1 = object.pass1;
    window.pass2 = object.pass2;
    window.IniFile = object.IniFile;
    window.Sini = object.Sini;
    window.CIni = object.CIni;
    window.Fini = object.Fini;
    window.TbPathA = object.TbPathA;
    window.FmtPath = object.FmtPath;
    window.KbImpTb = object.KbImpTb;
    window.KbTaniTb = object.KbTaniTb;
    window.KbDaiTb = object.KbDaiTb;
    window.Fname0 = call.Fname0;
    if (!call.caption.isEmpty())
        window.setWindowTitle(call.caption);
}

bool builtInExplorer(Interface& object, const Interface::ExploreCall& call)
{
    if (object.SanshoFlag >= 2)
        return refuse(QStringLiteral("既に単価エクスプローラが複数開かれています。"));
    const QString required[] = {
        object.CIni,
        object.Sini,
        paths::locateFixedName(object.TbPathA, QStringLiteral("Bunrui.tb")),
        paths::locateFixedName(object.TbPathC, QStringLiteral("TaniMei.tb")),
        paths::locateFixedName(object.TbPathC, QStringLiteral("Tekiyo.tb")),
        object.Tinf,
        call.Fname3,
    };
    for (const QString& path : required) {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return refuse(path + QStringLiteral("が見つかりません"));
    }

    db::Database db0 = openOrThrow(call.Fname0, object.pass0, false);
    db::Database db1 = openOrThrow(call.Fname1, object.pass1, false);
    // The conditional database is only read here; its machine-loss table is
    // what the construction editor's recalculation looks up.
    db::Database db3 = openOrThrow(call.Fname3, object.pass1, true);
    QString message;
    if (!JktSub::LoadSonryoTable(db3, message))
        throw std::runtime_error(message.toStdString());

    CVrkKitei ownKit;
    CVrkKitei* kit = call.kit ? call.kit : &ownKit;
    kit->readAsExplorer(object.CIni);

    frmVrkExplore window(QApplication::activeWindow());
    Interface::ExploreCall handed = call;
    handed.kit = kit;
    handOver(window, object, handed);
    window.controller.db0 = &db0;
    window.controller.db1 = &db1;
    window.controller.db3 = &db3;
    window.BunruiTb.Filename(paths::locateFixedName(object.TbPathA, QStringLiteral("Bunrui.tb")));
    window.BunruiTb.pass(object.pass2);
    (void)window.BunruiTb.Read();
    window.controller.cdhdr.FileName = object.Sini;
    (void)window.controller.cdhdr.Read();
    window.controller.DefaultCodeK = kit->DefCodeK;
    window.controller.DefaultCodeS = kit->DefCodeS;
    window.controller.DefaultCodeC = kit->DefCodeC;
    if (!object.DefaultCode.isEmpty())
        window.controller.DefaultCode = object.DefaultCode;
    else if (call.TanMode == 5)
        window.controller.DefaultCode = kit->DefCodeC;
    else if (call.TanMode == 0)
        window.controller.DefaultCode = kit->DefCodeK;
    else
        window.controller.DefaultCode = kit->DefCodeS;
    window.sTandep = kit->dep;
    window.controller.SFlagDspMode = int(vb::Val(kit->SFlagDspMode));
    Interface::GetCodeKetasu(object.Sini, window.kCodeKetasu, window.sCodeKetasu);
    window.Initialise();
    // Nothing stored reads as all 0: the screen's top left corner. The size
    // is then the one the window opens at, which shows a whole construction
    // list beside the tree; at the least size the list would be cut.
    QRect opening(kit->winLeft, kit->winTop, kit->winWidth, kit->winHeight);
    if (opening.width() <= 0 || opening.height() <= 0)
        opening = QRect(QPoint(0, 0), ui::pixelsToTwips(window.size(), &window));
    ui::restoreWindowRectTwips(&window, opening);
    if (kit->winState == 2)
        window.setWindowState(Qt::WindowMaximized);
    window.exec();

    object.RtStatus = window.controller.RtStatus;
    if (object.RtStatus == GCRTVAL_OK)
        object.tanka = window.controller.tanka;
    const QRect place = window.placementTwips();
    kit->winState = window.placementState();
    kit->winLeft = place.x();
    kit->winTop = place.y();
    kit->winWidth = place.width();
    kit->winHeight = place.height();
    window.Unload();
    kit->DefCode = window.controller.DefaultCode;
    kit->DefCodeK = window.controller.DefaultCodeK;
    kit->DefCodeS = window.controller.DefaultCodeS;
    kit->DefCodeC = window.controller.DefaultCodeC;
    kit->SFlagDspMode = QString::number(window.controller.SFlagDspMode);
    // Does nothing when the client ini has gone meanwhile.
    kit->SaveT();
    return true;
}

bool builtInExplorer2(Interface& object, const Interface::ExploreCall2& call)
{
    frmVrkExplore window(QApplication::activeWindow());
    handOver(window, object, {call.kit, {}, {}, {}, {}, call.TanMode, call.flags, call.caption});
    window.controller.db0 = call.db0;
    window.controller.db1 = call.db1;
    window.controller.cdhdr.FileName =
        paths::locateFixedName(paths::programDir(), QStringLiteral("Vrk.ini"));
    (void)window.controller.cdhdr.Read();
    window.controller.DefaultCode = object.DefaultCode;
    window.Initialise();

    const int width = std::max(int(std::lround(object.ExW)), 1);
    const int height = std::max(int(std::lround(object.ExH)), 1);
    const int left = call.X ? int(std::lround(*call.X)) : 0;
    const int top = call.Y ? int(std::lround(*call.Y)) : 0;
    ui::restoreWindowRectTwips(&window, QRect(left, top, width, height));
    // A coordinate not given centres the window along it.
    Qt::Orientations centred;
    if (!call.X)
        centred |= Qt::Horizontal;
    if (!call.Y)
        centred |= Qt::Vertical;
    if (centred)
        ui::centreOnScreen(&window, centred);
    window.exec();

    const QRect place = window.placementTwips();
    window.Unload();
    object.DefaultCode = window.controller.DefaultCode;
    if (call.X)
        *call.X = place.x();
    if (call.Y)
        *call.Y = place.y();
    object.ExW = place.width();
    object.ExH = place.height();
    object.RtStatus = window.controller.RtStatus;
    if (object.RtStatus == GCRTVAL_OK)
        object.tanka = window.controller.tanka;
    return true;
}

[[maybe_unused]] const bool installed =
    (Interface::installBuiltIn(builtInExplorer, builtInExplorer2), true);

} // namespace
