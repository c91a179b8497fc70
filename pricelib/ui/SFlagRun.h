#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

// The used flags of the unit prices that conditional unit-price tables use,
// directly or through the rows of construction unit prices down to a depth:
// which sets of folders share the current construction and basic folders, and
// the run that clears every flag and sets the used ones.
class SFlagRun
{
public:
    struct OtherSet
    {
        QString title;
        QString corvanfol;
    };

    // The open basic (Tan.ktd), construction (Tan.std) and conditional
    // (Tan.jkd, read-only) databases.
    db::Database* db0 = nullptr;
    db::Database* db1 = nullptr;
    db::Database* db3 = nullptr;
    // Password of Tan.ktd and of the other sets' conditional databases.
    QString pass;
    QString Tinf;
    qint32 sTandep = 1;

    QString currentTitle;
    QList<OtherSet> others;

    // Reads the set-unit-price table: the set whose three folders are the
    // open ones names the current conditional database, and every other set
    // with the same construction and basic folders is offered. False, after
    // "設定単価が有りません", when no set shares the two folders.
    bool LoadSets();

    // Clears every used flag and sets those of the codes gathered from the
    // current conditional database (when `current`) and the other sets named,
    // as one change of both databases: on any failure every flag stays as it
    // was. The step callback is told each step done, for a progress display.
    // True on success; a failure is reported before returning.
    bool ApplyFlags(bool current, const QStringList& titles,
                    const std::function<void(int done, int total)>& step = {});

    // The number of codes the last run gathered.
    [[nodiscard]] int gathered() const { return gathered_; }

private:
    int gathered_ = 0;
};
