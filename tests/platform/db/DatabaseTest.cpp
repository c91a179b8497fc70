/*
 * Checks the SQLite wrapper in db::Database against real files: opening by password, statements,
 * transactions, text functions, compaction, copying, and creation from a template. The fixture
 * supplies file paths, new databases and a reader for one result column, and the tests build on
 * these. Many tests close a connection by leaving a block before they open, copy or measure the
 * same file, so those blocks are part of what is checked. Failures are mostly told apart by error
 * number, and several tests also compare file bytes or a folder listing to show that a refused
 * operation left nothing behind.
 */
#include "platform/db/Database.h"

#include "TestFolders.h"
#include "platform/vb/Currency.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// GoogleTest builds a new fixture object for each test, so file names such as k.qe5 can recur
// without clashing. Connections held as locals of a test body are destroyed before the fixture and
// its folders member.
class DatabaseTest : public ::testing::Test
{
protected:
    QString pathOf(const QString& name) const { return QDir(folders.workDir()).filePath(name); }

    // A failed creation is recorded but does not end the test: the caller gets an empty Database
    // instead of a dereferenced error result. On success the connection is moved out, so the
    // caller's object decides when the file is closed.
    db::Database make(const QString& name, const QString& password = {})
    {
        auto created = db::Database::create(pathOf(name), password);
        EXPECT_TRUE(created.ok()) << created.error().text.toStdString();
        return created.ok() ? std::move(*created) : db::Database();
    }

    // Hidden files are listed too, so that leftover journals or temporary files show up in a
    // comparison. Sorting by name lets the result be compared with a fixed list.
    QStringList filesInWorkDir() const
    {
        return QDir(folders.workDir())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Collects the first column of every row as text. A Null arrives here as empty text, so
    // queries that must tell the two apart turn Null into a visible value first, as the coalesce
    // calls further down do. A statement that fails to prepare records a failure and gives an
    // empty list.
    static QStringList column(db::Database& database, const QString& sql,
                              const QVariantList& values = {})
    {
        QStringList result;
        auto query = database.prepare(sql);
        EXPECT_TRUE(query.ok()) << query.error().text.toStdString();
        if (!query)
            return result;
        query->bindAll(values);
        while (query->next())
            result.append(query->text(0));
        // next() returns false both at the end of the rows and on an error, so the error has to be
        // looked at once the loop is over; otherwise a read cut short would pass for a short
        // result.
        EXPECT_TRUE(query->error().ok()) << query->error().text.toStdString();
        return result;
    }

    TestFolders folders;
};

// SQLite can create a database file that is not there, both on opening and on ATTACH. Here both
// must fail with FileNotFound instead, and the error text must name the file that was sought.
TEST_F(DatabaseTest, OpeningMissingFileFailsAndCreatesNothing)
{
    auto opened = db::Database::open(pathOf("Tan.std"), ";pwd=x");
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().number, db::FileNotFound);
    EXPECT_TRUE(opened.error().text.contains("Tan.std"));

    db::Database database = make("job.qe5");
    const db::Error attached = database.attach(pathOf("other.qe5"), "other");
    EXPECT_EQ(attached.number, db::FileNotFound);
    // Listed after both failures, so a stray file from either the open or the attach would appear
    // beside job.qe5.
    EXPECT_EQ(filesInWorkDir(), QStringList{"job.qe5"});
}

// The password is checked by the wrapper at each opening, against a table inside the file that
// tables() and hasTable() do not report. The table of cases covers opening; the steps after it
// change the password through a connection that is already open.
TEST_F(DatabaseTest, PasswordGate)
{
    {
        db::Database protectedDb = make("p.qe5", "dozoruz");
        ASSERT_TRUE(protectedDb.execute("CREATE TABLE t (a TEXT)").ok());
        auto tables = protectedDb.tables();
        ASSERT_TRUE(tables.ok());
        EXPECT_EQ(*tables, QStringList{"t"}); // the password table stays hidden
        EXPECT_FALSE(*protectedDb.hasTable("VrkSecurity"));
    }
    // The returned connection is dropped at the end of this statement, which leaves behind a
    // closed file without a password for the cases below.
    make("open.qe5");

    struct Case
    {
        const char* file;
        const char* connect;
        int number;
    };
    // A number of 0 stands for success. The keyword matches in either case and the other connect
    // settings do no harm, but the password itself is case sensitive. An empty or absent password
    // does not open a protected file, while a file without one opens whatever is given.
    const Case cases[] = {
        {"p.qe5", ";pwd=dozoruz", 0},
        {"p.qe5", ";PWD=dozoruz;LANGID=0x0411;CP=932;COUNTRY=0", 0},
        {"p.qe5", ";pwd=Dozoruz", db::InvalidPassword},
        {"p.qe5", ";pwd=", db::InvalidPassword},
        {"p.qe5", "", db::InvalidPassword},
        {"open.qe5", ";pwd=anything", 0},
        {"open.qe5", "", 0},
    };
    for (const Case& c : cases) {
        auto opened = db::Database::open(pathOf(c.file), c.connect);
        EXPECT_EQ(opened.ok() ? 0 : opened.error().number, c.number) << c.file << c.connect;
    }

    // Replacing and removing the password.
    auto opened = db::Database::open(pathOf("p.qe5"), ";pwd=dozoruz");
    ASSERT_TRUE(opened.ok());
    // The open connection stays usable across the change, and openings made afterwards are judged
    // by the new password at once. Setting an empty password removes the check, so the last
    // opening succeeds with an arbitrary one.
    ASSERT_TRUE(opened->setPassword("new").ok());
    EXPECT_EQ(db::Database::open(pathOf("p.qe5"), ";pwd=dozoruz").error().number,
              db::InvalidPassword);
    EXPECT_TRUE(db::Database::open(pathOf("p.qe5"), ";pwd=new").ok());
    ASSERT_TRUE(opened->setPassword("").ok());
    EXPECT_TRUE(db::Database::open(pathOf("p.qe5"), ";pwd=whatever").ok());
}

