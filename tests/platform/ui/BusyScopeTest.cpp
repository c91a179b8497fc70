#include "platform/ui/BusyScope.h"

#include <QApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(BusyScope, RestoresCursorAndWidgetsOnEveryPath)
{
    QWidget form;
    auto* tree = new QWidget(&form);
    auto* strip = new QWidget(&form);
    auto* off = new QWidget(&form);
    off->setEnabled(false);
    auto gone = std::make_unique<QWidget>(&form);

    try {
        const ui::BusyScope busy({tree, strip, off, gone.get()});
        EXPECT_FALSE(tree->isEnabled());
        EXPECT_FALSE(strip->isEnabled());
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        gone.reset();
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_TRUE(strip->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {

class CountingWidget : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

TEST(BusyScope, DrawsWhatWaitsBeforeTheWorkAndTheWidgetsOnceAfterIt)
{
    CountingWidget form;
    form.resize(200, 100);
    form.show();
    QApplication::processEvents();
    for (const bool waiting : {false, true}) {
        form.paints = 0;
        // As the place of a dialog just closed.
        if (waiting)
            form.update();
        {
            const ui::BusyScope busy({&form});
            EXPECT_EQ(form.paints, waiting ? 1 : 0);
            EXPECT_FALSE(form.isEnabled());
        }
        // Work that runs no event loop: the disabled look is never drawn,
        // the widget is drawn once more as it is again.
        QApplication::processEvents();
        EXPECT_EQ(form.paints, waiting ? 2 : 1);
        EXPECT_TRUE(form.isEnabled());
    }
}
