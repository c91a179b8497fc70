#include "design/CVrkSekkei.h"
#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"
#include "shell/base/VrkDBIO.h"
#include "shell/core/KojiDbNames.h"
#include "shell/core/VrkSubFromVrk4.h"

#include <QHash>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <vector>

namespace {

using namespace KojiDbNames;

const QString NoDatabase = QStringLiteral("工事データファイルが開けません");
const QString NoDocument = QStringLiteral("設計書データがありません");
constexpr QStringView FldShijoTankaCode = u"市場単価コード";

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

template <typename T> T take(db::Result<T> result)
{
    if (!result)
        throw StoreFailure(result.error());
    return std::move(*result);
}

QString sql(QStringView text, QStringView table)
{
    return text.toString().arg(db::quoteName(table));
}

// Column positions of one query, resolved once; a column the table lacks is
// an error of the read, except where a caller allows it.
class Columns
{
public:
    Columns(db::Statement& query, std::initializer_list<QStringView> names)
    {
        for (QStringView name : names) {
            const int index = query.columnIndex(name);
            if (index < 0)
                throw StoreFailure(
                    {db::ItemNotFound, QStringLiteral("項目 '%1' がありません").arg(name)});
            index_.append(index);
        }
    }
    [[nodiscard]] int operator[](int i) const { return index_[i]; }

private:
    QList<int> index_;
};

// Every record of a query, stepped to the end; a failed step is an error.
template <typename F> void each(db::Statement& query, F&& onRecord)
{
    while (query.next())
        onRecord();
    check(query.error());
}

qint32 longOf(db::Statement& q, int column)
{
    return qint32(q.integer(column));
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

class Reader
{
public:
    explicit Reader(db::Database& database) : db_(database) {}

    // false when the document has no header record.
    bool read(CVrkSekkei& into)
    {
        auto header = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblSekkeiHeader)));
        const Columns h(header, {u"設計対象", u"設計区分"});
        if (!header.next()) {
            check(header.error());
            return false;
        }
        into.sekkeitaisyo = longOf(header, h[0]);
        into.Sekkeikubun = longOf(header, h[1]);
        check(header.error());

        readFolders();
        readSheets();
        readRows();
        readConditions();
        into.fol = buildTree(0, 0, nullptr);
        readKisoTan(into.KisoTanGen, into.KisoTanHen);
        readSekouTan(into.SekouTanGen, into.SekouTanHen);
        return true;
    }