// The proof is a byte comparison of the whole file before and after, which would also catch a
// change that no query shows, such as a touched header.
TEST_F(DatabaseTest, ReadOnlyOpenReadsAndNeverWrites)
{
    {
        db::Database writer = make("r.ktd", "dozoruz");
        ASSERT_TRUE(writer.execute("CREATE TABLE t (a TEXT)").ok());
        ASSERT_TRUE(writer.execute("INSERT INTO t VALUES ('x')").ok());
    }
    // Taken after the writer's block has ended, so the writer's own closing cannot alter the file
    // later. If the file could not be read this would be empty, and the comparison at the end
    // would fail, not pass by accident.
    const QByteArray before = [&] {
        QFile file(pathOf("r.ktd"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    EXPECT_EQ(db::Database::openReadOnly(pathOf("r.ktd"), ";pwd=other").error().number,
              db::InvalidPassword);
    EXPECT_EQ(db::Database::openReadOnly(pathOf("none.ktd"), ";pwd=dozoruz").error().number,
              db::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(pathOf("none.ktd")));

    auto reader = db::Database::openReadOnly(pathOf("r.ktd"), ";pwd=dozoruz");
    ASSERT_TRUE(reader.ok()) << reader.error().text.toStdString();
    EXPECT_EQ(column(*reader, "SELECT a FROM t"), QStringList{"x"});
    EXPECT_FALSE(reader->execute("INSERT INTO t VALUES ('y')").ok());
    EXPECT_FALSE(reader->execute("CREATE TABLE u (b TEXT)").ok());
    EXPECT_EQ(column(*reader, "SELECT a FROM t"), QStringList{"x"});
    // Closed before the bytes are read again, so that anything done on closing is part of the
    // comparison as well.
    reader->close();

    QFile file(pathOf("r.ktd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Attaching applies the same password check as opening, but to a second file joined to an open
// connection under a schema name.
TEST_F(DatabaseTest, AttachChecksPasswordOfAttachedFile)
{
    {
        db::Database other = make("other.qe5", "secret");
        ASSERT_TRUE(other.execute("CREATE TABLE 基礎単価 (コード TEXT)").ok());
        ASSERT_TRUE(other.execute("INSERT INTO 基礎単価 VALUES (?)", {"S001"}).ok());
    }
    db::Database database = make("job.qe5");
    EXPECT_EQ(database.attach(pathOf("other.qe5"), "src", ";pwd=wrong").number,
              db::InvalidPassword);
    EXPECT_FALSE(database.prepare("SELECT * FROM src.基礎単価").ok()); // not left attached

    // Uses the name src a second time. SQLite refuses a schema name that is already taken, so this
    // also depends on the failed attempt having detached its file.
    ASSERT_TRUE(database.attach(pathOf("other.qe5"), "src", ";pwd=secret").ok());
    EXPECT_EQ(column(database, "SELECT コード FROM src.基礎単価"), QStringList{"S001"});
    // Only the attached file's own table is listed: neither the tables of the main database nor
    // the table that holds the password.
    EXPECT_EQ(*database.tables("src"), QStringList{"基礎単価"});
    EXPECT_TRUE(database.detach("src").ok());
}

// SQLite reports a repeated primary key and a repeated unique value in different ways, and callers
// test for one number, so the wrapper has to bring them together.
TEST_F(DatabaseTest, DuplicateKeyIsError3022)
{
    db::Database database = make("d.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE k (id INTEGER PRIMARY KEY, code TEXT UNIQUE);"
                                   "CREATE TABLE c (a TEXT, b INTEGER, PRIMARY KEY (a, b));"
                                   "INSERT INTO k VALUES (1, 'A'); INSERT INTO c VALUES ('x', 1);")
                    .ok());
    // In order: a repeated INTEGER PRIMARY KEY, a repeated value in a UNIQUE column, and a
    // repeated pair in a two-column primary key. The second uses the free id 2, so only its code
    // can clash.
    const char* statements[] = {
        "INSERT INTO k VALUES (1, 'B')",
        "INSERT INTO k VALUES (2, 'A')",
        "INSERT INTO c VALUES ('x', 1)",
    };
    for (const char* sql : statements) {
        const db::Error error = database.execute(sql);
        EXPECT_EQ(error.number, db::DuplicateKey) << sql;
        EXPECT_FALSE(error.text.isEmpty());
    }
    // Other constraint failures keep SQLite's own code.
    ASSERT_TRUE(database.execute("CREATE TABLE n (a TEXT NOT NULL)").ok());
    // The NOT NULL violation is a constraint failure too, so mapping the whole class of constraint
    // errors to DuplicateKey would fail here.
    EXPECT_EQ(database.execute("INSERT INTO n VALUES (NULL)").number, 19);
}

// A transaction object that goes out of scope without commit() undoes its work. Code that returns
// early on an error relies on this and has no explicit rollback.
TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    db::Database database = make("t.qe5");
    ASSERT_TRUE(database.execute("CREATE TABLE t (code TEXT PRIMARY KEY)").ok());

    // Each early return destroys the local transaction object before the caller sees the error, so
    // the rows inserted so far are already gone by then.
    const auto writeAll = [&](const QStringList& codes) -> db::Error {
        auto transaction = database.transaction();
        if (!transaction)
            return transaction.error();
        for (const QString& code : codes) {
            db::Error error = database.execute("INSERT INTO t VALUES (?)", {code});
            if (!error.ok())
                return error;
        }
        return transaction->commit();
    };
    // A and B go in, the second A breaks the primary key, and the count is then 0 rather than 2.
    // The same two codes are accepted on the next call, which shows that no lock or open
    // transaction was left over.
    EXPECT_EQ(writeAll({"A", "B", "A"}).number, db::DuplicateKey);
    EXPECT_EQ(*database.recordCount("t"), 0);
    EXPECT_TRUE(writeAll({"A", "B"}).ok());
    EXPECT_EQ(*database.recordCount("t"), 2);

    // A nested transaction undoes only its own part.
    {
        auto outer = database.transaction();
        ASSERT_TRUE(outer.ok());
        ASSERT_TRUE(database.execute("INSERT INTO t VALUES ('C')").ok());
        {
            // Never committed, so its end takes back D only. The outer transaction then commits C,
            // which gives A, B, C below; a rollback of the whole transaction would lose C as well.
            auto inner = database.transaction();
            ASSERT_TRUE(inner.ok());
            ASSERT_TRUE(database.execute("INSERT INTO t VALUES ('D')").ok());
        }
        ASSERT_TRUE(outer->commit().ok());
    }
    EXPECT_EQ(column(database, "SELECT code FROM t ORDER BY rowid"), (QStringList{"A", "B", "C"}));
}

// The typed getters turn Null into the empty or zero value of their type and do not count it as an
// error. The first row is all Null and the second has real values in the same columns, so values
// must not carry over from one row to the next either.
TEST_F(DatabaseTest, NullReadsAsEmptyAndZero)
{
    db::Database database = make("n.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE r (名称 TEXT, 数量 INTEGER, 率 REAL, 金額 INTEGER,"
                                   " 使用フラグ INTEGER);"
                                   "INSERT INTO r VALUES (NULL, NULL, NULL, NULL, NULL);"
                                   "INSERT INTO r VALUES ('ａ', 7, 1.5, 123456, -1);")
                    .ok());
    auto query = database.prepare("SELECT * FROM r ORDER BY rowid");
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->next());
    EXPECT_TRUE(query->isNull(u"名称"));
    EXPECT_EQ(query->text(u"名称"), "");
    EXPECT_EQ(query->integer(u"数量"), 0);
    EXPECT_EQ(query->real(u"率"), 0.0);
    EXPECT_TRUE(query->currency(u"金額").isZero());
    EXPECT_FALSE(query->boolean(u"使用フラグ"));
    // value() and isNull() keep the difference that the typed getters drop: Null is an invalid
    // QVariant here, where an empty text would be a valid one.
    EXPECT_FALSE(query->value(u"名称").isValid());
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->text(u"名称"), "ａ");
    EXPECT_EQ(query->integer(u"数量"), 7);
    // An integer column read as text gives its decimal digits, so a caller need not know the
    // stored type.
    EXPECT_EQ(query->text(u"数量"), "7");
    EXPECT_EQ(query->real(u"率"), 1.5);
    EXPECT_EQ(query->currency(u"金額"), vb::Currency::fromRaw(123456)); // 12.3456
    // Currency amounts are stored as whole numbers in units of one ten-thousandth, and
    // currencyRaw() hands out that stored number unscaled.
    EXPECT_EQ(query->currencyRaw(u"金額"), 123456);
    EXPECT_TRUE(query->boolean(u"使用フラグ")); // any non-zero is true
    EXPECT_TRUE(query->error().ok());
}

// Getters return plain values and have no way to report a failure themselves. The error is
// therefore kept on the statement, where a check after the read loop finds it.
TEST_F(DatabaseTest, ReadingMissingColumnIsError3265AndStopsTheRead)
{
    db::Database database = make("m.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE r (No INTEGER); INSERT INTO r VALUES (1);"
                                   "INSERT INTO r VALUES (2);")
                    .ok());
    auto query = database.prepare("SELECT * FROM r");
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->integer(u"no"), 1); // names match without regard to case
    EXPECT_FALSE(query->hasColumn(u"市場単価コード"));
    EXPECT_EQ(query->text(u"市場単価コード"), "");
    EXPECT_EQ(query->error().number, db::ItemNotFound);
    // A second row is waiting, so false here comes from the kept error and not from the end of the
    // data. The loop stops early, and the error survives the further call to next().
    EXPECT_FALSE(query->next());
    EXPECT_EQ(query->error().number, db::ItemNotFound);
}

