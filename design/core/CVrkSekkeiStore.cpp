/*
 * Loads and saves a design document as records of the job database. Every table is described by a
 * struct whose columns function pairs column names with fields; Layout gathers the names from it,
 * Load reads through it and Store writes through it, so the three agree on order. Reader first
 * collects the tables into hashes keyed by parent number, then builds the folder tree from them.
 * Writer walks the tree and numbers folders and sheets anew. Database failures travel as a thrown
 * StoreFailure up to readStored and WriteSekkei, which turn them into errmsg_ and a return code.
 */
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbString.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

using namespace KojiDbNames;

// Goes with the return value -1 of readStored: the database opened, but Reader found nothing that
// counts as a document.
const QString NoDocument = QStringLiteral("設計書データがありません");
// Shared by SheetTable, which reads and writes the column, and by WriteSekkei, which adds it to a
// table that lacks it; both must use the same name.
constexpr QStringView FldShijoTankaCode = u"市場単価コード";

// Carries a db::Error out of nested reads and writes, so that the code between needs no status
// checks. Whatever calls check, take or the Load constructor has to run inside a try that catches
// it, as readStored and WriteSekkei do.
class StoreFailure
{
public:
    explicit StoreFailure(db::Error error) : error_(std::move(error)) {}
    [[nodiscard]] const db::Error& error() const { return error_; }

private:
    db::Error error_;
};

void check(const db::Error& error)
{
    if (!error.ok())
        throw StoreFailure(error);
}

// Unwraps a result or throws its error. The value is moved out, so a statement or transaction
// passes to the caller without a copy.
template <typename T> T take(db::Result<T> result)
{
    if (!result)
        throw StoreFailure(result.error());
    return std::move(*result);
}

// Puts the quoted table name in place of %1. The remaining text goes to the database as written,
// so column names in it carry their own brackets.
QString sql(QStringView text, QStringView table)
{
    return text.toString().arg(db::quoteName(table));
}

// ---- the tables' columns ----------------------------------------------------

// Each table's columns are declared once, by a function that names every
// column beside the field that holds it; reading and writing both walk that
// declaration, each with an Io of its own:
//   io(name, field)            read into the field, written from it;
//   io.optional(name, field)   the same, but jobs made before the column
//                              existed lack it, and the field is then left
//                              as it is;
//   io.writeOnly(name, value)  written as the value, never read.
// The order of the calls is the order of the INSERT's parameters.

constexpr std::array<QStringView, 10> CostItemColumns = {u"費目0", u"費目1", u"費目2", u"費目3",
                                                         u"費目4", u"費目5", u"費目6", u"費目7",
                                                         u"費目8", u"費目9"};
// A QString and not a number, so that Store picks its text binding for the unused cost columns.
const QString Zero = QStringLiteral("0");

// The amounts of the five cost items; the table has room for ten, and the five
// it does not use are written "0".
void costItemColumns(auto& io, auto& items)
{
    // The position in the items decides the column: items[0] goes with 費目0, items[4] with 費目4.
    // Changing the order of the cost items would therefore change the meaning of stored jobs.
    for (int i = 0; i < CHimoku::Count(); ++i)
        io(CostItemColumns[std::size_t(i)], items[std::size_t(i)].Gaku);
    for (std::size_t i = CHimoku::Count(); i < CostItemColumns.size(); ++i)
        io.writeOnly(CostItemColumns[i], Zero);
}

// The header fields are members of the document itself, so the record is a whole CVrkSekkei, of
// which two fields are stored.
struct HeaderTable
{
    static constexpr QStringView Name = TblSekkeiHeader;
    using Record = std::tuple<CVrkSekkei>;
    static void columns(auto& io, auto& document)
    {
        io(u"設計対象", document.sekkeitaisyo);
        io(u"設計区分", document.Sekkeikubun);
    }
};

// The folder's number and its parent's number are separate arguments because CVrkFol expresses
// them by nesting. Parent 0 marks a top folder: Writer numbers from 1, and Reader starts its tree
// at 0.
struct FolderTable
{
    static constexpr QStringView Name = TblSekkeiKaiso;
    using Record = std::tuple<qint32, qint32, CVrkFol>;
    static void columns(auto& io, auto& no, auto& parent, auto& f)
    {
        io(u"no", no);
        io(u"親no", parent);
        io(u"区分", f.Kubun);
        io(u"タイトル", f.Title);
        io(u"編集フラグ", f.editflg);
        io(u"フォルダ設定フラグ", f.folflg);
        io(u"単価設定フラグ", f.tankaflg);
        io(u"階層", f.Level);
        io(u"単位", f.Tani);
        io(u"数量", f.Suryo);
        io(u"号", f.gou);
        io(u"号表名", f.gouHyomei);
        io(u"当初設計金額", f.kingakuGen);
        io(u"変更・予算金額", f.kingakuHen);
    }
};

