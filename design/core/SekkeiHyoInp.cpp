/*
 * Converts between a flat table of grid rows and folders with their sheets, checks the row
 * structure and computes the totals. Which of the first three cells is filled gives a row's level:
 * 1 to 3 for a folder, 0 for a sheet row, -1 for a row with several titles. Ownership follows from
 * row order alone, so moving a row changes its parent. Row numbers exchanged between the functions
 * count from 1, with 0 for none, while the table itself is indexed from 0.
 */
#include "design/core/SekkeiHyoInp.h"

#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"
#include "overhead/core/KeihiCalc.h"

#include <algorithm>

namespace SekkeiHyoInp {

namespace {

const QString Siki = QStringLiteral("式");

// The column of the row's only filled level cell; 0 when none is filled.
int levelCol(const Row& row)
{
    // The leftmost filled cell wins. hyoFault stops at the first row with two titles, so the rows
    // it looks back on have at most one.
    for (int c = 1; c <= 3; ++c) {
        if (isFilled(row.cell(c)))
            return c;
    }
    return 0;
}

void writeGroup(Row& row, const vb::Result<vb::Currency>& sum)
{
    row.cell(ColSuryo) = VrkKiteiDec::RoundSuryoStr(1).value();
    row.cell(ColTani) = Siki;
    row.cell(ColKingaku) = amountText(sum);
}

// 区分 and 編集フラグ of a level row: the fixed folders by their trimmed title
// in column 1, every other row an ordinary, editable folder.
Folder folderOf(const Row& row, int level)
{
    Folder f;
    f.level = level;
    f.title = row.cell(level);
    // Level 1 gets folflg 1 and tankaflg 0, level 2 gets 1 and 1, level 3 gets 0 and 1.
    f.folflg = level <= 2 ? 1 : 0;
    f.tankaflg = level == 1 ? 0 : 1;
    const int fixedIndex = reservedTitles().indexOf(row.cell(1).trimmed());
    // The three reserved titles become 2, 3 and 4 by their place in reservedTitles, and everything
    // else 1. Reordering that list would change these codes.
    f.kubun = fixedIndex >= 0 ? fixedIndex + 2 : 1;
    f.editflg = fixedIndex >= 0 ? 0 : 1;
    f.oldNo = row.sourceNo;
    return f;
}

// Numbers the folders and links each to its parent: level 2 under the
// latest level 1, level 3 under the latest level 2.
void linkParent(Folder& f, qint32& last1, qint32& last2)
{
    if (f.level == 1) {
        f.oyaNo = 0;
        last1 = f.no;
    } else if (f.level == 2) {
        f.oyaNo = last1;
        last2 = f.no;
    } else {
        // last2 is not cleared by a new level 1 row, so the link is right only when a level 2 row
        // stands between them. Both structure checks demand that.
        f.oyaNo = last2;
    }
}

Row emptyRow()
{
    return Row{};
}

// The title column a row at `row` takes: one level below the nearest folder
// above it, a top folder when none is above.
int placeCol(const Table& rows, int row)
{
    // Sheet rows and rows with two titles are passed over. Below a level 2 folder the answer is 3,
    // and below a level 3 folder it stays 3.
    for (int u = row - 1; u >= 1; --u) {
        if (const int level = levelOf(rows[std::size_t(u - 1)]); level > 0)
            return std::min(level + 1, 3);
    }
    return 1;
}

// Of a row with two titles, the one that is not in the place the row takes.
int outOfPlaceCol(const Table& rows, int row)
{
    const Row& data = rows[std::size_t(row - 1)];
    const int place = placeCol(rows, row);
    int col = 3;
    // Needs a row with at least two titles, otherwise the loop could run past column 1. With
    // columns 1 and 3 filled and place 3, it skips 3 and the blank 2 and returns 1.
    while (col == place || !isFilled(data.cell(col)))
        --col;
    return col;
}

} // namespace

const QStringList& reservedTitles()
{
    static const QStringList titles = {Kyotu, Genba, Ippan};
    return titles;
}

bool isFilled(const QString& text)
{
    // Only the ordinary space counts as blank; a tab or a full-width space makes the cell filled.
    for (const QChar c : text) {
        if (c != u' ')
            return true;
    }
    return false;
}

int levelOf(const Row& row)
{
    int level = 0;
    for (int c = 1; c <= 3; ++c) {
        if (isFilled(row.cell(c))) {
            if (level != 0)
                return -1;
            level = c;
        }
    }
    return level;
}

int CheckHyo(const Table& rows)
{
    return hyoFault(rows).row;
}

// Reports the first row that breaks the order, looking only at rows above it, so a caller can
// correct the table from the top down.
StructureFault hyoFault(const Table& rows)
{
    const int n = int(rows.size());
    int kyotuRow = 0;
    for (int r = 1; r <= n; ++r) {
        if (rows[std::size_t(r - 1)].cell(1) == Kyotu) {
            kyotuRow = r;
            break;
        }
    }
    // Without a Kyotu row the fault still names its row, but its column is 0.
    const auto fault = [&](int row, int col) {
        return StructureFault{row, kyotuRow == 0 ? 0 : col};
    };
    bool level1Seen = false;
    for (int r = 1; r <= n; ++r) {
        const Row& row = rows[std::size_t(r - 1)];
        const int level = levelOf(row);
        if (level < 0)
            return fault(r, outOfPlaceCol(rows, r));
        if (level == 0) {
            // The nearest titled row above decides. A sheet row must stand under a level 2 or
            // level 3 folder, not directly under a top folder or above all folders.
            int above = 0;
            for (int u = r - 1; u >= 1 && above == 0; --u)
                above = levelCol(rows[std::size_t(u - 1)]);
            if (above == 0 || above == 1)
                return fault(r, placeCol(rows, r));
        } else if (level == 1) {
            // An ordinary top folder must come before the Kyotu row. When that row is absent, the
            // first ordinary top folder is itself the fault.
            if (!row.fixed && (kyotuRow == 0 || r > kyotuRow))
                return fault(r, 1);
        } else if (level == 2) {
            if (!level1Seen)
                return fault(r, 2);
        } else {
            // Other level 3 rows and sheet rows are skipped in the search. Levels 1, 2, 3, 3 pass,
            // while 1, 2, 1, 3 fails at the fourth row.
            int above = 0;
            for (int u = r - 1; u >= 1 && above == 0; --u) {
                const Row& up = rows[std::size_t(u - 1)];
                if (isFilled(up.cell(1)))
                    above = 1;
                else if (isFilled(up.cell(2)))
                    above = 2;
            }
            if (above != 2)
                return fault(r, 3);
        }
        level1Seen = level1Seen || isFilled(row.cell(1));
    }
    // The document's own 工事区分 belongs above the fixed folders: a row
    // inserted at the first is where it goes.
    return kyotuRow <= 1 ? fault(1, 1) : StructureFault{};
}

int CheckKosei(const Table& rows)
{
    return koseiFault(rows).row;
}

// Unlike hyoFault, this check wants a title on each row, finds the fixed folders by their flag and
// not by title, and names a column for each fault.
StructureFault koseiFault(const Table& rows)
{
    const int n = int(rows.size());
    // 0 means that no row is fixed, and then the rule about standing above the fixed folders does
    // not apply.
    int firstFixed = 0;
    for (int r = 1; r <= n && firstFixed == 0; ++r) {
        if (rows[std::size_t(r - 1)].fixed)
            firstFixed = r;
    }
    bool level1Seen = false;
    for (int r = 1; r <= n; ++r) {
        const Row& row = rows[std::size_t(r - 1)];
        const int level = levelOf(row);
        if (level == 0)
            return {r, placeCol(rows, r)};
        if (level < 0)
            return {r, outOfPlaceCol(rows, r)};
        if (level == 2 && !level1Seen)
            return {r, 2};
        if (level == 3) {
            int above = 0;
            for (int u = r - 1; u >= 1 && above == 0; --u) {
                const Row& up = rows[std::size_t(u - 1)];
                if (isFilled(up.cell(2)))
                    above = 2;
                else if (isFilled(up.cell(1)))
                    above = 1;
            }
            if (above != 2)
                return {r, 3};
        }
        if (level == 1 && !row.fixed && firstFixed != 0 && r > firstFixed)
            return {r, 1};
        // A top folder holds no sheets: the tree window would never show
        // them.
        if (level == 1 && isFilled(row.cell(4)))
            return {r, 1};
        level1Seen = level1Seen || level == 1;
    }
    // The document's own 工事区分 belongs above the fixed folders.
    if (firstFixed == 1 || n == 0)
        return {1, 1};
    return {};
}

vb::Result<vb::Currency> currencyOf(const QString& text)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    // An empty cell is accepted like a number; other text comes back as its error.
    if (figure.isNumber() || figure.isEmpty())
        return figure.currency();
    return figure.error();
}

