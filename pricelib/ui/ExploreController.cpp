#include "pricelib/ui/ExploreController.h"

#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/IF_VRK.h"

namespace {

const QString KeyRoot = QStringLiteral("$ROOT");
const QString KeyKisotan = QStringLiteral("$KISOTAN");
const QString KeyKisotanAll = QStringLiteral("$KISOTAN_ALL");
const QString KeySekou = QStringLiteral("$SEKOU");
const QString KeySekouAll = QStringLiteral("$SEKOU_ALL");
const QString KeySekkei = QStringLiteral("$SEKKEI");
const QString KeySekkeiAll = QStringLiteral("$SEKKEI_ALL");
const QString SelectTitle = QStringLiteral("選択");

// The code of a node whose text is "code (name)".
QString nodeCode(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    return (open < 0 ? text : text.left(open)).trimmed();
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void ExploreController::computeFlags()
{
    for (int i = 0; i < 8; ++i)
        FlagSw[i] = ((flags >> i) & 1) != 0;
    if (!FlagSw[GCIFFLAGS_EDIT])
        FlagSw[GCIFFLAGS_RECALC] = false;
}

void ExploreController::Initialise()
{
    const bool edit = FlagSw[GCIFFLAGS_EDIT];
    const bool select = FlagSw[GCIFFLAGS_SELECTDLG];
    commands.fill({});
    commands[CmdBulkEntry].visible = false;
    commands[CmdSel].visible = select;
    for (Command c : {CmdImportKB, CmdMergeS, CmdMergeT})
        commands[c].visible = !select;
    if (TanMode != GCTANMODE_KISOTANNLY) {
        commands[CmdMergeT].enabled = false;
        commands[CmdImportKB].enabled = false;
    } else {
        commands[CmdMergeS].enabled = false;
        commands[CmdRecalc].enabled = false;
    }
    if (TanMode == 5) {
        for (Command c : {CmdImportKB, CmdMergeS, CmdMergeT, CmdRecalc})
            commands[c].enabled = false;
    }
    for (Command c : {CmdEditMenu, CmdNew, CmdModify, CmdCopyEdit})
        commands[c].visible = edit;
    if (select) {
        for (Command c : {CmdNew, CmdCopyEdit, CmdBulkEntry, CmdDelete})
            commands[c].enabled = false;
    }
    commands[CmdSFlag].enabled = edit;
    commands[CmdRecalc].visible =
        FlagSw[GCIFFLAGS_RECALCEX] && (!FlagSw[GCIFFLAGS_RECALC] || (db0 && db1));
    // Without a conditional database (an explorer on the caller's
    // connections) nothing can tell whether a unit price is used, and the
    // classification table is missing.
    if (!db3) {
        for (Command c : {CmdDelete, CmdSFlag, CmdBunruiSearch})
            commands[c].enabled = false;
    }
    commands[CmdPrintList].enabled = !PrtMode;

    ListKind = 1;
    ListData.clear();
    folded_.clear();
    ParentCode.clear();
    CurKey.clear();
}

QString ExploreController::letterText(QChar letter) const
{
    return QString(letter) + u'(' + cdhdr.GetComment(QString(letter)) + u')';
}

QList<ExploreController::TreeNode> ExploreController::initialTree() const
{
    QList<TreeNode> nodes;
    nodes.append({KeyRoot, QString(), QStringLiteral("ルート"), QString()});
    const bool basic = TanMode == 0 || TanMode == 1 || TanMode == 2 || TanMode == 5;
    const bool construction = TanMode == 1 || TanMode == 2 || TanMode == 3;
    const bool sekkei = TanMode == 2 || TanMode == 4;
    const auto letters = [&](const QString& group, char16_t first, char16_t last,
                             const QString& tag) {
        for (char16_t c = first; c <= last; ++c)
            nodes.append({u'$' + QString(QChar(c)), group, letterText(QChar(c)), tag});
    };
    if (basic) {
        nodes.append({KeyKisotan, KeyRoot, QStringLiteral("基礎単価"), QString()});
        nodes.append({KeyKisotanAll, KeyKisotan, QStringLiteral("全て"), QString()});
        letters(KeyKisotan, u'S', u'Z', QString());
    }
    if (construction) {
        nodes.append({KeySekou, KeyRoot, QStringLiteral("施工単価"), QString()});
        nodes.append({KeySekouAll, KeySekou, QStringLiteral("全て"), QString()});
        letters(KeySekou, u'A', u'P', QStringLiteral("$0"));
    }
    if (sekkei) {
        nodes.append({KeySekkei, KeyRoot, QStringLiteral("設計書"), QStringLiteral("$0")});
        nodes.append({KeySekkeiAll, KeySekkei, QStringLiteral("全て"), QString()});
        letters(KeySekkei, u'0', u'1', QStringLiteral("$0"));
    }
    return nodes;
}

bool ExploreController::NodeClick(const QString& key, const QString& text)
{
    if (key == CurKey)
        return false;
    CurKey = key;
    for (Command c : {CmdEditMenu, CmdSearchMenu, CmdCodeSearch, CmdTextSearch, CmdBunruiSearch,
                      CmdNext, CmdPrev, CmdTreeProperty})
        commands[c].enabled = true;
    if (!db3)
        commands[CmdBunruiSearch].enabled = false;
    commands[CmdNew].enabled = !FlagSw[GCIFFLAGS_SELECTDLG];

    if (key == KeyRoot || key == KeyKisotan || key == KeySekou || key == KeySekkei) {
        ListData.clear();
        folded_.clear();
        return true;
    }
    if (key == KeyKisotanAll) {
        FillKisoList(QChar());
        return true;
    }
    if (key == KeySekouAll) {
        FillSekouList(QChar());
        return true;
    }
    if (key.isEmpty() || key == KeySekkeiAll)
        return false;
    const QChar letter = key.size() >= 2 && key.front() == u'$' ? key.at(1) : QChar();
    const QStringView head = QStringView(key).left(2);
    if (key.front() == u'$' && head >= u"$S" && head <= u"$Z") {
        FillKisoList(letter);
        if (letter == u'S') {
            commands[CmdNew].enabled = false;
            if (ListData.empty()) {
                for (Command c : {CmdEditMenu, CmdSearchMenu, CmdCodeSearch, CmdTextSearch,
                                  CmdBunruiSearch, CmdNext, CmdPrev, CmdTreeProperty})
                    commands[c].enabled = false;
            }
        }
        return true;
    }
    if (key.front() == u'$' && head >= u"$A" && head <= u"$P") {
        FillSekouList(letter);
        return true;
    }
    const QString code = nodeCode(text);
    switch (IF_VRK::GetCodeKind(code)) {
    case 1:
        CodeBox = code;
        return false;
    case 2:
        CodeBox = code;
        FillGyoList(code);
        return true;
    default:
        return false;
    }
}

void ExploreController::setListError(const QString& message, const QString& title)
{
    if (!listErrors.keepRead)
        ListData.clear();
    folded_.clear();
    MsgBox(message, vbCritical, title);
}

// Fills the list with the generation-0 prices of one code letter (all of
// them for a null letter) of a basic or construction price table.
template <typename Record, typename MakeRow>
bool ExploreController::fillPriceList(int kind, db::Database* database, QChar letter,
                                      const QString& title, MakeRow makeRow)
{
    ListKind = kind;
    ListData.clear();
    folded_.clear();
    ++listReads;
    Record record;
    record.setDb(database);
    int result = record.OpenTable();
    if (result == 0)
        result = letter.isNull() ? record.QueryBunrui(QString()) : record.QueryLetter(letter);
    if (result != 0 && result != -1) {
        setListError(record.msg, title);
        return false;
    }
    if (result == -1)
        return true;
    for (; !record.rs.atEnd(); record.rs.next()) {
        if (record.GetData() != 0) {
            setListError(record.msg, title);
            return false;
        }
        ListData.push_back(makeRow(record));
    }
    if (!record.rs.error().ok()) {
        setListError(record.rs.error().text, title);
        return false;
    }
    return true;
}

bool ExploreController::FillKisoList(QChar letter)
{
    return fillPriceList<CKisotan>(
        1, db0, letter, listErrors.kisoTitle, [](const CKisotan& record) -> QStringList {
            return {QString(),      QStringLiteral("Note"),  record.CODE, record.Kubun,
                    record.Name,    record.kikaku,           record.Tani, record.tanka,
                    record.Tekiyou, boolText(record.JkSFlag)};
        });
}

bool ExploreController::FillSekouList(QChar letter)
{
    return fillPriceList<CSekou>(2, db1, letter, listErrors.sekouTitle,
                                 [](const CSekou& record) -> QStringList {
                                     return {QString(),      QStringLiteral("Close"),
                                             record.CODE,    record.Kubun,
                                             record.Name,    record.kikaku,
                                             record.Tani,    record.amount,
                                             record.tanka,   record.total,
                                             record.Tekiyou, boolText(record.JkSFlag)};
                                 });
}

bool ExploreController::FillGyoList(const QString& parentCode)
{
    ListKind = 3;
    ListData.clear();
    folded_.clear();
    ParentCode.clear();
    ++listReads;
    const QString title = QStringLiteral("施工単価行表示");
    CGyo row;
    row.setDb(db1);
    const int result = row.QueryParent(parentCode);
    if (result != 0 && result != -1) {
        setListError(row.msg, title);
        return false;
    }
    if (result == -1)
        return true;
    for (; !row.rs.atEnd(); row.rs.next()) {
        if (row.GetData() != 0) {
            setListError(row.msg, title);
            return false;
        }
        const int kind = IF_VRK::GetCodeKind(row.CODE);
        const QString picture = kind == 2    ? QStringLiteral("Close")
                                : kind == -1 ? QStringLiteral("Space")
                                             : QStringLiteral("Note");
        ListData.push_back({QString(), picture, row.CODE, row.Kubun, row.Name, row.kikaku, row.Tani,
                            row.amount, row.tanka, row.total, row.Tekiyou});
        ParentCode = row.pCode;
    }
    if (!row.rs.error().ok()) {
        setListError(row.rs.error().text, title);
        return false;
    }
    return true;
}

QString ExploreController::cell(int row, int col) const
{
    if (row < 1 || row > ListCnt())
        return QString();
    return ListData[size_t(row - 1)].value(col);
}

QStringList ExploreController::headings(int listKind)
{
    switch (listKind) {
    case 1:
        return {QStringLiteral("*"),    QStringLiteral("コード"), QStringLiteral("区分"),
                QStringLiteral("名称"), QStringLiteral("規格"),   QStringLiteral("単位"),
                QStringLiteral("単価"), QStringLiteral("摘要")};
    case 2:
        return {QStringLiteral("*"),        QStringLiteral("コード"), QStringLiteral("区分"),
                QStringLiteral("名称"),     QStringLiteral("規格"),   QStringLiteral("単位"),
                QStringLiteral("基準数量"), QStringLiteral("単価"),   QStringLiteral("合計"),
                QStringLiteral("摘要")};
    default:
        return {QStringLiteral("*"),    QStringLiteral("コード"), QStringLiteral("区分"),
                QStringLiteral("名称"), QStringLiteral("規格"),   QStringLiteral("単位"),
                QStringLiteral("数量"), QStringLiteral("単価"),   QStringLiteral("合計"),
                QStringLiteral("摘要")};
    }
}

QList<double> ExploreController::widths(int listKind)
{
    if (listKind == 1)
        return {2, 10, 4, 15, 15, 5, 9, 9};
    return {2, 10, 5, 15, 15, 5, 8, 10, 12, 12};
}

bool ExploreController::showsUsed(int row) const
{
    if (SFlagDspMode != 1 || row < 1 || row > ListCnt())
        return false;
    const QStringList& values = ListData[size_t(row - 1)];
    return !values.isEmpty() && values.last() == u"True";
}

QStringList ExploreController::unitNodeTexts(bool letterNode) const
{
    QStringList texts;
    for (const QStringList& values : ListData) {
        const QString code = values.value(2);
        if (!letterNode && IF_VRK::GetCodeKind(code) != 2)
            continue;
        texts.append(code + QStringLiteral(" (") + values.value(4) + u')');
    }
    return texts;
}

bool ExploreController::chooseKiso(const QString& code)
{
    CKisotan chosen;
    chosen.setDb(db0);
    if (!chosen.GetTanka(code))
        return false;
    // The caller keeps the price after the explorer's connections close, so
    // it refers to none of them.
    chosen.setDb(nullptr);
    chosen.Attrib = GCTANATTR_KISOTAN;
    tanka = std::move(chosen);
    RtStatus = GCRTVAL_OK;
    return true;
}

bool ExploreController::chooseSekou(const QString& code)
{
    CSekou chosen;
    chosen.setDb(db1);
    if (!chosen.GetTanka(code))
        return false;
    chosen.setDb(nullptr);
    for (CGyo& row : chosen.gyo)
        row.setDb(nullptr);
    chosen.Attrib = GCTANATTR_SEKOU;
    tanka = std::move(chosen);
    RtStatus = GCRTVAL_OK;
    return true;
}

ExploreController::SelectResult ExploreController::Select(const QString& nodeKey,
                                                          const QString& nodeText,
                                                          const QList<int>& selectedRows,
                                                          int& currentRow)
{
    if (nodeKey.isEmpty())
        return SelectResult::Beep;
    if (nodeKey == KeyRoot || nodeKey == KeyKisotan || nodeKey == KeySekou || nodeKey == KeySekkei)
        return SelectResult::Nothing;
    const bool basicOk = FlagSw[GCIFFLAGS_KISOTANOK];
    const bool constructionOk = FlagSw[GCIFFLAGS_SEKOUOK];
    if (!nodeKey.startsWith(u'$')) {
        const QString code = nodeCode(nodeText);
        switch (IF_VRK::GetCodeKind(code)) {
        case 2:
            if (!constructionOk) {
                MsgBox(QStringLiteral("施工単価は選択できません"), vbInformation, SelectTitle);
                return SelectResult::Nothing;
            }
            if (selectedRows.size() != 1)
                return chooseSekou(code) ? SelectResult::Chosen : SelectResult::Nothing;
            break;
        case 1:
            MsgBox(QStringLiteral("基礎単価は選択できません"), vbInformation, SelectTitle);
            return SelectResult::Nothing;
        case 3:
            MsgBox(QStringLiteral("設計書は選択できません"), vbInformation, SelectTitle);
            return SelectResult::Nothing;
        default:
            return SelectResult::Nothing;
        }
    }
    if (selectedRows.size() != 1)
        return SelectResult::Beep;
    currentRow = selectedRows.front();
    const QString code = cell(currentRow, 2);
    switch (IF_VRK::GetCodeKind(code)) {
    case 1:
        if (!basicOk) {
            MsgBox(QStringLiteral("基礎単価は選択できません"), vbInformation, SelectTitle);
            return SelectResult::Nothing;
        }
        return chooseKiso(code) ? SelectResult::Chosen : SelectResult::Nothing;
    case 2:
        if (!constructionOk) {
            MsgBox(QStringLiteral("施工単価は選択できません"), vbInformation, SelectTitle);
            return SelectResult::Nothing;
        }
        return chooseSekou(code) ? SelectResult::Chosen : SelectResult::Nothing;
    case 3:
        MsgBox(code, vbOKOnly, QStringLiteral("設計書"));
        return SelectResult::Nothing;
    case 4:
        MsgBox(code, vbOKOnly, QStringLiteral("条件単価"));
        return SelectResult::Nothing;
    default:
        return SelectResult::Nothing;
    }
}

int ExploreController::findCode(const QString& code) const
{
    for (int row = 1; row <= ListCnt(); ++row) {
        if (ListData[size_t(row - 1)].value(2).contains(code, Qt::CaseSensitive))
            return row;
    }
    return 0;
}

const QString& ExploreController::folded(int row, int col) const
{
    if (folded_.size() != ListData.size())
        folded_.assign(ListData.size(), {});
    // Columns 2 (code), 4 (名称), 5 (規格) and the last (摘要).
    const int lastCol = ListKind == 1 ? 8 : 10;
    const int slot = col == 2 ? 0 : col == 4 ? 1 : col == 5 ? 2 : 3;
    QString& text = folded_[size_t(row - 1)][size_t(slot)];
    if (text.isNull()) {
        const int source = slot == 3 ? lastCol : col;
        text = text::foldForCompare(ListData[size_t(row - 1)].value(source));
        if (text.isNull())
            text = QStringLiteral("");
    }
    return text;
}

bool ExploreController::rowMatches(int row, qint32 items, const QString& text) const
{
    return matches(row, items, text, text::foldForCompare(text));
}

bool ExploreController::matches(int row, qint32 items, const QString& text,
                                const QString& needle) const
{
    if (row < 1 || row > ListCnt())
        return false;
    if (items == 1) {
        const QString code = cell(row, 2);
        const bool priceBook = code.startsWith(u'S') || code.startsWith(u'Z');
        if (BunruiKind == 0 && priceBook)
            return false;
        if (BunruiKind == 3 && !priceBook)
            return false;
        const QString kubun = cell(row, 3);
        return BunruiHead ? kubun.startsWith(text) : kubun == text;
    }
    const auto has = [&](int col) {
        return folded(row, col).contains(needle);
    };
    constexpr int LastColumn = 99;
    switch (items) {
    case 0:
        return has(2);
    case 2:
        return has(4);
    case 3:
        return has(5);
    case 4:
        return has(LastColumn);
    case 5:
        return has(4) || has(5);
    case 6:
        return has(4) || has(LastColumn);
    case 7:
        return has(5) || has(LastColumn);
    case 9:
        return has(4) || has(5) || has(LastColumn);
    default:
        return false;
    }
}

int ExploreController::findRow(int from, int to, qint32 items, const QString& text,
                               bool backwards) const
{
    const int step = backwards ? -1 : 1;
    const QString needle = text::foldForCompare(text);
    for (int row = from; backwards ? row >= to : row <= to; row += step) {
        if (matches(row, items, text, needle))
            return row;
    }
    return 0;
}

void ExploreController::rememberCode(int activeRow)
{
    const QString code = cell(activeRow, 2);
    if (activeRow <= 0 || code.isEmpty())
        return;
    const int kind = IF_VRK::GetCodeKind(code);
    if (TanMode == 0) {
        if (kind == 1)
            DefaultCodeK = code;
    } else if (TanMode == 5) {
        if (code.startsWith(u'Z'))
            DefaultCodeC = code;
    } else if (kind == 2) {
        DefaultCodeS = code;
    }
}
