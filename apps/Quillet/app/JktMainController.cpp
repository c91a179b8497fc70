/*
 * Holds the state behind the main window: four lists of classification levels, each showing the
 * children of the entry chosen above it, and two lists of the tables in the chosen class, 0 for
 * condition price tables and 1 for formula tables. Clicks, commands and searches change the
 * selections, classPath turns these into names, and the names drive the next database read. After
 * a change to the data the lists are read again and the entry is found by name or number, since
 * rows may have shifted. currentLevel counts from 1 with 0 for none, while list indexes count from
 * 0 and -1 means no selection. The window supplies callbacks for dialogs, the beep and redrawing.
 */
#include "apps/Quillet/app/JktMainController.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/JKTKosyuListUi.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"

namespace {

const QString kCaption = QStringLiteral("条件単価編集");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The brackets stay when no text is given, so code 5 alone reads "ｴﾗｰ番号 = 5()".
QString numbered(qint32 number, const QString& text = {})
{
    return QStringLiteral("ｴﾗｰ番号 = ") + QString::number(number) + u'(' + text + u')';
}

// Database table names, indexed by the same list number as tables and tableSel.
const QString kTableNames[2] = {QStringLiteral("条件単価表ヘッダ"), QStringLiteral("数値式タイトル")};

} // namespace

JktMainController::JktMainController() = default;

// Put together on each call, so a change of CurCorvanFol counts from the next read on.
QString JktMainController::jkdPath() const
{
    return JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
}

QString JktMainController::tableText(int list, const JKTEditCom::JktListRec& rec)
{
    return JKTKosyuList::TableText(rec, list == 1);
}

// The callback is optional, so the controller also works with no window attached.
void JktMainController::notify()
{
    if (changed)
        changed();
}

void JktMainController::ring()
{
    if (beep)
        beep();
}

// Full reset for a fresh start. Unlike reloadAll it also forgets the current level, the focused
// table list and the positions the searches continue from.
void JktMainController::load()
{
    currentLevel = 0;
    kbSearchOrder = kbSearchLevel = -1;
    tableSearchKno = tableSearchKind = -1;
    focusedTable = -1;
    for (int i = 0; i < 4; ++i) {
        levels[std::size_t(i)].clear();
        levelSel[std::size_t(i)] = -1;
    }
    clearTables();
    fillLevel(0);
    notify();
}

// Reads the top level again and drops all selections but keeps currentLevel. A level above 1 can
// therefore be current with nothing chosen, which is why the commands check levelSel as well.
void JktMainController::reloadAll()
{
    for (int i = 0; i < 4; ++i) {
        levels[std::size_t(i)].clear();
        levelSel[std::size_t(i)] = -1;
    }
    fillLevel(0);
    clearTables();
    notify();
}

// Names from the top down to the current level, stopping at the first level without a selection;
// the rest stay empty. With currentLevel 2 a row still chosen in the third list is left out, so
// the tables belong to the second level's entry.
std::array<QString, 4> JktMainController::classPath() const
{
    std::array<QString, 4> path;
    for (int i = 0; i < currentLevel && i < 4; ++i) {
        const int sel = levelSel[std::size_t(i)];
        if (sel < 0 || sel >= levels[std::size_t(i)].size())
            break;
        path[std::size_t(i)] = levels[std::size_t(i)][sel].text;
    }
    return path;
}

// Reads one level as the children of the entries chosen above it, so those selections must be set
// first. The selection of this level is dropped and deeper levels are left alone; callers clear
// them. A failed read is reported and leaves the level empty.
void JktMainController::fillLevel(int index)
{
    QString parents[3];
    for (int i = 0; i < index && i < 3; ++i) {
        const int sel = levelSel[std::size_t(i)];
        parents[i] = sel >= 0 ? levels[std::size_t(i)].value(sel).text : QString();
    }
    QString errorText;
    auto& entries = levels[std::size_t(index)];
    if (JKTKosyuList::ReadBunruiLevel(jkdPath(), index + 1, parents[0], parents[1], parents[2],
                                      entries, errorText) != 0) {
        entries.clear();
        MsgBox(QStringLiteral("工種が読み込めません") + kCrLf2 + errorText, vbCritical, kCaption);
    }
    levelSel[std::size_t(index)] = -1;
}

