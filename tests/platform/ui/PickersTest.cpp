/*
 * Checks the pickers for files and folders, both as a script for tests and as real Qt dialogs. The
 * free functions turn their arguments into a request for the current picker service; a
 * ScriptedPickers becomes that service while it lives, records the requests and hands out its
 * prepared answers. The filter tests follow a "description|patterns" string into Qt's name filters
 * and on to what an open dialog lists.
 */
#include "platform/ui/Pickers.h"

#include "FormTesting.h"
#include "platform/ui/ScriptedPickers.h"

#include <QComboBox>
#include <QFileDialog>

#include <gtest/gtest.h>

TEST(Pickers, ScriptedPickersAnswerInOrderAndRecordRequests)
{
    ui::ScriptedPickers pickers;
    pickers.answer("/data/job/koji.qe5");
    pickers.answer("");

    EXPECT_EQ(
        ui::openFileName(nullptr, "工事ﾃﾞｰﾀﾌｧｲﾙ", "工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)|*.qe5", "/backup", "*.qe5"),
        "/data/job/koji.qe5");
    EXPECT_EQ(ui::saveFileName(nullptr, "ＣＳＶ出力", "CSV (*.csv)|*.csv"), "");
    // With the script used up every picker is cancelled.
    EXPECT_EQ(ui::pickFolder(nullptr, "フォルダ", "/start"), "");

    // The folder request is recorded too, although the script held just two answers.
    ASSERT_EQ(pickers.count(), 3);
    const ui::PickRequest& open = pickers.requests().at(0);
    EXPECT_EQ(open.kind, ui::PickRequest::Kind::OpenFile);
    EXPECT_EQ(open.title, "工事ﾃﾞｰﾀﾌｧｲﾙ");
    EXPECT_EQ(open.filter, "工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)|*.qe5");
    EXPECT_EQ(open.startFolder, "/backup");
    EXPECT_EQ(open.fileName, "*.qe5");
    EXPECT_EQ(pickers.requests().at(1).kind, ui::PickRequest::Kind::SaveFile);
    EXPECT_EQ(pickers.lastRequest().kind, ui::PickRequest::Kind::Folder);
    EXPECT_EQ(pickers.lastRequest().title, "フォルダ");
    EXPECT_EQ(pickers.lastRequest().startFolder, "/start");
}

TEST(Pickers, ScriptedPickersPutThePreviousServiceBack)
{
    ui::ScriptedPickers outer;
    {
        // The inner block ends this object's life before the next check, so its destructor has to
        // bring the outer one back.
        ui::ScriptedPickers inner;
        EXPECT_EQ(&ui::pickerService(), &inner);
    }
    EXPECT_EQ(&ui::pickerService(), &outer);
}

TEST(Pickers, SystemFiltersBecomeQtNameFilters)
{
    // The patterns are appended in parentheses of their own, even where the description already
    // ends in some, because Qt matches by the last pair.
    EXPECT_EQ(ui::nameFiltersFrom("条件単価ﾌｧｲﾙ(Tan.jkd)|tan.jkd"),
              QStringList{"条件単価ﾌｧｲﾙ(Tan.jkd) (tan.jkd)"});
    // The closing bar does not start another, empty filter.
    EXPECT_EQ(ui::nameFiltersFrom("基礎単価 (*.ktd)|*.ktd|"),
              QStringList{"基礎単価 (*.ktd) (*.ktd)"});
    // Descriptions and patterns alternate, so four parts make two filters; the semicolon between
    // patterns becomes the space Qt expects.
    EXPECT_EQ(ui::nameFiltersFrom("工事データ|*.qe5|表|*.lst;*.fmt"),
              (QStringList{"工事データ (*.qe5)", "表 (*.lst *.fmt)"}));
    EXPECT_TRUE(ui::nameFiltersFrom("").isEmpty());
}

// The description is what the file dialog shows: its patterns once, though Qt
// matches by the patterns appended to it.
TEST(Pickers, TheFileDialogShowsEachDescriptionWithItsPatternsOnce)
{
    QStringList shown;
    QStringList matched;
    // Set up before pick, which does not return until the dialog is closed.
    formtesting::whenModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_TRUE(files);
        matched = files->nameFilters();
        // This is the type list of Qt's own dialog. If it is not found, the list stays empty and
        // the comparison below fails.
        if (auto* types = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shown = formtesting::itemsOf(*types);
        dialog->reject();
    });
    ui::QtPickers pickers;
    EXPECT_EQ(
        pickers.pick(nullptr, {ui::PickRequest::Kind::OpenFile, QStringLiteral("ファイル選択"),
                               QStringLiteral("工事データ (*.qe5)|*.qe5|条件単価 "
                                              "(tan.jkd)|Tan.jkd;tan.jkd|工事ﾃﾞｰﾀ"
                                              "ﾌｧｲﾙ(*.qe5)|*.qe5"),
                               QString(), QString()}),
        QString());
    EXPECT_EQ(shown,
              (QStringList{"工事データ (*.qe5)", "条件単価 (tan.jkd)", "工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)"}));
    // Both spellings, Tan.jkd and tan.jkd, stay in the filter for matching, while the list shows
    // the description's one. Using value() gives an empty string if the filter is missing, where
    // at() would be out of range.
    EXPECT_EQ(matched.value(1), QStringLiteral("条件単価 (tan.jkd) (Tan.jkd tan.jkd)"));
}