QString amountText(vb::Result<vb::Currency> value)
{
    // A value that cannot be held shows the Unheld text in place of a figure.
    return value ? VrkKiteiDec::FormatNum(value.value()) : Unheld;
}

QString sheetRowPlace(int row, const QString& meisyo)
{
    // A sheet without a name can be pointed out only by its row number.
    if (!isFilled(meisyo))
        return QString::number(row) + QStringLiteral(" 行目の一位単価");
    return sekkeinum::sheetPlace(meisyo) + QStringLiteral("（") + QString::number(row) +
           QStringLiteral(" 行目）");
}

Totals CalcGokei(Table& rows)
{
    std::vector<vb::TypedFigure> amounts;
    amounts.reserve(rows.size());
    for (const Row& row : rows)
        amounts.push_back(vb::TypedFigure::read(row.cell(ColKingaku)));
    return CalcGokei(rows, amounts);
}

// Needs one amount per row, in row order; a sheet row's own text is not read for its sum, which
// lets unheldAt try other amounts. Groups are totalled from level 3 up to level 1, because each
// pass uses the values written by the one before.
Totals CalcGokei(Table& rows, const std::vector<vb::TypedFigure>& amounts)
{
    const std::size_t n = rows.size();
    std::vector<int> levels(n);
    for (std::size_t i = 0; i < n; ++i)
        levels[i] = levelOf(rows[i]);
    // Each row's amount: a sheet row's as read, a group's its floored sum.
    // A row whose amount is no number or cannot be held makes every group
    // above it unheld too, never a sum without it.
    std::vector<vb::Currency> value(n);
    std::vector<char> unheld(n, 0);
    Totals totals;
    // Keeps the first reason only, so the cause in a sheet row is not replaced by the groups that
    // fail because of it.
    const auto note = [&](const QString& why) {
        if (totals.unheld.isEmpty())
            totals.unheld = why;
    };
    for (std::size_t j = 0; j < n; ++j) {
        if (levels[j] != 0)
            continue;
        const vb::TypedFigure& amount = amounts[j];
        if (amount.isNumber() || amount.isEmpty()) {
            value[j] = amount.currency();
        } else {
            unheld[j] = 1;
            note(amount.refusal(sheetRowPlace(int(j) + 1, rows[j].cell(4)) +
                                QStringLiteral("の金額")));
        }
    }
    // Once a group is unheld, its remaining rows are ignored. An unheld row passes the state on to
    // its group.
    const auto addRow = [&](std::size_t group, std::size_t j, vb::Currency& sum) {
        if (unheld[group])
            return;
        if (unheld[j] || !sekkeinum::add(sum, value[j])) {
            unheld[group] = 1;
            note(sekkeinum::tooLarge(sekkeinum::folderPlace(rows[group].cell(levels[group])),
                                     QStringLiteral("金額")));
        }
    };
    const auto write = [&](std::size_t i, vb::Currency sum) {
        // Starts as an error so that an unheld group writes the Unheld text and not a partial sum.
        vb::Result<vb::Currency> total = vb::Error::Overflow;
        if (!unheld[i])
            total = vb::Int(sum);
        if (!total && !unheld[i]) {
            unheld[i] = 1;
            note(sekkeinum::tooLarge(sekkeinum::folderPlace(rows[i].cell(levels[i])),
                                     QStringLiteral("金額")));
        }
        value[i] = total.value();
        writeGroup(rows[i], total);
    };

    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] != 3)
            continue;
        vb::Currency sum;
        // Takes the unbroken run of sheet rows right below; the next folder row ends it.
        for (std::size_t j = i + 1; j < n && levels[j] == 0; ++j)
            addRow(i, j, sum);
        write(i, sum);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] != 2)
            continue;
        vb::Currency sum;
        bool underLevel3 = false;
        // Sheets ahead of the first level 3 folder count directly; later ones are already inside a
        // level 3 total and would be counted twice. A sheet of 100 followed by a level 3 folder
        // with 200 and 300 gives 500 there and 600 here.
        for (std::size_t j = i + 1; j < n && levels[j] != 1 && levels[j] != 2; ++j) {
            if (levels[j] == 3) {
                underLevel3 = true;
                addRow(i, j, sum);
            } else if (levels[j] == 0 && !underLevel3) {
                addRow(i, j, sum);
            }
        }
        write(i, sum);
    }
    bool overhead = false;
    bool kojiHeld = true;
    bool tyokuHeld = true;
    vb::Currency koji;
    vb::Currency tyoku;
    for (std::size_t i = 0; i < n; ++i) {
        if (levels[i] != 1)
            continue;
        vb::Currency sum;
        for (std::size_t j = i + 1; j < n && levels[j] != 1; ++j) {
            // Only level 2 totals are added, since they already include everything beneath them.
            if (levels[j] == 2)
                addRow(i, j, sum);
        }
        write(i, sum);
        // Stays true from the Kyotu row on, and is set before the tests below so that this row
        // itself is kept out of the direct cost. Top folders of 600 and then Kyotu with 50 give
        // tyoku 600 and koji 650.
        overhead = overhead || rows[i].cell(1) == Kyotu;
        if (unheld[i]) {
            kojiHeld = false;
            // An unheld folder always spoils the grand total, but the direct cost only when it
            // stands before the Kyotu row.
            tyokuHeld = tyokuHeld && overhead;
            continue;
        }
        if (kojiHeld && !sekkeinum::add(koji, value[i])) {
            kojiHeld = false;
            note(sekkeinum::tooLarge(QStringLiteral("設計書"), QStringLiteral("工事価格")));
        }
        if (!overhead && tyokuHeld && !sekkeinum::add(tyoku, value[i])) {
            tyokuHeld = false;
            note(sekkeinum::tooLarge(QStringLiteral("設計書"), QStringLiteral("直接工事費")));
        }
    }
    totals.tyoku = tyokuHeld ? vb::Result<vb::Currency>(tyoku) : vb::Error::Overflow;
    totals.koji = kojiHeld ? vb::Result<vb::Currency>(koji) : vb::Error::Overflow;
    return totals;
}