// A double-quoted name is a name: one the table lacks fails, naming it,
// where SQLite would otherwise read it as a text in every row (so that a
// search of the missing column matched its own name).
TEST_F(DatabaseTest, ADoubleQuotedNameATableLacksFailsNamingIt)
{
    db::Database database = make("q.jkd");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE h (\"管理番号\" INTEGER, \"名称\" TEXT);"
                                   "INSERT INTO h VALUES (1, 'x');")
                    .ok());
    EXPECT_EQ(column(database, "SELECT \"名称\" FROM h"), QStringList{"x"});

    auto missing =
        database.prepare("SELECT \"管理番号\" FROM h WHERE \"対応コード\" LIKE '%コード%'");
    ASSERT_FALSE(missing.ok());
    // The failure comes from prepare(), before a row is read, so it does not depend on what the
    // table holds.
    EXPECT_EQ(missing.error().number, SQLITE_ERROR);
    EXPECT_TRUE(missing.error().text.contains("対応コード")) << missing.error().text.toStdString();
    // SQLite has separate switches for double-quoted texts in schema definitions and in ordinary
    // statements. This line covers the first and the INSERT below covers the second, so both have
    // to be off.
    EXPECT_FALSE(database.executeScript("CREATE TABLE c (a TEXT CHECK (a <> \"zz\"))").ok());
    EXPECT_FALSE(database.execute("INSERT INTO h VALUES (2, \"y\")").ok());
}

// Binds by name and by number in one statement, with a value for each type that a careless
// conversion would change.
TEST_F(DatabaseTest, BoundValuesArriveUnchanged)
{
    db::Database database = make("b.qe5");
    ASSERT_TRUE(
        database.execute("CREATE TABLE v (t TEXT, i INTEGER, r REAL, n TEXT, c INTEGER)").ok());
    auto insert = database.prepare("INSERT INTO v VALUES (:t, ?2, ?3, ?4, ?5)");
    ASSERT_TRUE(insert.ok());
    // Pasted into the SQL, its first quote would end the literal and the rest would run as a
    // statement. Bound, it is plain data.
    const QString tricky = "'; DROP TABLE v; --\"";
    insert->bind(":t", tricky);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a double
    // anywhere on the way would turn the final 3 into a 2.
    insert->bind(2, qint64(9007199254740993));
    insert->bind(3, 0.1);
    insert->bind(4, QString()); // a null QString is still the empty text
    insert->bind(5, vb::Currency::fromRaw(-15000));
    ASSERT_TRUE(insert->exec().ok());
    // bind() returns nothing, so an unknown parameter name is remembered and makes the next exec()
    // fail instead of running with the values bound before.
    insert->bind(":nope", 1);
    EXPECT_FALSE(insert->exec().ok());

    // The fifth column asks SQLite itself whether n is Null, because text() would give an empty
    // string for a Null as well as for an empty text.
    auto query = database.prepare("SELECT t, i, r, n, n IS NULL, c FROM v");
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->text(0), tricky);
    EXPECT_EQ(query->integer(1), 9007199254740993);
    EXPECT_EQ(query->real(2), 0.1);
    EXPECT_FALSE(query->boolean(4));
    // The Currency of raw value -15000, which is -1.5, is stored as that raw integer and not as a
    // decimal number.
    EXPECT_EQ(query->integer(5), -15000);
    // A statement object holds exactly one statement, so trailing SQL is an error and is not
    // silently dropped. Several statements at once go through executeScript().
    EXPECT_EQ(database.prepare("SELECT 1; SELECT 2").error().number, 21);
}

// Texts are bound from buffers the statement keeps: each must hold its text
// for as long as the binding lasts, whatever happened to the caller's string,
// to the parameter's earlier texts or to the statement object.
TEST_F(DatabaseTest, BoundTextsLastUntilReboundWhateverHappensAround)
{
    db::Database database = make("bound.qe5");
    ASSERT_TRUE(database.execute("CREATE TABLE t (a TEXT, b TEXT)").ok());
    auto insert = database.prepare("INSERT INTO t VALUES (?1, ?2)");
    ASSERT_TRUE(insert.ok());
    // Bound from texts that are gone before the row is written.
    insert->bind(1, QStringLiteral("掘削工") + QString::number(1));
    // The temporary string is destroyed at the end of this line, while the statement reads the
    // text only when exec() runs.
    insert->bind(2, QString::number(12345678));
    ASSERT_TRUE(insert->exec().ok());
    // The first parameter shorter, then much longer than before; the second
    // keeps its text through both rows.
    insert->bind(1, QStringLiteral("m"));
    ASSERT_TRUE(insert->exec().ok());
    const QString wide(300, QChar(u'土'));
    insert->bind(1, wide);
    // Moved between the bind and the exec, so the buffer SQLite points to must keep its address
    // when the Statement object changes place. A short text stored inside the object itself would
    // not.
    db::Statement moved = std::move(*insert);
    ASSERT_TRUE(moved.exec().ok());
    // Binds the empty text, not Null. With a Null the concatenation in the query below would be
    // Null as a whole, and the last row would read as empty rather than ending in a bar.
    moved.bind(2, QString());
    ASSERT_TRUE(moved.exec().ok());
    // The statement has two parameters. As with an unknown name, the refusal shows up at the next
    // exec(), which writes no fifth row.
    moved.bind(3, QStringLiteral("no such parameter"));
    EXPECT_EQ(moved.exec().number, 25); // out of range

    EXPECT_EQ(column(database, "SELECT a || '|' || b FROM t ORDER BY rowid"),
              QStringList({QStringLiteral("掘削工1|12345678"), QStringLiteral("m|12345678"),
                           wide + QStringLiteral("|12345678"), wide + QStringLiteral("|")}));

    // A statement that is still stepping refuses a new text and goes on
    // reading the one it has.
    auto query = database.prepare("SELECT ?1 FROM t");
    // The table has four rows by now, so after one next() the statement is still in the middle of
    // its read, which is the state the refusal below needs.
    ASSERT_TRUE(query.ok());
    query->bind(1, QStringLiteral("前"));
    ASSERT_TRUE(query->next());
    query->bind(1, QStringLiteral("後から"));
    EXPECT_EQ(query->text(0), QStringLiteral("前"));
    EXPECT_EQ(query->error().number, 21); // misuse

    // Reset part way through its rows, it takes the new text.
    query->reset();
    query->bind(1, QStringLiteral("後から"));
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->text(0), QStringLiteral("後から"));
    EXPECT_TRUE(query->error().ok());
}

