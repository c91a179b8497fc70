/*
 * Builds a Tan.ktd and a Tan.std from SQL scripts, a client ini and a folder holding one format,
 * then replaces Melwick's print output with a lambda that records what it is handed. A derived
 * test prints, then reads the caught pages directly or through pageTexts(). TearDown puts the
 * earlier output back, because the lambda points at this fixture and must not outlive it.
 */
#pragma once

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "pricelib/ui/UnitPricePrint.h"
#include "report/gui/MakeMeta.h"
#include "tests/pricelib/core/UnitPriceFixture.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The library's printing over unit-price databases, a client ini and a
// format folder of a test's own, its pages caught instead of previewed or
// printed.
class LibraryPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        cini = folders.writeFile(QStringLiteral("client/vrk5cli.ini"), "\r\n");
        fmtPath = folders.workDir() + QStringLiteral("/Fmt");
        setFormat(ShippedFormats::upright());
        // Each output replaces the pages, orientation and preview flag of the one before; only the
        // counter adds up, so a test that prints twice sees the last pages.
        previous =
            Melwick::setPrintOutput([this](const auto& p, int orientation, bool preview, QWidget*) {
                ++outputs;
                pages = p;
                lastOrientation = orientation;
                lastPreview = preview;
                return true;
            });
    }
    void TearDown() override { (void)Melwick::setPrintOutput(previous); }

    void setFormat(const FmtRecord& f)
    {
        QDir().mkpath(fmtPath);
        // A failed ASSERT leaves this function only; the caller goes on.
        ASSERT_TRUE(ShippedFormats::write(fmtPath, QStringLiteral("試験"), f).isEmpty());
    }

    // Every text of the pages caught last.
    [[nodiscard]] QStringList pageTexts() const
    {
        QStringList texts;
        for (const auto& page : pages) {
            for (const MakeMeta::Op& op : page->ops()) {
                if (op.kind == MakeMeta::Op::Kind::Text)
                    texts << op.text;
            }
        }
        return texts;
    }

    // Declared first, hence destroyed last, after the databases whose files lie in its folder.
    TestFolders folders;
    ScriptedMessages messages;
    db::Database ktd;
    db::Database std;
    QString cini;
    QString fmtPath;
    Melwick::PrintOutput previous;
    int outputs = 0;
    // Shared ownership keeps the pages readable after the print call has returned.
    std::vector<std::shared_ptr<MakeMeta>> pages;
    int lastOrientation = 0;
    bool lastPreview = false;
};