namespace {

// Why a total of the rows, or 工事費 with a tax rate, cannot be held; empty
// when every one can.
QString unheldWhy(const Table& rows, const std::vector<vb::TypedFigure>& amounts,
                  std::optional<qint32> zeiritu)
{
    // CalcGokei writes totals into the rows it is given, so it works on a copy here.
    Table totalled = rows;
    const Totals totals = CalcGokei(totalled, amounts);
    if (!totals.unheld.isEmpty() || !zeiritu)
        return totals.unheld;
    // The total is held at this point, because each step that fails in CalcGokei also notes a
    // reason.
    const vb::Currency kakaku = totals.koji.value();
    if (!(vb::Result<vb::Currency>(kakaku) + VrkKeihi::TaxOf(kakaku, *zeiritu)))
        return sekkeinum::tooLarge(QStringLiteral("設計書"), QStringLiteral("工事費"));
    return QString();
}

} // namespace

UnheldAt unheldAt(const Table& rows, const std::vector<vb::TypedFigure>& amounts,
                  std::optional<qint32> zeiritu)
{
    UnheldAt at;
    at.why = unheldWhy(rows, amounts, zeiritu);
    std::vector<std::size_t> sheets;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (levelOf(rows[i]) == 0)
            sheets.push_back(i);
    }
    if (at.why.isEmpty() || sheets.empty())
        return at;
    // With no sheet row's 金額 every total is 0, with all of them one is
    // unheld: halving the sheet rows taken, the rest taken as empty, finds
    // the row between.
    std::size_t held = 0;
    std::size_t unheld = sheets.size();
    std::vector<vb::TypedFigure> taken = amounts;
    // The first `held` sheet amounts fit and the first `unheld` do not. With eight sheets of which
    // the sixth is too much, the tries are 4, 6 and 5, ending with held 5 and unheld 6.
    while (unheld - held > 1) {
        const std::size_t mid = held + (unheld - held) / 2;
        for (std::size_t k = 0; k < sheets.size(); ++k)
            taken[sheets[k]] = k < mid ? amounts[sheets[k]] : vb::TypedFigure();
        if (QString why = unheldWhy(rows, taken, zeiritu); why.isEmpty()) {
            held = mid;
        } else {
            unheld = mid;
            // The reason is replaced together with the bound, so it ends up describing the same
            // row that is returned.
            at.why = std::move(why);
        }
    }
    at.row = int(sheets[unheld - 1]) + 1;
    return at;
}

