#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace db {
class Database;
}

// Copying basic operating-cost tables (基本運転タイトル with its 基本運転データ
// rows) and machine-loss records (損料算定表) from another Tan.jkd (the
// source, only ever read) into the program's own. Items are identified by
// their code; an item whose code the target has is replaced. Kinds: 1
// operating-cost tables, 2 machine-loss records, 3 both.
class UntenSonryoMerge
{
public:
    struct Entry
    {
        QString code;
        QString meisyo;
        QString kikaku;
        bool ticked = false;
        bool copied = false;
    };

    UntenSonryoMerge(QString sourcePath, QString targetPath);

    [[nodiscard]] const QString& sourcePath() const { return sourcePath_; }

    // Reads the source's lists of the kind, by code. A list without entries
    // counts as a failed read (3021). 0, or the error number with the whole
    // message to show (title 「併合」).
    [[nodiscard]] qint32 Read(int kind, QString& message);

    [[nodiscard]] QList<Entry>& untens() { return untens_; }
    [[nodiscard]] QList<Entry>& sonryos() { return sonryos_; }

    // The run of 実行 with the entries' ticks, questions and messages titled
    // with the caption. True when it ended with 「終了しました」. Marks are
    // cleared whatever the outcome.
    bool Run(int kind, const QString& caption);
    std::function<void(qsizetype done, qsizetype total)> progress;

    // Copies one item in one transaction: the target's rows of the code go,
    // the source's come in, column by column under the names both tables
    // have. 0 or the error number with its text.
    [[nodiscard]] static qint32 CopyItem(db::Database& source, db::Database& target, bool unten,
                                         const QString& code, QString& errorText);

private:
    enum class Outcome { Done, Stopped, Refused };
    Outcome runList(bool unten, bool& askDue, qsizetype& done, qsizetype total,
                    const QString& caption);

    QString sourcePath_;
    QString targetPath_;
    QList<Entry> untens_;
    QList<Entry> sonryos_;
};
