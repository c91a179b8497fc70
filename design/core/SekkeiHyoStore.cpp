/*
 * Moves a job's design document between its database and a list of folders with their sheets, for
 * the table-input and structure editors. The functions folderColumns and sheetColumns each name a
 * table's columns once and serve both directions: given a FieldReader they fill a record, given a
 * FieldWriter they collect an INSERT. Sheet columns that the grid does not carry wait in kept_
 * under the sheet's number, so WriteHyoData depends on an earlier ReadHyoData and on each sheet's
 * sourceNo to find them again. Both writers empty and refill the folder table inside one
 * transaction and change the object's members only after the commit.
 */
#include "design/core/SekkeiHyoStore.h"

#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/KojiDbNames.h"
#include "platform/db/Database.h"

#include <functional>

using namespace SekkeiHyoInp;
using namespace KojiDbNames;

namespace {

QString sql(QStringView text, QStringView table)
{
    // QString::arg fills every occurrence of %1, so a statement naming its table twice, like the
    // UPDATE of the header row, still needs one argument.
    return text.toString().arg(db::quoteName(table));
}

// Reads fields by name where the row has them; a missing field keeps its
// value, as the editors ignore errors of single field reads.
class FieldReader
{
public:
    explicit FieldReader(db::Statement& q) : q_(q) {}
    void operator()(QStringView name, QString& out)
    {
        if (const int i = q_.columnIndex(name); i >= 0)
            out = q_.text(i);
    }
    void operator()(QStringView name, qint32& out)
    {
        if (const int i = q_.columnIndex(name); i >= 0)
            out = qint32(q_.integer(i));
    }
    void operator()(QStringView name, bool& out)
    {
        if (const int i = q_.columnIndex(name); i >= 0)
            out = q_.boolean(i);
    }

private:
    // Reads whatever row the statement stands on, so one reader serves a whole loop, and the
    // statement must outlive it.
    db::Statement& q_;
};

// io is a FieldReader or a FieldWriter. The record is taken non-const because the reader assigns
// to it, and a column added here is read and written from then on.
void folderColumns(auto& io, Folder& f)
{
    io(u"no", f.no);
    io(u"親no", f.oyaNo);
    io(u"区分", f.kubun);
    io(u"タイトル", f.title);
    io(u"編集フラグ", f.editflg);
    io(u"フォルダ設定フラグ", f.folflg);
    io(u"単価設定フラグ", f.tankaflg);
    io(u"階層", f.level);
    io(u"単位", f.tani);
    io(u"数量", f.suryo);
    io(u"号", f.gou);
    io(u"号表名", f.gouHyomei);
    io(u"当初設計金額", f.kingakuGen);
    io(u"変更・予算金額", f.kingakuHen);
}

// Column names for one side of a sheet. GenNames and HenNames fill it by position, so a new member
// needs its name at the same place in both.
struct SideNames
{
    QStringView rwari, rwariHyo, suryo, tanka, kingaku, ksuryo, ktanka, kkingaku, gaicyu, gyosyamei;
};
constexpr SideNames GenNames = {
    u"当初労務費割増率", u"当初賃金比表使用", u"当初数量",     u"当初単価",     u"当初金額",
    u"当初基準数量",     u"当初基準単価",     u"当初基準金額", u"当初外注区分", u"当初外注業者名"};
constexpr SideNames HenNames = {
    u"変更労務費割増率", u"変更賃金比表使用", u"変更数量",     u"変更単価",     u"変更金額",
    u"変更基準数量",     u"変更基準単価",     u"変更基準金額", u"変更外注区分", u"変更外注業者名"};

// The figures go by index: 0 quantity, 1 unit price, 2 amount. The remaining columns of the side
// go to kept, except the two base figures, which the caller supplies.
void sideColumns(auto& io, const SideNames& n, std::array<QString, 3>& figures,
                 SekkeiHyoStore::Kept::Side& kept, QString& ktanka, QString& kkingaku)
{
    io(n.rwari, kept.rwari);
    io(n.rwariHyo, kept.rwariHyo);
    io(n.suryo, figures[0]);
    io(n.tanka, figures[1]);
    io(n.kingaku, figures[2]);
    io(n.ksuryo, kept.ksuryo);
    io(n.ktanka, ktanka);
    io(n.kkingaku, kkingaku);
    io(n.gaicyu, kept.gaicyu);
    io(n.gyosyamei, kept.gyosyamei);
}

// Every column the editors write, 市場単価コード left to its default: a sheet
// whose price was typed is no market price any more.
void sheetColumns(auto& io, Sheet& s, SekkeiHyoStore::Kept& kept)
{
    // The base unit price and base amount are not kept: on reading they land in these locals and
    // are dropped, and on writing the locals are still empty, so both sides' columns are written
    // without a figure.
    QString ktanka;
    QString kkingaku;
    io(u"no", s.no);
    io(u"親no", s.oyaNo);
    io(u"作成区分", s.sakuseikubun);
    io(u"名称", s.meisyo);
    io(u"規格", s.kikaku);
    io(u"単位", s.tani);
    io(u"摘要", s.tekiyo);
    io(u"メモ", kept.memo);
    io(u"日当り数量", kept.suryoDay);
    io(u"変更フラグ", kept.flgHenko);
    io(u"号", kept.gou);
    io(u"号表名", kept.gouHyomei);
    sideColumns(io, GenNames, s.gen, kept.gen, ktanka, kkingaku);
    sideColumns(io, HenNames, s.hen, kept.hen, ktanka, kkingaku);
}

// Collects the columns' names and values, in order, for an INSERT.
class FieldWriter
{
public:
    void operator()(QStringView name, const QString& value) { add(name, value); }
    void operator()(QStringView name, qint32 value) { add(name, value); }
    void operator()(QStringView name, bool value) { add(name, value ? 1 : 0); }