Folders GetHyoFromGrid(const Table& rows, bool henShown)
{
    Folders folders;
    // Sheets are numbered through the whole table, not anew in each folder.
    qint32 sheetNo = 0;
    qint32 last1 = 0;
    qint32 last2 = 0;
    for (const Row& row : rows) {
        const int level = levelOf(row);
        if (level > 0) {
            Folder f = folderOf(row, level);
            f.oldNo = 0;
            f.no = qint32(folders.size()) + 1;
            linkParent(f, last1, last2);
            folders.append(f);
            continue;
        }
        // Sheet rows above the first folder have no owner and are dropped.
        if (folders.isEmpty())
            continue;
        Folder& folder = folders.last();
        Sheet s;
        s.no = ++sheetNo;
        s.oyaNo = folder.no;
        s.meisyo = row.cell(4);
        s.kikaku = row.cell(5);
        s.tani = row.cell(ColTani);
        s.tekiyo = row.cell(ColTekiyo);
        // The grid's visible columns hold the side on show and columns 11 to 13 the other one.
        // HyoRowsOf must have been given the same henShown, or the two sides change places.
        const std::array<QString, 3> shown = {row.cell(ColSuryo), row.cell(ColTanka),
                                              row.cell(ColKingaku)};
        const std::array<QString, 3> other = {row.cell(11), row.cell(12), row.cell(13)};
        s.gen = henShown ? other : shown;
        s.hen = henShown ? shown : other;
        s.sourceNo = row.sourceNo;
        folder.sheets.append(s);
    }
    return folders;
}

