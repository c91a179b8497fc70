/*
 * Maps window ids to functions that show the window, so that editors can open one without knowing
 * its class. available() builds a table from the openers defined here and then adds those that
 * install() put into a map shared by the whole program. open() passes a Call through, which
 * carries the input in and the results out. Each table is a copy, so an install() made later does
 * not reach a table already handed out.
 */
#include "design/ui/SekkeiWindows.h"

#include "conditional/core/CorvanSub.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "design/ui/frmVrkKosyuYogo.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "overhead/ui/frmVrkKeihiKeisan2.h"

namespace {

// A static inside the function is built on first use, so install() works even during the static
// initialisation of another source file.
std::map<SekkeiWindows::Id, SekkeiWindows::Opener>& installed()
{
    static std::map<SekkeiWindows::Id, SekkeiWindows::Opener> openers;
    return openers;
}

} // namespace

SekkeiWindows SekkeiWindows::available()
{
    SekkeiWindows windows;
    windows.add(Id::LoadKosyuSonryo, [](QWidget*, Call&) {
        CorvanSub::LoadSonryoTable();
        CorvanSub::LoadKosyuBunrui();
        return 0;
    });
    windows.add(Id::frmVrkKosyuYogo, [](QWidget* parent, Call& call) {
        call.text = frmVrkKosyuYogo::FormShow(parent, call.kind);
        // The picker gives only a text, so an empty one counts as cancelled (2).
        return call.text.isEmpty() ? 2 : 1;
    });
    windows.add(Id::frmVrkSekkeiHosei, [](QWidget* parent, Call& call) {
        frmVrkSekkeiHosei dialog(parent);
        dialog.exetype = 1;
        dialog.RWari = call.text;
        dialog.RWariHyo = call.kind;
        dialog.exec();
        // Copied back on status 1 only; after any other ending the caller's text and kind are as
        // it passed them.
        if (dialog.Status() == 1) {
            call.text = dialog.RWari;
            call.kind = dialog.RWariHyo;
        }
        return int(dialog.Status());
    });
    // The overhead windows of the job's rule family (経費計算タイプ 1: the
    // agriculture ministry's); -1 when the user adopted the result.
    windows.add(Id::frmVrkKeihiKeisan1, [](QWidget* parent, Call& call) {
        if (!call.keihi)
            return 0;
        // Only kind 1 selects Agriculture; any other value, the default 0 included, gives Land.
        const KeihiFamily family = call.kind == 1 ? KeihiFamily::Agriculture : KeihiFamily::Land;
        return frmVrkKeihiKeisan1::FormShow(parent, family, *call.keihi, call.index) ==
                       KeihiInputResult::Cancelled
                   ? 0
                   : -1;
    });
    windows.add(Id::frmVrkKeihiKeisan2, [](QWidget* parent, Call& call) {
        if (!call.keihi)
            return 0;
        const KeihiFamily family = call.kind == 1 ? KeihiFamily::Agriculture : KeihiFamily::Land;
        return frmVrkKeihiKeisan2::FormShow(parent, family, *call.keihi, call.index) ? -1 : 0;
    });
    // Added last because add() replaces an entry: an installed opener wins over one above with the
    // same id.
    for (const auto& [id, opener] : installed())
        windows.add(id, opener);
    return windows;
}

void SekkeiWindows::install(Id id, Opener opener)
{
    installed()[id] = std::move(opener);
}

void SekkeiWindows::add(Id id, Opener opener)
{
    openers_[id] = std::move(opener);
}

void SekkeiWindows::remove(Id id)
{
    openers_.erase(id);
}

bool SekkeiWindows::has(Id id) const
{
    return openers_.count(id) != 0;
}

int SekkeiWindows::open(Id id, QWidget* parent, Call& call) const
{
    const auto found = openers_.find(id);
    // The overhead openers also give 0 when cancelled, so only has() tells a missing window apart.
    return found == openers_.end() ? 0 : found->second(parent, call);
}

QString SekkeiWindows::notYetAvailable()
{
    return QStringLiteral("この機能はまだ使用できません。");
}