    // Builds one mark per collected name, in the order values() holds the values: three columns
    // give three names and ?,?,?. The names are quoted when they are added.
    [[nodiscard]] QString insertSql(QStringView table) const
    {
        QStringList marks;
        for (qsizetype i = 0; i < names_.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(db::quoteName(table), names_.join(u','), marks.join(u','));
    }
    [[nodiscard]] const QVariantList& values() const { return values_; }

private:
    void add(QStringView name, const QVariant& value)
    {
        names_ << db::quoteName(name);
        values_ << value;
    }
    QStringList names_;
    QVariantList values_;
};

// Inserts rows of one shape through one prepared statement.
class Inserter
{
public:
    Inserter(db::Database& database, QStringView table) : database_(database), table_(table) {}

    // The first row decides the SQL; later rows only bind their values to it. Every row must
    // therefore name the same columns in the same order, which holds when all of them come from
    // the same column function.
    [[nodiscard]] db::Error insert(const FieldWriter& row)
    {
        if (!statement_.isValid()) {
            auto prepared = database_.prepare(row.insertSql(table_));
            if (!prepared)
                return prepared.error();
            statement_ = std::move(*prepared);
        }
        statement_.reset();
        statement_.bindAll(row.values());
        return statement_.exec();
    }

private:
    db::Database& database_;
    // A view, not a copy: the table name must outlive the inserter.
    QStringView table_;
    db::Statement statement_;
};

// Walks the tree depth first and numbers each folder by its place in out, so a parent always
// stands before its children. Starting from an empty list, the first top folder gets no 1 and
// parent 0, its first child no 2 and parent 1, and that child's own child no 3 and parent 2.
void flatten(const QList<CVrkFol>& level, qint32 parent, Folders& out)
{
    for (const CVrkFol& f : level) {
        Folder record;
        record.no = qint32(out.size()) + 1;
        record.oyaNo = parent;
        record.kubun = f.Kubun;
        record.title = f.Title;
        record.editflg = f.editflg;
        record.folflg = f.folflg;
        record.tankaflg = f.tankaflg;
        record.level = f.Level;
        out.append(record);
        flatten(f.fol, record.no, out);
    }
}

// Empties the table before filling it, so it has to run inside the caller's transaction: an error
// halfway would otherwise leave only part of the folders.
db::Error writeFolders(db::Database& database, const Folders& folders)
{
    if (db::Error error = database.execute(sql(u"DELETE FROM %1", TblSekkeiKaiso)); !error.ok())
        return error;
    Inserter insert(database, TblSekkeiKaiso);
    // A copy, because unit and quantity are set to fixed texts and the number and amount columns
    // are blanked for the table only; the caller's folders keep theirs.
    for (Folder f : folders) {
        f.tani = QStringLiteral("式");
        f.suryo = QStringLiteral("1");
        f.gou.clear();
        f.gouHyomei.clear();
        f.kingakuGen.clear();
        f.kingakuHen.clear();
        FieldWriter row;
        folderColumns(row, f);
        if (db::Error error = insert.insert(row); !error.ok())
            return error;
    }
    return {};
}

// Returns false so that a caller can store the error text and leave in one statement.
bool fail(const db::Error& error, QString& description)
{
    description = error.text;
    return false;
}

// Opens the job database, begins the one transaction of a rewrite and
// rewrites the folder table in it.
bool beginRewrite(const QString& kojiFol, const QString& hozonmei, const Folders& folders,
                  db::Database& database, db::Transaction& transaction, QString& description)
{
    if (VrkDBIO::OpenDB(2, kojiFol, hozonmei, database, description) != 0) {
        description = VrkDBIO::JobOpenFailure(description);
        return false;
    }
    auto begun = database.transaction();
    if (!begun)
        return fail(begun.error(), description);
    // Handed to the caller, whose transaction must stay open for the sheet changes that follow.
    // The caller commits; every error path returns before that.
    transaction = std::move(*begun);
    if (db::Error error = writeFolders(database, folders); !error.ok())
        return fail(error, description);
    return true;
}

} // namespace

// Opens nothing yet; each read or write opens the job database for itself.
SekkeiHyoStore::SekkeiHyoStore(const QString& kojiFol, const QString& hozonmei)
    : kojiFol_(kojiFol), hozonmei_(hozonmei)
{}

// True while a stored sheet's 変更 side still copies 当初. A number that is not in kept_ gives false.
bool SekkeiHyoStore::follows(qint32 sourceNo) const
{
    const auto kept = kept_.constFind(sourceNo);
    return kept != kept_.cend() && !kept->flgHenko;
}

// Changes only the kept record. WriteHyoData later sees the flag and leaves the sheet's 変更 figures
// as they are instead of copying 当初 over them.
void SekkeiHyoStore::keepApart(qint32 sourceNo)
{
    if (const auto kept = kept_.find(sourceNo); kept != kept_.end())
        kept->flgHenko = true;
}

SekkeiHyoStore::ReadResult SekkeiHyoStore::ReadHyoData()
{
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol_, hozonmei_, database, description) != 0)
        return NotOpened;
    // Cleared only once the database is open, so NotOpened leaves the earlier document in place,
    // while NotTable leaves just the part read up to the refused row.
    folders_.clear();
    kept_.clear();
    sekkeitaisyo_ = 0;
    sekkeikubun_ = 0;

    // Only the row with the lowest rowid counts, the same one WriteHyoData updates.
    if (auto q = database.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblSekkeiHeader))) {
        if (q->next()) {
            FieldReader read(*q);
            read(u"設計対象", sekkeitaisyo_);
            read(u"設計区分", sekkeikubun_);
        }
    }
    if (auto q = database.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblSekkeiKaiso))) {
        FieldReader read(*q);
        while (q->next()) {
            Folder f;
            folderColumns(read, f);
            // The grid has title columns for levels 1 to 3 only. A row without the level column
            // keeps the default 0 and is refused as well.
            if (f.level < 1 || f.level > 3)
                return NotTable;
            folders_.append(f);
        }
    }
    // Filled from the back because insert replaces an earlier entry, so the first folder wins when
    // a number repeats: with no 7 at indexes 2 and 5, 5 goes in first and 2 replaces it.
    QHash<qint32, qsizetype> byNo;
    for (qsizetype i = folders_.size() - 1; i >= 0; --i)
        byNo.insert(folders_[i].no, i);
    if (auto q = database.prepare(sql(u"SELECT * FROM %1 ORDER BY rowid", TblTankaHeader))) {
        FieldReader read(*q);
        while (q->next()) {
            Sheet s;
            Kept kept;
            sheetColumns(read, s, kept);
            // Tested before the parent is looked up, so one such sheet refuses the document even
            // if it belongs to no folder.
            if (s.sakuseikubun >= 1 && s.sakuseikubun <= 3)
                return NotTable;
            const auto folder = byNo.constFind(s.oyaNo);
            if (folder == byNo.cend())
                continue;
            folders_[*folder].sheets.append(s);
            kept_.insert(s.no, kept);
        }
    }
    // A job without folders starts from the standard skeleton. It exists only in memory until a
    // write.
    if (folders_.isEmpty()) {
        CVrkSekkei skeleton;
        VrkSekkeiCom::InitSekkeiFol(skeleton);
        flatten(skeleton.fol, 0, folders_);
    }
    return Read;
}