// VBTEXT treats letters as equal when they differ only in case, in full or half width, or in
// hiragana against katakana. The stored texts mix these forms, so a plain binary comparison would
// find at most one row for each search.
TEST_F(DatabaseTest, VbTextCollationFoldsCaseWidthAndKana)
{
    db::Database database = make("c.qe5");
    ASSERT_TRUE(database.execute("CREATE TABLE w (s TEXT)").ok());
    for (const char* s : {"ガス", "b", "ａ", "B", "A", "ｶﾞｽ"})
        ASSERT_TRUE(database.execute("INSERT INTO w VALUES (?)", {QString::fromUtf8(s)}).ok());

    struct Case
    {
        const char* sought = nullptr;
        QStringList found;
    };
    // Voicing is not folded: the last search differs from the stored texts only in its unvoiced
    // first letter and must find nothing. The half-width form writes a voiced letter as two
    // characters, so equal texts can differ in length.
    const Case cases[] = {
        {"ｶﾞｽ", {"ガス", "ｶﾞｽ"}},
        {"がす", {"ガス", "ｶﾞｽ"}},
        {"A", {"ａ", "A"}},
        {"Ｂ", {"b", "B"}},
        {"カス", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(column(database, "SELECT s FROM w WHERE s = ? COLLATE VBTEXT ORDER BY rowid",
                         {QString::fromUtf8(c.sought)}),
                  c.found)
            << c.sought;
    }
    // Equal texts fall back to rowid, so the full-width a inserted third comes before the A
    // inserted fifth. Without that second sort key the order within a group would not be fixed.
    EXPECT_EQ(column(database, "SELECT s FROM w ORDER BY s COLLATE VBTEXT, rowid"),
              (QStringList{"ａ", "A", "b", "B", "ガス", "ｶﾞｽ"}));
    // Declared nowhere: the schema stays readable by standard tools.
    EXPECT_FALSE(column(database, "SELECT sql FROM sqlite_schema").join("").contains("VBTEXT"));
}

// vbcontains(text, part) gives 1, 0 or Null. It folds like the collation, including a half-width
// voiced letter of two characters that has to match a single one in the part.
TEST_F(DatabaseTest, VbContainsFindsAPartUnderTheSameFolding)
{
    db::Database database = make("k.qe5");
    // Longer than any text a search field usually holds, with the part at its
    // very end.
    const QString longText = QString(300, QChar(u'鋼')) + QStringLiteral("ｶﾞｽ管");
    struct Case
    {
        const char* what;
        QVariant text;
        QString part;
        // An invalid QVariant stands for a Null result, which is something other than 0: a Null
        // text does not contain even the empty part.
        QVariant expected;
    };
    const Case cases[] = {
        {"case", QStringLiteral("SD345 D13"), QStringLiteral("sd3"), 1},
        {"full width", QStringLiteral("sd295"), QStringLiteral("ＳＤ２"), 1},
        {"hiragana and half-width voiced kana", QStringLiteral("都市ｶﾞｽ用"), QStringLiteral("がす"), 1},
        {"a voiced letter is not its plain one", QStringLiteral("ｶﾞｽ"), QStringLiteral("カス"), 0},
        {"not there", QStringLiteral("異形棒鋼"), QStringLiteral("鉄筋"), 0},
        {"an empty part is in every text", QStringLiteral("鋼"), QString(), 1},
        {"an empty part is in an empty text", QString(), QString(), 1},
        {"a long text", longText, QStringLiteral("がす管"), 1},
        {"a long text without the part", longText, QStringLiteral("鉄"), 0},
        {"a Null text holds nothing", QVariant(), QString(), QVariant()},
    };
    for (const Case& c : cases) {
        auto query = database.prepare("SELECT vbcontains(?1, ?2)");
        ASSERT_TRUE(query.ok()) << c.what;
        // The two have to be bound differently, since bind() with a null QString stores the empty
        // text. Going through bind() alone, the Null case would test the same thing as the empty
        // text.
        if (c.text.isValid())
            query->bind(1, c.text.toString());
        else
            query->bindNull(1);
        query->bind(2, c.part);
        ASSERT_TRUE(query->next()) << c.what;
        if (c.expected.isValid())
            EXPECT_EQ(query->integer(0), c.expected.toInt()) << c.what;
        else
            EXPECT_TRUE(query->isNull(0)) << c.what;
    }

    // Over several texts at once, as OR over the single tests: a Null text
    // only matters when no other text holds the part.
    ASSERT_TRUE(database.execute("CREATE TABLE f (a TEXT, b TEXT)").ok());
    ASSERT_TRUE(database.execute("INSERT INTO f VALUES (NULL, '都市ｶﾞｽ'), ('鋼', NULL), "
                                 "('鋼', '板')")
                    .ok());
    // The combined function takes the part first, the single one takes it last. For the first part
    // the three rows give 1 (Null OR 1), N (0 OR Null) and 0. The coalesce is needed because
    // column() would show a Null as empty text.
    for (const QString& part : {QStringLiteral("がす"), QStringLiteral("鋼"), QStringLiteral("板"),
                               QStringLiteral("鉄"), QString()}) {
        EXPECT_EQ(column(database, "SELECT coalesce(vbcontainsany(?1, a, b), 'N') FROM f",
                         {part}),
                  column(database,
                         "SELECT coalesce(vbcontains(a, ?1) OR vbcontains(b, ?1), 'N') FROM f",
                         {part}))
            << part.toStdString();
    }
}

// Reading starts at the left and stops at the first character that does not fit, so 12abc gives
// 12. Blanks between digits are skipped, which makes ' 1 2 3' into 123. A text without leading
// digits gives 0, numbers pass through, and Null stays Null.
TEST_F(DatabaseTest, ValReadsTextAsTheOriginalVal)
{
    db::Database database = make("v.qe5");
    auto query = database.prepare(
        "SELECT val('12abc'), val(' 1 2 3'), val('abc'), val(''), val(2.5), val(7), val(NULL)");
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->next());
    EXPECT_EQ(query->real(0), 12.0);
    EXPECT_EQ(query->real(1), 123.0);
    EXPECT_EQ(query->real(2), 0.0);
    EXPECT_EQ(query->real(3), 0.0);
    EXPECT_EQ(query->real(4), 2.5);
    EXPECT_EQ(query->integer(5), 7);
    EXPECT_TRUE(query->isNull(6));
}

// Each special character is stored beside a near miss that an unescaped pattern would also match:
// 100% would find 1000off, and a_ would find axb.
TEST_F(DatabaseTest, LikePatternEscapesUserText)
{
    db::Database database = make("l.qe5");
    ASSERT_TRUE(database.execute("CREATE TABLE w (s TEXT)").ok());
    for (const char* s : {"100%off", "1000off", "a_b", "axb", "c\\d"})
        ASSERT_TRUE(database.execute("INSERT INTO w VALUES (?)", {QString::fromUtf8(s)}).ok());
    // The closing percent sign is added after escaping, so it alone remains a wildcard and the
    // search means "begins with". The ESCAPE clause must name the same character that escapeLike()
    // puts in.
    const auto like = [&](const QString& text) {
        return column(database, "SELECT s FROM w WHERE s LIKE ? ESCAPE '\\' ORDER BY rowid",
                      {db::escapeLike(text) + "%"});
    };
    EXPECT_EQ(like("100%"), QStringList{"100%off"});
    EXPECT_EQ(like("a_"), QStringList{"a_b"});
    // The escape character has to be escaped too. Left as it is, the backslash would join the
    // added percent sign and make it a literal one, and c\d would not be found.
    EXPECT_EQ(like("c\\"), QStringList{"c\\d"});
}

