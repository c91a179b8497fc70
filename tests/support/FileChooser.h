#pragma once

#include "ProgramFont.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/QtTranslations.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

// Qt's file chooser as the user reads it: the list of the folder it shows,
// with its name, size, type and date columns.
namespace filechooser {

// While one lives, the pickers are Qt's own chooser in Japanese and in the
// programs' font, as the programs show it, rather than the tests' scripted
// answers: the test platform's Latin font draws the Japanese sizes, types
// and dates narrower than the programs do and hides a column they cut. The
// chooser keeps its columns' widths and its side bar's in the user's
// settings and opens with the last ones kept: it keeps them here in a folder
// of its own, so that what another chooser left there neither hides a
// column it cuts nor cuts one, and the user's settings stay as they were.
// Afterwards Qt speaks as the other tests expect it, in the font they
// expect, and the script answers again.
class RealChooser
{
public:
    RealChooser() : scripted_(ui::setPickerService(nullptr))
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        EXPECT_TRUE(ui::installQtTranslations());
    }
    ~RealChooser()
    {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(before_);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        ui::setPickerService(scripted_);
    }
    RealChooser(const RealChooser&) = delete;
    RealChooser& operator=(const RealChooser&) = delete;

private:
    ProgramFont font_;
    QTemporaryDir settings_;
    QLocale before_;
    ui::PickerService* scripted_;
};

[[nodiscard]] inline QTreeView* list(const QDialog& chooser)
{
    return chooser.findChild<QTreeView*>(QStringLiteral("treeView"));
}

// Waits until the list shows `rows` rows of the folder it shows, and a while
// more: the file system model fills its rows and their details in turns,
// and the columns are fitted after each.
[[nodiscard]] inline bool shows(const QTreeView& list, int rows)
{
    const QAbstractItemModel* model = list.model();
    const bool filled =
        QTest::qWaitFor([&] { return model->rowCount(list.rootIndex()) == rows; }, 5000);
    QTest::qWait(200);
    return filled;
}

// The sizes, types and dates of the folder shown that their column cuts
// short, and those past the list's right edge ("out of view: " before them).
[[nodiscard]] inline QStringList cutDetails(const QTreeView& list)
{
    const QAbstractItemModel* model = list.model();
    const QHeaderView* header = list.header();
    const int margins =
        2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    QStringList cut;
    for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
        for (int col = 1; col <= 3; ++col) {
            const QString text = model->index(row, col, list.rootIndex()).data().toString();
            if (list.fontMetrics().horizontalAdvance(text) + margins > header->sectionSize(col))
                cut << text;
            if (header->sectionViewportPosition(col) + header->sectionSize(col) >
                list.viewport()->width())
                cut << QStringLiteral("out of view: ") + text;
        }
    }
    return cut;
}

// The folder of the files a report is written to, as the user keeps one:
// 設計書 and 単価表 as workbooks and as PDF files, a job's backup (a SQLite
// file, 「SQLite3 データベース」), a third file of the extension of a size
// of four digits (「1,023.99 GiB」, wider than the sizes Qt makes room for)
// with a long name, and a folder "過去分" without files. A chooser of
// workbooks or of PDF files shows four rows of it. The large file is sparse:
// it takes no room on the disk.
inline void fillOutputFolder(const QString& folder, const QString& extension)
{
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("過去分")));
    for (const QString& kind : {QStringLiteral(".xlsx"), QStringLiteral(".pdf")}) {
        for (const QString& name : {QStringLiteral("設計書"), QStringLiteral("単価表")}) {
            QFile file(QDir(folder).filePath(name + kind));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.write("x") == 1);
        }
    }
    QFile backup(QDir(folder).filePath(QStringLiteral("河川改修工事.qe5")));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    ASSERT_TRUE(backup.write(QByteArray("SQLite format 3\0", 16).leftJustified(512, '\0')) == 512);
    QFile large(
        QDir(folder).filePath(QStringLiteral("河川改修工事_当初設計_設計内訳書") + extension));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(qint64(1023.99 * 1024 * 1024 * 1024)));
}

// The user goes to the output folder in the chooser, into its "過去分" and
// back with the chooser's back button: each time the folder's files show,
// their sizes, types and dates are whole and in view.
inline void expectDetailsWholeGoingAbout(QDialog& chooser, const QString& folder)
{
    auto* files = qobject_cast<QFileDialog*>(&chooser);
    QTreeView* shown = list(chooser);
    ASSERT_TRUE(files && shown);
    files->setDirectory(folder);
    ASSERT_TRUE(shows(*shown, 4));
    EXPECT_EQ(cutDetails(*shown), QStringList());

    files->setDirectory(QDir(folder).filePath(QStringLiteral("過去分")));
    ASSERT_TRUE(shows(*shown, 0));
    auto* back = chooser.findChild<QToolButton*>(QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);
    back->click();
    ASSERT_TRUE(shows(*shown, 4));
    EXPECT_EQ(cutDetails(*shown), QStringList()) << "back in the folder";
}

} // namespace filechooser