// Unlike ReadHyoData it accepts any level, reads just the sheets' names and leaves kept_ alone.
bool SekkeiHyoStore::ReadKoseiData()
{
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, kojiFol_, hozonmei_, database, description) != 0)
        return false;
    folders_.clear();
    if (auto q = database.prepare(sql(u"SELECT * FROM %1 ORDER BY [No], rowid", TblSekkeiKaiso))) {
        FieldReader read(*q);
        while (q->next()) {
            Folder f;
            folderColumns(read, f);
            // The editor may renumber the folders; this number lets WriteKoseiData find the sheets
            // that hung under each one.
            f.oldNo = f.no;
            folders_.append(f);
        }
    }
    QHash<qint32, qsizetype> byNo;
    for (qsizetype i = folders_.size() - 1; i >= 0; --i)
        byNo.insert(folders_[i].no, i);
    if (auto q =
            database.prepare(sql(u"SELECT [親No], 名称 FROM %1 ORDER BY rowid", TblTankaHeader))) {
        while (q->next()) {
            const auto folder = byNo.constFind(qint32(q->integer(0)));
            // Sheets A and B under one folder give "□ A □ B ", in rowid order.
            if (folder != byNo.cend())
                folders_[*folder].sheetNames += QStringLiteral("□ ") + q->text(1) + u' ';
        }
    }
    return true;
}

