/*
 * Prepares the folders and databases that tests of the job windows work on, and gives them helpers
 * to create jobs and look at the results. SetUp builds the template databases in the program
 * folder and an empty job folder; makeJob then adds jobs there and fills in their titles.
 * readTitle and listedNames read from the job folder with fresh objects, so they show what was
 * stored and not what a window holds in memory. Messages and file pickers are scripted.
 */
#pragma once

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/job/core/JobFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// A program folder with the job templates and a job folder with jobs made
// from the shipped schema scripts, for the job windows.
class JobWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        jobFol = state.folders().workDir() + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        const QStringList job = {QStringLiteral("title.sql"), QStringLiteral("sekkei.sql"),
                                 QStringLiteral("keihi.sql")};
        // makeDatabase returns an error text, empty on success. Both job templates come from the
        // same three scripts. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(jobfixture::makeDatabase(program(QStringLiteral("qe5.def")), job), QString());
        ASSERT_EQ(jobfixture::makeDatabase(program(QStringLiteral("qe5E.def")), job), QString());
        ASSERT_EQ(jobfixture::makeDatabase(program(QStringLiteral("kojilist.def")),
                                           {QStringLiteral("kojilist.sql")}),
                  QString());
    }

    [[nodiscard]] QString program(const QString& name) const
    {
        return QDir(state.programDir()).filePath(name);
    }
    [[nodiscard]] QString jobPath(const QString& name) const
    {
        return QDir(jobFol).filePath(name + QStringLiteral(".qe5"));
    }
    [[nodiscard]] bool jobExists(const QString& name) const
    {
        return QFileInfo::exists(jobPath(name));
    }

    void makeJob(const QString& name, const QString& mituNo, const QString& password = QString(),
                 const QString& usedFlag = QString(), qint64 kakaku = 0)
    {
        // The job has to exist before its title is written. A failed ASSERT leaves this helper
        // only, so the calling test goes on.
        ASSERT_EQ(jobfixture::makeJob(jobFol, name), QString());
        CVrkKojiTitle t;
        t.KojiFol = jobFol;
        t.KojiHozonmei = name;
        t.MituNo = mituNo;
        // The title differs from the file name by its suffix: job "A" is titled "A工事", so a mix-up
        // of the two shows.
        t.Kojimei = name + QStringLiteral("工事");
        t.password = password;
        t.UsedFlag = usedFlag;
        t.Kakaku = vb::Currency::fromInteger(kakaku).value();
        ASSERT_EQ(t.WriteTitle(), 0) << t.msg.toStdString();
    }

    [[nodiscard]] CVrkKojiTitle readTitle(const QString& name) const
    {
        CVrkKojiTitle t;
        t.KojiFol = jobFol;
        t.KojiHozonmei = name;
        EXPECT_EQ(t.ReadTitle(), 0) << t.msg.toStdString();
        return t;
    }

    [[nodiscard]] QStringList listedNames() const
    {
        CVrkKojiListRead list;
        list.KojiFol = jobFol;
        const int status = list.ReadList();
        // ReadList may return 0 or -1 here; in both cases the names come from whatever rows it
        // filled.
        EXPECT_TRUE(status == 0 || status == -1) << list.msg.toStdString();
        QStringList names;
        for (const CVrkKojiListRec& r : list.gyo)
            names.append(r.Hozonmei);
        return names;
    }

    // Declared first and so destroyed last, after the scripted messages and pickers.
    ProgramState state;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
    QString jobFol;
};