struct SheetTable
{
    static constexpr QStringView Name = TblTankaHeader;
    using Record = std::tuple<qint32, qint32, CVrkTanka>;
    using SideNames = std::array<QStringView, 10>;
    // Gen and Hen run parallel: side() picks names by position, so entry n of both arrays must
    // name the same quantity. Swapping two entries in one array would store that side's values in
    // the wrong columns without any error.
    static constexpr SideNames Gen = {u"当初労務費割増率", u"当初賃金比表使用", u"当初数量",
                                      u"当初単価",         u"当初金額",         u"当初基準数量",
                                      u"当初基準単価",     u"当初基準金額",     u"当初外注区分",
                                      u"当初外注業者名"};
    static constexpr SideNames Hen = {u"変更労務費割増率", u"変更賃金比表使用", u"変更数量",
                                      u"変更単価",         u"変更金額",         u"変更基準数量",
                                      u"変更基準単価",     u"変更基準金額",     u"変更外注区分",
                                      u"変更外注業者名"};

    static void side(auto& io, const SideNames& names, auto& s)
    {
        io(names[0], s.RWari);
        io(names[1], s.RWariHyo);
        io(names[2], s.Suryo);
        io(names[3], s.tanka);
        io(names[4], s.kingaku);
        io(names[5], s.Ksuryo);
        io(names[6], s.Ktanka);
        io(names[7], s.Kkingaku);
        io(names[8], s.Gaicyu);
        io(names[9], s.Gyosyamei);
    }
    static void columns(auto& io, auto& no, auto& folder, auto& t)
    {
        io(u"no", no);
        io(u"親no", folder);
        io(u"作成区分", t.sakuseikubun);
        io(u"名称", t.meisyo);
        io(u"規格", t.Kikaku);
        io(u"単位", t.Tani);
        io(u"摘要", t.Tekiyo);
        io(u"メモ", t.memo);
        io(u"日当り数量", t.SuryoDay);
        io(u"変更フラグ", t.flgHenko);
        io(u"号", t.gou);
        io(u"号表名", t.gouHyomei);
        side(io, Gen, t.Gen);
        side(io, Hen, t.Hen);
        io.optional(FldShijoTankaCode, t.ShijoTankaCode);
    }
};

// One record is one line of one side of a sheet; side 0 belongs to Gen and side 1 to Hen. The line
// number restarts at 1 for each side.
struct RowTable
{
    static constexpr QStringView Name = TblTankaMeisai;
    using Record = std::tuple<qint32, qint32, qint32, CVrkTankaGyo>;
    static void columns(auto& io, auto& sheet, auto& side, auto& line, auto& g)
    {
        io(u"親no", sheet);
        io(u"設計区分", side);
        io(u"行番号", line);
        io(u"行タイプ", g.gyotype);
        io(u"コード", g.Code);
        io(u"分類", g.Kubun);
        io(u"名称", g.meisyo);
        io(u"規格", g.Kikaku);
        io(u"単位", g.Tani);
        io(u"数量", g.Suryo);
        io(u"単価", g.tanka);
        io(u"金額", g.kingaku);
        io(u"摘要", g.Tekiyo);
        io(u"式", g.siki);
        io(u"メモ", g.memo);
        io(u"細別", g.saibetu);
        io(u"基準数量", g.Ksuryo);
        io(u"費目コード", g.HimokuCode);
        costItemColumns(io, g.Himokus);
    }
};

struct ConditionTable
{
    static constexpr QStringView Name = TblJokenHeader;
    using Record = std::tuple<qint32, CVrkJKTParam>;
    // A sheet whose conditions are off stores only the first two columns.
    static constexpr int OffColumns = 2;
    // The sheet number and the flag have to stay the first two calls, because OffColumns cuts the
    // INSERT after them. A column put in front would push the flag out of the records of sheets
    // whose conditions are off.
    static void columns(auto& io, auto& sheet, auto& p)
    {
        io(u"親no", sheet);
        io(u"有効フラグ", p.flg);
        io(u"条件単価管理番号", p.kno);
        io(u"労務費割増率", p.RWari);
        io(u"賃金比表使用", p.RWariHyo);
        io(u"機械損料補正値１", p.KikaiHosei1);
        io(u"機械損料補正値２", p.KikaiHosei2);
        io(u"名称", p.meisyo);
        io(u"規格", p.Kikaku);
        io(u"摘要", p.Tekiyo);
        io(u"メモ", p.memo);
        io(u"数量", p.Suryo);
        io(u"工法条件", p.KohoJoken);
    }
};