private:
    void readFolders()
    {
        auto q = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblSekkeiKaiso)));
        const Columns c(q, {u"no", u"親no", u"区分", u"タイトル", u"編集フラグ",
                            u"フォルダ設定フラグ", u"単価設定フラグ", u"階層", u"単位", u"数量",
                            u"号", u"号表名", u"当初設計金額", u"変更・予算金額"});
        each(q, [&] {
            FolderRecord r;
            r.no = longOf(q, c[0]);
            CVrkFol& f = r.fol;
            f.Kubun = longOf(q, c[2]);
            f.Title = q.text(c[3]);
            f.editflg = longOf(q, c[4]);
            f.folflg = longOf(q, c[5]);
            f.tankaflg = longOf(q, c[6]);
            f.Level = longOf(q, c[7]);
            f.Tani = q.text(c[8]);
            f.Suryo = q.text(c[9]);
            f.gou = q.text(c[10]);
            f.gouHyomei = q.text(c[11]);
            f.kingakuGen = q.text(c[12]);
            f.kingakuHen = q.text(c[13]);
            folders_[longOf(q, c[1])].append(std::move(r));
        });
    }

    void readSheets()
    {
        auto q = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblTankaHeader)));
        const Columns c(q, {u"no", u"親no", u"作成区分", u"名称", u"規格", u"単位", u"摘要",
                            u"メモ", u"日当り数量", u"変更フラグ", u"号", u"号表名"});
        const Columns gen(q, {u"当初労務費割増率", u"当初賃金比表使用", u"当初数量", u"当初単価",
                              u"当初金額", u"当初基準数量", u"当初基準単価", u"当初基準金額",
                              u"当初外注区分", u"当初外注業者名"});
        const Columns hen(q, {u"変更労務費割増率", u"変更賃金比表使用", u"変更数量", u"変更単価",
                              u"変更金額", u"変更基準数量", u"変更基準単価", u"変更基準金額",
                              u"変更外注区分", u"変更外注業者名"});
        // Jobs made before the column existed lack it.
        const int shijo = q.columnIndex(FldShijoTankaCode);
        const auto side = [&q](CVrkTankaS& s, const Columns& c) {
            s.RWari = q.text(c[0]);
            s.RWariHyo = longOf(q, c[1]);
            s.Suryo = q.text(c[2]);
            s.tanka = q.text(c[3]);
            s.kingaku = q.text(c[4]);
            s.Ksuryo = q.text(c[5]);
            s.Ktanka = q.text(c[6]);
            s.Kkingaku = q.text(c[7]);
            s.Gaicyu = longOf(q, c[8]);
            s.Gyosyamei = q.text(c[9]);
        };
        each(q, [&] {
            SheetRecord r;
            r.no = longOf(q, c[0]);
            CVrkTanka& t = r.tanka;
            t.sakuseikubun = longOf(q, c[2]);
            t.meisyo = q.text(c[3]);
            t.Kikaku = q.text(c[4]);
            t.Tani = q.text(c[5]);
            t.Tekiyo = q.text(c[6]);
            t.memo = q.text(c[7]);
            t.SuryoDay = q.text(c[8]);
            t.flgHenko = q.boolean(c[9]);
            t.gou = q.text(c[10]);
            t.gouHyomei = q.text(c[11]);
            side(t.Gen, gen);
            side(t.Hen, hen);
            if (shijo >= 0)
                t.ShijoTankaCode = q.text(shijo);
            sheets_[longOf(q, c[1])].append(std::move(r));
        });
    }

    static qint64 rowKey(qint32 sheet, qint32 side) { return (qint64(sheet) << 1) | side; }

    void readRows()
    {
        auto q = take(db_.prepare(
            sql(u"SELECT * FROM %1 WHERE [設計区分] IN (0, 1) ORDER BY rowid", TblTankaMeisai)));
        const Columns c(q,
                        {u"親no",  u"設計区分", u"行番号", u"行タイプ", u"コード",   u"分類",
                         u"名称",  u"規格",     u"単位",   u"数量",     u"単価",     u"金額",
                         u"摘要",  u"式",       u"メモ",   u"細別",     u"基準数量", u"費目コード",
                         u"費目0", u"費目1",    u"費目2",  u"費目3",    u"費目4"});
        each(q, [&] {
            CVrkTankaGyo g;
            g.gyotype = longOf(q, c[3]);
            g.Code = q.text(c[4]);
            g.Kubun = q.text(c[5]);
            g.meisyo = q.text(c[6]);
            g.Kikaku = q.text(c[7]);
            g.Tani = q.text(c[8]);
            g.Suryo = q.text(c[9]);
            g.tanka = q.text(c[10]);
            g.kingaku = q.text(c[11]);
            g.Tekiyo = q.text(c[12]);
            g.siki = q.text(c[13]);
            g.memo = q.text(c[14]);
            g.saibetu = q.text(c[15]);
            g.Ksuryo = q.text(c[16]);
            g.HimokuCode = q.text(c[17]);
            if (g.HimokuCode.isEmpty())
                g.HimokuCode = QStringLiteral("00");
            for (int i = 0; i < CHimoku::Count(); ++i)
                g.Himokus[i].Gaku = q.text(c[18 + i]);
            rows_[rowKey(longOf(q, c[0]), longOf(q, c[1]))].add(longOf(q, c[2]), std::move(g));
        });
    }

    void readConditions()
    {
        auto h = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblJokenHeader)));
        const Columns c(h, {u"親no", u"有効フラグ", u"条件単価管理番号", u"労務費割増率",
                            u"賃金比表使用", u"機械損料補正値１", u"機械損料補正値２", u"名称",
                            u"規格", u"摘要", u"メモ", u"数量", u"工法条件"});
        each(h, [&] {
            const qint32 parent = longOf(h, c[0]);
            if (conditions_.contains(parent))
                return;
            CVrkJKTParam p;
            p.flg = h.boolean(c[1]);
            p.kno = longOf(h, c[2]);
            p.RWari = h.text(c[3]);
            p.RWariHyo = longOf(h, c[4]);
            p.KikaiHosei1 = h.text(c[5]);
            p.KikaiHosei2 = h.text(c[6]);
            p.meisyo = h.text(c[7]);
            p.Kikaku = h.text(c[8]);
            p.Tekiyo = h.text(c[9]);
            p.memo = h.text(c[10]);
            p.Suryo = h.text(c[11]);
            p.KohoJoken = longOf(h, c[12]);
            conditions_.insert(parent, std::move(p));
        });

        // No line number: the lines come back in the order they were written.
        auto g = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblJokenMeisai)));
        const Columns l(g,
                        {u"親no", u"表区分", u"条件名", u"行区分", u"コンボの選択名称", u"データ"});
        each(g, [&] {
            CVrkJKTParamGyo line;
            line.HyoKubun = longOf(g, l[1]);
            line.JokenMei = g.text(l[2]);
            line.GyoKubun = longOf(g, l[3]);
            line.SelectChr = g.text(l[4]);
            line.siki = g.text(l[5]);
            conditionLines_[longOf(g, l[0])].append(std::move(line));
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
        QList<FolderRecord> children = std::move(*found);
        folders_.erase(found);
        for (FolderRecord& r : children) {
            CVrkFol f = std::move(r.fol);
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
        const Columns c(q, {u"設計区分", u"単価管理番号", u"コード", u"分類", u"費目", u"名称",
                            u"規格", u"単位", u"単価", u"摘要", u"メモ", u"二次製品", u"号",
                            u"号表名"});
        each(q, [&] {
            CVrkKisoTan k;
            CKisotan& t = k.kisotan;
            t.Attrib = 0;
            t.KanriNo = longOf(q, c[1]);
            t.CODE = q.text(c[2]);
            t.Kubun = q.text(c[3]);
            t.HimokuCode = q.text(c[4]);
            if (t.HimokuCode.isEmpty())
                t.HimokuCode = QStringLiteral("00");
            t.Name = q.text(c[5]);
            t.kikaku = q.text(c[6]);
            t.Tani = q.text(c[7]);
            t.tanka = q.text(c[8]);
            if (!vb::IsNumeric(t.tanka))
                t.tanka = QStringLiteral("0");
            t.Tekiyou = q.text(c[9]);
            t.memo = q.text(c[10]);
            k.NijiSeihin = q.text(c[11]);
            k.gou = q.text(c[12]);
            k.gouHyomei = q.text(c[13]);
            (longOf(q, c[0]) == 0 ? gen : hen).append(std::move(k));
        });
    }

    void readSekouTan(QList<CVrkSekouTan>& gen, QList<CVrkSekouTan>& hen)
    {
        QHash<qint32, Ordered<CGyo>> rows;
        auto g = take(db_.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblSekouTanG)));
        const Columns r(g, {u"親no",  u"行番号", u"単価管理番号", u"親コード", u"コード", u"分類",
                            u"名称",  u"規格",   u"単位",         u"単価",     u"数量",   u"総額",
                            u"摘要",  u"細別",   u"式",           u"メモ",     u"費目0",  u"費目1",
                            u"費目2", u"費目3",  u"費目4"});
        each(g, [&] {
            CGyo row;
            row.KanriNo = longOf(g, r[2]);
            row.pCode = g.text(r[3]);
            row.CODE = g.text(r[4]);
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
            row.Kubun = g.text(r[5]);
            row.Name = g.text(r[6]);
            row.kikaku = g.text(r[7]);
            row.Tani = g.text(r[8]);
            row.tanka = g.text(r[9]);
            row.amount = g.text(r[10]);
            row.total = g.text(r[11]);
            row.Tekiyou = g.text(r[12]);
            row.saibetu = g.text(r[13]);
            row.siki = g.text(r[14]);
            row.memo = g.text(r[15]);
            for (int i = 0; i < CHimoku::Count(); ++i)
                row.Himokus[i].Gaku = g.text(r[16 + i]);
            rows[longOf(g, r[0])].add(longOf(g, r[1]), std::move(row));
        });

        auto q = take(db_.prepare(
            sql(u"SELECT * FROM %1 WHERE [設計区分] IN (0, 1) ORDER BY rowid", TblSekouTanH)));
        const Columns c(q, {u"no", u"設計区分", u"単価管理番号", u"コード", u"分類", u"名称",
                            u"規格", u"細別", u"単位", u"単価", u"数量", u"標準数量", u"総額",
                            u"摘要", u"メモ", u"号", u"号表名", u"労務費割増率", u"賃金比表使用"});
        each(q, [&] {
            CVrkSekouTan s;
            CSekou& t = s.Sekou;
            t.Attrib = 0;
            t.KanriNo = longOf(q, c[2]);
            t.CODE = q.text(c[3]);
            t.Kubun = q.text(c[4]);
            t.Name = q.text(c[5]);
            t.kikaku = q.text(c[6]);
            t.saibetu = q.text(c[7]);
            t.Tani = q.text(c[8]);
            t.tanka = q.text(c[9]);
            t.amount = q.text(c[10]);
            t.SekouRyou = q.text(c[11]);
            t.total = q.text(c[12]);
            t.Tekiyou = q.text(c[13]);
            t.memo = q.text(c[14]);
            s.gou = q.text(c[15]);
            s.gouHyomei = q.text(c[16]);
            s.RWari = q.text(c[17]);
            s.RWariHyo = longOf(q, c[18]);
            t.gyo = rows.value(longOf(q, c[0])).sorted();
            (longOf(q, c[1]) == 0 ? gen : hen).append(std::move(s));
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

void run(db::Statement& insert)
{
    check(insert.exec());
    insert.reset();
}

// An INSERT whose text values are bound only when they differ from the
// value the parameter already holds: a binding outlives the reset after each
// row, and most columns repeat from row to row (empty texts, units, cost
// codes), while every text bound costs a conversion and copies.
class Insert
{
public:
    explicit Insert(db::Statement statement) : statement_(std::move(statement)) {}

    void bind(int index, const QString& value)
    {
        if (std::size_t(index) >= texts_.size())
            texts_.resize(std::size_t(index) + 1);
        Text& last = texts_[std::size_t(index)];
        if (last.bound && last.value == value)
            return;
        statement_.bind(index, value);
        last.value = value;
        last.bound = true;
    }
    void bind(int index, qint32 value) { statement_.bind(index, value); }
    void bind(int index, bool value) { statement_.bind(index, value); }
    // Binds the values to the parameters from index on, in order, and leaves
    // index at the parameter after them.
    template <typename... Values> void bindFrom(int& index, const Values&... values)
    {
        (bind(index++, values), ...);
    }
    void run() { ::run(statement_); }

private:
    struct Text
    {
        QString value;
        bool bound = false;
    };
    db::Statement statement_;
    std::vector<Text> texts_;
};

const QStringList FolderColumns = {QStringLiteral("no"),
                                   QStringLiteral("親no"),
                                   QStringLiteral("区分"),
                                   QStringLiteral("タイトル"),
                                   QStringLiteral("編集フラグ"),
                                   QStringLiteral("フォルダ設定フラグ"),
                                   QStringLiteral("単価設定フラグ"),
                                   QStringLiteral("階層"),
                                   QStringLiteral("単位"),
                                   QStringLiteral("数量"),
                                   QStringLiteral("号"),
                                   QStringLiteral("号表名"),
                                   QStringLiteral("当初設計金額"),
                                   QStringLiteral("変更・予算金額")};

const QStringList SheetColumns = {QStringLiteral("no"),
                                  QStringLiteral("親no"),
                                  QStringLiteral("作成区分"),
                                  QStringLiteral("名称"),
                                  QStringLiteral("規格"),
                                  QStringLiteral("単位"),
                                  QStringLiteral("摘要"),
                                  QStringLiteral("メモ"),
                                  QStringLiteral("日当り数量"),
                                  QStringLiteral("変更フラグ"),
                                  QStringLiteral("号"),
                                  QStringLiteral("号表名"),
                                  QStringLiteral("当初労務費割増率"),
                                  QStringLiteral("当初賃金比表使用"),
                                  QStringLiteral("当初数量"),
                                  QStringLiteral("当初単価"),
                                  QStringLiteral("当初金額"),
                                  QStringLiteral("当初基準数量"),
                                  QStringLiteral("当初基準単価"),
                                  QStringLiteral("当初基準金額"),
                                  QStringLiteral("当初外注区分"),
                                  QStringLiteral("当初外注業者名"),
                                  QStringLiteral("変更労務費割増率"),
                                  QStringLiteral("変更賃金比表使用"),
                                  QStringLiteral("変更数量"),
                                  QStringLiteral("変更単価"),
                                  QStringLiteral("変更金額"),
                                  QStringLiteral("変更基準数量"),
                                  QStringLiteral("変更基準単価"),
                                  QStringLiteral("変更基準金額"),
                                  QStringLiteral("変更外注区分"),
                                  QStringLiteral("変更外注業者名"),
                                  QStringLiteral("市場単価コード")};

const QStringList RowColumns = {
    QStringLiteral("親no"),     QStringLiteral("設計区分"), QStringLiteral("行番号"),
    QStringLiteral("行タイプ"), QStringLiteral("コード"),   QStringLiteral("分類"),
    QStringLiteral("名称"),     QStringLiteral("規格"),     QStringLiteral("単位"),
    QStringLiteral("数量"),     QStringLiteral("単価"),     QStringLiteral("金額"),
    QStringLiteral("摘要"),     QStringLiteral("式"),       QStringLiteral("メモ"),
    QStringLiteral("細別"),     QStringLiteral("基準数量"), QStringLiteral("費目コード"),
    QStringLiteral("費目0"),    QStringLiteral("費目1"),    QStringLiteral("費目2"),
    QStringLiteral("費目3"),    QStringLiteral("費目4"),    QStringLiteral("費目5"),
    QStringLiteral("費目6"),    QStringLiteral("費目7"),    QStringLiteral("費目8"),
    QStringLiteral("費目9")};

const QStringList ConditionColumns = {QStringLiteral("親no"),
                                      QStringLiteral("有効フラグ"),
                                      QStringLiteral("条件単価管理番号"),
                                      QStringLiteral("労務費割増率"),
                                      QStringLiteral("賃金比表使用"),
                                      QStringLiteral("機械損料補正値１"),
                                      QStringLiteral("機械損料補正値２"),
                                      QStringLiteral("名称"),
                                      QStringLiteral("規格"),
                                      QStringLiteral("摘要"),
                                      QStringLiteral("メモ"),
                                      QStringLiteral("数量"),
                                      QStringLiteral("工法条件")};

const QStringList ConditionLineColumns = {
    QStringLiteral("親no"),   QStringLiteral("表区分"),           QStringLiteral("条件名"),
    QStringLiteral("行区分"), QStringLiteral("コンボの選択名称"), QStringLiteral("データ")};

const QStringList KisoColumns = {
    QStringLiteral("設計区分"), QStringLiteral("単価管理番号"), QStringLiteral("コード"),
    QStringLiteral("分類"),     QStringLiteral("費目"),         QStringLiteral("名称"),
    QStringLiteral("規格"),     QStringLiteral("単位"),         QStringLiteral("単価"),
    QStringLiteral("摘要"),     QStringLiteral("メモ"),         QStringLiteral("二次製品"),
    QStringLiteral("号"),       QStringLiteral("号表名")};

const QStringList SekouHColumns = {
    QStringLiteral("no"),          QStringLiteral("設計区分"), QStringLiteral("単価管理番号"),
    QStringLiteral("コード"),      QStringLiteral("分類"),     QStringLiteral("名称"),
    QStringLiteral("規格"),        QStringLiteral("細別"),     QStringLiteral("単位"),
    QStringLiteral("単価"),        QStringLiteral("数量"),     QStringLiteral("標準数量"),
    QStringLiteral("総額"),        QStringLiteral("摘要"),     QStringLiteral("メモ"),
    QStringLiteral("号"),          QStringLiteral("号表名"),   QStringLiteral("労務費割増率"),
    QStringLiteral("賃金比表使用")};

const QStringList SekouGColumns = {
    QStringLiteral("行番号"),       QStringLiteral("親no"),     QStringLiteral("設計区分"),
    QStringLiteral("単価管理番号"), QStringLiteral("親コード"), QStringLiteral("コード"),
    QStringLiteral("分類"),         QStringLiteral("名称"),     QStringLiteral("規格"),
    QStringLiteral("単位"),         QStringLiteral("単価"),     QStringLiteral("数量"),
    QStringLiteral("総額"),         QStringLiteral("摘要"),     QStringLiteral("細別"),
    QStringLiteral("式"),           QStringLiteral("メモ"),     QStringLiteral("費目0"),
    QStringLiteral("費目1"),        QStringLiteral("費目2"),    QStringLiteral("費目3"),
    QStringLiteral("費目4"),        QStringLiteral("費目5"),    QStringLiteral("費目6"),
    QStringLiteral("費目7"),        QStringLiteral("費目8"),    QStringLiteral("費目9")};

class Writer
{
public:
    explicit Writer(db::Database& database)
        : folder_(insertInto(database, TblSekkeiKaiso, FolderColumns)),
          sheet_(insertInto(database, TblTankaHeader, SheetColumns)),
          row_(insertInto(database, TblTankaMeisai, RowColumns)),
          condition_(insertInto(database, TblJokenHeader, ConditionColumns)),
          conditionOff_(insertInto(database, TblJokenHeader, ConditionColumns.mid(0, 2))),
          conditionLine_(insertInto(database, TblJokenMeisai, ConditionLineColumns))
    {}

    void writeFolder(const CVrkFol& f, qint32 parent)
    {
        const qint32 no = ++folderCount_;
        int i = 1;
        folder_.bindFrom(i, no, parent, f.Kubun, f.Title, f.editflg, f.folflg, f.tankaflg, f.Level,
                         f.Tani, f.Suryo, f.gou, f.gouHyomei, f.kingakuGen, f.kingakuHen);
        folder_.run();
        for (const CVrkTanka& t : f.tanka)
            writeSheet(t, no);
        for (const CVrkFol& sub : f.fol)
            writeFolder(sub, no);
    }

private:
    void bindSide(int& i, const CVrkTankaS& s)
    {
        sheet_.bindFrom(i, s.RWari, s.RWariHyo, s.Suryo, s.tanka, s.kingaku, s.Ksuryo, s.Ktanka,
                        s.Kkingaku, s.Gaicyu, s.Gyosyamei);
    }

    void writeRows(qint32 sheet, int side, const QList<CVrkTankaGyo>& rows)
    {
        qint32 line = 0;
        for (const CVrkTankaGyo& g : rows) {
            int i = 1;
            row_.bindFrom(i, sheet, side, ++line, g.gyotype, g.Code, g.Kubun, g.meisyo, g.Kikaku,
                          g.Tani, g.Suryo, g.tanka, g.kingaku, g.Tekiyo, g.siki, g.memo, g.saibetu,
                          g.Ksuryo, g.HimokuCode);
            for (const CHimoku& h : g.Himokus)
                row_.bind(i++, h.Gaku);
            for (int unused = 0; unused < 5; ++unused)
                row_.bind(i++, QStringLiteral("0"));
            row_.run();
        }
    }

    void writeSheet(const CVrkTanka& t, qint32 folder)
    {
        const qint32 no = ++sheetCount_;
        int i = 1;
        sheet_.bindFrom(i, no, folder, t.sakuseikubun, t.meisyo, t.Kikaku, t.Tani, t.Tekiyo, t.memo,
                        t.SuryoDay, t.flgHenko, t.gou, t.gouHyomei);
        bindSide(i, t.Gen);
        bindSide(i, t.Hen);
        sheet_.bind(i++, t.ShijoTankaCode);
        sheet_.run();
        writeRows(no, 0, t.Gen.gyo);
        writeRows(no, 1, t.Hen.gyo);

        if (t.sakuseikubun != 1)
            return;
        const CVrkJKTParam& p = t.JKTParam;
        if (!p.flg) {
            conditionOff_.bind(1, no);
            conditionOff_.bind(2, false);
            conditionOff_.run();
            return;
        }
        i = 1;
        condition_.bindFrom(i, no, true, p.kno, p.RWari, p.RWariHyo, p.KikaiHosei1, p.KikaiHosei2,
                            p.meisyo, p.Kikaku, p.Tekiyo, p.memo, p.Suryo, p.KohoJoken);
        condition_.run();
        for (const CVrkJKTParamGyo& line : p.gyo) {
            int n = 1;
            conditionLine_.bindFrom(n, no, line.HyoKubun, line.JokenMei, line.GyoKubun,
                                    line.SelectChr, line.siki);
            conditionLine_.run();
        }
    }

    Insert folder_;
    Insert sheet_;
    Insert row_;
    Insert condition_;
    Insert conditionOff_;
    Insert conditionLine_;
    qint32 folderCount_ = 0;
    qint32 sheetCount_ = 0;
};

void writeKisoTan(db::Database& database, const QList<CVrkKisoTan>& gen,
                  const QList<CVrkKisoTan>& hen)
{
    Insert insert(insertInto(database, TblKisoTan, KisoColumns));
    for (int side = 0; side < 2; ++side) {
        for (const CVrkKisoTan& k : side == 0 ? gen : hen) {
            const CKisotan& t = k.kisotan;
            int i = 1;
            insert.bindFrom(i, side, t.KanriNo, t.CODE, t.Kubun, t.HimokuCode, t.Name, t.kikaku,
                            t.Tani, t.tanka, t.Tekiyou, t.memo, k.NijiSeihin, k.gou, k.gouHyomei);
            insert.run();
        }
    }
}

void writeSekouTan(db::Database& database, const QList<CVrkSekouTan>& gen,
                   const QList<CVrkSekouTan>& hen)
{
    Insert header(insertInto(database, TblSekouTanH, SekouHColumns));
    Insert rows(insertInto(database, TblSekouTanG, SekouGColumns));
    qint32 count = 0;
    for (int side = 0; side < 2; ++side) {
        for (const CVrkSekouTan& s : side == 0 ? gen : hen) {
            const CSekou& t = s.Sekou;
            const qint32 no = ++count;
            int i = 1;
            header.bindFrom(i, no, side, t.KanriNo, t.CODE, t.Kubun, t.Name, t.kikaku, t.saibetu,
                            t.Tani, t.tanka, t.amount, t.SekouRyou, t.total, t.Tekiyou, t.memo,
                            s.gou, s.gouHyomei, s.RWari, s.RWariHyo);
            header.run();

            qint32 line = 0;
            for (const CGyo& g : t.gyo) {
                i = 1;
                rows.bindFrom(i, ++line, no, side, g.KanriNo, g.pCode, g.CODE, g.Kubun, g.Name,
                              g.kikaku, g.Tani, g.tanka, g.amount, g.total, g.Tekiyou, g.saibetu,
                              g.siki, g.memo);
                for (const CHimoku& h : g.Himokus)
                    rows.bind(i++, h.Gaku);
                for (int unused = 0; unused < 5; ++unused)
                    rows.bind(i++, QStringLiteral("0"));
                rows.run();
            }
        }
    }
}

} // namespace

int CVrkSekkei::ReadSekkei()
{
    errmsg_.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol_, kojiHozonmei_, database, description) != 0) {
        errmsg_ = NoDatabase;
        return -2;
    }
    // Read into a fresh document and take its parts only when all is read.
    CVrkSekkei fresh;
    try {
        Reader reader(database);
        if (!reader.read(fresh)) {
            errmsg_ = NoDocument;
            return -1;
        }
    } catch (const StoreFailure& failure) {
        errmsg_ = failure.error().text;
        return failure.error().number;
    }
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
        errmsg_ = NoDatabase;
        return -2;
    }
    return WriteSekkei(database);
}

