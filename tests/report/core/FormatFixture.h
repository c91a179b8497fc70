/*
 * Gives a test a temporary folder, makes format databases in it and supplies a filled FmtRecord to
 * save into them. create() builds a file from a schema, open() returns to an existing one, and
 * both hand the open database to the caller. A step that fails ends the whole test run through
 * qFatal, not just the one test.
 */
#pragma once

#include "platform/db/Database.h"
#include "report/core/OstrelSub.h"

#include <QDir>
#include <QTemporaryDir>

// A format folder of a test's own, and format files made in it.
class FormatFolder
{
public:
    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QString file(const QString& name) const { return dir_.filePath(name + QStringLiteral(".Fmt")); }

    // An empty format with the one-row tables present; schema may be an
    // older one.
    db::Database create(const QString& name, const QString& schema = OstrelSub::SchemaSql()) const
    {
        auto database = db::Database::create(file(name), QStringLiteral("dozoruz"));
        if (!database)
            qFatal("cannot create %s", qPrintable(file(name)));
        check(database->executeScript(schema));
        // Saving needs these rows to be there: without the one in フッター設定 SaveFormatFrom fails with
        // 3021.
        check(database->execute(QStringLiteral("INSERT INTO ヘッダー設定 (HHeight) VALUES (0)")));
        check(database->execute(QStringLiteral("INSERT INTO フッター設定 (HHeight) VALUES (0)")));
        check(database->execute(QStringLiteral("INSERT INTO 表設定２ (TX1) VALUES (0)")));
        return std::move(*database);
    }

    [[nodiscard]] db::Database open(const QString& name) const
    {
        auto database = db::Database::open(file(name), QStringLiteral(";pwd=dozoruz"));
        if (!database)
            qFatal("cannot open %s", qPrintable(file(name)));
        return std::move(*database);
    }

    static void check(const db::Error& e)
    {
        if (!e.ok())
            qFatal("%s", qPrintable(e.text));
    }

    // A format with something in every table.
    static FmtRecord sample()
    {
        FmtRecord f;
        FmtText title;
        title.TText = QStringLiteral("設計書");
        title.TName = QStringLiteral("ＭＳ 明朝");
        title.TSize = 24;
        title.TBold = true;
        title.THPos = 1;
        title.TX = 105;
        // 60.5 has an exact binary form, so a test can compare it with EXPECT_EQ after a round
        // trip.
        title.TY = 60.5f;
        FmtText item = title;
        item.TKbn = 1;
        item.TDatMei = QStringLiteral("工事名");
        item.TColor = 0xFF;
        f.HyoshiText = {title, item};
        f.TankaText = {item};
        FmtGraph box;
        box.GKbn = 1;
        box.GX1 = 20;
        box.GY1 = 30;
        box.GX2 = 190;
        box.GY2 = 40;
        box.GFillStyle = 4;
        box.GDrawWidth = 3;
        box.GDrawStyle = 2;
        f.HyoshiGraph = {box};
        f.Header.HHeight = 5;
        f.Header.HPos = 1;
        f.Header.TName = QStringLiteral("ＭＳ ゴシック");
        f.Header.TSize = 14;
        f.Footer.HHeight = 4;
        f.Footer.TItalic = true;
        const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
        for (int i = 0; i < 8; ++i) {
            FmtHyoSet1& s = f.HyoSet1[i];
            // The eighth column shares position 7 with the seventh and is its lower line; loading
            // puts the upper line first, so both return to their slots.
            s.HyoujiJun = i < 7 ? i + 1 : 7;
            s.KihonMeisyo = QString::fromUtf8(names[i]);
            s.HyoujiMeisyo = QString::fromUtf8(names[i]);
            s.TName = s.dName = QStringLiteral("ＭＳ 明朝");
            s.TSize = s.dSize = 9;
            s.KoumokuHaba = 10 + i;
            s.GedanHyouji = i == 7;
        }
        // The values follow the declaration order of the struct, so a member inserted there shifts
        // the ones behind it.
        f.HyoSet2 = {15, 35, 195, 280, 15, 3, 2, 2, 1, true, 0xE0E0E0, true, 2, true, 1};
        return f;
    }

private:
    // Deletes the folder when the fixture goes, so databases opened from it should be declared
    // after it and thus close first.
    QTemporaryDir dir_;
};
