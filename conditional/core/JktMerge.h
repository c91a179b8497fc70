#pragma once

#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <utility>

namespace db {
class Database;
class GroupedWrite;
} // namespace db

// Merging conditional unit-price tables and numeric formula tables from
// another Tan.jkd (the source) into the program's own (the target). The
// source is only ever read. Tables keep their classification; the ones the
// target lacks are created. The windows tick the entries and start the run;
// questions and messages go through the message service.
class JktMerge
{
public:
    using Bunrui = std::array<QString, 4>;

    // The classification nodes of a list of rows: one per distinct prefix, in
    // row order. A table belongs to the node with its four names, compared
    // without regard to case.
    class Nodes
    {
    public:
        void build(const QList<CorvanSub::KosyuBunruiRec>& rows);
        [[nodiscard]] qsizetype indexOf(const Bunrui& bunrui) const;
        [[nodiscard]] qsizetype size() const { return nodes_.size(); }

    private:
        QList<Bunrui> nodes_;
        QHash<QString, qsizetype> index_;
    };

    // A numeric formula table a kind-103 variable names, by its source
    // number.
    struct Ref
    {
        qint32 sourceKno = 0;
        qint32 targetKno = 0;
        QString targetTitle;
    };

    struct JktEntry
    {
        Bunrui bunrui;
        qint32 kno = 0;
        QString meisyo;
        QString kikaku;
        QList<Ref> refs;
        bool ticked = false;
        bool merged = false;
        qint32 targetKno = 0;
    };

    struct SusikiEntry
    {
        Bunrui bunrui;
        qint32 kno = 0;
        QString title;
        bool ticked = false;
        bool merged = false;
        qint32 targetKno = 0;
    };

    JktMerge(QString sourcePath, QString targetPath);

    // The files of a chosen source folder and the program's conditional
    // folder: Ok with both paths, or why they cannot be merged.
    enum class SourceCheck { Ok, SourceMissing, TargetMissing, SameFile };
    [[nodiscard]] static SourceCheck CheckSource(const QString& folder, const QString& corvanFolder,
                                                 QString& sourcePath, QString& targetPath);

    [[nodiscard]] const QString& sourcePath() const { return sourcePath_; }
    [[nodiscard]] const QString& targetPath() const { return targetPath_; }

    // Reads the source's classification and tables and the target's
    // classification. 0, or the error number with the whole message to show
    // (title 「併合」).
    [[nodiscard]] qint32 Read(QString& message);

    [[nodiscard]] QList<JktEntry>& jkts() { return jkts_; }
    [[nodiscard]] QList<SusikiEntry>& susikis() { return susikis_; }
    // False for a classification the target lacks (shown grey; created by
    // the run).
    [[nodiscard]] bool inTarget(const Bunrui& bunrui) const;
    // Ticks a conditional table and every numeric formula table its variables
    // name; unticking leaves those as they are.
    void setJktTicked(qsizetype index, bool ticked);

    // The run of 実行 with the entries' ticks: questions and messages carry
    // the caption as title. True when it ended with 「終了しました」. Marks
    // are cleared whatever the outcome.
    bool Run(bool overwrite, const QString& caption);
    // Called with the items done and the items to do while a run writes.
    std::function<void(qsizetype done, qsizetype total)> progress;

    // Inserts one classification (four names, empty below its level) into
    // the target's rows: nothing when a row has it already; else into a bare
    // row of its parent, after the rows of its parent, or at the end.
    static void InsertKosyu(QList<CorvanSub::KosyuBunruiRec>& rows, const Bunrui& bunrui);
    // Rewrites the target's 工種分類 with the classifications inserted (one
    // transaction) and reloads the target nodes and the program's list. 0 or
    // the error number with its text.
    [[nodiscard]] qint32 AddMissingKosyu(const QList<Bunrui>& missing, QString& errorText);
    // Writes one table under targetKno (-1: a new number, taken inside the
    // write). 0, -1 when the table to overwrite is gone, else the error
    // number.
    [[nodiscard]] qint32 MergeOneJkt(db::Database& source, db::Database& target,
                                     const JktEntry& entry, qint32& targetKno);
    [[nodiscard]] qint32 MergeOneSusiki(db::Database& source, db::Database& target,
                                        const SusikiEntry& entry, qint32& targetKno);

private:
    [[nodiscard]] qint32 readSource(QString& message);
    // Step of the run for one numeric formula table; false stops the run.
    bool mergeSusiki(db::Database& source, db::Database& target, db::GroupedWrite& group,
                     SusikiEntry& entry, bool overwrite, const QString& caption);
    void clearMarks();
    void tick();

    QString sourcePath_;
    QString targetPath_;
    Nodes sourceNodes_;
    Nodes targetNodes_;
    QList<JktEntry> jkts_;
    QList<SusikiEntry> susikis_;
    QHash<qint32, qsizetype> susikiBySource_;
    // The target's tables by 名称 and 規格 and its numeric formula tables by
    // 表タイトル (folded as VBTEXT compares), the first stored one of each,
    // kept up to date while a run writes; without them every check scans
    // the whole table.
    // The same run also keeps, per classification, the largest ツリー表示順
    // of the target's tables and numeric formula tables, and the two files'
    // formats.
    [[nodiscard]] qint32 loadIdentities(db::Database& source, db::Database& target);
    [[nodiscard]] qint32 findTitle(db::Database& target, const QString& title, qint32& kno);
    bool identitiesLoaded_ = false;
    QHash<QString, qint32> jktByName_;
    QHash<QString, qint32> susikiByTitle_;
    // The ツリー表示順 of a header table's rows (条件単価表ヘッダ or
    // 数値式タイトル) by classification, matched as GetNextNoInBunrui matches
    // them, so that the next number in a classification needs no scan; the
    // run keeps it up to date as it writes.
    class TreeNumbers
    {
    public:
        [[nodiscard]] qint32 load(db::Database& database, const QString& table);
        // The number after the largest of the classification, 1 for none;
        // ErrNumberAtLimit, as GetNextNoInBunrui, after 2147483647.
        [[nodiscard]] qint32 next(const Bunrui& bunrui, qint32& number) const;
        // Reads the rows of one 管理番号 again, after a write.
        [[nodiscard]] qint32 reload(db::Database& database, qint32 kno);
        void clear();

    private:
        [[nodiscard]] qint32 read(db::Database& database, const QString& where, qint32 kno);

        QString table_;
        // Each classification's numbers, with how many rows have each.
        QHash<QString, QMap<qint32, int>> byBunrui_;
        QHash<qint32, QList<std::pair<QString, qint32>>> byKno_;
    };
    TreeNumbers jktTrees_;
    TreeNumbers susikiTrees_;
    JKTEditCom::JktFormat sourceFormat_;
    JKTEditCom::JktFormat targetFormat_;
    // The next ツリー表示順 in a classification of the header table, and its
    // record once a table is written there.
    [[nodiscard]] qint32 nextTreeNo(db::Database& target, const QString& table,
                                    const Bunrui& bunrui, qint32& number);
    [[nodiscard]] qint32 noteTreeNo(db::Database& target, const QString& table, qint32 kno);
    qsizetype done_ = 0;
    qsizetype total_ = 0;
};
