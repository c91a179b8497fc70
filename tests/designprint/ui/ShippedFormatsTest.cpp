#include "tools/vrkfmtgen/ShippedFormats.h"

#include "SamplePages.h"
#include "ScriptedMessages.h"
#include "report/gui/MakeMeta.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The shipped formats load back whole and lay out a table page whose frame
// stands where their table settings put it.
TEST(ShippedFormats, LoadAndLayOutTheirTableWhereTheySay)
{
    ScriptedMessages messages;
    QTemporaryDir dir;
    for (const auto& [name, format, direction] :
         {std::tuple{QStringLiteral("標準"), ShippedFormats::upright(), 1},
          std::tuple{QStringLiteral("標準横"), ShippedFormats::lying(), 2}}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(ShippedFormats::write(dir.path(), name, format).isEmpty());
        FmtRecord f;
        ASSERT_EQ(OstrelSub::LoadFormatInto(dir.path(), name, f), 0);
        EXPECT_EQ(f.HyoSet2.YousiHoukou, direction);
        EXPECT_GE(f.HyoSet2.Gyosu, 10);
        EXPECT_LE(f.HyoSet2.Gyosu, 20);
        EXPECT_EQ(f.HyoSet1[0].KihonMeisyo, QStringLiteral("名称"));
        EXPECT_EQ(f.HyoSet1[7].KihonMeisyo, QStringLiteral("メモ"));
        EXPECT_FALSE(f.HyoshiText.isEmpty());
        EXPECT_FALSE(f.TankaText.isEmpty());

        // Everything stays on the page.
        const QSizeF size = SamplePages::canvasSize(f);
        for (const FmtText& t : f.HyoshiText + f.TankaText) {
            EXPECT_GE(t.TX, 0);
            EXPECT_LE(t.TX * 10, size.width());
            EXPECT_LE(t.TY * 10, size.height());
        }

        // The frame's top-left corner is black on the rendered page, the
        // point just outside it is not.
        const auto page = SamplePages::tablePage(f, 1);
        QImage image(int(size.width() / 5), int(size.height() / 5), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            page->play(painter, QRectF(QPointF(0, 0), image.size()));
        }
        const int x = int(f.HyoSet2.TX1 * 2);
        const int y = int(f.HyoSet2.TY2 * 2);
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, image.pixelColor(x + dx, y - 10).lightness());
        EXPECT_LT(darkest, 200);
        EXPECT_EQ(image.pixelColor(x - 4, y - 10), QColor(Qt::white));
    }
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