bool SekkeiHyoStore::WriteHyoData(Folders& folders, qint32 sekkeitaisyo, qint32 sekkeikubun,
                                  QString& description)
{
    db::Database database;
    db::Transaction transaction;
    if (!beginRewrite(kojiFol_, hozonmei_, folders, database, transaction, description))
        return false;
    if (db::Error error = database.execute(sql(u"DELETE FROM %1", TblTankaHeader)); !error.ok())
        return fail(error, description);
    // No sheet written here has detail rows; rows left from sheets of a
    // market price would hang under whichever sheet takes their number.
    if (db::Error error = database.execute(sql(u"DELETE FROM %1", TblTankaMeisai)); !error.ok())
        return fail(error, description);

    // Collected apart from kept_, which is still being looked up by the old numbers. If sheets 1
    // and 2 change places, storing the first under its new no 2 in kept_ would overwrite the
    // record the second still needs.
    QHash<qint32, Kept> kept;
    Inserter insert(database, TblTankaHeader);
    for (Folder& folder : folders) {
        for (Sheet& s : folder.sheets) {
            Kept k = kept_.value(s.sourceNo);
            // 0 marks a new row, which must start from defaults even if a stored sheet was read
            // with no 0.
            if (s.sourceNo == 0)
                k = Kept{};
            // A 変更 side the user has not made their own is 当初 whole. A
            // stored sheet's is theirs once kept apart (its flag, or a
            // figure typed on 変更・予算 here); a new row's once 変更 was
            // filled otherwise than 当初.
            const bool follows =
                s.sourceNo != 0 ? !k.flgHenko : s.hen == s.gen || s.hen == std::array<QString, 3>{};
            // The copy covers the figures and the kept columns alike. A new row with 2, 100, 200
            // on 当初 and nothing on 変更 is stored with 2, 100, 200 on both sides.
            if (follows) {
                s.hen = s.gen;
                k.hen = k.gen;
            }
            // With both sides designed the side is the user's from now on,
            // as the tree window makes it when it copies 当初.
            k.flgHenko = !follows || sekkeitaisyo == 1;
            s.sakuseikubun = 5;
            FieldWriter row;
            sheetColumns(row, s, k);
            if (db::Error error = insert.insert(row); !error.ok())
                return fail(error, description);
            kept.insert(s.no, k);
        }
    }

    // On an empty table min(rowid) is NULL and matches no row, so the change count below tells
    // whether a header row existed.
    if (db::Error error =
            database.execute(sql(u"UPDATE %1 SET 設計対象 = ?, 設計区分 = ? WHERE rowid = "
                                 u"(SELECT min(rowid) FROM %1)",
                                 TblSekkeiHeader),
                             {sekkeitaisyo, sekkeikubun});
        !error.ok())
        return fail(error, description);
    if (database.changes() == 0) {
        // The tree window takes a job without this row for one without a
        // document, and would save its skeleton over what is written here.
        if (db::Error error = database.execute(
                sql(u"INSERT INTO %1 (設計対象, 設計区分) VALUES (?, ?)", TblSekkeiHeader),
                {sekkeitaisyo, sekkeikubun});
            !error.ok())
            return fail(error, description);
    }
    if (db::Error error = transaction.commit(); !error.ok())
        return fail(error, description);

    // From here the kept columns are filed under the new numbers, so sourceNo has to follow before
    // the next save: a sheet read as no 4 and written as no 3 is now found under 3. It is set
    // before folders_ takes its copy, so both lists agree.
    kept_ = kept;
    for (Folder& folder : folders) {
        for (Sheet& s : folder.sheets)
            s.sourceNo = s.no;
    }
    folders_ = folders;
    sekkeitaisyo_ = sekkeitaisyo;
    sekkeikubun_ = sekkeikubun;
    return true;
}

