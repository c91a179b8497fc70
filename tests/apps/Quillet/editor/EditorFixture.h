#pragma once

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

// The starter folder as the working conditional folder: table 1 掘削
// (土工/掘削工, two method conditions, all six row kinds), 2 コンクリート打設,
// 3 土砂運搬, 4 小型構造物; numeric tables 1 (paged) and 2.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::InitJktCom();
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        path_ = JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
                                  VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        CorvanSub::LoadKosyuBunrui();
    }

    // The editor opened for the class 土工/掘削工.
    QuilletWindows::JktEditRequest request(int mode, qint32 kno = 0) const
    {
        QuilletWindows::JktEditRequest r;
        r.mode = mode;
        r.kno = kno;
        r.bunrui = {QStringLiteral("土工"), QStringLiteral("掘削工"), {}, {}};
        r.treeDispNo = 2;
        r.dbName = path_;
        r.kohoJoken = std::make_shared<ClsKohoJoken>();
        return r;
    }

    ProgramState state_;
    db::Database db_;
    QString path_;
};

// The texts of columns 1 to lastCol that their columns are too narrow for.
inline QStringList cutTexts(const Grid* grid, int lastCol)
{
    const QFontMetrics metrics(grid->font());
    QStringList cut;
    for (int col = 1; col <= lastCol; ++col)
        for (int r = 1; r <= grid->maxRows(); ++r)
            if (grid->columnWidth(col - 1) <
                metrics.horizontalAdvance(grid->text(col, r)) + grid->cellPadding())
                cut << grid->text(col, r);
    return cut;
}
