/*
 * Runs the two merges from the choice of a source folder to the merge dialog. MergeJkt and
 * MergeUntenSonryo differ only in the merge class, the read call and the form they pass to
 * chooseReadShow, which does the rest in a fixed order. install() hangs both on the main window's
 * openers.
 */
#include "apps/Quillet/merge/JKTMergeV2.h"

#include "apps/Quillet/app/JKTEditCom2.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/merge/frmJKTMergeV2.h"
#include "apps/Quillet/merge/frmUntenSonryoMerge.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktMerge.h"
#include "conditional/core/UntenSonryoMerge.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"

namespace JKTMergeV2 {

namespace {

const QString kTitle = QStringLiteral("併合");
const QString kNoData = QStringLiteral("指定されたフォルダには条件単価表データがありません");
// The original's "file not found" of the file functions.
constexpr int kFileNotFound = 53;

} // namespace

// Loops until a folder passes JktMerge::CheckSource or the user cancels. A folder without data or
// the program's own file shows a message and asks again; the break leaves only the switch, not the
// loop.
int ChooseSourceDB(QWidget* parent, QString& sourcePath, QString& targetPath)
{
    for (;;) {
        QString folder;
        if (JKTEditCom2::BrowseFolder(
                parent, QStringLiteral("条件単価表が保存されているフォルダを指定してください"),
                folder) != 0)
            return -1;
        switch (JktMerge::CheckSource(folder, JKTEditCom::CurCorvanFol, sourcePath, targetPath)) {
        case JktMerge::SourceCheck::Ok:
            return 0;
        case JktMerge::SourceCheck::SourceMissing:
            MsgBox(kNoData, vbCritical, kTitle);
            break;
        case JktMerge::SourceCheck::TargetMissing:
            // Another folder would not help: there is nothing to merge into.
            MsgBox(kNoData, vbCritical, kTitle);
            return kFileNotFound;
        case JktMerge::SourceCheck::SameFile:
            MsgBox(QStringLiteral("同じファイルから併合しようとしています"), vbCritical, kTitle);
            break;
        }
    }
}

namespace {

// The common road of both merges: the flag cleared, the source chosen and
// read (busy pointer), a failed read shown; then the dialog.
template <typename Merge, typename Read, typename Show>
int chooseReadShow(QWidget* parent, QuilletContext& context, Read read, Show show)
{
    // Cleared before the folder is chosen, so that a cancelled or failed run does not leave the
    // mark of an earlier merge.
    context.jktMergeDone = false;
    QString sourcePath;
    QString targetPath;
    if (const int chosen = ChooseSourceDB(parent, sourcePath, targetPath); chosen != 0)
        return chosen;
    Merge merge(sourcePath, targetPath);
    QString message;
    qint32 result = 0;
    {
        // The inner block ends the busy pointer before a message or the dialog appears.
        const ui::BusyScope busy;
        result = read(merge, message);
    }
    if (result != 0) {
        MsgBox(message, vbCritical, kTitle);
        return result;
    }
    // The merge object lives in this function, so show must finish with it before returning. The 0
    // after it says that the dialog was shown, not that anything was merged.
    show(merge);
    return 0;
}

} // namespace

int MergeJkt(QWidget* parent, QuilletContext& context)
{
    return chooseReadShow<JktMerge>(
        parent, context, [](JktMerge& merge, QString& message) { return merge.Read(message); },
        [&](JktMerge& merge) {
            frmJKTMergeV2 form(merge, context, parent);
            form.exec();
        });
}

int MergeUntenSonryo(QWidget* parent, QuilletContext& context, int kind)
{
    return chooseReadShow<UntenSonryoMerge>(
        parent, context,
        [kind](UntenSonryoMerge& merge, QString& message) { return merge.Read(kind, message); },
        [&](UntenSonryoMerge& merge) {
            // The form gets the same kind that was read, so the two cannot differ.
            frmUntenSonryoMerge form(merge, kind, context, parent);
            form.exec();
        });
}

void install()
{
    auto& openers = QuilletWindows::openers();
    openers.mergeJkt = [](QWidget* parent, QuilletContext& context) {
        return MergeJkt(parent, context);
    };
    openers.mergeUntenSonryo = [](QWidget* parent, QuilletContext& context, int kind) {
        return MergeUntenSonryo(parent, context, kind);
    };
}

} // namespace JKTMergeV2
