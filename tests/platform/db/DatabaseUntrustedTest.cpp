#include "CraftedDatabase.h"
#include "Deadline.h"
#include "TestFolders.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>

namespace {

// What the reader of these tests reads: t whole, and of u its name only.
const db::Reads kReads = {
    {QStringLiteral("t"),
     {{QStringLiteral("a"), 40},
      {QStringLiteral("名称"), 10},
      {QStringLiteral("n"), db::NumberBytes}}},
    {QStringLiteral("u"), {{QStringLiteral("名称"), 10}, {QStringLiteral("later"), 10, true}}},
};

class UntrustedDatabaseTest : public ::testing::Test
{
protected:
    QString pathOf(const QString& name) const { return QDir(folders.workDir()).filePath(name); }

    // A file as a download brings it: a table of many pages and one beside
    // it, with a column the reader does not read.
    QString makeDownload(const QString& name)
    {
        auto created = db::Database::create(pathOf(name), "dozoruz");
        EXPECT_TRUE(created.ok()) << created.error().text.toStdString();
        EXPECT_TRUE(created
                        ->executeScript("CREATE TABLE t (a TEXT, 名称 TEXT, n INTEGER);"
                                        "CREATE TABLE u (名称 TEXT, unread TEXT);"
                                        "CREATE TABLE log (b TEXT);")
                        .ok());
        auto transaction = created->transaction();
        for (int i = 0; i < 2000; ++i)
            EXPECT_TRUE(created
                            ->execute("INSERT INTO t VALUES (?, 'ｺﾝｸﾘｰﾄ', ?)",
                                      {QString(40, QChar(u'a' + i % 26)), i})
                            .ok());
        EXPECT_TRUE(created->execute("INSERT INTO u VALUES ('鉄筋', 'x')").ok());
        EXPECT_TRUE(transaction->commit().ok());
        return pathOf(name);
    }

    db::Database writable(const QString& path)
    {
        auto opened = db::Database::open(path, ";pwd=dozoruz");
        EXPECT_TRUE(opened.ok()) << opened.error().text.toStdString();
        return std::move(*opened);
    }

    // A copy of the file with a page in its middle overwritten.
    QString damagedCopy(const QString& path) const
    {
        QByteArray damaged = bytesOf(path);
        EXPECT_GT(damaged.size(), 8 * 4096);
        for (qsizetype i = 5 * 4096 + 8; i < 5 * 4096 + 400; ++i)
            damaged[i] = char(0x5A);
        QFile file(pathOf("damaged.ktd"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        return file.fileName();
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestFolders folders;
};

TEST_F(UntrustedDatabaseTest, ReadsWhatItReadsButNeverWritesTheFile)
{
    const QString path = makeDownload("Tan.ktd");
    const QByteArray before = bytesOf(path);

    auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
    ASSERT_TRUE(opened.ok()) << opened.error().text.toStdString();
    auto count = opened->recordCount("t");
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 2000);
    EXPECT_FALSE(opened->execute("INSERT INTO t VALUES ('x', 'y', 1)").ok());
    opened->close();
    EXPECT_EQ(bytesOf(path), before);
}

// No database of the system holds a view, a trigger or a virtual table: one
// anywhere in the file refuses it, named with the file, before anything of it
// is read. An endless view in a table's place would otherwise never let the
// reader come back.
TEST_F(UntrustedDatabaseTest, RefusesAFileHoldingAViewATriggerOrAVirtualTable)
{
    const struct
    {
        const char* name;
        std::function<QString(db::Database&)> craft;
        QString object;
    } cases[] = {
        {"an endless view in a table's place",
         [](db::Database& d) { return replaceByEndlessView(d, "t"); }, "ビュー 't'"},
        {"a view the reader does not read",
         [](db::Database& d) { return d.executeScript("CREATE VIEW v AS SELECT b FROM log").text; },
         "ビュー 'v'"},
        {"a trigger", [](db::Database& d) { return addEmptyingTrigger(d, "log"); },
         "トリガー 'crafted_log_INSERT'"},
        {"a virtual table",
         [](db::Database& d) {
             return d.executeScript("CREATE VIRTUAL TABLE w USING fts5(b)").text;
         },
         "仮想テーブル"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDownload(QStringLiteral("crafted%1.ktd").arg(&c - cases));
        {
            db::Database database = writable(path);
            ASSERT_EQ(c.craft(database), QString());
        }
        const QByteArray before = bytesOf(path);
        const Deadline deadline(std::chrono::seconds(60), c.name);
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, db::UnrecognizedFormat);
        EXPECT_TRUE(opened.error().text.startsWith("データベース '" + path + "' には" + c.object))
            << opened.error().text.toStdString();
        EXPECT_EQ(bytesOf(path), before);
    }
}

TEST_F(UntrustedDatabaseTest, RefusesAFileLackingATableOrAColumnItReads)
{
    const struct
    {
        const char* name;
        const char* craft;
        int number;
        QString text;
    } cases[] = {
        {"no table u", "DROP TABLE u", db::TableNotFound, "にテーブル 'u' がありません。"},
        {"an index in the place of u", "DROP TABLE u; CREATE INDEX u ON log (b)", db::TableNotFound,
         "にテーブル 'u' がありません。"},
        {"no column 名称", "ALTER TABLE t DROP COLUMN 名称", db::ItemNotFound,
         "のテーブル 't' にフィールド '名称' がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDownload(QStringLiteral("lacking%1.ktd").arg(&c - cases));
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.executeScript(c.craft).ok());
        }
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, c.number);
        EXPECT_EQ(opened.error().text, "データベース '" + path + "' " + c.text);
    }