void JktMainController::clearBelow(int index)
{
    for (int i = index + 1; i < 4; ++i) {
        levels[std::size_t(i)].clear();
        levelSel[std::size_t(i)] = -1;
    }
}

void JktMainController::clearTables()
{
    for (int k = 0; k < 2; ++k) {
        tables[std::size_t(k)].clear();
        tableSel[std::size_t(k)] = -1;
    }
}

// The two lists are read independently: when one fails it stays empty after its message and the
// other is still read. Both selections are dropped.
void JktMainController::fillTables()
{
    const auto p = classPath();
    clearTables();
    if (JKTEditCom::ListJktByBunrui(jkdPath(), p[0], p[1], p[2], p[3], tables[0]) != 0) {
        tables[0].clear();
        MsgBox(QStringLiteral("条件単価が読み込めません"), vbCritical, kCaption);
    }
    if (JKTEditCom::ListSusikiByBunrui(jkdPath(), p[0], p[1], p[2], p[3], tables[1]) != 0) {
        tables[1].clear();
        MsgBox(QStringLiteral("数値式表が読み込めません"), vbCritical, kCaption);
    }
}

void JktMainController::setCurrent(int level)
{
    currentLevel = level;
}

// A press makes the list current even when it hits no row, so that kbNew can add to an empty
// level. The tables are those of the entry selected in that list, or none.
void JktMainController::mouseDownLevel(int index)
{
    setCurrent(index + 1);
    if (levelSel[std::size_t(index)] < 0)
        clearTables();
    else
        fillTables();
    tablesLoadedOnMouseDown = true;
    notify();
}

void JktMainController::clickLevel(int index, int row)
{
    if (row < 0 || row >= levels[std::size_t(index)].size())
        return;
    // Must be set before fillLevel below, which looks up the parents through levelSel.
    levelSel[std::size_t(index)] = row;
    // A search for the next or previous entry goes on from the row clicked last.
    kbSearchOrder = levels[std::size_t(index)][row].minOrder;
    kbSearchLevel = index;
    setCurrent(index + 1);
    if (index < 3) {
        clearBelow(index);
        fillLevel(index + 1);
    }
    // The flag serves for one click: while it is set the tables stay as mouseDownLevel left them,
    // and once it is cleared a click without a press, such as one made by keyboard, reads them.
    if (!tablesLoadedOnMouseDown)
        fillTables();
    tablesLoadedOnMouseDown = false;
    notify();
}

// Selects by name from the top down to the given index, reading each level under the parent found
// in the step before. The top level is read only when it is empty, so a caller that changed it has
// to clear levels[0] first. When a name is missing the path ends at the last one found: with index
// 3 and no match at level 2, index becomes 1.
void JktMainController::selectPath(const std::array<QString, 4>& path, int index)
{
    for (int i = 0; i <= index && i < 4; ++i) {
        if (i > 0)
            fillLevel(i);
        else if (levels[0].isEmpty())
            fillLevel(0);
        const auto& entries = levels[std::size_t(i)];
        int found = -1;
        for (int r = 0; r < entries.size(); ++r) {
            if (text::equalsText(entries[r].text, path[std::size_t(i)])) {
                found = r;
                break;
            }
        }
        levelSel[std::size_t(i)] = found;
        if (found < 0) {
            index = i - 1;
            break;
        }
    }
    // Not even the top name was found, so no class is current and no tables are shown.
    if (index < 0) {
        clearBelow(0);
        clearTables();
        currentLevel = 0;
        notify();
        return;
    }
    // Whatever was shown below belongs to an earlier path; only the direct children of the last
    // entry are read again.
    clearBelow(index);
    if (index < 3)
        fillLevel(index + 1);
    setCurrent(index + 1);
    kbSearchOrder = levels[std::size_t(index)][levelSel[std::size_t(index)]].minOrder;
    kbSearchLevel = index;
    fillTables();
    tablesLoadedOnMouseDown = false;
    notify();
}