struct ConditionLineTable
{
    static constexpr QStringView Name = TblJokenMeisai;
    using Record = std::tuple<qint32, CVrkJKTParamGyo>;
    static void columns(auto& io, auto& sheet, auto& line)
    {
        io(u"親no", sheet);
        io(u"表区分", line.HyoKubun);
        io(u"条件名", line.JokenMei);
        io(u"行区分", line.GyoKubun);
        io(u"コンボの選択名称", line.SelectChr);
        io(u"データ", line.siki);
    }
};

struct KisoTable
{
    static constexpr QStringView Name = TblKisoTan;
    using Record = std::tuple<qint32, CVrkKisoTan>;
    static void columns(auto& io, auto& side, auto& k)
    {
        auto& t = k.kisotan;
        io(u"設計区分", side);
        io(u"単価管理番号", t.KanriNo);
        io(u"コード", t.CODE);
        io(u"分類", t.Kubun);
        io(u"費目", t.HimokuCode);
        io(u"名称", t.Name);
        io(u"規格", t.kikaku);
        io(u"単位", t.Tani);
        io(u"単価", t.tanka);
        io(u"摘要", t.Tekiyou);
        io(u"メモ", t.memo);
        io(u"二次製品", k.NijiSeihin);
        io(u"号", k.gou);
        io(u"号表名", k.gouHyomei);
    }
};

struct SekouHeaderTable
{
    static constexpr QStringView Name = TblSekouTanH;
    using Record = std::tuple<qint32, qint32, CVrkSekouTan>;
    static void columns(auto& io, auto& no, auto& side, auto& s)
    {
        auto& t = s.Sekou;
        io(u"no", no);
        io(u"設計区分", side);
        io(u"単価管理番号", t.KanriNo);
        io(u"コード", t.CODE);
        io(u"分類", t.Kubun);
        io(u"名称", t.Name);
        io(u"規格", t.kikaku);
        io(u"細別", t.saibetu);
        io(u"単位", t.Tani);
        io(u"単価", t.tanka);
        io(u"数量", t.amount);
        io(u"標準数量", t.SekouRyou);
        io(u"総額", t.total);
        io(u"摘要", t.Tekiyou);
        io(u"メモ", t.memo);
        io(u"号", s.gou);
        io(u"号表名", s.gouHyomei);
        io(u"労務費割増率", s.RWari);
        io(u"賃金比表使用", s.RWariHyo);
    }
};

struct SekouRowTable
{
    static constexpr QStringView Name = TblSekouTanG;
    using Record = std::tuple<qint32, qint32, qint32, CGyo>;
    // The arguments come as header, side, line, while the columns are declared line, header, side.
    // Callers follow the argument order; the order of the io calls alone decides the parameter
    // positions.
    static void columns(auto& io, auto& header, auto& side, auto& line, auto& g)
    {
        io(u"行番号", line);
        io(u"親no", header);
        // The header's side is the one that counts when reading.
        io.writeOnly(u"設計区分", side);
        io(u"単価管理番号", g.KanriNo);
        io(u"親コード", g.pCode);
        io(u"コード", g.CODE);
        io(u"分類", g.Kubun);
        io(u"名称", g.Name);
        io(u"規格", g.kikaku);
        io(u"単位", g.Tani);
        io(u"単価", g.tanka);
        io(u"数量", g.amount);
        io(u"総額", g.total);
        io(u"摘要", g.Tekiyou);
        io(u"細別", g.saibetu);
        io(u"式", g.siki);
        io(u"メモ", g.memo);
        costItemColumns(io, g.Himokus);
    }
};

// The names of a table's columns in declaration order, with how each is used.
struct Layout
{
    // Both must exist in the table when reading, Optional may be missing, and WriteOnly is not
    // looked up by a read at all. For an INSERT the three are alike.
    enum class Use { Both, Optional, WriteOnly };
    QStringList names;
    QList<Use> uses;

    void operator()(QStringView name, const auto&) { add(name, Use::Both); }
    void optional(QStringView name, const auto&) { add(name, Use::Optional); }
    void writeOnly(QStringView name, const auto&) { add(name, Use::WriteOnly); }
    void add(QStringView name, Use use)
    {
        names.append(name.toString());
        uses.append(use);
    }
};

// Runs the table's columns function once over a default record, just to collect the names; the
// values are ignored. The result is a static local of the template, so each table has one layout,
// built on first use, and the returned reference stays valid.
template <typename Table> const Layout& layoutOf()
{
    static const Layout layout = [] {
        Layout gathered;
        typename Table::Record record;
        std::apply([&gathered](auto&... fields) { Table::columns(gathered, fields...); }, record);
        return gathered;
    }();
    return layout;
}