    // An optional column may be missing, and names match as the engine
    // matches them: ASCII letters without regard to case.
    const QString path = makeDownload("older.ktd");
    {
        db::Database database = writable(path);
        ASSERT_TRUE(database.executeScript("ALTER TABLE t RENAME COLUMN a TO A").ok());
    }
    EXPECT_TRUE(db::Database::openUntrusted(path, ";pwd=dozoruz", kReads).ok());
}

// A reader that finds rows by rowid cannot read a table kept WITHOUT ROWID:
// such a table is refused by name, unless its reader says it finds the rows
// by their key alone. A table no reader reads may be kept so.
TEST_F(UntrustedDatabaseTest, RefusesATableWithoutTheRowidItsReaderNeeds)
{
    const QString path = makeDownload("keyed.ktd");
    {
        db::Database database = writable(path);
        ASSERT_EQ(rebuildWithoutRowid(database, "t"), QString());
        ASSERT_EQ(rebuildWithoutRowid(database, "log"), QString());
    }
    const QByteArray before = bytesOf(path);
    const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().number, db::UnrecognizedFormat);
    EXPECT_EQ(opened.error().text, "データベース '" + path +
                                       "' のテーブル 't' は行番号（rowid）を持たないため使用できま"
                                       "せん。");
    EXPECT_EQ(bytesOf(path), before);

    // A table kept without a rowid is kept by its primary key, which the
    // reader then declares.
    db::Reads byKey = kReads;
    byKey[0].mayLackRowid = true;
    byKey[0].keys = {{QStringLiteral("crafted_key")}};
    auto keyed = db::Database::openUntrusted(path, ";pwd=dozoruz", byKey);
    ASSERT_TRUE(keyed.ok()) << keyed.error().text.toStdString();
    auto count = keyed->recordCount("t");
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(*count, 2000);
}

