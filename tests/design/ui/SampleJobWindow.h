#pragma once

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/KeyedTree.h"
#include "tests/job/core/JobFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace samplejob {

// Focus changes, and with them the leaving of a box, reach only the active
// window.
inline void activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace samplejob

// 設計書作成 on a copy of the shipped sample job "sample1", in a job folder of
// the test's own with the job's row in the folder's job list.
class SampleJobWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { copySample(QStringLiteral("jobs")); }

    // A fresh copy in the work folder's sub-folder of that name, which
    // becomes the job folder.
    void copySample(const QString& folder)
    {
        jobFol = state.folders().workDir() + u'/' + folder;
        ASSERT_TRUE(QDir().mkpath(jobFol));
        ASSERT_EQ(copyShippedSampleJob(QStringLiteral(VRK_PROGRAM_FOLDER),
                                       QStringLiteral("sample1"), jobFol),
                  QString());
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        jobfixture::exec(
            jobFol + QStringLiteral("/VrkKoji.lst"),
            QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('sample1', 0)"));
    }

    // The window, shown and active, so that focus moves as a user moves it;
    // windows: the dialogs it may open.
    frmVrkSekkeiMain& open(const SekkeiWindows& windows = {})
    {
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, windows);
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("sample1")));
        window->show();
        QApplication::processEvents();
        samplejob::activate(*window);
        return *window;
    }

    [[nodiscard]] QTreeWidgetItem* node(const QString& name) const
    {
        for (QTreeWidgetItemIterator it(window->tvwTree); *it; ++it) {
            if ((*it)->text(0) == name)
                return *it;
        }
        return nullptr;
    }

    void select(const QString& name)
    {
        QTreeWidgetItem* item = node(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        window->treeWrapper()->SelectNode(item);
    }

    [[nodiscard]] QString jobPath() const { return jobFol + QStringLiteral("/sample1.qe5"); }

    [[nodiscard]] CVrkSekkei stored() const
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(QStringLiteral("sample1"));
        EXPECT_EQ(doc.ReadSekkei(), 0);
        return doc;
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
    std::unique_ptr<frmVrkSekkeiMain> window;
};