Folders GetKoseiFromGrid(const Table& rows)
{
    Folders folders;
    qint32 last1 = 0;
    qint32 last2 = 0;
    for (const Row& row : rows) {
        const int level = levelOf(row);
        // Each row becomes a folder here. One without a single clear title is taken as level 1, so
        // the row count is kept.
        Folder f = folderOf(row, level > 0 ? level : 1);
        f.no = qint32(folders.size()) + 1;
        linkParent(f, last1, last2);
        f.sheetNames = row.cell(4);
        folders.append(f);
    }
    return folders;
}

Table KoseiRowsOf(const Folders& folders)
{
    Table rows;
    for (const Folder& f : folders) {
        Row row;
        // A level outside 1 to 3 leaves the row untitled, where it would otherwise write into a
        // cell meant for something else.
        if (f.level >= 1 && f.level <= 3)
            row.cell(f.level) = f.title;
        row.cell(4) = f.sheetNames;
        row.fixed = f.editflg == 0;
        // Only folders with sheet names carry their number along; the others get 0.
        row.sourceNo = f.sheetNames.isEmpty() ? 0 : f.no;
        rows.push_back(row);
    }
    return rows;
}

Table HyoRowsOf(const Folders& folders, bool henShown)
{
    Table rows;
    for (const Folder& f : folders) {
        Row row = emptyRow();
        if (f.level >= 1 && f.level <= 3)
            row.cell(f.level) = f.title;
        row.fixed = f.editflg == 0;
        rows.push_back(row);
        for (const Sheet& s : f.sheets) {
            Row sheet = emptyRow();
            sheet.cell(4) = s.meisyo;
            sheet.cell(5) = s.kikaku;
            sheet.cell(ColTani) = s.tani;
            sheet.cell(ColTekiyo) = s.tekiyo;
            const auto& shown = henShown ? s.hen : s.gen;
            const auto& other = henShown ? s.gen : s.hen;
            sheet.cell(ColSuryo) = shown[0];
            sheet.cell(ColTanka) = shown[1];
            sheet.cell(ColKingaku) = shown[2];
            for (int i = 0; i < 3; ++i)
                sheet.cell(11 + i) = other[std::size_t(i)];
            // GetHyoFromGrid gives out new numbers but hands this one back as sourceNo, so a sheet
            // can still be traced after rows have moved.
            sheet.sourceNo = s.no;
            rows.push_back(sheet);
        }
    }
    return rows;
}

int findRow(const Table& rows, int col, const QString& text)
{
    // Searches from the bottom, so the last of several equal rows is found. The text must match
    // exactly.
    for (int r = int(rows.size()); r >= 1; --r) {
        if (rows[std::size_t(r - 1)].cell(col) == text)
            return r;
    }
    return 0;
}

