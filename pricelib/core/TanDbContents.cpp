/*
 * Builds the descriptions by which the tables of the price databases are read: the columns of each
 * table, the byte limit of each column, what may be absent, and the unique keys accepted. Most
 * descriptions pass through copiedTable, which takes the limits from fieldBytes and the keys from
 * makeKeys; classificationTables sets its own. kisotanFile, sekouFile and jkdFile join them into
 * the list for one whole file. Nothing here opens a database. The lookups and fixed column lists
 * are function-local statics, built on first use and only read afterwards.
 */
#include "pricelib/core/TanDbContents.h"

#include "base/core/FieldBytes.h"
#include "pricelib/core/TanDbNames.h"

#include <QHash>

namespace TanDbContents {
namespace {

// Fields of the three databases by name: a name means the same field in
// every table of them. Numbers, and numbers kept as text, are held to
// db::NumberBytes.
QHash<QString, int> makeFieldBytes()
{
    // The limit hangs on the column name alone, so a name added here changes that column in each
    // table whose limits come from fieldBytes. A name left out, such as メモ, 式 or 計算式, gets
    // FieldBytes::Free there. Note that 費目 is text with its own limit, while 費目0 to 費目9 are
    // numbers.
    QHash<QString, int> bytes;
    // insert replaces an earlier entry, so a name listed in two groups would silently take the
    // limit of the later one.
    const auto set = [&bytes](int limit, std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names)
            bytes.insert(QString::fromUtf16(name), limit);
    };
    set(FieldBytes::Code, {u"コード", u"親コード", u"単価コード", u"基本運転コード"});
    set(FieldBytes::Bunrui, {u"分類"});
    set(FieldBytes::Himoku, {u"費目"});
    set(FieldBytes::Name,
        {u"名称", u"規格", u"細別", u"機械名", u"職種名称", u"大分類", u"中分類", u"小分類",
         u"細分類", u"工法条件タイトル", u"タイトル名", u"数値式表名", u"変数名", u"選択名",
         u"表タイトル", u"行タイトル", u"列タイトル", u"項目タイトル"});
    set(FieldBytes::Unit, {u"単位"});
    set(FieldBytes::Remark, {u"摘要"});
    // 対応コード and the selection numbers as Quillet's boxes take them.
    set(20, {u"対応コード"});
    set(2, {u"工法条件選択番号", u"単価選択番号", u"変数選択番号", u"ヘッダ選択番号", u"行選択番号",
            u"列選択番号"});
    set(db::NumberBytes, {u"単価管理番号",
                          u"行番号",
                          u"使用フラグ",
                          u"単価",
                          u"数量",
                          u"総額",
                          u"標準数量",
                          u"費目0",
                          u"費目1",
                          u"費目2",
                          u"費目3",
                          u"費目4",
                          u"費目5",
                          u"費目6",
                          u"費目7",
                          u"費目8",
                          u"費目9",
                          u"区分",
                          u"管理番号",
                          u"行管理番号",
                          u"表示順",
                          u"ツリー表示順",
                          u"工法条件",
                          u"工法条件数",
                          u"基準数量",
                          u"諸雑費率",
                          u"単価数",
                          u"数値式表管理番号",
                          u"計算順位",
                          u"小数桁",
                          u"丸め",
                          u"数値入力上限",
                          u"数値入力下限",
                          u"式選択数",
                          u"運転単価選択の表示順",
                          u"ヘッダ項目有無",
                          u"ヘッダ項目数",
                          u"行項目数",
                          u"列項目数",
                          u"項目区分",
                          u"項目番号",
                          u"ヘッダ添字",
                          u"列添字",
                          u"行添字",
                          u"排出ガス対策型",
                          u"kW",
                          u"PS",
                          u"機械質量",
                          u"基礎価格",
                          u"標準使用年数",
                          u"年間標準運転時間",
                          u"年間標準運転日数",
                          u"年間標準供用日数",
                          u"日区分",
                          u"運転1時間損料",
                          u"供用1日損料",
                          u"運転1時間換算値",
                          u"供用1日換算値",
                          u"軽油",
                          u"電力",
                          u"ガソリン",
                          u"割増対象賃金比",
                          u"工事管理番号",
                          u"基礎単価参照先",
                          u"施工単価参照先"});
    return bytes;
}

// Copies the literals into owned strings and keeps their order, which becomes the order of the
// columns or of the parts of a key.
QStringList names(std::initializer_list<const char16_t*> list)
{
    QStringList result;
    for (const char16_t* name : list)
        result.append(QString::fromUtf16(name));
    return result;
}

// The primary key each table has in the system's own files (the schemas of
// Tan.ktd, Tan.std, Tan.jkd and of the search files): the one unique key a
// table from outside may carry.
QHash<QString, QStringList> makeKeys()
{
    // Keyed by table name. A table missing from this map, such as 条件単価表明細, is described by
    // copiedTable without any key.
    QHash<QString, QStringList> keys;
    const QStringList price = names({u"単価管理番号", u"コード"});
    // Row tables need all three parts: the same 行番号 recurs under different parent codes, and the
    // same parent code under different 単価管理番号.
    const QStringList row = names({u"単価管理番号", u"親コード", u"行番号"});
    const QStringList generation = names({u"単価管理番号"});
    for (const char16_t* table : {u"D_基礎単価", u"D_施工単価H", u"D_設計書H"})
        keys.insert(QString::fromUtf16(table), price);
    for (const char16_t* table : {u"D_施工単価G", u"D_設計書G"})
        keys.insert(QString::fromUtf16(table), row);
    for (const char16_t* table : {u"D_基礎単価管理", u"D_施工単価管理", u"D_設計書管理"})
        keys.insert(QString::fromUtf16(table), generation);
    keys.insert(QStringLiteral("D_基本工事情報"), names({u"工事管理番号"}));
    keys.insert(QStringLiteral("条件単価表ヘッダ"), names({u"管理番号"}));
    keys.insert(QStringLiteral("数値式タイトル"), names({u"管理番号"}));
    keys.insert(QStringLiteral("基本運転タイトル"), names({u"基本運転コード"}));
    keys.insert(QStringLiteral("損料算定表"), names({u"コード"}));
    keys.insert(QStringLiteral("割増対象賃金比"), names({u"単価コード"}));
    return keys;
}

const QStringList& kisotanColumns()
{
    static const QStringList columns =
        names({u"単価管理番号", u"コード", u"分類", u"名称", u"規格", u"単位", u"単価", u"摘要",
               u"メモ", u"費目", u"使用フラグ"});
    return columns;
}

const QStringList& sekouHeaderColumns()
{
    static const QStringList columns =
        names({u"単価管理番号", u"コード", u"分類", u"名称", u"規格", u"単位", u"単価", u"数量",
               u"総額", u"摘要", u"メモ", u"細別", u"標準数量", u"使用フラグ"});
    return columns;
}

// Serves both the unit-price rows and the older rows table in sekouFile, so a column added here is
// asked of both. Unlike the two lists above it has no 使用フラグ.
const QStringList& sekouRowColumns()
{
    static const QStringList columns =
        names({u"単価管理番号", u"行番号", u"親コード", u"コード", u"分類",  u"名称",  u"規格",
               u"単位",         u"数量",   u"総額",     u"単価",   u"摘要",  u"細別",  u"メモ",
               u"式",           u"費目0",  u"費目1",    u"費目2",  u"費目3", u"費目4", u"費目5",
               u"費目6",        u"費目7",  u"費目8",    u"費目9"});
    return columns;
}

db::ReadTable optionalTable(const QString& table, const QStringList& columns)
{
    // Only the table as a whole is marked optional. No column is passed as optional, so the
    // description still lists each column as an ordinary one for a file that does have the table.
    db::ReadTable read = copiedTable(table, columns);
    read.optional = true;
    return read;
}

// The price lists of other generations (単価管理番号 ≠ 0) of either database.
db::ReadTable kanriTable(QStringView table)
{
    return optionalTable(table.toString(),
                         names({u"単価管理番号", u"区分", u"単価名", u"地域", u"年度", u"備考"}));
}

// Literal form of one table, used only while jkdTables builds its list. The initializer lists do
// not own their elements: the arrays behind them live as long as the local array in jkdTables, so
// their contents have to be copied out before that function's lambda returns.
struct JkdTable
{
    const char16_t* name;
    std::initializer_list<const char16_t*> columns;
    // The columns older files lack: mostly those the format upgrade adds.
    std::initializer_list<const char16_t*> added;
};

const QList<db::ReadTable>& jkdTables()
{
    // Built once, on the first call. The initializer calls copiedTable and fieldBytes, which set
    // up statics of their own; neither may ever call back into jkdTables, since re-entering a
    // static's initialization is undefined behaviour.
    static const QList<db::ReadTable> tables = [] {
        const JkdTable list[] = {
            {u"条件単価表ヘッダ",
             {u"大分類", u"中分類", u"小分類", u"細分類", u"管理番号", u"名称", u"規格", u"単位",
              u"基準数量", u"摘要", u"ツリー表示順", u"工法条件", u"工法条件タイトル",
              u"工法条件数"},
             {u"対応コード", u"工法条件選択番号"}},
            {u"条件単価表工法条件", {u"管理番号", u"行管理番号", u"表示順", u"数量計算式"}, {}},
            {u"条件単価表明細",
             {u"管理番号", u"行管理番号", u"表示順", u"区分", u"単価コード", u"名称", u"規格",
              u"単位", u"諸雑費率", u"数量計算式"},
             {u"単価選択番号"}},
            {u"条件単価表単価選択",
             {u"管理番号", u"行管理番号", u"表示順", u"単価コード", u"名称", u"規格"},
             {}},
            {u"条件単価表運転単価",
             {u"管理番号", u"行管理番号", u"単価コード", u"数量計算式"},
             {u"運転単価選択の表示順"}},
            {u"条件単価表変数",
             {u"管理番号", u"行管理番号", u"表示順", u"区分", u"タイトル名", u"数値式表管理番号",
              u"数値式表名", u"変数名", u"計算順位", u"小数桁", u"丸め", u"数値入力上限",
              u"数値入力下限"},
             {u"変数選択番号"}},
            {u"条件単価表式選択",
             {u"管理番号", u"行管理番号", u"表示順", u"選択名", u"計算式"},
             {}},
            {u"数値式タイトル",
             {u"管理番号", u"表タイトル", u"大分類", u"中分類", u"小分類", u"細分類",
              u"ツリー表示順", u"ヘッダ項目有無", u"ヘッダ項目数", u"行タイトル", u"行項目数",
              u"列タイトル", u"列項目数"},
             {u"ヘッダ選択番号", u"行選択番号", u"列選択番号"}},
            {u"数値式項目タイトル", {u"管理番号", u"項目区分", u"項目番号", u"項目タイトル"}, {}},
            {u"数値式データ", {u"管理番号", u"ヘッダ添字", u"列添字", u"行添字", u"数値式"}, {}},
            {u"工種分類", {u"表示順", u"大分類", u"中分類", u"小分類", u"細分類"}, {}},
            {u"基本運転タイトル", {u"基本運転コード", u"名称", u"規格", u"単位", u"摘要"}, {}},
            {u"基本運転データ",
             {u"基本運転コード", u"単価コード", u"区分", u"名称", u"規格", u"単位", u"数量",
              u"摘要"},
             {}},
            // Older machine-loss tables end before the fuel columns.
            {u"損料算定表",
             {u"コード", u"機械名", u"規格", u"単位", u"排出ガス対策型", u"kW", u"PS", u"機械質量",
              u"基礎価格", u"標準使用年数", u"年間標準運転時間", u"年間標準運転日数",
              u"年間標準供用日数", u"日区分", u"運転1時間損料", u"供用1日損料", u"運転1時間換算値",
              u"供用1日換算値", u"摘要"},
             {u"軽油", u"電力", u"ガソリン"}},
            {u"割増対象賃金比", {u"単価コード", u"職種名称", u"割増対象賃金比"}, {}},
        };
        QList<db::ReadTable> built;
        for (const JkdTable& table : list) {
            // The added columns go in twice: at the end of the column list, so that they are read,
            // and as the optional names, so that their absence is accepted. 条件単価表ヘッダ thus gets 14
            // ordinary columns followed by 2 optional ones, 16 in all. A name put only among the
            // optional ones would have no effect.
            const QStringList added = names(table.added);
            built.append(
                copiedTable(QString::fromUtf16(table.name), names(table.columns) + added, added));
        }
        return built;
    }();
    return tables;
}

} // namespace