// Reads the records of a query on a table by the table's columns, their
// positions resolved once; a column the table lacks is an error of the read,
// unless it is optional.
template <typename Table> class Load
{
public:
    // at_ gets one entry for every column call, with -1 where there is nothing to read, so that
    // next_ can count calls and stay in step. For SekouRowTable at_[2] is -1, as its third call is
    // the write-only 設計区分. The lookup happens before the first step, so a missing column is
    // reported even for an empty table.
    explicit Load(db::Statement& query) : q_(query)
    {
        const Layout& layout = layoutOf<Table>();
        for (int i = 0; i < layout.names.size(); ++i) {
            const Layout::Use use = layout.uses[i];
            const int index =
                use == Layout::Use::WriteOnly ? -1 : query.columnIndex(layout.names[i]);
            if (index < 0 && use == Layout::Use::Both)
                throw StoreFailure({db::ItemNotFound,
                                    QStringLiteral("項目 '%1' がありません").arg(layout.names[i])});
            at_.push_back(index);
        }
    }

    // The current record into the fields.
    void read(auto&... fields)
    {
        // Every record starts again at the first column. The columns function must make the same
        // calls in the same order for each record, since the position is the only link to at_.
        next_ = 0;
        Table::columns(*this, fields...);
    }

    void operator()(QStringView, QString& field) { field = q_.text(at_[next_++]); }
    void operator()(QStringView, qint32& field) { field = qint32(q_.integer(at_[next_++])); }
    void operator()(QStringView, bool& field) { field = q_.boolean(at_[next_++]); }
    // The call operator moves next_ on by itself, so it is advanced here only when the column is
    // missing. Otherwise the columns after it would be read from the wrong position.
    void optional(QStringView name, auto& field)
    {
        if (at_[next_] >= 0)
            (*this)(name, field);
        else
            ++next_;
    }
    void writeOnly(QStringView, const auto&) { ++next_; }

private:
    // Only a reference: the statement must outlive the Load that reads from it.
    db::Statement& q_;
    std::vector<int> at_;
    std::size_t next_ = 0;
};

// Every record of a query, stepped to the end; a failed step is an error.
template <typename F> void each(db::Statement& query, F&& onRecord)
{
    // next() gives false both at the end and on a failure; the check after the loop tells the two
    // apart, so a broken read is not taken for a short table.
    while (query.next())
        onRecord();
    check(query.error());
}

// ---- reading ----------------------------------------------------------------

// The rows of one parent with their line numbers. The rows of a table are
// read in stored order, which a save makes the line order, and sorted by line
// only when they are not; a stored-order scan stays fast once the file
// outgrows the page cache, where an ordered query would jump about the file.
template <typename T> class Ordered
{
public:
    void add(qint32 line, T item)
    {
        // Equal line numbers still count as ordered: 1, 2, 2 keeps the flag, 1, 3, 2 clears it,
        // and once cleared it stays so.
        inOrder_ = inOrder_ && (lines_.isEmpty() || lines_.last() <= line);
        lines_.append(line);
        items_.append(std::move(item));
    }
    [[nodiscard]] QList<T> sorted() const
    {
        if (inOrder_)
            return items_;
        QList<qsizetype> order(items_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [this](qsizetype a, qsizetype b) { return lines_[a] < lines_[b]; });
        QList<T> result;
        result.reserve(items_.size());
        for (qsizetype i : order)
            result.append(items_[i]);
        return result;
    }

private:
    QList<qint32> lines_;
    QList<T> items_;
    bool inOrder_ = true;
};

// The number stays beside the sheet because sheetsOf needs it to find the rows and conditions;
// CVrkTanka gets no number from the read.
struct SheetRecord
{
    qint32 no = 0;
    CVrkTanka tanka;
};

struct FolderRecord
{
    qint32 no = 0;
    CVrkFol fol;
};

// Serves a single read: the hashes are filled by appending and are not cleared, and buildTree
// takes the folders out of theirs.
class Reader
{
public:
    explicit Reader(db::Database& database) : db_(database) {}