// Table names here begin with a digit or use Japanese letters, so the wrapper has to quote the
// names it puts into its own SQL.
TEST_F(DatabaseTest, SchemaQueries)
{
    db::Database database = make("s.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE \"1位の単価ヘッダ\" (no INTEGER, 名称 TEXT);"
                                   "CREATE TABLE 設計書ヘッダ (設計対象 INTEGER);"
                                   "INSERT INTO 設計書ヘッダ VALUES (1);")
                    .ok());
    EXPECT_EQ(*database.tables(), (QStringList{"1位の単価ヘッダ", "設計書ヘッダ"}));
    EXPECT_EQ(*database.recordCount("設計書ヘッダ"), 1);
    // A missing table gives the same number by all three routes, although only the last one passes
    // the caller's own SQL to SQLite.
    EXPECT_EQ(database.recordCount("無い表").error().number, db::TableNotFound);
    EXPECT_EQ(database.fields("無い表").error().number, db::TableNotFound);
    EXPECT_EQ(database.prepare("SELECT * FROM 無い表").error().number, db::TableNotFound);

    // The last argument is kept as a comment inside the stored table definition. It contains the
    // sequence that ends an SQL comment, which must not be able to close it early and let the rest
    // count as SQL.
    ASSERT_TRUE(
        database.addField("1位の単価ヘッダ", "市場単価コード", "TEXT", "2000.08 add */ x").ok());
    // Adding another column after the commented one shows that the stored definition can still be
    // parsed and extended. The table then has its two original columns and the two added.
    ASSERT_TRUE(database.addField("1位の単価ヘッダ", "後", "INTEGER").ok());
    auto fields = database.fields("1位の単価ヘッダ");
    ASSERT_TRUE(fields.ok());
    ASSERT_EQ(fields->size(), 4);
    EXPECT_EQ(fields->at(2).name, "市場単価コード");
    EXPECT_EQ(fields->at(2).type, "TEXT");
    EXPECT_TRUE(*database.hasField("1位の単価ヘッダ", "市場単価コード"));
    // hasField() compares names exactly, unlike reading a column of a query, which ignores case.
    EXPECT_FALSE(*database.hasField("1位の単価ヘッダ", "NO"));
    EXPECT_TRUE(column(database, "SELECT sql FROM sqlite_schema WHERE name = '1位の単価ヘッダ'")
                    .value(0)
                    .contains("2000.08 add"));
    // The type is placed in the SQL as text and cannot be bound, so a type that carries a second
    // statement has to be refused.
    EXPECT_FALSE(database.addField("設計書ヘッダ", "x", "TEXT; DROP TABLE y").ok());

    ASSERT_TRUE(database.execute("INSERT INTO 設計書ヘッダ VALUES (2)").ok());
    EXPECT_EQ(database.lastInsertRowId(), 2);
    ASSERT_TRUE(database.execute("DELETE FROM 設計書ヘッダ").ok());
    // Counts the rows of the most recent statement, the DELETE: the row from the script and the
    // one inserted just above.
    EXPECT_EQ(database.changes(), 2);
}

// Checks that compact() rebuilds a file under its password, gives the freed space back to the disk
// and leaves no working file in the folder.
TEST_F(DatabaseTest, CompactionKeepsDataAndShrinksFile)
{
    const QString path = pathOf("k.qe5");
    {
        db::Database database = make("k.qe5", "pw");
        ASSERT_TRUE(database.execute("CREATE TABLE t (s TEXT)").ok());
        // One transaction around the 2000 inserts avoids a commit, with its disk writes, for each
        // row. It is declared after the connection and so is destroyed before it.
        auto transaction = database.transaction();
        ASSERT_TRUE(transaction.ok());
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(database.execute("INSERT INTO t VALUES (?)", {QString(200, u'x')}).ok());
        ASSERT_TRUE(transaction->commit().ok());
        // Deleting rows frees pages inside the file but does not shorten it, so the size measured
        // below is still that of about 400 KB of text.
        ASSERT_TRUE(database.execute("DELETE FROM t WHERE rowid > 10").ok());
    }
    const qint64 before = QFileInfo(path).size();
    EXPECT_EQ(db::Database::compact(path, ";pwd=other").number, db::InvalidPassword);
    ASSERT_TRUE(db::Database::compact(path, ";pwd=pw").ok());
    // Ten rows of 200 characters are about 2 KB, which fits in a few pages, so a tenth of the old
    // size leaves ample room for the schema and the password table.
    EXPECT_LT(QFileInfo(path).size(), before / 10);

    auto opened = db::Database::open(path, ";pwd=pw");
    ASSERT_TRUE(opened.ok()); // the password survives
    EXPECT_EQ(*opened->recordCount("t"), 10);
    EXPECT_EQ(filesInWorkDir(), QStringList{"k.qe5"});
    EXPECT_EQ(db::Database::compact(pathOf("none.qe5")).number, db::FileNotFound);
}

// Compaction replaces the file's contents and so needs it alone. A reader and a writer are tried
// in turn, each on a connection that is open in the same process.
TEST_F(DatabaseTest, CompactionIsRefusedWhileFileIsInUse)
{
    const QString path = pathOf("u.qe5");
    db::Database database = make("u.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE t (i INTEGER); INSERT INTO t VALUES (1);"
                                   "INSERT INTO t VALUES (2);")
                    .ok());
    const QByteArray contents = TestFolders::readFile(path);

    {
        // A read in progress elsewhere holds a shared lock.
        auto reader = database.prepare("SELECT i FROM t");
        ASSERT_TRUE(reader.ok());
        // One of two rows has been read, so the statement is still open and keeps its shared lock.
        // Reading to the end would release the lock, and the compaction would then go through.
        ASSERT_TRUE(reader->next());
        const db::Error error = db::Database::compact(path);
        EXPECT_EQ(error.number, 5);
        EXPECT_TRUE(error.text.contains("使用中")) << error.text.toStdString();
        EXPECT_TRUE(reader->next()); // the reader goes on undisturbed
    }
    {
        // Ends without a commit, so the inserted 3 is rolled back when the block closes. The byte
        // comparison and the count of 2 below both rely on that.
        auto writer = database.transaction();
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(database.execute("INSERT INTO t VALUES (3)").ok());
        EXPECT_EQ(db::Database::compact(path).number, 5);
    }
    EXPECT_EQ(TestFolders::readFile(path), contents);
    // An idle connection holds no lock; it sees the compacted file afterwards.
    ASSERT_TRUE(db::Database::compact(path).ok());
    EXPECT_EQ(*database.recordCount("t"), 2);
}