void JktMainController::kbNew()
{
    const QString title = QStringLiteral("新規作成");
    if (currentLevel == 0) {
        MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical, kCaption);
        return;
    }
    // Only the levels above need a selection, because the new entry becomes a child of the last of
    // them. At currentLevel 3 the lists 0 and 1 are checked.
    for (int i = 0; i + 1 < currentLevel; ++i) {
        if (levelSel[std::size_t(i)] < 0) {
            MsgBox(QStringLiteral("上位の工種分類を選択してください"), vbCritical, title);
            return;
        }
    }
    const int index = currentLevel - 1;
    NameRequest request;
    request.exetype = 0;
    request.level = currentLevel;
    const auto path = classPath();
    // Only the names above the new entry are passed: at index 2 these are d and t, and s stays
    // empty.
    request.d = index > 0 ? path[0] : QString();
    request.t = index > 1 ? path[1] : QString();
    request.s = index > 2 ? path[2] : QString();
    for (const auto& e : levels[std::size_t(index)])
        request.siblings << e.text;
    if (!nameDialog || !nameDialog(request))
        return;
    // The parent is identified by its minOrder; a top level entry has no parent and passes 0.
    const qint32 parentOrder =
        index == 0 ? 0 : levels[std::size_t(index - 1)][levelSel[std::size_t(index - 1)]].minOrder;
    QString message;
    if (JKTKosyuList::InsertBunrui(currentLevel, request.meisyo, parentOrder,
                                   qint32(levels[std::size_t(index)].size()), message) != 0) {
        MsgBox(QStringLiteral("新規作成できません") + kCrLf2 + message, vbCritical, title);
        return;
    }
    // The new name takes the place of whatever was selected at this level. The top level is read
    // again first, so that selectPath works on entries read after the insertion.
    std::array<QString, 4> target = path;
    target[std::size_t(index)] = request.meisyo;
    levels[0].clear();
    fillLevel(0);
    selectPath(target, index);
}

void JktMainController::kbRename()
{
    const QString title = QStringLiteral("名称変更");
    const int index = currentLevel - 1;
    if (index < 0 || levelSel[std::size_t(index)] < 0) {
        MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical, title);
        return;
    }
    const auto path = classPath();
    NameRequest request;
    request.exetype = 1;
    request.level = currentLevel;
    request.d = index > 0 ? path[0] : QString();
    request.t = index > 1 ? path[1] : QString();
    request.s = index > 2 ? path[2] : QString();
    request.meisyo = path[std::size_t(index)];
    for (int r = 0; r < levels[std::size_t(index)].size(); ++r) {
        // The entry itself may keep its name.
        if (r != levelSel[std::size_t(index)])
            request.siblings << levels[std::size_t(index)][r].text;
    }
    if (!nameDialog || !nameDialog(request))
        return;
    QString message;
    if (JKTKosyuList::RenameBunrui(jkdPath(), currentLevel, path[0], path[1], path[2], path[3],
                                   request.meisyo, message) != 0) {
        MsgBox(QStringLiteral("名称が変更できません") + kCrLf2 + message, vbCritical, title);
        return;
    }
    // The shared classification list was loaded at program start and would otherwise keep the old
    // name.
    CorvanSub::LoadKosyuBunrui();
    std::array<QString, 4> target = path;
    target[std::size_t(index)] = request.meisyo;
    // selectPath reads the lower levels itself but takes a filled top level as it is, so the top
    // one has to be renewed here.
    if (index == 0) {
        levels[0].clear();
        fillLevel(0);
    } else {
        fillLevel(index);
    }
    selectPath(target, index);
}