// Looks the name up exactly, with regard to case: 単価 gives db::NumberBytes, 名称 gives
// FieldBytes::Name. An unknown or misspelt name is not reported but falls back to
// FieldBytes::Free, so a new column that needs a limit must also be entered in makeFieldBytes.
int fieldBytes(QStringView column)
{
    static const QHash<QString, int> bytes = makeFieldBytes();
    return bytes.value(column.toString(), FieldBytes::Free);
}

// The common way to a table description. Columns keep the order given, each with the limit of its
// name. optionalColumns only marks names that also stand in columns; any other name in it is
// ignored.
db::ReadTable copiedTable(const QString& table, const QStringList& columns,
                          const QStringList& optionalColumns)
{
    db::ReadTable read{table, {}};
    // The library keeps its unit prices in key order, without a rowid, and
    // reads them by their key.
    read.mayLackRowid = table == TanDbNames::TblKisotan || table == TanDbNames::TblSekouH ||
                        table == TanDbNames::TblSekouG;
    static const QHash<QString, QStringList> keys = makeKeys();
    // The key, if the table has one, becomes the single element of the list of keys, even when it
    // spans several columns: D_施工単価G gets one key of three columns, not three keys. Without an
    // entry the list keeps its default.
    if (const auto key = keys.constFind(table); key != keys.constEnd())
        read.keys = {*key};
    for (const QString& column : columns)
        read.columns.append({column, fieldBytes(column), optionalColumns.contains(column)});
    return read;
}