// Rewrites the folders but keeps the sheet rows, changing only their parent number where the
// folder above them was renumbered.
bool SekkeiHyoStore::WriteKoseiData(const Folders& folders, QString& description)
{
    db::Database database;
    db::Transaction transaction;
    if (!beginRewrite(kojiFol_, hozonmei_, folders, database, transaction, description))
        return false;

    // Old folder number to new one. Running backwards lets the first folder win if an old number
    // repeats, as in the reads; folders added since have oldNo 0 and no stored sheets to move.
    QHash<qint32, qint32> newNo;
    for (auto f = folders.crbegin(); f != folders.crend(); ++f) {
        if (f->oldNo != 0)
            newNo.insert(f->oldNo, f->no);
    }
    // Each sheet is moved by its own rowid: moving by parent would carry a
    // sheet twice when one folder's new no is another's old one.
    QList<std::pair<qint64, qint32>> moves;
    {
        auto q = database.prepare(sql(u"SELECT rowid, [親No] FROM %1", TblTankaHeader));
        if (!q)
            return fail(q.error(), description);
        while (q->next()) {
            const qint32 parent = qint32(q->integer(1));
            const auto found = newNo.constFind(parent);
            // With a folder inserted after no 1, old 2 becomes 3 and old 3 becomes 4: sheets of 2
            // are listed for 3, those of 3 for 4, and those of 1 need no move.
            if (found != newNo.cend() && *found != parent)
                moves.append({q->integer(0), *found});
        }
        // The loop also ends when a read fails, so without this check a partial list of moves
        // would be committed.
        if (!q->error().ok())
            return fail(q->error(), description);
    }
    auto update =
        database.prepare(sql(u"UPDATE %1 SET [親No] = ? WHERE rowid = ?", TblTankaHeader));
    if (!update)
        return fail(update.error(), description);
    for (const auto& [rowid, parent] : moves) {
        update->reset();
        update->bind(1, parent);
        update->bind(2, rowid);
        if (db::Error error = update->exec(); !error.ok())
            return fail(error, description);
    }
    if (db::Error error = transaction.commit(); !error.ok())
        return fail(error, description);
    folders_ = folders;
    return true;
}