void JktMainController::kbDelete()
{
    const QString title = QStringLiteral("削除");
    const int index = currentLevel - 1;
    if (index < 0 || levelSel[std::size_t(index)] < 0) {
        MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical, title);
        return;
    }
    // An entry is deleted only when it has no children and both table lists are empty. The first
    // obstacle found is reported and ends the command.
    if (index < 3 && !levels[std::size_t(index + 1)].isEmpty()) {
        MsgBox(QStringLiteral("下位分類があります"), vbCritical, title);
        return;
    }
    if (!tables[0].isEmpty()) {
        MsgBox(QStringLiteral("既存条件単価ﾃﾞｰﾀがあります"), vbCritical, title);
        return;
    }
    if (!tables[1].isEmpty()) {
        MsgBox(QStringLiteral("既存数値式表ﾃﾞｰﾀがあります"), vbCritical, title);
        return;
    }
    const auto& entry = levels[std::size_t(index)][levelSel[std::size_t(index)]];
    if (MsgBox(entry.text + QStringLiteral(" を削除します"),
               vbYesNo | vbDefaultButton2 | vbExclamation, title) != vbYes)
        return;
    QString message;
    if (JKTKosyuList::DeleteBunrui(currentLevel, entry.minOrder,
                                   qint32(levels[std::size_t(index)].size()), message) != 0) {
        MsgBox(QStringLiteral("削除できません") + kCrLf2 + message, vbCritical, title);
        return;
    }
    // Taken before levels[0] is cleared, because classPath reads the names from there. Afterwards
    // the parent becomes the selection: after deleting at index 2 the path is selected down to
    // index 1.
    const auto path = classPath();
    levels[0].clear();
    fillLevel(0);
    if (index == 0) {
        clearBelow(0);
        clearTables();
        currentLevel = 0;
        notify();
    } else {
        selectPath(path, index - 1);
    }
}

void JktMainController::kbMove(bool up)
{
    const QString title = up ? QStringLiteral("上へ移動") : QStringLiteral("下へ移動");
    const int index = currentLevel - 1;
    if (index < 0 || levelSel[std::size_t(index)] < 0) {
        MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical, title);
        return;
    }
    auto& entries = levels[std::size_t(index)];
    const int row = levelSel[std::size_t(index)];
    if ((up && row == 0) || (!up && row == entries.size() - 1)) {
        ring();
        return;
    }
    // MoveBunrui gets the pair in display order whatever the direction: row 2 moved up gives 1 and
    // 2, moved down gives 2 and 3.
    const int upper = up ? row - 1 : row;
    const int lower = up ? row : row + 1;
    QString message;
    if (JKTKosyuList::MoveBunrui(currentLevel, entries[upper].minOrder, entries[lower].minOrder,
                                 message) != 0) {
        MsgBox(QStringLiteral("表示順を入れ替えることができませんでした") + kCrLf2 + message,
               vbCritical, title);
        return;
    }
    // Selecting by name makes the selection follow the moved entry to its new row.
    const auto path = classPath();
    if (index == 0)
        levels[0].clear();
    selectPath(path, index);
}

// At most one of the two lists keeps a selection; 1 - list is the other one.
void JktMainController::focusTable(int list)
{
    focusedTable = list;
    tableSel[std::size_t(1 - list)] = -1;
    notify();
}

void JktMainController::clickTable(int list, int row)
{
    if (row < 0 || row >= tables[std::size_t(list)].size())
        return;
    focusedTable = list;
    tableSel[std::size_t(list)] = row;
    tableSel[std::size_t(1 - list)] = -1;
    tableSearchKno = tables[std::size_t(list)][row].kno;
    // The searches count the kinds from 1, so list 0 is kind 1 and list 1 is kind 2.
    tableSearchKind = list + 1;
    notify();
}

// Buttons 0 to 3 belong to the condition price tables and 4 to 7 to the formula tables, in the
// order new, modify, copy, delete. Button 6 is thus 6 / 4 = list 1 and 6 % 4 = action 2, a copy. A
// new table needs a selected class, the other actions need a selected table.
bool JktMainController::checkTableCommand(int button)
{
    static const QString titles[4] = {QStringLiteral("新規作成"), QStringLiteral("修正"),
                                      QStringLiteral("複写後修正"), QStringLiteral("削除")};
    const QString& title = titles[button % 4];
    if (button % 4 == 0) {
        const int index = currentLevel - 1;
        if (index < 0 || levelSel[std::size_t(index)] < 0) {
            MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical, title);
            return false;
        }
        return true;
    }
    const int list = button / 4;
    if (tableSel[std::size_t(list)] < 0) {
        MsgBox(list == 0 ? QStringLiteral("条件単価表を選択してください")
                         : QStringLiteral("数値式表を選択してください"),
               vbCritical, title);
        return false;
    }
    return true;
}