// The use flag is optional here and in the header table below. It is matched by text, so
// FldUseFlag has to equal the name written in the column list for the mark to take hold.
db::ReadTable kisotanTable()
{
    return copiedTable(TanDbNames::TblKisotan.toString(), kisotanColumns(),
                       {TanDbNames::FldUseFlag.toString()});
}

db::ReadTable sekouHeaderTable()
{
    return copiedTable(TanDbNames::TblSekouH.toString(), sekouHeaderColumns(),
                       {TanDbNames::FldUseFlag.toString()});
}

// No optional columns: the whole of sekouRowColumns is expected.
db::ReadTable sekouRowTable()
{
    return copiedTable(TanDbNames::TblSekouG.toString(), sekouRowColumns());
}

// The price table itself is required; the list of generations is optional, so a file without it
// still fits the description.
db::Reads kisotanFile()
{
    return {kisotanTable(), kanriTable(TanDbNames::TblKisotanKanri)};
}

// Seven tables, of which only the first two, the unit-price header and its rows, are required. The
// other five are made by optionalTable, directly or through kanriTable.
db::Reads sekouFile()
{
    // Has its own column list because it asks for less than sekouHeaderColumns: メモ, 標準数量 and 使用フラグ
    // are not among its columns.
    db::ReadTable oldHeader =
        optionalTable(TanDbNames::TblSekkeiH.toString(),
                      names({u"単価管理番号", u"コード", u"分類", u"名称", u"規格", u"単位",
                             u"数量", u"単価", u"総額", u"摘要", u"細別"}));
    db::ReadTable oldRows = optionalTable(TanDbNames::TblSekkeiG.toString(), sekouRowColumns());
    // Only 工事管理番号, 基礎単価参照先 and 施工単価参照先 have a number limit here. The other columns, dates and
    // amounts such as 工事価格 included, are not in makeFieldBytes and so are FieldBytes::Free.
    db::ReadTable jobs = optionalTable(QStringLiteral("D_基本工事情報"), names({u"工事管理番号",
                                                                                u"工事番号",
                                                                                u"工事保存名",
                                                                                u"基礎単価参照先",
                                                                                u"施工単価参照先",
                                                                                u"見積書番号",
                                                                                u"年度",
                                                                                u"年",
                                                                                u"月",
                                                                                u"日",
                                                                                u"工事名",
                                                                                u"発注者",
                                                                                u"工事場所",
                                                                                u"工期開始年",
                                                                                u"工期開始月",
                                                                                u"工期開始日",
                                                                                u"工期終了年",
                                                                                u"工期終了月",
                                                                                u"工期終了日",
                                                                                u"工事概要1",
                                                                                u"工事概要2",
                                                                                u"工事概要3",
                                                                                u"工事価格",
                                                                                u"消費税",
                                                                                u"工事費",
                                                                                u"見積有効期限",
                                                                                u"支払条件",
                                                                                u"備考",
                                                                                u"宛先1",
                                                                                u"宛先2",
                                                                                u"住所会社",
                                                                                u"住所会社2",
                                                                                u"契約者名",
                                                                                u"問い合わせ先",
                                                                                u"担当者名",
                                                                                u"tel",
                                                                                u"fax"}));
    return {sekouHeaderTable(),
            sekouRowTable(),
            kanriTable(TanDbNames::TblSekouKanri),
            oldHeader,
            oldRows,
            kanriTable(TanDbNames::TblSekkeiKanri),
            jobs};
}