    // false when the document has no header record; without the header,
    // false when it has no folder either.
    bool read(CVrkSekkei& into, bool headerless = false)
    {
        auto header = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblSekkeiHeader)));
        Load<HeaderTable> load(header);
        if (header.next()) {
            load.read(into);
        } else if (!headerless) {
            // A failed step also ends up here, so it is thrown as an error before the record is
            // reported as missing.
            check(header.error());
            return false;
        }
        // Needed for the headerless case, where next() may have given false because of a failure
        // and not because the table is empty.
        check(header.error());

        readFolders();
        if (headerless && folders_.isEmpty())
            return false;
        readSheets();
        readRows();
        readConditions();
        // Must follow the sheets, rows and conditions: buildTree fills each folder from those
        // hashes as it goes, and anything read later would not reach the tree.
        into.fol = buildTree(0, 0, nullptr);
        readKisoTan(into.KisoTanGen, into.KisoTanHen);
        readSekouTan(into.SekouTanGen, into.SekouTanHen);
        return true;
    }

private:
    void readFolders()
    {
        // Siblings come back by number, and folders sharing a number in stored order. As Writer
        // numbers folders in the order it walks them, a saved tree returns with its siblings in
        // the same order.
        auto q = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblSekkeiKaiso)));
        Load<FolderTable> load(q);
        each(q, [&] {
            FolderRecord r;
            qint32 parent = 0;
            load.read(r.no, parent, r.fol);
            folders_[parent].append(std::move(r));
        });
    }

    void readSheets()
    {
        auto q = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblTankaHeader)));
        Load<SheetTable> load(q);
        each(q, [&] {
            SheetRecord r;
            qint32 folder = 0;
            load.read(r.no, folder, r.tanka);
            sheets_[folder].append(std::move(r));
        });
    }

    // Joins sheet and side into one key: sheet 5 gives 10 for side 0 and 11 for side 1. This holds
    // only for sides 0 and 1, which the WHERE of readRows ensures; widening to 64 bits keeps the
    // shift from overflowing.
    static qint64 rowKey(qint32 sheet, qint32 side) { return (qint64(sheet) << 1) | side; }

    void readRows()
    {
        auto q = take(db_.prepare(
            sql(u"SELECT * FROM %1 WHERE [設計区分] IN (0, 1) ORDER BY rowid", TblTankaMeisai)));
        Load<RowTable> load(q);
        each(q, [&] {
            CVrkTankaGyo g;
            qint32 sheet = 0;
            qint32 side = 0;
            qint32 line = 0;
            load.read(sheet, side, line, g);
            // A row without a cost code gets "00" on reading, so the rest of the program does not
            // meet an empty one from here.
            if (g.HimokuCode.isEmpty())
                g.HimokuCode = QStringLiteral("00");
            rows_[rowKey(sheet, side)].add(line, std::move(g));
        });
    }

    void readConditions()
    {
        auto h = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblJokenHeader)));
        Load<ConditionTable> conditions(h);
        each(h, [&] {
            qint32 sheet = 0;
            CVrkJKTParam p;
            conditions.read(sheet, p);
            // The first record of a sheet counts.
            if (!conditions_.contains(sheet))
                conditions_.insert(sheet, std::move(p));
        });

        // No line number: the lines come back in the order they were written.
        auto g = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblJokenMeisai)));
        Load<ConditionLineTable> lines(g);
        each(g, [&] {
            qint32 sheet = 0;
            CVrkJKTParamGyo line;
            lines.read(sheet, line);
            conditionLines_[sheet].append(std::move(line));
        });
    }

    // The folders under parent, depth first. A stored folder reached a second
    // time (numbers that loop) is left out, so a damaged file cannot send the
    // walk round forever.
    QList<CVrkFol> buildTree(qint32 parent, qint32 kind, const CVrkFol* owner)
    {
        QList<CVrkFol> result;
        auto found = folders_.find(parent);
        if (found == folders_.end())
            return result;
        // The list is taken out of the hash before going deeper, which is what stops a loop. With
        // a folder numbered 0 under parent 0, the nested call for 0 finds no entry and returns an
        // empty list. It also means no iterator is held while the nested calls erase entries.
        QList<FolderRecord> children = std::move(*found);
        folders_.erase(found);
        for (FolderRecord& r : children) {
            CVrkFol f = std::move(r.fol);
            // A subfolder takes the kind of its owner, whatever was stored; a top folder has no
            // owner and keeps its own. As the corrected kind is passed down, a top folder of kind
            // 2 makes its whole subtree kind 2.
            if (owner && f.Kubun != kind)
                f.Kubun = kind;
            f.tanka = sheetsOf(r.no);
            f.fol = buildTree(r.no, f.Kubun, &f);
            result.append(std::move(f));
        }
        return result;
    }

    QList<CVrkTankaGyo> rowsOf(qint64 key) const
    {
        const auto found = rows_.constFind(key);
        return found == rows_.cend() ? QList<CVrkTankaGyo>() : found->sorted();
    }

    QList<CVrkTanka> sheetsOf(qint32 folder)
    {
        QList<CVrkTanka> result;
        const QList<SheetRecord> records = sheets_.value(folder);
        result.reserve(records.size());
        for (const SheetRecord& r : records) {
            CVrkTanka t = r.tanka;
            t.Gen.gyo = rowsOf(rowKey(r.no, 0));
            t.Hen.gyo = rowsOf(rowKey(r.no, 1));
            // Only sheets of this type have conditions, the same test as in writeSheet. The lines
            // are set after the header because assigning the whole parameter would replace them; a
            // sheet with lines but no header record still gets its lines.
            if (t.sakuseikubun == 1) {
                if (auto p = conditions_.constFind(r.no); p != conditions_.cend())
                    t.JKTParam = *p;
                t.JKTParam.gyo = conditionLines_.value(r.no);
            }
            result.append(std::move(t));
        }
        return result;
    }

    void readKisoTan(QList<CVrkKisoTan>& gen, QList<CVrkKisoTan>& hen)
    {
        auto q = take(db_.prepare(
            sql(u"SELECT * FROM %1 WHERE [設計区分] IN (0, 1) ORDER BY rowid", TblKisoTan)));
        Load<KisoTable> load(q);
        each(q, [&] {
            CVrkKisoTan k;
            qint32 side = 0;
            load.read(side, k);
            CKisotan& t = k.kisotan;
            // Attrib has no column in the table, so it is set here and not read.
            t.Attrib = 0;
            if (t.HimokuCode.isEmpty())
                t.HimokuCode = QStringLiteral("00");
            // A price that is no number stays as it is stored: every
            // calculation that prices it then says so with its code, where
            // read as 0 it would price the job's rows at nothing.
            if (vb::IsBlankFigure(t.tanka))
                t.tanka = QStringLiteral("0");
            (side == 0 ? gen : hen).append(std::move(k));
        });
    }

    void readSekouTan(QList<CVrkSekouTan>& gen, QList<CVrkSekouTan>& hen)
    {
        // The rows are read ahead of the headers and grouped by header number alone, so each
        // header can pick up its finished list in one pass.
        QHash<qint32, Ordered<CGyo>> rows;
        auto g = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblSekouTanG)));
        Load<SekouRowTable> loadRow(g);
        each(g, [&] {
            CGyo row;
            qint32 header = 0;
            qint32 side = 0;
            qint32 line = 0;
            loadRow.read(header, side, line, row);
            // Attrib is not stored and is derived from the code's kind: kind 1 gives 0, kind 2
            // gives 1, any other gives -1.
            switch (VrkSubFromVrk4::GetCodeKind(row.CODE)) {
            case 1:
                row.Attrib = 0;
                break;
            case 2:
                row.Attrib = 1;
                break;
            default:
                row.Attrib = -1;
            }
            rows[header].add(line, std::move(row));
        });

        auto q = take(db_.prepare(
            sql(u"SELECT * FROM %1 WHERE [設計区分] IN (0, 1) ORDER BY rowid", TblSekouTanH)));
        Load<SekouHeaderTable> load(q);
        each(q, [&] {
            CVrkSekouTan s;
            qint32 no = 0;
            qint32 side = 0;
            load.read(no, side, s);
            CSekou& t = s.Sekou;
            t.Attrib = 0;
            // A header without rows gets an empty list, since a missing key yields an empty
            // Ordered.
            t.gyo = rows.value(no).sorted();
            (side == 0 ? gen : hen).append(std::move(s));
        });
    }

    db::Database& db_;
    QHash<qint32, QList<FolderRecord>> folders_;
    QHash<qint32, QList<SheetRecord>> sheets_;
    QHash<qint64, Ordered<CVrkTankaGyo>> rows_;
    QHash<qint32, CVrkJKTParam> conditions_;
    QHash<qint32, QList<CVrkJKTParamGyo>> conditionLines_;
};