// A definition that calls a function no program has is refused by its table
// before anything is read, wherever the definition stands: the engine would
// trip on it at the first reading or writing that works it out (an index, a
// default, a generated column), or silently drop it (a CHECK). Defaults and
// indexes that call the engine's functions or ours, or that take a
// double-quoted text for a text as older files may, are taken.
TEST_F(UntrustedDatabaseTest, RefusesADefinitionCallingAFunctionNoProgramHas)
{
    const struct
    {
        const char* name;
        const char* definition;
    } cases[] = {
        {"an index", "CREATE TABLE x (a TEXT); CREATE INDEX xi ON x (lower(a))"},
        {"a partial index",
         "CREATE TABLE x (a TEXT); CREATE INDEX xi ON x (a) WHERE lower(a) > ''"},
        {"a CHECK", "CREATE TABLE x (a TEXT CHECK (lower(a) <> 'q'))"},
        {"a default", "CREATE TABLE x (a TEXT DEFAULT (lower('A')))"},
        {"a generated column", "CREATE TABLE x (a TEXT, b TEXT AS (lower(a)))"},
        {"a stored generated column", "CREATE TABLE x (a TEXT, b TEXT AS (lower(a)) STORED)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDownload(QStringLiteral("function%1.ktd").arg(&c - cases));
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.executeScript(c.definition).ok());
            ASSERT_TRUE(database.execute("INSERT INTO x (a) VALUES ('A')").ok());
            ASSERT_EQ(callUnknownFunction(database, "x"), QString());
        }
        const QByteArray before = bytesOf(path);
        const Deadline deadline(std::chrono::seconds(60), c.name);
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, db::UnrecognizedFormat);
        EXPECT_EQ(opened.error().text,
                  "データベース '" + path +
                      "' のテーブル 'x' は関数 'zz_evil' を使っているため使用できません。");
        EXPECT_EQ(bytesOf(path), before);
    }

    const QString path = makeDownload("functions.ktd");
    {
        db::Database database = writable(path);
        ASSERT_TRUE(database
                        .executeScript("CREATE TABLE x (a TEXT DEFAULT 'zz', "
                                       "b TEXT DEFAULT (lower('A')));"
                                       "CREATE INDEX xv ON x (val(a)) WHERE vbcontains(a, 'q');"
                                       "PRAGMA writable_schema = ON;"
                                       "UPDATE sqlite_schema SET sql = replace(sql, '''zz''', "
                                       "'\"zz\"') WHERE name = 'x';"
                                       "PRAGMA writable_schema = OFF;")
                        .ok());
    }
    const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
    EXPECT_TRUE(opened.ok()) << opened.error().text.toStdString();
}

// The program writes its tables by its own rules, and no table of its files
// holds rows to more: a CHECK (made of the engine's own functions), a
// foreign key, a generated column or STRICT typing would make its writes
// fail later, in the engine's words and naming no file. Such a table is
// refused by name; the word CHECK in a name, a text or a comment is none.
TEST_F(UntrustedDatabaseTest, RefusesATableHoldingItsRowsToMoreThanTheSystemDoes)
{
    const struct
    {
        const char* name;
        const char* definition;
        const char* carried; // empty: taken
    } cases[] = {
        {"a column's CHECK", "CREATE TABLE x (a TEXT CHECK (length(a) < 5))",
         "チェック制約（CHECK）"},
        {"a table's CHECK", "CREATE TABLE x (a TEXT, CONSTRAINT c check(a IS NOT 'q'))",
         "チェック制約（CHECK）"},
        {"a foreign key",
         "CREATE TABLE p (k TEXT PRIMARY KEY); CREATE TABLE x (a TEXT REFERENCES p (k))",
         "外部キー制約"},
        {"a generated column", "CREATE TABLE x (a TEXT, b TEXT AS (upper(a)))", "生成列 'b'"},
        {"STRICT typing", "CREATE TABLE x (a TEXT) STRICT", "値の型の制約（STRICT）"},
        {"the word elsewhere",
         "CREATE TABLE x (\"check\" TEXT, [CHECK2] TEXT, `check3` TEXT DEFAULT 'CHECK', -- CHECK\n"
         "b /* CHECK (b) */ TEXT, checked TEXT)",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDownload(QStringLiteral("constraint%1.jkd").arg(&c - cases));
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.executeScript(c.definition).ok());
        }
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        if (!*c.carried) {
            EXPECT_TRUE(opened.ok()) << opened.error().text.toStdString();
            continue;
        }
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, db::UnrecognizedFormat);
        EXPECT_EQ(opened.error().text, "データベース '" + path + "' のテーブル 'x' には" +
                                           QString::fromUtf8(c.carried) +
                                           "があるため使用できません。");
    }
}

