#pragma once

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Two conditional folders for the merges, each with an empty Tan.jkd made
// from the shipped schema: the source "src" and the program's own "Corvan"
// (the current conditional folder), and a folder "empty" without one.
class MergeFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work_ = state_.folders().workDir();
        for (const char* folder : {"/src", "/Corvan", "/empty"})
            QDir().mkpath(work_ + QString::fromLatin1(folder));
        sourcePath_ = work_ + QStringLiteral("/src/Tan.jkd");
        targetPath_ = work_ + QStringLiteral("/Corvan/Tan.jkd");
        QString error;
        source_ = CorvanFixture::make(sourcePath_, {QStringLiteral("Tan.jkd.sql")},
                                      VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(source_.isOpen()) << error.toStdString();
        target_ = CorvanFixture::make(targetPath_, {QStringLiteral("Tan.jkd.sql")},
                                      VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(target_.isOpen()) << error.toStdString();
        JKTEditCom::CurCorvanFol = work_ + QStringLiteral("/Corvan");
    }

    // The source made again from the schema, empty.
    void remakeSource()
    {
        source_.close();
        QFile::remove(sourcePath_);
        QString error;
        source_ = CorvanFixture::make(sourcePath_, {QStringLiteral("Tan.jkd.sql")},
                                      VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(source_.isOpen()) << error.toStdString();
    }

    // The first value of a query on the target, "" when none.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        auto q = target_.prepare(sql);
        if (!q)
            return QStringLiteral("?");
        q->bindAll(values);
        return q->next() ? q->text(0) : QString();
    }
    qint64 count(const QString& sql) { return text(sql).toLongLong(); }

    ProgramState state_;
    QString work_;
    QString sourcePath_;
    QString targetPath_;
    db::Database source_;
    db::Database target_;
};