// A command is offered only when the windows it opens have been registered. Deleting opens none of
// them and is available in any case.
bool JktMainController::tableCommandAvailable(int button)
{
    switch (button) {
    case 0:
        return QuilletWindows::openers().jktEdit && QuilletWindows::openers().kohoJokenNew;
    case 1:
    case 2:
        return bool(QuilletWindows::openers().jktEdit);
    case 4:
    case 5:
    case 6:
        return Suchisiki::Dialogs().shape && Suchisiki::Dialogs().value;
    case 3:
    case 7:
        return true;
    default:
        return false;
    }
}

// Reads one list again and drops its selection, while the other list stays as it is. Callers that
// want a row selected must set it afterwards.
void JktMainController::refillTables(int list)
{
    const auto p = classPath();
    auto& rows = tables[std::size_t(list)];
    rows.clear();
    const qint32 rc =
        list == 0 ? JKTEditCom::ListJktByBunrui(jkdPath(), p[0], p[1], p[2], p[3], rows)
                  : JKTEditCom::ListSusikiByBunrui(jkdPath(), p[0], p[1], p[2], p[3], rows);
    if (rc != 0) {
        rows.clear();
        MsgBox(list == 0 ? QStringLiteral("条件単価が読み込めません")
                         : QStringLiteral("数値式表が読み込めません"),
               vbCritical, kCaption);
    }
    tableSel[std::size_t(list)] = -1;
}

// Fetches the display number for a table added to the class in path. Failure is reported here, so
// the caller only has to stop.
qint32 JktMainController::nextTreeNo(int list, const std::array<QString, 4>& path,
                                     const QString& title, qint32& number)
{
    QString error;
    const qint32 rc = JKTEditCom::GetNextNoInBunrui(
        jkdPath(), kTableNames[list], QStringLiteral("ツリー表示順"), number,
        QStringLiteral("大分類"), path[0], QStringLiteral("中分類"), path[1],
        QStringLiteral("小分類"), path[2], QStringLiteral("細分類"), path[3]);
    if (rc != 0)
        MsgBox(QStringLiteral("ツリー上の表示順が決められませんでした") + kCrLf2 + numbered(rc),
               vbCritical, title);
    return rc;
}

void JktMainController::tableCommand(int button)
{
    if (button == 3 || button == 7) {
        deleteTable(button / 4);
        return;
    }
    if (!tableCommandAvailable(button) || !checkTableCommand(button))
        return;
    const int list = button / 4;
    const int action = button % 4; // 0 new, 1 modify, 2 copy
    static const QString actions[3] = {QStringLiteral("新規作成"), QStringLiteral("修正"),
                                       QStringLiteral("複写後修正")};
    const QString title = (list == 0 ? QStringLiteral("条件単価表 ") : QStringLiteral("数値式表 ")) +
                          actions[action];
    const int row = tableSel[std::size_t(list)];
    const qint32 kno = action == 0 ? 0 : tables[std::size_t(list)][row].kno;

    std::array<QString, 4> path = classPath();
    // The picker starts from the current class and may change path, which from here on is the
    // class the copy goes into.
    if (action == 2 && (!classPicker || !classPicker(path)))
        return;
    qint32 treeNo = 0;
    // A modified table keeps its place, so only new and copied ones need a number.
    if (action != 1 && nextTreeNo(list, path, title, treeNo) != 0)
        return;

    qint32 result = 0;
    if (list == 0) {
        QuilletWindows::JktEditRequest request;
        // The edit window numbers its modes differently: new is 1, copy 2 and modify 3. The
        // formula dialog below takes "0" for new, "1" for copy and "2" for modify.
        request.mode = action == 0 ? 1 : action == 1 ? 3 : 2;
        request.kno = kno;
        request.bunrui = path;
        request.treeDispNo = treeNo;
        request.dbName = jkdPath();
        request.context = context;
        // A new table needs its conditions entered first; cancelling that ends the command before
        // the edit window opens.
        if (action == 0) {
            request.kohoJoken = std::make_shared<ClsKohoJoken>();
            if (!QuilletWindows::openers().kohoJokenNew(parentWindow, *request.kohoJoken))
                return;
        }
        result = QuilletWindows::openers().jktEdit(parentWindow, request);
    } else {
        qint32 number = kno;
        QString picked;
        result = Suchisiki::ShowSusikiDlg(action == 0 ? QStringLiteral("0")
                                          : action == 1 ? QStringLiteral("2")
                                                        : QStringLiteral("1"),
                                          path[0], path[1], path[2], path[3], number, treeNo,
                                          picked, jkdPath());
    }
    // Any other result than 0 leaves the lists and selections as they were.
    if (result != 0)
        return;

    if (action == 1) {
        refillTables(list);
        // The row is selected again by position, unless the list has become shorter.
        if (row < tables[std::size_t(list)].size()) {
            tableSel[std::size_t(list)] = row;
            focusedTable = list;
        }
    } else {
        if (action == 2) {
            // Finds the last name given, so that the class the copy went into is opened: with two
            // names filled deepest goes from 3 to 1.
            int deepest = 3;
            while (deepest > 0 && path[std::size_t(deepest)].isEmpty())
                --deepest;
            selectPath(path, deepest);
        } else {
            refillTables(list);
        }
        // The added table was given the next display number of its class, so the last row is
        // selected for it.
        const qsizetype count = tables[std::size_t(list)].size();
        tableSel[std::size_t(list)] = count > 0 ? int(count - 1) : -1;
        focusedTable = list;
    }
    tableSel[std::size_t(1 - list)] = -1;
    notify();
}

