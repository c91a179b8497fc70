#pragma once

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

// The shipped starter folders (Kisotan, Sekotan, Corvan) as the working
// folders of the program, their tables loaded as at start-up.
class StarterFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::InitJktCom();
        const QString failed = CorvanFixture::makeStarterFolders(state_.folders().workDir());
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        jkd_ = JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
        CorvanSub::LoadSonryoTable();
        CorvanSub::LoadKihonUntenList();
    }

    // A connection of the test's own to the working Tan.jkd.
    db::Database open() const
    {
        db::Database d;
        QString description;
        EXPECT_EQ(jktdb::open(jkd_, d, &description), 0) << description.toStdString();
        return d;
    }

    void exec(const QString& sql) const
    {
        db::Database d = open();
        const db::Error e = d.execute(sql);
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    }

    // The machine-loss and operating-cost tables, row by row.
    QStringList rows(const QString& sql) const
    {
        QStringList out;
        db::Database d = open();
        auto q = d.prepare(sql);
        EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
        if (!q)
            return out;
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < q->columnCount(); ++i)
                cells << q->text(i);
            out << cells.join(u'|');
        }
        return out;
    }

    ProgramState state_;
    QString jkd_;
};