// ---- writing ----------------------------------------------------------------

db::Statement insertInto(db::Database& database, QStringView table, const QStringList& columns)
{
    // For two columns a and b this builds INSERT INTO table (a,b) VALUES (?1,?2), with the names
    // quoted. Parameters are numbered from 1, which is why Store raises next_ before it binds.
    QStringList names;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        names.append(db::quoteName(columns[i]));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    return take(
        database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(db::quoteName(table), names.join(u','), marks.join(u','))));
}

// Writes records into a table by the table's columns, as an INSERT whose text
// values are bound only when they differ from the value the parameter already
// holds: a binding outlives the reset after each row, and most columns repeat
// from row to row (empty texts, units, cost codes), while every text bound
// costs a conversion. Given a count, it writes only the table's first columns.
template <typename Table> class Store
{
public:
    explicit Store(db::Database& database, int count = -1)
    {
        const QStringList& names = layoutOf<Table>().names;
        // A negative count means all columns. The names are cut to the same count that bind
        // checks, so the statement has no parameter left without a value.
        count_ = count < 0 ? int(names.size()) : count;
        statement_ = insertInto(database, Table::Name, names.mid(0, count_));
    }

    // One record from the fields.
    void write(const auto&... fields)
    {
        // The columns function still makes all its calls when the count is limited; bind drops
        // those beyond it. The reset after the exec readies the statement for the next record but
        // leaves its bindings, on which the comparison of texts relies.
        next_ = 0;
        Table::columns(*this, fields...);
        check(statement_.exec());
        statement_.reset();
    }

    void operator()(QStringView, const auto& value) { bind(++next_, value); }
    void optional(QStringView, const auto& value) { bind(++next_, value); }
    void writeOnly(QStringView, const auto& value) { bind(++next_, value); }

private:
    void bind(int index, const QString& value)
    {
        if (index > count_)
            return;
        if (std::size_t(index) >= texts_.size())
            texts_.resize(std::size_t(index) + 1);
        Text& last = texts_[std::size_t(index)];
        // The flag is needed beside the value: a first text that is empty equals the default of
        // last.value, and without the flag it would be skipped and the parameter left unbound,
        // which stores NULL.
        if (last.bound && last.value == value)
            return;
        statement_.bind(index, value);
        last.value = value;
        last.bound = true;
    }
    // Numbers and flags are bound for every record, without comparison, as they need no text
    // conversion.
    void bind(int index, qint32 value)
    {
        if (index <= count_)
            statement_.bind(index, value);
    }
    void bind(int index, bool value)
    {
        if (index <= count_)
            statement_.bind(index, value);
    }

    struct Text
    {
        QString value;
        bool bound = false;
    };
    db::Statement statement_;
    int count_ = 0;
    int next_ = 0;
    std::vector<Text> texts_;
};