// The program writes each table by the keys the system's own files declare
// on it: another unique key (an index, a UNIQUE constraint, a primary key of
// other columns, an INTEGER PRIMARY KEY) would refuse those writes later as
// duplicates, naming no file. It is refused by name. A key that holds every
// column of a declared one, compared as written, is no stricter and is
// taken, as is any key of a table the reader does not read.
TEST_F(UntrustedDatabaseTest, RefusesAUniqueKeyTheSystemDoesNotDeclare)
{
    db::Reads reads = kReads;
    reads.append(
        {QStringLiteral("k"),
         {{QStringLiteral("a"), 10}, {QStringLiteral("b"), 10}, {QStringLiteral("c"), 10}}});
    reads.last().keys = {{QStringLiteral("a"), QStringLiteral("b")}};
    const struct
    {
        const char* name;
        const char* definition;
        const char* carried; // empty: taken
    } cases[] = {
        {"the declared key", "CREATE TABLE k (a TEXT, b TEXT, c TEXT, PRIMARY KEY (a, b))", ""},
        {"the declared key as an index",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (B, A)", ""},
        {"a wider key",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (c, b, a)", ""},
        {"a plain index", "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE INDEX ki ON k (c)", ""},
        {"a key of an unread table",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX li ON log (b)", ""},
        {"another column",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (c)",
         "一意のインデックス 'ki'"},
        {"a narrower key",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (a)",
         "一意のインデックス 'ki'"},
        {"a key blind to case",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (a COLLATE NOCASE, "
         "b)",
         "一意のインデックス 'ki'"},
        {"a partial key of another column",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ki ON k (c) WHERE c > ''",
         "一意のインデックス 'ki'"},
        {"a UNIQUE constraint", "CREATE TABLE k (a TEXT, b TEXT, c TEXT UNIQUE)",
         "一意制約（UNIQUE）"},
        {"another primary key", "CREATE TABLE k (a TEXT, b TEXT, c TEXT PRIMARY KEY)",
         "主キー（PRIMARY KEY）"},
        {"another INTEGER PRIMARY KEY", "CREATE TABLE k (a TEXT, b TEXT, c INTEGER PRIMARY KEY)",
         "主キー（PRIMARY KEY）"},
        {"a key on a table of no declared key",
         "CREATE TABLE k (a TEXT, b TEXT, c TEXT); CREATE UNIQUE INDEX ui ON u (名称)",
         "一意のインデックス 'ui'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeDownload(QStringLiteral("key%1.jkd").arg(&c - cases));
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.executeScript(c.definition).ok());
        }
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", reads);
        if (!*c.carried) {
            EXPECT_TRUE(opened.ok()) << opened.error().text.toStdString();
            continue;
        }
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, db::UnrecognizedFormat);
        const QString table = QString::fromUtf8(c.name).contains(u"no declared") ? "u" : "k";
        EXPECT_EQ(opened.error().text, "データベース '" + path + "' のテーブル '" + table +
                                           "' には" + QString::fromUtf8(c.carried) +
                                           "があるため使用できません。");
    }
}

// A value is held to the bytes its field takes in code page 932: one byte an
// ASCII or half-width katakana character, two any other.
TEST_F(UntrustedDatabaseTest, RefusesAValueLongerThanItsFieldHolds)
{
    const struct
    {
        QString value;
        bool fits;
    } cases[] = {
        {QString(10, u'x'), true},  {QString(11, u'x'), false},
        {QString(10, u'ｱ'), true},  {QString(11, u'ｱ'), false},
        {QString(5, u'鉄'), true},  {QStringLiteral("鉄鉄鉄鉄鉄x"), false},
        {QString(6, u'鉄'), false}, {QString(), true},
    };
    const QString path = makeDownload("Tan.ktd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.execute("UPDATE u SET 名称 = ?", {c.value}).ok());
        }
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        EXPECT_EQ(opened.ok(), c.fits);
        if (!c.fits) {
            EXPECT_EQ(opened.error().number, db::FieldTooSmall);
            EXPECT_EQ(opened.error().text, "データベース '" + path +
                                               "' のテーブル 'u' のフィールド '名称' "
                                               "に長すぎる値があります（10バイトまで）。");
        }
    }

    // A number column with text in it, and a Null, are held to their limits
    // too.
    {
        db::Database database = writable(path);
        ASSERT_TRUE(database.execute("UPDATE u SET 名称 = NULL").ok());
        ASSERT_EQ(fillColumn(database, "t", "n", 41), QString());
    }
    const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().text.contains("フィールド 'n'"));
}

