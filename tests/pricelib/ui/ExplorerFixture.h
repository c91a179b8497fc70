/*
 * Writes a small price library to disk while the fixture is constructed: the folders first, then
 * the CP932 text files, then the databases, each built from a schema script followed by literal
 * rows. Tests find the files through the path helpers, which build on base_, and reach the
 * databases through open, which uses the password they were created with. Setup failures are
 * recorded as test failures inside the helpers and are not thrown. The table of sets can be
 * rewritten later with writeSets, which replaces the one written here.
 */
#pragma once

#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>
#include "SourceTree.h"

// A set of unit-price folders with a few prices, the system and client files
// the explorer checks for, and a set-unit-price table naming the folders.
//
// Basic: T1, T2 (labour), U1 (material), S1 (price book), Z1 (market), V1, and
// T1 again in generation 1. Construction: A1 with rows T1, U1 and A2; A2 with
// row V1; B1 with row T2. The conditional tables use A1 and U2 (a code no
// price has), Q100 and 5.
class ExplorerFixture
{
public:
    // Shared by makeDb and open, so a database made here can be opened again here; the connect
    // string wraps it as ;pwd=.
    static constexpr const char* Password = "dozoruz";

    // An empty root puts the tree into the fixture's own work folder, otherwise it goes into the
    // given one. A failed ASSERT in writeText or makeDb leaves just that helper: the constructor
    // goes on with its next step, and the test counts as failed.
    explicit ExplorerFixture(const QString& root = {})
    {
        base_ = root.isEmpty() ? folders_.workDir() : root;
        // The folders must come first, because QFile creates a missing file but no missing folder.
        // mkpath also accepts folders that are already there, so a prepared root can be passed.
        for (const char* folder : {"Kisotan", "Sekotan", "Corvan", "Corvan2", "Sys", "Cli"})
            QDir(base_).mkpath(QString::fromLatin1(folder));
        // The [CodeTable] keys are the letters that the codes inserted below begin with; a price
        // with a new letter needs its key here too.
        writeText(QStringLiteral("Sys/Vrk.ini"),
                  u"[System]\r\n基礎単価コード最低桁数=8\r\n\r\n[CodeTable]\r\nS=建設物価\r\n"
                  u"T=労務\r\nU=資材\r\nV=機械運転\r\nZ=市場単価\r\nA=土工\r\nB=コンクリート工\r\n");
        writeText(QStringLiteral("Sys/Bunrui.tb"), u"");
        writeText(QStringLiteral("Cli/vrk5cli.ini"), u"[既定値2]\r\n階層深さ=3\r\n");
        writeText(QStringLiteral("Cli/TaniMei.tb"), u"m3\r\n");
        writeText(QStringLiteral("Cli/Tekiyo.tb"), u"\r\n");
        writeSets({{QStringLiteral("標準"), QStringLiteral("Corvan")},
                   {QStringLiteral("別条件"), QStringLiteral("Corvan2")}});

        // T1 stands in the table twice, told apart by 単価管理番号: a query that leaves the generation
        // out finds both 24400 and 1 for the same code. Prices are text, among them a zero and the
        // fraction 43500.5.
        makeDb(QStringLiteral("Kisotan/Tan.ktd"), {QStringLiteral("unitprice/Tan.ktd.sql")},
               QStringLiteral(
                   "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 摘要) VALUES"
                   " (0, 'T1', '0101', '普通作業員', '', '人', '24400', '東京'),"
                   " (0, 'T2', '0102', '特殊作業員', '', '人', '30700', ''),"
                   " (0, 'U1', '0201', '生コンクリート', '18-8-40', 'm3', '17600', ''),"
                   " (0, 'S1', '0101', '建設物価の単価', '', 'm', '1234567', ''),"
                   " (0, 'Z1', '0301', '市場単価', '', 'm2', '0', ''),"
                   " (0, 'V1', '0301', 'バックホウ運転', '0.8m3', '日', '43500.5', 'サンプル値'),"
                   " (1, 'T1', '0101', '旧版', '', '人', '1', '');"));
        // Prices and totals are text that may hold thousands separators, such as '23,610', so they
        // need cleaning before arithmetic. 行番号 starts at 1 again under each parent code. Row 4 of
        // A1 has an empty code, a line that points to no price, and A1 reaches V1 through A2, two
        // levels down.
        makeDb(QStringLiteral("Sekotan/Tan.std"), {QStringLiteral("unitprice/Tan.std.sql")},
               QStringLiteral(
                   "INSERT INTO D_施工単価H (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 数量, 総額) VALUES"
                   " (0, 'A1', '01', '掘削', 'バックホウ', 'm3', '371.4', '100', '37,143'),"
                   " (0, 'A2', '02', '運転', '', '日', '43,500', '1.23456', '43,500'),"
                   " (0, 'B1', '01', 'コンクリート打設', '', 'm3', '23,610', '10', '236,190');"
                   "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード, 名称, 単位, 数量) VALUES"
                   " (0, 1, 'A1', 'T1', '普通作業員', '人', '1'),"
                   " (0, 2, 'A1', 'U1', '生コンクリート', 'm3', '2'),"
                   " (0, 3, 'A1', 'A2', '運転', '日', '0.5'),"
                   " (0, 4, 'A1', '', '雑材料', '式', '1'),"
                   " (0, 1, 'A2', 'V1', 'バックホウ運転', '日', '1'),"
                   " (0, 1, 'B1', 'T2', '特殊作業員', '人', '1');"));
        // The codes are spread over three tables, with A1 twice in the first. A scan that reads
        // just one table misses U2 or 5, and one that does not fold duplicates meets A1 twice.
        const QString jkdRows = QStringLiteral(
            "INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 単価コード) VALUES (1, 1, 'A1'),"
            " (1, 2, 'A1'), (1, 3, 'Q100');"
            "INSERT INTO 基本運転データ (基本運転コード, 単価コード) VALUES ('K1', 'U2');"
            "INSERT INTO 条件単価表単価選択 (管理番号, 行管理番号, 単価コード) VALUES (1, 1, '5');");
        makeDb(QStringLiteral("Corvan/Tan.jkd"), {QStringLiteral("conditional/Tan.jkd.sql")},
               jkdRows);
        // These rows go into a table that the first set's rows do not touch, and B1 is not among
        // the first set's codes: finding B1 shows that the second folder was read.
        makeDb(QStringLiteral("Corvan2/Tan.jkd"), {QStringLiteral("conditional/Tan.jkd.sql")},
               QStringLiteral("INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, 単価コード) "
                              "VALUES (1, 1, 'B1'), (1, 2, 'A1');"));
    }