void JktMainController::deleteTable(int list)
{
    if (!checkTableCommand(list * 4 + 3))
        return;
    const QString title = QStringLiteral("削除");
    const JKTEditCom::JktListRec& chosen = tables[std::size_t(list)][tableSel[std::size_t(list)]];
    const qint32 kno = chosen.kno;
    // The table is named as its list shows it: a right-click chooses the
    // entry under the pointer, and the user sees which goes.
    if (MsgBox((list == 0 ? QStringLiteral("指定された条件単価を削除します")
                          : QStringLiteral("指定された数値式表を削除します")) +
                   QStringLiteral("\r\n（") + tableText(list, chosen) + QStringLiteral("）"),
               vbOKCancel | vbExclamation, title) != vbOK)
        return;
    qint32 result = 0;
    if (list == 0) {
        // Documents hold copies of their tables, so a table is deleted
        // without looking for its users.
        result = JKTEditCom::DeleteJkt(jkdPath(), kno);
    } else {
        // A formula table still used by a condition price table must not go, so one such user is
        // named and the deletion stops. It also stops when the check itself fails, because the use
        // is then unknown.
        qint32 count = 0, userKno = 0;
        QString name, spec;
        const qint32 found =
            JKTEditCom::FindJktUsingSusiki(jkdPath(), kno, count, userKno, name, spec);
        if (found != 0) {
            MsgBox(QStringLiteral("数値式表が条件単価表に指定されているかどうかチェックできませんでした") +
                       kCrLf2 + numbered(found),
                   vbCritical, title);
            return;
        }
        if (count > 0) {
            MsgBox(QStringLiteral("この数値式表は次の条件単価表に指定されています") + kCrLf2 + name +
                       QStringLiteral(" : ") + spec,
                   vbCritical, title);
            return;
        }
        result = JKTEditCom::DeleteSusiki(jkdPath(), kno);
    }
    if (result != 0) {
        MsgBox(QStringLiteral("削除できませんでした"), vbCritical, title);
        return;
    }
    refillTables(list);
    notify();
}

// Works on the list that was focused last and swaps the display numbers of two neighbouring
// tables. At either end of the list it only beeps.
void JktMainController::moveTable(bool up)
{
    const QString title = up ? QStringLiteral("上へ移動") : QStringLiteral("下へ移動");
    if (focusedTable < 0 || tableSel[std::size_t(focusedTable)] < 0) {
        MsgBox(QStringLiteral("条件単価または数値式表を選択してください"), vbCritical, title);
        return;
    }
    const int list = focusedTable;
    auto& rows = tables[std::size_t(list)];
    const int row = tableSel[std::size_t(list)];
    if ((up && row == 0) || (!up && row == rows.size() - 1)) {
        ring();
        return;
    }
    const int other = up ? row - 1 : row + 1;
    const qint32 result = JKTEditCom::SetTreeDispNo(jkdPath(), kTableNames[list], rows[row].kno,
                                                    rows[other].kno);
    if (result != 0) {
        MsgBox(QStringLiteral("表示順を入れ替えることができませんでした") + kCrLf2 + numbered(result),
               vbCritical, title);
        return;
    }
    // Copied before refillTables empties the list that rows refers to; the number then finds the
    // table in its new row.
    const qint32 moved = rows[row].kno;
    refillTables(list);
    (void)selectTableByKno(list, moved);
    notify();
}