// Prepares its INSERTs once and uses them for the whole tree. They name every declared column, so
// a missing optional column has to be added to the table before a Writer is made.
class Writer
{
public:
    explicit Writer(db::Database& database)
        : folder_(database), sheet_(database), row_(database), condition_(database),
          conditionOff_(database, ConditionTable::OffColumns), conditionLine_(database)
    {}

    void writeFolder(const CVrkFol& f, qint32 parent)
    {
        // The number is given before the children are visited, so they can refer to it as their
        // parent. Top folder A with subfolder B, followed by top folder C, gives A 1, B 2, C 3,
        // with parents 0, 1, 0.
        const qint32 no = ++folderCount_;
        folder_.write(no, parent, f);
        for (const CVrkTanka& t : f.tanka)
            writeSheet(t, no);
        for (const CVrkFol& sub : f.fol)
            writeFolder(sub, no);
    }

private:
    void writeRows(qint32 sheet, qint32 side, const QList<CVrkTankaGyo>& rows)
    {
        qint32 line = 0;
        for (const CVrkTankaGyo& g : rows)
            row_.write(sheet, side, ++line, g);
    }

    void writeSheet(const CVrkTanka& t, qint32 folder)
    {
        // Sheets are numbered through the whole document, not per folder, because rows and
        // conditions refer to a sheet by this number alone.
        const qint32 no = ++sheetCount_;
        sheet_.write(no, folder, t);
        writeRows(no, 0, t.Gen.gyo);
        writeRows(no, 1, t.Hen.gyo);

        if (t.sakuseikubun != 1)
            return;
        const CVrkJKTParam& p = t.JKTParam;
        // With conditions off, only the sheet number and the flag are stored; the other settings
        // and the condition lines are not written.
        if (!p.flg) {
            conditionOff_.write(no, p);
            return;
        }
        condition_.write(no, p);
        for (const CVrkJKTParamGyo& line : p.gyo)
            conditionLine_.write(no, line);
    }

    Store<FolderTable> folder_;
    Store<SheetTable> sheet_;
    Store<RowTable> row_;
    Store<ConditionTable> condition_;
    Store<ConditionTable> conditionOff_;
    Store<ConditionLineTable> conditionLine_;
    qint32 folderCount_ = 0;
    qint32 sheetCount_ = 0;
};

void writeKisoTan(db::Database& database, const QList<CVrkKisoTan>& gen,
                  const QList<CVrkKisoTan>& hen)
{
    Store<KisoTable> insert(database);
    // The side written to the record and the list chosen go together: 0 for Gen, 1 for Hen, as
    // readKisoTan sorts them back.
    for (qint32 side = 0; side < 2; ++side) {
        for (const CVrkKisoTan& k : side == 0 ? gen : hen)
            insert.write(side, k);
    }
}