// A value of megabytes is refused by its field at once, without
// being loaded: the engine refuses to load it at all, and the field is still
// named whichever column of the row holds it.
TEST_F(UntrustedDatabaseTest, RefusesAHugeValueWithoutLoadingIt)
{
    for (const char* column : {"a", "名称"}) {
        SCOPED_TRACE(column);
        const QString path = makeDownload(QStringLiteral("huge_%1.ktd").arg(column));
        {
            db::Database database = writable(path);
            ASSERT_TRUE(database.execute("DELETE FROM t WHERE rowid > 1").ok());
            ASSERT_EQ(fillColumn(database, "t", column, 3'000'000), QString());
        }
        const Deadline deadline(std::chrono::seconds(60), "a huge value");
        const auto opened = db::Database::openUntrusted(path, ";pwd=dozoruz", kReads);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, db::FieldTooSmall);
        EXPECT_TRUE(opened.error().text.contains(QStringLiteral("フィールド '%1'").arg(column)))
            << opened.error().text.toStdString();
    }
}

TEST_F(UntrustedDatabaseTest, RefusesADamagedFileAWrongPasswordAndAFileThatIsNoDatabase)
{
    const QString path = makeDownload("Tan.ktd");
    EXPECT_EQ(db::Database::openUntrusted(path, ";pwd=other", kReads).error().number,
              db::InvalidPassword);

    // A page in the middle overwritten: refused before anything is handed
    // over.
    const auto opened = db::Database::openUntrusted(damagedCopy(path), ";pwd=dozoruz", kReads);
    EXPECT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().text.isEmpty());

    QFile page(pathOf("page.ktd"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Service unavailable</body></html>");
    page.close();
    EXPECT_FALSE(db::Database::openUntrusted(pathOf("page.ktd"), ";pwd=dozoruz", kReads).ok());
}

// A file from outside attached to a connection of our own is checked whole
// first, and from then on the connection runs none of the views and triggers
// of any of its schemas.
TEST_F(UntrustedDatabaseTest, AnAttachedFileFromOutsideIsCheckedAndRunsNothingItDeclares)
{
    const QString path = makeDownload("Tan.ktd");
    auto own = db::Database::create(pathOf("own.qe5"), "dozoruz");
    ASSERT_TRUE(own.ok());
    ASSERT_TRUE(own->executeScript("CREATE TABLE mine (a TEXT);"
                                   "CREATE TABLE seen (a TEXT);"
                                   "CREATE TRIGGER tr AFTER INSERT ON mine BEGIN "
                                   "INSERT INTO seen VALUES ('ran'); END;")
                    .ok());

    EXPECT_EQ(own->attachUntrusted(damagedCopy(path), "ss", ";pwd=dozoruz", kReads).number,
              SQLITE_CORRUPT);
    EXPECT_EQ(own->attachUntrusted(path, "ss", ";pwd=other", kReads).number, db::InvalidPassword);
    EXPECT_EQ(own->attachUntrusted(path, "ss", ";pwd=dozoruz", {{"missing", {}}}).number,
              db::TableNotFound);

    ASSERT_TRUE(own->attachUntrusted(path, "ss", ";pwd=dozoruz", kReads).ok());
    auto count = own->prepare("SELECT count(*) FROM ss.t");
    ASSERT_TRUE(count.ok());
    ASSERT_TRUE(count->next());
    EXPECT_EQ(count->integer(0), 2000);
    ASSERT_TRUE(own->execute("INSERT INTO main.mine SELECT a FROM ss.t LIMIT 1").ok());
    auto ran = own->prepare("SELECT count(*) FROM main.seen");
    ASSERT_TRUE(ran.ok());
    ASSERT_TRUE(ran->next());
    EXPECT_EQ(ran->integer(0), 0);
}

} // namespace