    // Joins the two parts without looking at the disk, so it also names files still to be made.
    [[nodiscard]] QString path(const QString& relative) const { return base_ + u'/' + relative; }
    [[nodiscard]] QString ktd() const { return path(QStringLiteral("Kisotan/Tan.ktd")); }
    [[nodiscard]] QString std_() const { return path(QStringLiteral("Sekotan/Tan.std")); }
    [[nodiscard]] QString jkd() const { return path(QStringLiteral("Corvan/Tan.jkd")); }
    [[nodiscard]] QString sini() const { return path(QStringLiteral("Sys/Vrk.ini")); }
    [[nodiscard]] QString cini() const { return path(QStringLiteral("Cli/vrk5cli.ini")); }
    [[nodiscard]] QString tinf() const { return path(QStringLiteral("Cli/TanFol.inf")); }

    // Replaces the whole file. Line ends are written as given, because the Text flag is not set,
    // so callers spell out \r\n themselves.
    void writeText(const QString& relative, QStringView text) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text::toCp932(text.toString()));
    }

    // Rows of TanFol.inf: title and conditional folder, sharing Sekotan and
    // Kisotan.
    void writeSets(const QList<std::pair<QString, QString>>& sets) const
    {
        QString text;
        int no = 1;
        for (const auto& [title, corvan] : sets) {
            // The first arg fills both places of %1, and the four-argument call then fills %2 to
            // %5 in one pass, so a percent sign in a title is not taken for a placeholder. The
            // first default row starts 1,1,"標準" and goes on with the three folders.
            text += QStringLiteral("%1,%1,\"%2\",\"%3\",\"%4\",\"%5\"\r\n")
                        .arg(no++)
                        .arg(title, path(corvan), path(QStringLiteral("Sekotan")),
                             path(QStringLiteral("Kisotan")));
        }
        writeText(QStringLiteral("Cli/TanFol.inf"), text);
    }

    // After a failure the error is recorded and a default-constructed Database comes back, so the
    // caller keeps running and later checks may fail as a consequence.
    static db::Database open(const QString& file, bool readOnly = false)
    {
        const QString connect = QStringLiteral(";pwd=") + QLatin1String(Password);
        auto opened = readOnly ? db::Database::openReadOnly(file, connect)
                               : db::Database::open(file, connect);
        EXPECT_TRUE(opened.ok()) << opened.error().text.toStdString();
        return opened.ok() ? std::move(*opened) : db::Database();
    }

    // The codes whose used flag is set, in code order.
    static QStringList flagged(db::Database& database, const QString& table)
    {
        QStringList codes;
        // The table name is put into the text because SQL takes no bound parameter for an
        // identifier. DISTINCT folds a code flagged in several generations into one entry.
        auto query = database.prepare(
            QStringLiteral("SELECT DISTINCT コード FROM %1 WHERE 使用フラグ <> 0 ORDER BY コード")
                .arg(table));
        EXPECT_TRUE(query.ok());
        // A query that failed to prepare is not stepped; the list then stays empty beside the
        // failed expectation.
        while (query && query->next())
            codes.append(query->text(0));
        return codes;
    }

private:
    // An unreadable script and an empty one both give an empty string, which makeDb reports under
    // the script's name.
    static QString script(const QString& name)
    {
        QFile file(shippedData(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs the scripts before the rows, since the inserts need the tables. The first failure ends
    // the method, so rows are not inserted into a half-built schema.
    void makeDb(const QString& relative, const QStringList& scripts, const QString& rows) const
    {
        auto created = db::Database::create(path(relative), QLatin1String(Password));
        ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
        for (const QString& name : scripts) {
            const QString sql = script(name);
            ASSERT_FALSE(sql.isEmpty()) << name.toStdString();
            ASSERT_TRUE(created->executeScript(sql).ok()) << name.toStdString();
        }
        const db::Error error = created->executeScript(rows);
        ASSERT_TRUE(error.ok()) << error.text.toStdString();
    }

    TestFolders folders_;
    // Root of the whole tree. The constructor sets it before anything else, because path and
    // through it the later steps depend on it.
    QString base_;
};