void writeSekouTan(db::Database& database, const QList<CVrkSekouTan>& gen,
                   const QList<CVrkSekouTan>& hen)
{
    Store<SekouHeaderTable> header(database);
    Store<SekouRowTable> rows(database);
    // Runs on across both sides. Reading links rows to a header by number only, so restarting at 1
    // for the second side would mix the rows of two headers.
    qint32 count = 0;
    for (qint32 side = 0; side < 2; ++side) {
        for (const CVrkSekouTan& s : side == 0 ? gen : hen) {
            const qint32 no = ++count;
            header.write(no, side, s);
            qint32 line = 0;
            for (const CGyo& g : s.Sekou.gyo)
                rows.write(no, side, ++line, g);
        }
    }
}

} // namespace

// Demands a header record; without one it returns -1 and leaves the document as it was.
int CVrkSekkei::ReadSekkei()
{
    return readStored(false);
}

// Also accepts a job without a header record as long as it has at least one folder. A header that
// exists is read as usual, and so are all the other tables.
int CVrkSekkei::ReadStoredFolders()
{
    return readStored(true);
}

// Returns 0 on success, -1 when no document is stored, -2 when the job database cannot be opened,
// and otherwise the number of the database error. errmsg_ is set in each failing case.
int CVrkSekkei::readStored(bool foldersOnly)
{
    errmsg_.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol_, kojiHozonmei_, database, description) != 0) {
        errmsg_ = VrkDBIO::JobOpenFailure(description);
        return -2;
    }
    // Read into a fresh document and take its parts only when all is read.
    CVrkSekkei fresh;
    try {
        Reader reader(database);
        if (!reader.read(fresh, foldersOnly)) {
            errmsg_ = NoDocument;
            return -1;
        }
    } catch (const StoreFailure& failure) {
        errmsg_ = failure.error().text;
        return failure.error().number;
    }
    // Only the parts that Reader fills are taken over; other members, such as Keihi, keep their
    // values. A newly stored member has to be added here too, or it would be read and then lost
    // with fresh.
    sekkeitaisyo = fresh.sekkeitaisyo;
    Sekkeikubun = fresh.Sekkeikubun;
    fol = std::move(fresh.fol);
    KisoTanGen = std::move(fresh.KisoTanGen);
    KisoTanHen = std::move(fresh.KisoTanHen);
    SekouTanGen = std::move(fresh.SekouTanGen);
    SekouTanHen = std::move(fresh.SekouTanHen);
    return 0;
}

int CVrkSekkei::WriteSekkei()
{
    errmsg_.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol_, kojiHozonmei_, database, description) != 0) {
        errmsg_ = VrkDBIO::JobOpenFailure(description);
        return -2;
    }
    return WriteSekkei(database);
}

// Replaces the whole stored document inside one transaction, using a database the caller has
// opened. A failing step throws past the commit, and the error's number is returned with its text
// in errmsg_.
int CVrkSekkei::WriteSekkei(db::Database& database)
{
    errmsg_.clear();
    try {
        db::Transaction transaction = take(database.transaction());
        // All nine tables are emptied first because folders, sheets and headers are numbered from
        // 1 again; old records left behind would attach themselves to new ones with the same
        // number.
        for (QStringView table :
             {TblSekkeiHeader, TblSekkeiKaiso, TblTankaHeader, TblTankaMeisai, TblJokenHeader,
              TblJokenMeisai, TblKisoTan, TblSekouTanH, TblSekouTanG})
            check(database.execute(sql(u"DELETE FROM %1", table)));

        // Has to come before the Writer is made, whose sheet INSERT names this column and could
        // not be prepared without it.
        const QString shijo = FldShijoTankaCode.toString();
        if (!take(database.hasField(TblTankaHeader.toString(), shijo)))
            check(database.addField(TblTankaHeader.toString(), shijo, QStringLiteral("TEXT"),
                                    QStringLiteral("2000.08 add")));

        {
            Store<HeaderTable>(database).write(*this);

            Writer writer(database);
            for (const CVrkFol& f : fol)
                writer.writeFolder(f, 0);
            writeKisoTan(database, KisoTanGen, KisoTanHen);
            writeSekouTan(database, SekouTanGen, SekouTanHen);
        }
        // The block above has ended, so the INSERT statements are already destroyed when the
        // transaction commits.
        check(transaction.commit());
    } catch (const StoreFailure& failure) {
        errmsg_ = failure.error().text;
        return failure.error().number;
    }
    return 0;
}