// Without a match both selections and the focus stay unchanged.
bool JktMainController::selectTableByKno(int list, qint32 kno)
{
    const auto& rows = tables[std::size_t(list)];
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].kno == kno) {
            tableSel[std::size_t(list)] = r;
            tableSel[std::size_t(1 - list)] = -1;
            focusedTable = list;
            return true;
        }
    }
    return false;
}

// The searches walk, report and keep their positions as the shared lists
// object does for every window over the classification; a hit is selected
// in the lists kept here.
void JktMainController::searchKB(const QString& text, int direction)
{
    const QString title = QStringLiteral("文字検索");
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("文字を指定してください"), vbCritical, title);
        return;
    }
    // Direction 0 searches from the start, 2 backwards and any other value forwards. Going on
    // needs a position, and a negative one means there is none.
    if (direction != 0 && kbSearchOrder < 0) {
        MsgBox(QStringLiteral("検索が終了しました"), vbInformation, title);
        return;
    }
    // Local copies, because selectPath, called for a hit, sets kbSearchOrder and kbSearchLevel
    // itself.
    qint32 order = direction == 0 ? -1 : kbSearchOrder;
    qint32 level = direction == 0 ? -1 : kbSearchLevel;
    const qint32 e = JKTKosyuList::SearchBunruiText(
        jkdPath(), text, direction == 2 ? 2 : 1, order, level,
        [this](const JKTKosyuList::SearchHit& hit) {
            selectPath({hit.d, hit.t, hit.s, hit.a}, hit.level);
        });
    if (e != 0)
        return;
    // Replaces what selectPath stored with the position the search ended on. After an error this
    // is skipped.
    kbSearchOrder = order;
    kbSearchLevel = level;
}

namespace {

// Index of the last name that is not empty: two names give 1. A path without names gives 0 as
// well, so the result can be used as an index.
int deepestLevel(const std::array<QString, 4>& path)
{
    for (int i = 3; i >= 0; --i)
        if (!path[std::size_t(i)].isEmpty())
            return i;
    return 0;
}

} // namespace

void JktMainController::selectHit(const JKTKosyuList::SearchHit& hit, int list)
{
    const std::array<QString, 4> path{hit.d, hit.t, hit.s, hit.a};
    // Has to come first, since it fills the table lists and drops their selections; only then can
    // the table be found by its number.
    selectPath(path, deepestLevel(path));
    (void)selectTableByKno(list, hit.number);
}

void JktMainController::searchTable(const QString& text, int direction)
{
    const QString title = QStringLiteral("文字検索");
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("文字を指定してください"), vbCritical, title);
        return;
    }
    if (direction != 0 && tableSearchKno < 0) {
        MsgBox(QStringLiteral("検索が終了しました"), vbInformation, title);
        return;
    }
    qint32 number = direction == 0 ? -1 : tableSearchKno;
    qint32 kind = direction == 0 ? 1 : tableSearchKind;
    const qint32 e = JKTKosyuList::SearchJktText(
        jkdPath(), text, direction == 2 ? 2 : 1, number, kind, 3,
        [this, &kind](const JKTKosyuList::SearchHit& hit) { selectHit(hit, kind - 1); });
    if (e != 0)
        return;
    tableSearchKno = number;
    tableSearchKind = kind;
    notify();
}

void JktMainController::searchCode(const QString& code)
{
    const QString title = QStringLiteral("コード検索");
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("対応コードを指定してください"), vbCritical, title);
        return;
    }
    bool found = false;
    const qint32 e = JKTKosyuList::SearchByCode(
        jkdPath(), code, [this, &found](const JKTKosyuList::SearchHit& hit) {
            // A code search selects in the condition price tables only, hence list 0 here and kind
            // 1 below. The number is noted so that a later text search can go on from this table;
            // without a hit the old position stays.
            selectHit(hit, 0);
            found = true;
            tableSearchKno = hit.number;
        });
    if (e != 0 || !found)
        return;
    tableSearchKind = 1;
    notify();
}
