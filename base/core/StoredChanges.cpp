#include "base/core/StoredChanges.h"

#include "platform/msg/MessageService.h"

#include <algorithm>

namespace storedchanges {

QString prompt(const QList<StoredChange>& changes, int shownLines, const QString& action)
{
    // A group is a run of changes of one holder, as the caller lists them.
    struct Group
    {
        qsizetype first;
        qsizetype count;
    };
    QList<Group> groups;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (i == 0 || changes.at(i).what != changes.at(i - 1).what)
            groups.append({i, 0});
        ++groups.last().count;
    }

    QString text = QStringLiteral("保存されている金額が、明細から計算した金額と異なります。\n"
                                  "%1すると次のとおりになります。\n")
                       .arg(action);
    const auto line = [&](qsizetype i) {
        const StoredChange& change = changes.at(i);
        text += QStringLiteral("\n　%1　%2 → %3").arg(change.field, change.stored, change.computed);
    };
    // The box stands whole on the screen, its buttons in reach: the holders
    // are shown whole while their lines fit; the first past them shows what
    // fits of it, so that the document's totals never stand alone, and the
    // rest are counted.
    int lines = 0;
    qsizetype shown = 0;
    for (const Group& group : groups) {
        const int left = shownLines - lines;
        if (1 + group.count > left) {
            // Its name, a figure and the count of the others at least.
            if (left < 3 && shown > 0)
                break;
            const qsizetype fit = std::max<qsizetype>(1, left - 2);
            text += QStringLiteral("\n") + changes.at(group.first).what;
            for (qsizetype i = group.first; i < group.first + std::min(fit, group.count); ++i)
                line(i);
            if (group.count > fit)
                text += QStringLiteral("\n　ほか %1 項目").arg(group.count - fit);
            ++shown;
            break;
        }
        text += QStringLiteral("\n") + changes.at(group.first).what;
        for (qsizetype i = group.first; i < group.first + group.count; ++i)
            line(i);
        lines += 1 + int(group.count);
        ++shown;
    }
    if (shown < groups.size())
        text += QStringLiteral("\n\nほか %1 件").arg(groups.size() - shown);
    return text + QStringLiteral("\n\nこのまま%1しますか？").arg(action);
}

bool confirm(const QList<StoredChange>& changes, const QString& title, const QString& action)
{
    if (changes.isEmpty())
        return true;
    return MsgBox(prompt(changes, kShownLines, action), vbQuestion | vbYesNo | vbDefaultButton1,
                  title) == vbYes;
}

} // namespace storedchanges