// While a KeptJournal object lives, its connection leaves the journal file in place between
// transactions and does not delete it after each commit. This must not disturb other connections,
// and the file must be gone once the object is.
TEST_F(DatabaseTest, KeptJournalSharesTheFileAndIsRemovedAfterwards)
{
    const QString path = pathOf("k.qe5");
    const QString journal = path + QStringLiteral("-journal");
    db::Database keeper = make("k.qe5");
    ASSERT_TRUE(keeper.execute("CREATE TABLE t (i INTEGER)").ok());
    auto other = db::Database::open(path);
    ASSERT_TRUE(other.ok()) << other.error().text.toStdString();
    const auto insert = [](db::Database& database, int value) {
        auto transaction = database.transaction();
        if (!transaction)
            return transaction.error();
        if (db::Error e = database.execute("INSERT INTO t VALUES (?1)", {value}); !e.ok())
            return e;
        return transaction->commit();
    };
    // The journal mode belongs to a connection and not to the file, so keeper and other can report
    // different modes at the same moment.
    const auto modeOf = [](db::Database& database) {
        return column(database, "PRAGMA journal_mode").value(0);
    };
    {
        // The block limits the life of this object. Its end switches the connection back to delete
        // mode and removes the journal, which the checks after the block look for.
        db::KeptJournal kept = keeper.keepJournal();
        ASSERT_TRUE(kept.isActive());
        EXPECT_EQ(modeOf(keeper), "persist");
        ASSERT_TRUE(insert(keeper, 1).ok());
        EXPECT_TRUE(QFileInfo::exists(journal));
        // Another connection writes between the kept journal's transactions,
        // deleting its own journal, and each sees what the other wrote.
        EXPECT_EQ(modeOf(*other), "delete");
        ASSERT_TRUE(insert(*other, 2).ok());
        ASSERT_TRUE(insert(keeper, 3).ok());
        {
            // A rollback has to read the kept journal file. Leaving the block undoes the 4, so the
            // other connection sees 1, 2 and 3 only.
            auto undone = keeper.transaction();
            ASSERT_TRUE(undone.ok());
            ASSERT_TRUE(keeper.execute("INSERT INTO t VALUES (4)").ok());
        }
        EXPECT_EQ(column(*other, "SELECT i FROM t ORDER BY i"), (QStringList{"1", "2", "3"}));
    }
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(modeOf(keeper), "delete");
    // After the object is gone a transaction works in the ordinary way again, and its commit
    // deletes the journal it made.
    ASSERT_TRUE(insert(keeper, 5).ok());
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(column(keeper, "SELECT i FROM t ORDER BY i"), (QStringList{"1", "2", "3", "5"}));

    // Where it cannot be kept nothing changes.
    {
        // SQLite cannot safely change how it journals in the middle of a transaction, so the
        // request yields an inactive object and the mode stays as it was. A read-only connection
        // and an empty Database, tried below, get an inactive object too.
        auto writing = keeper.transaction();
        ASSERT_TRUE(writing.ok());
        EXPECT_FALSE(keeper.keepJournal().isActive());
        EXPECT_EQ(modeOf(keeper), "delete");
    }
    auto reader = db::Database::openReadOnly(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_FALSE(reader->keepJournal().isActive());
    EXPECT_FALSE(db::Database().keepJournal().isActive());
}

// Goes through a new target, a replaced target and refused copies in that order, because each step
// builds on the target file the step before has left.
TEST_F(DatabaseTest, CopyMakesOrReplacesTheTargetWhole)
{
    {
        db::Database source = make("src.qe5", "pw");
        ASSERT_TRUE(source.executeScript("CREATE TABLE t (i INTEGER); INSERT INTO t VALUES (1);"
                                         "INSERT INTO t VALUES (2);")
                        .ok());
    }
    ASSERT_TRUE(QDir().mkpath(pathOf("to")));
    const QString target = pathOf("to/dst.qe5");

    // A new target appears whole, with the source's password.
    ASSERT_TRUE(db::Database::copy(pathOf("src.qe5"), target, ";pwd=pw").ok());
    {
        auto copied = db::Database::open(target, ";pwd=pw");
        ASSERT_TRUE(copied.ok());
        EXPECT_EQ(*copied->recordCount("t"), 2);
        EXPECT_EQ(db::Database::open(target, ";pwd=other").error().number, db::InvalidPassword);
    }
    // An existing target is replaced, also by a smaller database.
    {
        db::Database source = db::Database::open(pathOf("src.qe5"), ";pwd=pw").value();
        // Removes one row and adds a table, so the target must afterwards show both changes. A
        // copy that merged into the old target would still have two rows.
        ASSERT_TRUE(source.execute("DELETE FROM t WHERE i = 2").ok());
        ASSERT_TRUE(source.executeScript("CREATE TABLE u (j INTEGER)").ok());
    }
    ASSERT_TRUE(db::Database::copy(pathOf("src.qe5"), target, ";pwd=pw").ok());
    auto copied = db::Database::open(target, ";pwd=pw");
    ASSERT_TRUE(copied.ok());
    EXPECT_EQ(*copied->recordCount("t"), 1);
    EXPECT_TRUE(*copied->hasTable("u"));
    // Closed before the folder is listed, so that the list shows only what the copy itself has
    // left.
    copied->close();
    EXPECT_EQ(QDir(pathOf("to")).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.qe5"});

    // Failures: a missing source or folder, a wrong password, a target that
    // is no database; none leaves anything behind or changes the target.
    const QByteArray before = TestFolders::readFile(target);
    EXPECT_EQ(db::Database::copy(pathOf("none.qe5"), target, ";pwd=pw").number, db::FileNotFound);
    EXPECT_EQ(db::Database::copy(pathOf("src.qe5"), target, ";pwd=x").number,
              db::InvalidPassword);
    // The missing folder must not be made on the way; the last line of the test looks for it.
    EXPECT_FALSE(db::Database::copy(pathOf("src.qe5"), pathOf("nofolder/d.qe5"), ";pwd=pw").ok());
    EXPECT_TRUE(TestFolders::readFile(target) == before);
    const QString text = folders.writeFile("to/text.qe5", "not a database");
    // The target exists but is no database, and it is refused instead of overwritten, so that a
    // mistyped name does not destroy some other file.
    EXPECT_FALSE(db::Database::copy(pathOf("src.qe5"), text, ";pwd=pw").ok());
    EXPECT_EQ(TestFolders::readFile(text), QByteArray("not a database"));
    EXPECT_FALSE(QFileInfo::exists(pathOf("nofolder")));
}

// An existing target is written under SQLite's locks, so a connection that is using it has the
// copy refused as busy. The later part turns to a source that is being written.
TEST_F(DatabaseTest, CopyOverATargetInUseIsRefusedAndLeavesIt)
{
    {
        db::Database source = make("src.qe5");
        ASSERT_TRUE(source.executeScript("CREATE TABLE t (i INTEGER); INSERT INTO t VALUES (7);")
                        .ok());
    }
    db::Database target = make("dst.qe5");
    ASSERT_TRUE(target.executeScript("CREATE TABLE t (i INTEGER); INSERT INTO t VALUES (1);"
                                     "INSERT INTO t VALUES (2);")
                    .ok());
    const QByteArray before = TestFolders::readFile(pathOf("dst.qe5"));
    {
        auto reader = target.prepare("SELECT i FROM t");
        ASSERT_TRUE(reader.ok());
        // Two rows are stored and one is read, which keeps the statement open and the shared lock
        // held while the copy is tried.
        ASSERT_TRUE(reader->next());
        const db::Error error = db::Database::copy(pathOf("src.qe5"), pathOf("dst.qe5"));
        EXPECT_EQ(error.number, 5);
        EXPECT_TRUE(error.text.contains("使用中")) << error.text.toStdString();
    }
    {
        // Nothing is written inside this transaction; having begun it is already enough for the
        // copy to be refused.
        auto writer = target.transaction();
        ASSERT_TRUE(writer.ok());
        EXPECT_EQ(db::Database::copy(pathOf("src.qe5"), pathOf("dst.qe5")).number, 5);
    }
    EXPECT_TRUE(TestFolders::readFile(pathOf("dst.qe5")) == before);
    // A source open for writing elsewhere is copied as it was last committed.
    {
        db::Database source = db::Database::open(pathOf("src.qe5")).value();
        auto writer = source.transaction();
        ASSERT_TRUE(source.execute("INSERT INTO t VALUES (8)").ok());
        ASSERT_TRUE(db::Database::copy(pathOf("src.qe5"), pathOf("dst.qe5")).ok());
    }
    // The target's connection was open throughout and is not reopened. It must see the new
    // contents, with the committed 7 and without the 8 that was still uncommitted in the source.
    EXPECT_EQ(column(target, "SELECT i FROM t"), QStringList{"7"});
}

// integrityCheck() succeeds as a call even when it finds damage: what it found is in the report's
// list of problems, and ok() only says that the check could run.
TEST_F(DatabaseTest, IntegrityCheckReportsProblems)
{
    db::Database database = make("i.qe5");
    ASSERT_TRUE(database
                    .executeScript("CREATE TABLE h (no INTEGER PRIMARY KEY);"
                                   "CREATE TABLE g (親no INTEGER REFERENCES h (no)"
                                   " ON UPDATE CASCADE ON DELETE CASCADE);"
                                   "INSERT INTO h VALUES (1); INSERT INTO g VALUES (1);")
                    .ok());
    auto report = database.integrityCheck();
    ASSERT_TRUE(report.ok());
    EXPECT_TRUE(report->isSound());

    // Foreign keys are on: a cascade reaches the rows, a missing parent is refused.
    ASSERT_TRUE(database.execute("UPDATE h SET no = 5").ok());
    // The parent key went from 1 to 5, and the child row has followed through ON UPDATE CASCADE.
    // The 9 tried next has no parent row and is turned down.
    EXPECT_EQ(column(database, "SELECT 親no FROM g"), QStringList{"5"});
    EXPECT_FALSE(database.execute("INSERT INTO g VALUES (9)").ok());

    ASSERT_TRUE(
        database.executeScript("PRAGMA foreign_keys = OFF; INSERT INTO g VALUES (9);").ok());
    report = database.integrityCheck();
    ASSERT_TRUE(report.ok());
    // Exactly one problem is expected, for the single orphan row 9, and its text names the table
    // that holds it. The row with 5 still has its parent.
    ASSERT_EQ(report->problems.size(), 1);
    EXPECT_TRUE(report->problems.at(0).contains("g")) << report->problems.at(0).toStdString();
}

// A new database is made as a copy of a template file, with the template's rows and under the
// given password. That password must also open the template when the template is protected.
TEST_F(DatabaseTest, CreateFromTemplate)
{
    {
        db::Database templ = make("qe5.def", "dozoruz");
        ASSERT_TRUE(templ
                        .executeScript("CREATE TABLE タイトル (工事名 TEXT);"
                                       "INSERT INTO タイトル VALUES ('見本');")
                        .ok());
    }
    make("plain.def");
    const QString templ = pathOf("qe5.def");

    auto copy = db::Database::createFromTemplate(templ, pathOf("JOB1.qe5"), "dozoruz");
    ASSERT_TRUE(copy.ok()) << copy.error().text.toStdString();
    EXPECT_EQ(column(*copy, "SELECT 工事名 FROM タイトル"), QStringList{"見本"});
    copy->close();
    EXPECT_EQ(db::Database::open(pathOf("JOB1.qe5"), ";pwd=x").error().number, db::InvalidPassword);

    // A template without a password gives the copy the one asked for.
    ASSERT_TRUE(
        db::Database::createFromTemplate(pathOf("plain.def"), pathOf("JOB2.qe5"), "pw").ok());
    EXPECT_EQ(db::Database::open(pathOf("JOB2.qe5")).error().number, db::InvalidPassword);

    // The listing and the bytes of JOB1.qe5 are taken before the failing cases, so one comparison
    // afterwards covers them all.
    const QStringList before = filesInWorkDir();
    const QByteArray job1 = TestFolders::readFile(pathOf("JOB1.qe5"));
    struct Case
    {
        const char* templateName;
        const char* target;
        const char* password;
        int number;
    };
    // Each row fails for one reason: the target exists, the template is missing, the password is
    // wrong, or the target folder is missing. JOB3.qe5 must not appear after any of them, not even
    // half written.
    const Case cases[] = {
        {"qe5.def", "JOB1.qe5", "dozoruz", db::DatabaseExists},
        {"missing.def", "JOB3.qe5", "dozoruz", db::FileNotFound},
        {"qe5.def", "JOB3.qe5", "wrong", db::InvalidPassword},
        {"qe5.def", "no/such/folder/JOB3.qe5", "dozoruz", 14},
    };
    for (const Case& c : cases) {
        auto result =
            db::Database::createFromTemplate(pathOf(c.templateName), pathOf(c.target), c.password);
        EXPECT_EQ(result.ok() ? 0 : result.error().number, c.number) << c.templateName << c.target;
    }
    EXPECT_EQ(filesInWorkDir(), before);
    EXPECT_EQ(TestFolders::readFile(pathOf("JOB1.qe5")), job1);
    EXPECT_EQ(db::Database::create(pathOf("JOB1.qe5")).error().number, db::DatabaseExists);
}

} // namespace

namespace {

// prepare() may hand out a statement again for the same SQL text. The caller must not notice: two
// users at once get separate statements, and a reused one carries no position or values over.
TEST_F(DatabaseTest, ReusedStatementIsHandedOutAloneAndStartsFresh)
{
    db::Database database = make(QStringLiteral("reuse.db"));
    ASSERT_TRUE(database
                    .executeScript(QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT);"
                                                  "INSERT INTO t VALUES (1, 'a'), (2, 'b');"))
                    .ok());
    const QString sql = QStringLiteral("SELECT v FROM t WHERE k = ?1");
    {
        auto first = database.prepare(sql);
        ASSERT_TRUE(first.ok());
        first->bind(1, 1);
        ASSERT_TRUE(first->next());
        // The same text while the first is still reading is another statement.
        auto second = database.prepare(sql);
        ASSERT_TRUE(second.ok());
        second->bind(1, 2);
        ASSERT_TRUE(second->next());
        // Read only after the second statement has been bound and stepped. Had both been one
        // statement, the first would now show the row for 2.
        EXPECT_EQ(first->text(0), QStringLiteral("a"));
        EXPECT_EQ(second->text(0), QStringLiteral("b"));
    }
    // Given back in the middle of a read with a value bound: the next one
    // starts before the first row with nothing bound.
    auto again = database.prepare(sql);
    ASSERT_TRUE(again.ok());
    // An unbound parameter is Null, and k = Null matches no row. A value of 1 or 2 left from the
    // earlier use would bring up a row here.
    EXPECT_FALSE(again->next());
    EXPECT_TRUE(again->error().ok());
}