void SetKeihiRows(Table& rows, const KeihiRitu& ritu)
{
    const std::array<std::pair<const QString*, vb::Currency>, 4> amounts = {
        {{&RituImage, ritu.image},
         {&RituKyotu, ritu.kyotu},
         {&RituGenba, ritu.genba},
         {&RituIppan, ritu.ippan}}};
    // When all four rate rows exist, only their amounts are replaced and the rest of the table
    // stays as it is. If even one is missing, all are removed and built anew.
    bool all = true;
    for (const auto& [name, amount] : amounts)
        all = all && findRow(rows, 4, *name) != 0;
    if (all) {
        for (const auto& [name, amount] : amounts)
            rows[std::size_t(findRow(rows, 4, *name) - 1)].cell(ColKingaku) =
                VrkKiteiDec::FormatNum(amount);
        return;
    }

    const QStringList groups = {QStringLiteral("共通仮設費（率分）"),
                                QStringLiteral("現場管理費（率分）"),
                                QStringLiteral("一般管理費（率分）")};
    const QStringList names = {RituImage, RituKyotu, RituGenba, RituIppan};
    // Going upwards, an erased row shifts only rows that were already looked at.
    for (int r = int(rows.size()); r >= 1; --r) {
        if (groups.contains(rows[std::size_t(r - 1)].cell(2)))
            rows.erase(rows.begin() + (r - 1));
    }
    for (int r = int(rows.size()); r >= 1; --r) {
        if (names.contains(rows[std::size_t(r - 1)].cell(4)))
            rows.erase(rows.begin() + (r - 1));
    }
    // Looked up after the erasing, which may have moved these rows.
    const int genbaRow = findRow(rows, 1, Genba);
    const int ippanRow = findRow(rows, 1, Ippan);

    auto group = [](const QString& title) {
        Row row;
        row.cell(2) = title;
        return row;
    };
    auto rate = [](const QString& name, vb::Currency amount) {
        Row row;
        row.cell(4) = name;
        row.cell(ColKingaku) = VrkKiteiDec::FormatNum(amount);
        return row;
    };
    // From the bottom up, so the rows found above stay where they are.
    rows.push_back(group(groups[2]));
    // Goes to the end of the table and so falls under whichever top folder comes last.
    rows.push_back(rate(RituIppan, ritu.ippan));
    if (ippanRow > 0)
        rows.insert(rows.begin() + (ippanRow - 1), {group(groups[1]), rate(RituGenba, ritu.genba)});
    // Inserting just before the Genba title puts these rows at the end of the folder above it; the
    // Ippan title is used the same way. If a title is missing, its group is left out.
    if (genbaRow > 0)
        rows.insert(rows.begin() + (genbaRow - 1),
                    {group(groups[0]), rate(RituImage, ritu.image), rate(RituKyotu, ritu.kyotu)});
}

vb::Result<vb::Currency> KyotuTumiage(const Table& rows)
{
    const int kyotu = findRow(rows, 1, Kyotu);
    const int genba = findRow(rows, 1, Genba);
    vb::Result<vb::Currency> sum = vb::Currency();
    // Covers only the rows strictly between the two titles. If either is missing the loop does not
    // run and the result is 0.
    for (int r = kyotu + 1; kyotu > 0 && r < genba; ++r) {
        const Row& row = rows[std::size_t(r - 1)];
        // Folder rows hold totals of the same sheets and would count them twice; rows with 率分 in
        // their name are left out as well.
        if (levelOf(row) == 0 && !row.cell(4).contains(QStringLiteral("率分")))
            sum = sum + currencyOf(row.cell(ColKingaku));
    }
    return sum;
}

QList<QStringList> PrintLines(const Table& rows, const QString& tyokuText, const QString& kojiText)
{
    const QString one = VrkKiteiDec::RoundSuryoStr(1).value();
    auto total = [&](const QString& title, const QString& amount) {
        QStringList line(10);
        line[0] = title;
        // The column constants count from 1 and the printed line from 0, hence the minus 1.
        line[ColSuryo - 1] = one;
        line[ColTani - 1] = Siki;
        line[ColKingaku - 1] = amount;
        return line;
    };
    QList<QStringList> lines;
    bool tyokuDone = false;
    for (const Row& row : rows) {
        // The direct cost line goes right before the first Kyotu row, and the flag prevents a
        // second one.
        if (!tyokuDone && row.cell(1) == Kyotu) {
            lines.append(total(QStringLiteral("直接工事費"), tyokuText));
            tyokuDone = true;
        }
        QStringList line;
        // Columns 11 to 13, the side not on show, are not printed.
        for (int c = 1; c <= 10; ++c)
            line.append(row.cell(c));
        lines.append(line);
    }
    // Without a Kyotu row the direct cost follows all the rows, still ahead of the 工事価格 line.
    if (!tyokuDone)
        lines.append(total(QStringLiteral("直接工事費"), tyokuText));
    lines.append(total(QStringLiteral("工事価格"), kojiText));
    return lines;
}

} // namespace SekkeiHyoInp