db::Reads jkdFile()
{
    // Every file of the system has each of them, and the conditional unit
    // prices, their classification, the numeric formula tables, the basic
    // operations, the machine losses and the wage ratios are all read from
    // them.
    db::Reads reads = jkdTables();
    // No reader takes these counts, but a conditional table is saved with
    // them, so a copy without them could never have one saved into it.
    for (db::ReadTable& table : reads) {
        // Null for the tables that need no extra column. The names are compared as text, so they
        // must stay the same as in the list of jkdTables, or the count is dropped without notice.
        const char16_t* written = table.name == u"条件単価表明細"   ? u"単価数"
                                  : table.name == u"条件単価表変数" ? u"式選択数"
                                                                    : nullptr;
        // Works on a copy of the list, so the shared static stays as built and jkdTable keeps
        // returning these two tables without the count columns. Both counts are held to
        // db::NumberBytes by fieldBytes.
        if (written)
            table.columns.append({QString::fromUtf16(written), fieldBytes(written)});
    }
    return reads;
}

// Describes the three levels of a classification, one table each, named prefix plus level. The
// limits are written out instead of taken from fieldBytes, which would give 名称 the general name
// limit and the 区分 codes none of their own.
db::Reads classificationTables(const QString& prefix, const QString& keyColumn)
{
    db::Reads reads;
    const QString levels[] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                              QStringLiteral("小分類")};
    // Each level repeats the codes of the levels above it. Depth 2 gives prefix + 中分類 with the key
    // column, 区分1, 区分2 and 名称.
    for (int depth = 1; depth <= 3; ++depth) {
        db::ReadTable table{prefix + levels[depth - 1], {{keyColumn, db::NumberBytes}}};
        // The key column, and the codes of an entry, which Bunrui.tb keeps
        // unique.
        QStringList codes;
        for (int level = 1; level <= depth; ++level) {
            codes.append(QStringLiteral("区分%1").arg(level));
            table.columns.append({codes.last(), db::NumberBytes});
        }
        // Two separate keys: the key column alone, and the codes taken together. At depth 2 the
        // pair 区分1 and 区分2 is unique, so 区分2 = 1 may stand under both 区分1 = 1 and 区分1 = 2.
        table.keys = {{keyColumn}, codes};
        table.columns.append({QStringLiteral("名称"), FieldBytes::BunruiName});
        reads.append(table);
    }
    return reads;
}

// Gives a copy of one description for reading a single table, found by exact name.
db::ReadTable jkdTable(QStringView table)
{
    for (const db::ReadTable& read : jkdTables()) {
        if (read.name == table)
            return read;
    }
    // An unknown name is no error here: the result carries that name but no columns, so a caller
    // can tell it by its empty column list.
    return {table.toString(), {}};
}

} // namespace TanDbContents