// SELECT * is resolved when a statement is compiled, so one kept from before the change knows a
// single column. SQLite compiles it afresh when it runs, and column counts or names remembered
// from earlier would then be out of date.
TEST_F(DatabaseTest, ReusedStatementSeesColumnAddedMeanwhile)
{
    db::Database database = make(QStringLiteral("columns.db"));
    ASSERT_TRUE(database
                    .executeScript(QStringLiteral("CREATE TABLE t (k INTEGER);"
                                                  "INSERT INTO t VALUES (1);"))
                    .ok());
    const QString sql = QStringLiteral("SELECT * FROM t");
    {
        auto query = database.prepare(sql);
        ASSERT_TRUE(query.ok());
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->columnCount(), 1);
        EXPECT_FALSE(query->hasColumn(u"flag"));
    }
    ASSERT_TRUE(
        database.addField(QStringLiteral("t"), QStringLiteral("flag"), QStringLiteral("INTEGER"))
            .ok());
    ASSERT_TRUE(database.execute(QStringLiteral("UPDATE t SET flag = 1")).ok());
    auto query = database.prepare(sql);
    ASSERT_TRUE(query.ok());
    ASSERT_TRUE(query->next());
    // Asked after next(), once the statement has run against the changed table. The name lookup on
    // the next line needs the renewed list of names as well.
    EXPECT_EQ(query->columnCount(), 2);
    EXPECT_TRUE(query->boolean(u"flag"));
    EXPECT_TRUE(query->error().ok()) << query->error().text.toStdString();
}

// A statement kept for reuse must be reset when it is given back. Otherwise its shared lock would
// last for as long as the connection keeps it, with no object left in the caller's hands to
// release it.
TEST_F(DatabaseTest, StatementGivenBackMidReadHoldsNoLock)
{
    db::Database reader = make(QStringLiteral("lock.db"));
    ASSERT_TRUE(reader
                    .executeScript(QStringLiteral("CREATE TABLE t (k INTEGER);"
                                                  "INSERT INTO t VALUES (1), (2);"))
                    .ok());
    {
        auto query = reader.prepare(QStringLiteral("SELECT k FROM t"));
        ASSERT_TRUE(query.ok());
        // Stops at the first of two rows, so the read is unfinished when the statement is given
        // back at the end of the block.
        ASSERT_TRUE(query->next());
    }
    auto writer = db::Database::open(pathOf(QStringLiteral("lock.db")));
    ASSERT_TRUE(writer.ok());
    auto transaction = writer->transaction();
    ASSERT_TRUE(transaction.ok());
    // With a rollback journal a writer can change rows while others still read, and needs the file
    // to itself only at commit. That is why the commit, and not this DELETE, is the step that
    // shows a left-over lock.
    ASSERT_TRUE(writer->execute(QStringLiteral("DELETE FROM t")).ok());
    // A read still open on the reader would keep this commit waiting and then
    // failing as busy.
    const db::Error error = transaction->commit();
    EXPECT_TRUE(error.ok()) << error.text.toStdString();
}

