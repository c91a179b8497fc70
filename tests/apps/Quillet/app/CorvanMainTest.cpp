/*
 * Checks how the 条件単価編集 program starts and how its command line is parsed. The fixture lays down a
 * scratch Corvan folder, points the client ini at it and writes a two-word list. Each row of the
 * start-up table then builds the Tan.jkd it needs, queues the answers to the message boxes and
 * calls CorvanMain::Start. The outcome is read from the return value, the last message, the bytes
 * of Tan.jkd and the static state that Start fills.
 */
#include "apps/Quillet/app/CorvanMain.h"

#include "CorvanFixture.h"
#include "LegacyJkd.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/msg/MessageService.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class QuilletStart : public ::testing::Test
{
protected:
    // Start is told of the folder through the ini entry alone: the command lines below carry just
    // the two roots, so the ini has to be written before Start runs.
    void SetUp() override
    {
        folder_ = state_.folders().workDir() + QStringLiteral("/Corvan");
        ASSERT_TRUE(QDir().mkpath(folder_));
        ProgramState::writeText(state_.clientIni(),
                                QStringLiteral("[Quillet]\n条件単価フォルダ=") + folder_ + u'\n');
        ProgramState::writeText(state_.clientDir() + QStringLiteral("/KosWord.tb"),
                                QStringLiteral("掘削\n運搬\n"));
    }

    // A legacy file is a current one with its later columns dropped, so both kinds hold the same
    // sample rows.
    void make(bool legacy)
    {
        QString error;
        db::Database d = CorvanFixture::make(
            folder_ + QStringLiteral("/Tan.jkd"),
            {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
            VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(d.isOpen()) << error.toStdString();
        if (legacy) {
            ASSERT_TRUE(LegacyJkd::dropLaterColumns(d));
        }
    }

    // A missing file reads as an empty array, which lets the row without Tan.jkd be compared
    // before and after like the others.
    QByteArray bytes() const
    {
        QFile f(folder_ + QStringLiteral("/Tan.jkd"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ProgramState state_;
    QString folder_;
};

TEST_F(QuilletStart, OutcomesByCommandLineFileAndAnswers)
{
    const QString cli = QStringLiteral("/cli=") + state_.folders().systemRoot();
    const QString fmt = QStringLiteral("/fmt=") + state_.programDir();
    const struct
    {
        const char* name;
        QStringList arguments;
        int file; // 0 none, 1 current, 2 legacy
        QList<int> answers;
        int result;
        // nullptr means that nothing beyond the scripted questions may be asked; the number of
        // messages is then compared with the number of answers.
        const char* lastPrompt;
        // A conversion declined at either question must leave the file as it was, byte for byte.
        bool fileChanged;
    } cases[] = {
        {"no switch", {cli, fmt}, 1, {}, 1, "メニューから起動してください", false},
        {"switch in capitals", {QStringLiteral("/DOZORUZ"), cli, fmt}, 1, {}, 1,
         "メニューから起動してください", false},
        {"switch inside other text", {QStringLiteral("x/dozoruzy"), cli, fmt}, 1, {}, 0, nullptr, false},
        {"Tan.jkd missing", {QStringLiteral("/dozoruz"), cli, fmt}, 0, {}, 1, "条件単価編集を終了します",
         false},
        {"legacy, Yes and OK", {QStringLiteral("/dozoruz"), cli, fmt}, 2, {vbYes, vbOK}, 0, nullptr, true},
        {"legacy, No", {QStringLiteral("/dozoruz"), cli, fmt}, 2, {vbNo}, 1, "条件単価編集を終了します",
         false},
        {"legacy, Cancel", {QStringLiteral("/dozoruz"), cli, fmt}, 2, {vbYes, vbCancel}, 1,
         "条件単価編集を終了します", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file and the static classification would otherwise carry over from the row before
        // and hide a Start that loads nothing.
        QFile::remove(folder_ + QStringLiteral("/Tan.jkd"));
        CorvanSub::KosyuBunrui().clear();
        if (c.file > 0)
            make(c.file == 2);
        // Taken after make(), so that just what Start itself writes counts as a change.
        const QByteArray before = bytes();
        ScriptedMessages messages;
        for (int a : c.answers)
            messages.answer(a);
        QuilletContext context;
        context.kosWord.Item.clear();
        const int result = CorvanMain::Start(c.arguments, context);
        EXPECT_EQ(result, c.result);
        if (c.lastPrompt) {
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.lastPrompt));
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("条件単価編集"));
        } else {
            EXPECT_EQ(messages.count(), c.answers.size());
        }
        EXPECT_EQ(bytes() != before, c.fileChanged);
        // Whatever the result, Start neither creates a missing Tan.jkd nor removes an existing
        // one.
        EXPECT_EQ(QFile::exists(folder_ + QStringLiteral("/Tan.jkd")), c.file > 0);
        if (result == 0) {
            EXPECT_EQ(JKTEditCom::CurCorvanFol, folder_);
            EXPECT_FALSE(CorvanSub::KosyuBunrui().isEmpty());
            EXPECT_FALSE(CorvanSub::SonryoTable().isEmpty());
            EXPECT_EQ(context.kosWord.Item, (QStringList{"掘削", "運搬"}));
            EXPECT_FALSE(context.kisoTankaLoaded);
        }
    }
}

TEST(QuilletCommandLine, RootsAndSwitch)
{
    const auto line = CorvanMain::ParseCommandLine(
        {QStringLiteral("/dozoruz"), QStringLiteral("/CLI=/data/vrkroot/"), QStringLiteral("/fmt=/opt/vrk")});
    // /CLI= is accepted in capitals and the closing slash is dropped: /data/vrkroot/ becomes
    // /data/vrkroot.
    EXPECT_EQ(line.systemRoot, QStringLiteral("/data/vrkroot"));
    EXPECT_EQ(line.programFolder, QStringLiteral("/opt/vrk"));
    EXPECT_TRUE(CorvanMain::HasAccessSwitch({QStringLiteral("a"), QStringLiteral("/dozoruz")},
                                            QStringLiteral("/dozoruz")));
    // Unlike the root options, the switch is compared with its case, though it may stand inside a
    // longer argument, as x/dozoruzy does above.
    EXPECT_FALSE(CorvanMain::HasAccessSwitch({QStringLiteral("/Dozoruz")}, QStringLiteral("/dozoruz")));
}

} // namespace
