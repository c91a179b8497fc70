#pragma once

#include "../core/CorvanFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"

#include <QApplication>
#include <QDialog>
#include <QVariantList>

#include <gtest/gtest.h>

// With VRK_HOLD_DIALOG naming the dialog's objectName, the dialog stays open
// (modal) until it is closed by hand, for a look at it in a real display.
inline void holdForLook(QDialog& dialog)
{
    if (qEnvironmentVariable("VRK_HOLD_DIALOG") != dialog.objectName())
        return;
    dialog.hide();
    dialog.exec();
}

// A Tan.jkd with a small classification, conditional tables filed at several
// depths and one numeric formula table, in a fresh program state with the
// scripted message service.
class JktUiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        const QList<QStringList> rows{
            {"土工", "掘削", "バックホウ", "標準"},
            {"土工", "掘削", "バックホウ", "小型"},
            {"土工", "掘削", "人力", ""},
            {"土工", "盛土", "", ""},
            {"舗装", "", "", ""},
        };
        qint32 order = 0;
        for (const QStringList& r : rows)
            exec("INSERT INTO 工種分類 VALUES (?1, ?2, ?3, ?4, ?5)",
                 {++order, r[0], r[1], r[2], r[3]});
        table(1, {"土工", "", "", ""}, "土工一般", "規格Ａ", 1, "");
        table(2, {"土工", "掘削", "バックホウ", "標準"}, "掘削", "標準", 1, "");
        table(3, {"土工", "掘削", "バックホウ", "標準"}, "掘削", "硬土", 2, "ab12");
        table(4, {"土工", "掘削", "", ""}, "掘削共通", "", 1, "");
        exec("INSERT INTO 数値式タイトル (管理番号, 表タイトル, 大分類, 中分類, 小分類, 細分類, "
             "ツリー表示順, ヘッダ項目有無, ヘッダ項目数, 行項目数, 列項目数) "
             "VALUES (1, '土量表', '土工', '掘削', 'バックホウ', '標準', 1, 0, 1, 1, 1)");
    }

    void exec(const char* sql, const QVariantList& values = {})
    {
        const db::Error e = db_.execute(QString::fromUtf8(sql), values);
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    }

    void table(qint32 kno, const QStringList& path, const char* name, const char* spec,
               qint32 order, const char* code)
    {
        exec("INSERT INTO 条件単価表ヘッダ (管理番号, 大分類, 中分類, 小分類, 細分類, 名称, 規格, "
             "ツリー表示順, 対応コード) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
             {kno, path[0], path[1], path[2], path[3], QString::fromUtf8(name),
              QString::fromUtf8(spec), order, QString::fromUtf8(code)});
    }

    ProgramState state_;
    ScriptedMessages messages_;
    QString path_;
    db::Database db_;
};
