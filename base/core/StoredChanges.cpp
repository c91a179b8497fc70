#include "base/core/StoredChanges.h"

#include "platform/msg/MessageService.h"

namespace storedchanges {

QString prompt(const QList<StoredChange>& changes, int shownGroups)
{
    QString text = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                                  "保存すると次のとおりになります。\n");
    // A group is a run of changes of one holder, as the caller lists them.
    int groups = 0;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const StoredChange& change = changes.at(i);
        const bool opens = i == 0 || change.what != changes.at(i - 1).what;
        if (opens)
            ++groups;
        if (groups > shownGroups)
            continue;
        if (opens)
            text += QStringLiteral("\n") + change.what;
        text += QStringLiteral("\n　%1　%2 → %3").arg(change.field, change.stored, change.computed);
    }
    if (groups > shownGroups)
        text += QStringLiteral("\n\nほか %1 件").arg(groups - shownGroups);
    return text + QStringLiteral("\n\nこのまま保存しますか？");
}

bool confirm(const QList<StoredChange>& changes, const QString& title)
{
    if (changes.isEmpty())
        return true;
    return MsgBox(prompt(changes), vbQuestion | vbYesNo | vbDefaultButton1, title) == vbYes;
}

} // namespace storedchanges