// The order of the values matters, since each row is read straight after the one before it. A
// reader that reuses its last decoded text has to notice every kind of difference between
// neighbours.
TEST_F(DatabaseTest, TextsOfConsecutiveRowsReadAsStored)
{
    db::Database database = make(QStringLiteral("texts.db"));
    ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t (n INTEGER, v TEXT)")).ok());
    // Repeated, changed at the same length, multi-byte, empty, Null, back,
    // shorter, longer; two-byte letters, four-byte ones (a surrogate pair)
    // before and after others, a change after a four-byte letter.
    const QVariantList values{
        QStringLiteral("人"),     QStringLiteral("人"),     QStringLiteral("台"),
        QStringLiteral("abc"),    QStringLiteral("abd"),    QString(""),
        QVariant(),               QStringLiteral("abd"),    QStringLiteral("掘削工"),
        QStringLiteral("ab"),     QStringLiteral("掘削"),   QStringLiteral("掘削工"),
        QStringLiteral("掘削土"), QStringLiteral("é¥"),     QStringLiteral("è¥"),
        QStringLiteral("𠀋a"),    QStringLiteral("𠀋a"),    QStringLiteral("𠀋b"),
        QStringLiteral("a𠀋"),    QStringLiteral("a𠀋工"),  QStringLiteral("a𠀋"),
        QStringLiteral("a𠀋土"),  QStringLiteral("abc")};
    // The position is stored as n and used for sorting, so row i of the query belongs to
    // values[i]. The Null entry compares equal because both sides turn it into an empty string.
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(
            database.execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {i, values[i]}).ok());
    for (int pass = 0; pass < 2; ++pass) {
        auto query = database.prepare(QStringLiteral("SELECT v FROM t ORDER BY n"));
        ASSERT_TRUE(query.ok());
        int i = 0;
        QStringList kept;
        while (query->next()) {
            EXPECT_EQ(query->text(0), values[i].toString()) << "row " << i;
            // The first pass keeps nothing, so each text is decoded over the
            // last; the second keeps every one.
            if (pass == 1)
                kept.append(query->text(0));
            ++i;
        }
        EXPECT_EQ(i, values.size());
        // A text kept from one row is not changed by reading the next.
        for (int k = 0; k < kept.size(); ++k)
            EXPECT_EQ(kept[k], values[k].toString()) << "row " << k;
    }
}

// Comparing texts several bytes at a time can miss a change at the edge of a block or in the
// remainder, so every length from 1 to 26 is tried with the change at every position.
TEST_F(DatabaseTest, ATextThatDiffersInOneLetterAnywhereReadsAsStored)
{
    db::Database database = make(QStringLiteral("letters.db"));
    ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t (n INTEGER, v TEXT)")).ok());
    // For every length up to a few words, the same text and then that text
    // with one letter changed, at every place in turn.
    QStringList stored;
    // Length 3 gives aaa, baa, aaa, aba, aaa, aab: the unchanged text comes before each changed
    // one, so neighbouring rows differ in one letter. In all this makes 702 rows.
    for (int length = 1; length <= 26; ++length) {
        const QString same(length, u'a');
        for (int at = 0; at < length; ++at) {
            QString changed = same;
            changed[at] = u'b';
            stored << same << changed;
        }
    }
    {
        auto transaction = database.transaction();
        ASSERT_TRUE(transaction.ok());
        auto insert = database.prepare(QStringLiteral("INSERT INTO t VALUES (?1, ?2)"));
        ASSERT_TRUE(insert.ok());
        for (int i = 0; i < stored.size(); ++i) {
            insert->bind(1, i);
            insert->bind(2, stored[i]);
            ASSERT_TRUE(insert->exec().ok());
        }
        ASSERT_TRUE(transaction->commit().ok());
    }
    auto query = database.prepare(QStringLiteral("SELECT v FROM t ORDER BY n"));
    ASSERT_TRUE(query.ok());
    int i = 0;
    // Differences are counted and checked once at the end, so a broken reader gives one failure
    // and not hundreds.
    int wrong = 0;
    while (query->next()) {
        if (query->text(0) != stored[i])
            ++wrong;
        ++i;
    }
    // Without this a read that stopped early would pass with no wrong rows.
    EXPECT_EQ(i, stored.size());
    EXPECT_EQ(wrong, 0);
}

// A number is true when it is not zero, fractions included. A text counts by the whole number it
// begins with, so '1' is true but '0.5' is false, although the number 0.5 is true. Null and the
// blob are false.
TEST_F(DatabaseTest, BooleansReadAsTheirStoredValues)
{
    db::Database database = make(QStringLiteral("flags.db"));
    ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t (n INTEGER, v)")).ok());
    // A column without a type keeps each value as it was given.
    const struct
    {
        const char* value;
        bool expected;
    } cases[] = {{"0", false},     {"1", true},      {"-3", true},     {"0.0", false},
                 {"0.5", true},    {"-0.25", true},  {"2.0", true},    {"'0'", false},
                 {"'1'", true},    {"'0.5'", false}, {"'abc'", false}, {"NULL", false},
                 {"x'01'", false}};
    int n = 0;
    // The values are SQL literals put into the statement as they stand, because the literal's form
    // decides the storage type: 0 is an integer, 0.0 a real and '0' a text.
    for (const auto& c : cases)
        ASSERT_TRUE(database
                        .execute(QStringLiteral("INSERT INTO t VALUES (%1, %2)")
                                     .arg(n++)
                                     .arg(QString::fromLatin1(c.value)))
                        .ok());
    auto query = database.prepare(QStringLiteral("SELECT v FROM t ORDER BY n"));
    ASSERT_TRUE(query.ok());
    for (const auto& c : cases) {
        ASSERT_TRUE(query->next());
        EXPECT_EQ(query->boolean(0), c.expected) << c.value;
    }
}

// The string literals are split after some escapes because a hexadecimal escape in C++ runs on
// over every following hex digit; written together, the letter b or c would become part of the
// byte before it.
TEST_F(DatabaseTest, TextsThatAreNotUtf8ReadAsDecodedWhole)
{
    db::Database database = make(QStringLiteral("bytes.db"));
    ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t (n INTEGER, v TEXT)")).ok());
    // Stray, cut, overlong and surrogate sequences, each after a row whose
    // letters they would spell if read carelessly; then four-byte letters cut,
    // overlong and past the last code point, noncharacters and a leading byte
    // order mark, each read once over a text nobody keeps and once kept.
    const QList<QByteArray> stored{"a\xff" "b", "a\xff" "b", "a\xff" "c", "a\xef\xbf\xbd" "c",
                                   "\xe6\x8e",  "\xe6\x8e" "a", "\xe6\x8e\x98", "/",
                                   "\xc0\xaf",  "\xf0\xa0\x80\x8b", "\xed\xa1\x80\xed\xb0\x8b",
                                   "\xf0\xa0\x80", "\xf0\x80\x80\xaf", "\xf4\x90\x80\x80",
                                   "\xe0\x80\xaf", "\xef\xbf\xbe" "a", "\xef\xb7\x90",
                                   "\xf0\x9f\xbf\xbf", "\xef\xbb\xbf" "ab", "\xdf\xbf" "\xef\xbb\xbf"};
    // A byte array is bound as a blob, and the CAST relabels its bytes as text without checking
    // them. This is how malformed sequences get into a text column.
    for (int i = 0; i < stored.size(); ++i)
        ASSERT_TRUE(database
                        .execute(QStringLiteral("INSERT INTO t VALUES (?, CAST(? AS TEXT))"),
                                 {i, stored[i]})
                        .ok());
    for (const bool keep : {false, true}) {
        auto query = database.prepare(QStringLiteral("SELECT v FROM t ORDER BY n"));
        ASSERT_TRUE(query.ok());
        int i = 0;
        QStringList kept;
        while (query->next()) {
            // Qt's decoding of the complete stored bytes is the yardstick, replacement characters
            // included. A stray FF byte and the bytes EF BF BD both decode to U+FFFD, so
            // neighbouring rows can read alike although their bytes and lengths differ.
            EXPECT_EQ(query->text(0), QString::fromUtf8(stored[i])) << "row " << i << " keep " << keep;
            if (keep)
                kept.append(query->text(0));
            ++i;
        }
        EXPECT_EQ(i, stored.size());
    }
}

} // namespace
