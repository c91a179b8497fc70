#include "platform/paths/Paths.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmVrkBunrui.h"
#include "pricelib/ui/frmVrkCodeNyuryoku.h"
#include "pricelib/ui/frmVrkExplore.h"
#include "pricelib/ui/frmVrkSerch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidgetItem>

#include <cmath>

// The library's small dialogs behind the entry class and the explorer's
// search commands. Loading the library installs them.

namespace {

bool showBunruiDialog(Interface::BunruiCall& call)
{
    frmVrkBunrui dialog(QApplication::activeWindow());
    dialog.Library = true;
    dialog.Kubun = call.Kubun;
    dialog.DispFlags = call.DispFlags;
    dialog.BunruiType = call.BunruiType;
    dialog.FormMode = call.FormMode;
    dialog.Bunrui = call.Bunrui;
    dialog.Load();
    if (!call.caption.isEmpty())
        dialog.setWindowTitle(call.caption);
    dialog.setTypeFrameVisible(true);
    ui::centreOnScreen(&dialog);
    if (call.X || call.Y) {
        const QRect place = dialog.frameGeometry();
        const QPoint at(call.X ? ui::twipsToPixels(int(std::lround(*call.X)), dialog.logicalDpiX())
                               : place.x(),
                        call.Y ? ui::twipsToPixels(int(std::lround(*call.Y)), dialog.logicalDpiY())
                               : place.y());
        dialog.move(at);
    }
    dialog.exec();
    call.RtStatus = dialog.RtStatus;
    if (dialog.RtStatus == 1) {
        const int tree = dialog.treeIndex();
        call.BunruiType = tree == 2 ? 3 : tree;
        call.Kubun = dialog.Kubun;
    }
    call.BunruiHdr = dialog.BunruiHdr;
    return true;
}

// The explorer's one search dialog, made at its first search and kept with
// the window; its histories are the client folder's code.tb and word.tb.
frmVrkSerch* searchDialogOf(frmVrkExplore* explorer)
{
    if (auto* kept = explorer->findChild<frmVrkSerch*>())
        return kept;
    auto* dialog = new frmVrkSerch(explorer);
    dialog->CodeT.Filename(paths::locateFixedName(explorer->TbPathC, QStringLiteral("code.tb")));
    dialog->WordT.Filename(paths::locateFixedName(explorer->TbPathC, QStringLiteral("word.tb")));
    (void)dialog->CodeT.Read();
    (void)dialog->WordT.Read();
    dialog->cdhdr = &explorer->controller.cdhdr;
    return dialog;
}

ExploreSearchRequest runSearch(QWidget* parent, const ExploreSearchRequest& request, qint32 TanMode)
{
    ExploreSearchRequest answer = request;
    answer.Word.clear();
    auto* explorer = qobject_cast<frmVrkExplore*>(parent);
    if (!explorer)
        return answer;
    frmVrkSerch* dialog = searchDialogOf(explorer);
    dialog->SerchType = request.SerchType;
    if (request.SerchType != 0) {
        dialog->setTargetVisible(0, TanMode != 3);
        dialog->setTargetVisible(1, TanMode != 0);
        dialog->lblTaishou(request.lblTaishou);
    }
    dialog->exec();
    answer.Word = dialog->Word;
    answer.Taisho = dialog->Taisho;
    answer.koumoku = dialog->koumoku;
    answer.lblTaishou = dialog->lblTaishou();
    return answer;
}

std::optional<ExploreBunruiRequest> runBunruiSearch(QWidget* parent,
                                                    const ExploreBunruiRequest& request,
                                                    qint32 dispFlags)
{
    auto* explorer = qobject_cast<frmVrkExplore*>(parent);
    if (!explorer)
        return std::nullopt;
    Interface object;
    object.pass2 = explorer->pass2;
    qint32 kind = request.BunruiKind;
    QString kubun = request.Kubun;
    bool head = request.BunruiHead;
    if (!object.BunruiDlgDoModal(explorer->BunruiTb, 1, kind, kubun, QStringLiteral("分類検索"),
                                 head, dispFlags))
        return std::nullopt;
    if (object.RtStatus != GCRTVAL_OK)
        return std::nullopt;
    return ExploreBunruiRequest{kind, kubun, head};
}

// "コード入力" as the library's unit-price editors open it, centred.
void showCodeEntry(QWidget* parent, Melwick::CodeEntryCall& call)
{
    frmVrkCodeNyuryoku dialog(parent);
    dialog.CodeHdr = call.CodeHdr;
    dialog.Sdat = call.Sdat;
    dialog.Kdat = call.Kdat;
    dialog.EditMode = call.EditMode;
    dialog.CodeKetasu = call.CodeKetasu;
    dialog.CODE = call.CODE;
    ui::centreOnScreen(&dialog);
    dialog.exec();
    call.RtStatus = dialog.RtStatus;
    if (dialog.RtStatus == 1)
        call.code = dialog.code();
}

[[maybe_unused]] const bool installed = [] {
    (void)Melwick::setCodeEntryDialog(showCodeEntry);
    Interface::installBunruiDialog(showBunruiDialog);
    (void)frmVrkExplore::setSearchDialog(runSearch);
    (void)frmVrkExplore::setBunruiDialog(runBunruiSearch);
    return true;
}();

} // namespace