int CVrkSekkei::WriteSekkei(db::Database& database)
{
    errmsg_.clear();
    try {
        db::Transaction transaction = take(database.transaction());
        for (QStringView table :
             {TblSekkeiHeader, TblSekkeiKaiso, TblTankaHeader, TblTankaMeisai, TblJokenHeader,
              TblJokenMeisai, TblKisoTan, TblSekouTanH, TblSekouTanG})
            check(database.execute(sql(u"DELETE FROM %1", table)));

        const QString shijo = FldShijoTankaCode.toString();
        if (!take(database.hasField(TblTankaHeader.toString(), shijo)))
            check(database.addField(TblTankaHeader.toString(), shijo, QStringLiteral("TEXT"),
                                    QStringLiteral("2000.08 add")));

        {
            db::Statement header =
                insertInto(database, TblSekkeiHeader,
                           {QStringLiteral("設計対象"), QStringLiteral("設計区分")});
            header.bind(1, sekkeitaisyo);
            header.bind(2, Sekkeikubun);
            run(header);

            Writer writer(database);
            for (const CVrkFol& f : fol)
                writer.writeFolder(f, 0);
            writeKisoTan(database, KisoTanGen, KisoTanHen);
            writeSekouTan(database, SekouTanGen, SekouTanHen);
        }
        check(transaction.commit());
    } catch (const StoreFailure& failure) {
        errmsg_ = failure.error().text;
        return failure.error().number;
    }
    return 0;
}
