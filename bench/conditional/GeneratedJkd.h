/*
 * Builds the database on the first call of Generated::instance() and hands out its folder and
 * path; callers open the file themselves. The constructor creates the file, runs the schema script
 * and fills the tables in one transaction through prepared statements. Any error ends the program
 * through qFatal, so no benchmark runs on a half-filled database. The content follows from the
 * loop counters alone and is the same in each run, which lets the benchmarks name tables and paths
 * by number.
 */
#pragma once

// A generated Tan.jkd of the size the benchmarks of the conditional unit
// prices and of the table editor program measure on, made once per run.

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

namespace generated_jkd {

// The benchmarks check their results against these sizes and derive table numbers from them, so a
// change here must be followed there.
constexpr int Tables = 5000;
constexpr int RowsPerTable = 20;
constexpr int ChoicesPerRow = 5;
constexpr int VariablesPerTable = 10;
// The classification path used by the window benchmarks holds for 2000: another value moves
// 小分類1999 away from 大分類19.
constexpr int ClassificationRows = 2000;
constexpr int NumericTables = 1000;
constexpr int MachineRows = 5000;

// Inline because the header is included by more than one source file.
inline void check(const db::Error& e)
{
    if (!e.ok())
        qFatal("generating Tan.jkd: %s", qUtf8Printable(e.text));
}

// The generated database, made once for all benchmarks of the run.
class Generated
{
public:
    static Generated& instance()
    {
        static Generated generated;
        return generated;
    }

    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.path() + QStringLiteral("/Tan.jkd"); }

private:
    Generated()
    {
        // Possible here because dir_ is a member and so is already constructed when the
        // constructor body runs.
        auto created = db::Database::create(path(), VrkDBIO::SharedPassword());
        if (!created)
            qFatal("cannot create Tan.jkd");
        // The transaction and the statements below are declared after created, so they are
        // destroyed before the database they belong to.
        db::Database& d = *created;
        QFile schema(QStringLiteral(VRK_SOURCE_DIR "/data/conditional/Tan.jkd.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            qFatal("schema missing");
        check(d.executeScript(QString::fromUtf8(schema.readAll())));
        auto t = d.transaction();
        if (!t)
            qFatal("no transaction");
        auto header = d.prepare(QStringLiteral("INSERT INTO 条件単価表ヘッダ VALUES (?1, ?2, '', "
                                               "'', ?3, ?4, '規格', 'm3', 100, '', ?5, "
                                               "1, '施工条件', 2, ?6, '01')"));
        auto condition =
            d.prepare(QStringLiteral("INSERT INTO 条件単価表工法条件 VALUES (?1, ?2, ?3, ?4)"));
        // ?2 stands in two columns, so the row number is bound once and stored twice.
        auto row = d.prepare(QStringLiteral(
            "INSERT INTO 条件単価表明細 VALUES (?1, ?2, ?2, ?3, ?4, '名称', '規格', '人', '○', "
            "'a*2', ?5, '')"));
        auto choice = d.prepare(QStringLiteral(
            "INSERT INTO 条件単価表単価選択 VALUES (?1, ?2, ?3, ?4, '選択', '規格')"));
        auto operation = d.prepare(
            QStringLiteral("INSERT INTO 条件単価表運転単価 VALUES (?1, ?2, ?3, 'b*1.5', ?4)"));
        auto variable = d.prepare(QStringLiteral("INSERT INTO 条件単価表変数 VALUES (?1, ?2, ?2, "
                                                 "101, '条件', 0, '', ?3, '', 1, 0, 0, 0, "
                                                 "?4, '')"));
        auto formula = d.prepare(
            QStringLiteral("INSERT INTO 条件単価表式選択 VALUES (?1, ?2, ?3, '選択肢', ?4)"));
        for (int k = 1; k <= Tables; ++k) {
            // Table 25 comes under 大分類05 and 中分類25, table 5000 under 大分類00 and 中分類0.
            const QString d1 = QStringLiteral("大分類%1").arg(k % 20, 2, 10, QLatin1Char('0'));
            header->bindAll({d1, QStringLiteral("中分類%1").arg(k % 100), k,
                             QStringLiteral("条件単価%1").arg(k), k,
                             QStringLiteral("A%1").arg(k, 9, 10, QLatin1Char('0'))});
            check(header->exec());
            for (int j = 1; j <= 2; ++j) {
                // Row number 0 marks a condition of the whole table; the loop below stores those
                // of the single rows under r, which starts at 1.
                condition->bindAll({k, 0, j, QStringLiteral("条件%1").arg(j)});
                check(condition->exec());
            }
            for (int r = 1; r <= RowsPerTable; ++r) {
                // Kinds 1 to 6 in turn; with 20 rows the cycle breaks off at kind 2. Kinds 2 and 6
                // get choices, 3 and 6 operations: 7 rows with 35 choices and 6 rows with 30
                // operations per table.
                const int kind = (r - 1) % 6 + 1;
                const bool choices = kind == 2 || kind == 6;
                const bool operations = kind == 3 || kind == 6;
                row->bindAll({k, r, kind, QStringLiteral("T%1").arg(r, 9, 10, QLatin1Char('0')),
                              choices ? ChoicesPerRow : 0});
                check(row->exec());
                for (int j = 1; j <= 2; ++j) {
                    condition->bindAll({k, r, j, QStringLiteral("a*%1").arg(j)});
                    check(condition->exec());
                }
                // The flag in the loop condition skips the loop for kinds without choices, whose
                // row stores a choice count of 0.
                for (int c = 1; choices && c <= ChoicesPerRow; ++c) {
                    choice->bindAll(
                        {k, r, c, QStringLiteral("U%1").arg(c, 9, 10, QLatin1Char('0'))});
                    check(choice->exec());
                }
                for (int c = 0; operations && c < ChoicesPerRow; ++c) {
                    operation->bindAll(
                        {k, r, QStringLiteral("QS%1").arg(c, 8, 10, QLatin1Char('0')), c});
                    check(operation->exec());
                }
            }
            for (int v = 1; v <= VariablesPerTable; ++v) {
                variable->bindAll({k, v, QStringLiteral("v%1").arg(v), ChoicesPerRow});
                check(variable->exec());
                for (int c = 1; c <= ChoicesPerRow; ++c) {
                    formula->bindAll({k, v, c, QString::number(c)});
                    check(formula->exec());
                }
            }
        }
        // The integer division puts rows 1 to 99 under 大分類00, 100 to 199 under 大分類01, and row 2000
        // alone under 大分類20. Five neighbouring rows share a 中分類.
        for (int i = 1; i <= ClassificationRows; ++i)
            check(d.execute(QStringLiteral("INSERT INTO 工種分類 VALUES (?1, ?2, ?3, ?4, '')"),
                            {i,
                             QStringLiteral("大分類%1")
                                 .arg(i * 20 / ClassificationRows, 2, 10, QLatin1Char('0')),
                             QStringLiteral("中分類%1").arg(i / 5),
                             QStringLiteral("小分類%1").arg(i)}));
        for (int n = 1; n <= NumericTables; ++n) {
            check(d.execute(
                QStringLiteral("INSERT INTO 数値式タイトル (管理番号, 表タイトル, 大分類, "
                               "ヘッダ項目有無, ヘッダ項目数, 行項目数, 列項目数) VALUES "
                               "(?1, ?2, '大分類01', 1, 2, 3, 4)"),
                {n, QStringLiteral("数値式表%1").arg(n)}));
            // Two pages of four columns and three rows, as the title row states. The value spells
            // its place: page 2, column 3, row 1 holds 231.
            for (int p = 1; p <= 2; ++p)
                for (int c = 1; c <= 4; ++c)
                    for (int r = 1; r <= 3; ++r)
                        check(d.execute(
                            QStringLiteral("INSERT INTO 数値式データ VALUES (?1, ?2, ?3, ?4, ?5)"),
                            {n, p, c, r, QString::number(p * 100 + c * 10 + r)}));
        }
        for (int m = 1; m <= MachineRows; ++m)
            check(d.execute(
                QStringLiteral("INSERT INTO 損料算定表 (コード, 機械名, 規格, 単位, 日区分, "
                               "運転1時間損料, 供用1日損料, 年間標準運転時間, "
                               "年間標準供用日数, 運転1時間換算値, 供用1日換算値) VALUES "
                               "(?1, '機械', '規格', 'ｈ', 0, 3900, 8100, 820, 200, 5880, 24100)"),
                {QStringLiteral("QS%1").arg(m, 8, 10, QLatin1Char('0'))}));
        // One commit for all rows; committing each of the several hundred thousand inserts by
        // itself would make the start far slower.
        check(t->commit());
    }

    // Deletes the folder with the database when the static object is destroyed at exit.
    QTemporaryDir dir_;
};

} // namespace generated_jkd
