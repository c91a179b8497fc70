#include "platform/ui/WindowPlacement.h"

#include "OnScreen.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(WindowPlacement, TwipsConvertWithTheScreenDpi)
{
    struct Case
    {
        int twips;
        qreal dpi;
        int pixels;
    };
    const Case cases[] = {
        {1440, 96, 96},   {15, 96, 1}, {1000, 96, 67},  {2895, 96, 193},
        {1440, 120, 120}, {0, 96, 0},  {-150, 96, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << "@" << c.dpi;
    EXPECT_EQ(ui::pixelsToTwips(1, 96), 15);
    EXPECT_EQ(ui::pixelsToTwips(96, 144), 960);
}

TEST(WindowPlacement, StoredRectangleComesBackAndRespectsTheMinimum)
{
    const qreal dpi = ui::logicalDpiX();
    QWidget window;
    ui::setMinimumSizeTwips(&window, 10000, 6000);
    EXPECT_EQ(window.minimumWidth(), ui::twipsToPixels(10000, dpi));

    ui::restoreWindowRectTwips(&window, QRect(1500, 1500, 12000, 7500));
    const QRect back = ui::windowRectTwips(&window);
    // One pixel of rounding at most.
    const int pixel = ui::pixelsToTwips(1, dpi);
    EXPECT_NEAR(back.x(), 1500, pixel);
    EXPECT_NEAR(back.width(), 12000, pixel);
    EXPECT_NEAR(back.height(), 7500, pixel);

    ui::restoreWindowRectTwips(&window, QRect(0, 0, 3000, 3000));
    EXPECT_EQ(window.size(), window.minimumSize());
}

// A window the user left partly beyond the screen's edge comes back there; one
// that no screen would show any of (its screen since removed) is brought onto
// the screen whole.
TEST(WindowPlacement, OnlyAWindowOffEveryScreenIsBroughtBack)
{
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    const QSize size(300, 200);
    struct Case
    {
        QPoint at;
        bool kept;
    };
    const Case cases[] = {
        {area.topLeft() + QPoint(40, 30), true},
        {QPoint(area.left() - 100, area.top() + 20), true},
        {QPoint(area.right() - 50, area.bottom() - 50), true},
        {QPoint(area.right() + 500, area.top() + 20), false},
        {QPoint(area.left() - 2000, area.bottom() + 2000), false},
    };
    for (const Case& c : cases) {
        ui::restoreWindowRectTwips(&window, ui::pixelsToTwips(QRect(c.at, size), &window));
        if (c.kept) {
            EXPECT_LE((window.pos() - c.at).manhattanLength(), 2) << c.at.x() << "," << c.at.y();
        } else {
            EXPECT_TRUE(area.contains(QRect(window.pos(), window.size())))
                << c.at.x() << "," << c.at.y();
        }
    }
}

namespace {

// A form that puts itself where it stood as it shows, as the system's forms
// do when they load, and whose opener stores its place once it has closed,
// as the explorer's does.
class PlacedForm : public QDialog
{
public:
    explicit PlacedForm(const onscreen::StoredPlace& stored) : stored_(stored) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!placed_) {
            placed_ = true;
            if (stored_.twips.isValid()) {
                ui::restoreWindowRectTwips(this, stored_.twips);
                if (stored_.state == 2)
                    setWindowState(Qt::WindowMaximized);
            } else {
                resize(400, 300);
                ui::centreOnScreen(this);
            }
        }
        QDialog::showEvent(event);
    }

private:
    onscreen::StoredPlace stored_;
    bool placed_ = false;
};

// Opens a PlacedForm on what it stored last, and stores its place after it
// has closed and the window manager has taken its frame away.
struct PlacedFormOpener
{
    onscreen::StoredPlace stored;

    onscreen::RememberingWindow remembering()
    {
        return {[this](const std::function<void(QWidget*)>& whileOpen) {
                    PlacedForm form(stored);
                    form.show();
                    whileOpen(&form);
                    form.close();
                    QTest::qWait(onscreen::onDisplay() ? 200 : 0);
                    stored = {ui::windowStateCode(&form), ui::normalWindowRectTwips(&form)};
                },
                [this] {
                    return stored;
                }};
    }
};

} // namespace

TEST(WindowPlacement, AFormStandsStillOverTenOpenings)
{
    for (const QRect start : {QRect(), QRect(4500, 3780, 6000, 4500)}) {
        PlacedFormOpener opener{{0, start}};
        const onscreen::RememberingWindow form = opener.remembering();
        form.session([](QWidget* shown) { onscreen::waitUntilSettled(shown); });
        const QRect first = form.stored().twips;
        if (start.isValid()) {
            const int pixel = ui::pixelsToTwips(1, ui::logicalDpiX());
            EXPECT_NEAR(first.left(), start.left(), pixel);
            EXPECT_NEAR(first.top(), start.top(), pixel);
        }
        for (int opening = 1; opening <= 10; ++opening) {
            form.session([](QWidget* shown) { onscreen::waitUntilSettled(shown); });
            EXPECT_EQ(form.stored().twips, first) << "opening " << opening;
        }
    }
}

// A window that opens maximised knows no frame of its own place yet: it keeps
// the place it was given.
TEST(WindowPlacement, AFormOpenedMaximisedStandsStillAtItsNormalPlace)
{
    PlacedFormOpener opener{{2, QRect(3000, 2400, 6000, 4500)}};
    const onscreen::RememberingWindow form = opener.remembering();
    for (int opening = 1; opening <= 3; ++opening) {
        form.session([](QWidget* shown) { onscreen::waitUntilSettled(shown, true); });
        EXPECT_EQ(form.stored().state, 2);
        EXPECT_EQ(form.stored().twips, QRect(3000, 2400, 6000, 4500)) << "opening " << opening;
    }
}

TEST(WindowPlacement, AFormStandsStillOverTenMaximisedClosings)
{
    PlacedFormOpener opener;
    onscreen::expectStandsStillOverMaximisedClosings(opener.remembering());
}

namespace {

// A form that fills its controls as it loads, after asking to be centred:
// its sample text widens it.
class LoadingForm : public QDialog
{
public:
    LoadingForm(QWidget* parent, bool fixedSize) : QDialog(parent)
    {
        setObjectName(fixedSize ? QStringLiteral("fixed") : QStringLiteral("sizable"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(
            new QLabel(QStringLiteral("頁付与するときのスタイルと位置を設定してください"), this));
        sample_ = new QLabel(this);
        layout->addWidget(sample_);
        if (fixedSize)
            layout->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!loaded_) {
            loaded_ = true;
            ui::centreOnScreen(this);
            sample_->setText(QStringLiteral("(例：  ") + QString(60, u'－') + QStringLiteral(")"));
        }
        QDialog::showEvent(event);
    }

private:
    QLabel* sample_;
    bool loaded_ = false;
};

} // namespace

TEST(WindowPlacement, AFormThatFillsItsControlsAsItLoadsOpensCentred)
{
    QWidget main;
    main.resize(300, 200);
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    for (const bool fixedSize : {true, false}) {
        for (QWidget* parent : {static_cast<QWidget*>(nullptr), &main}) {
            LoadingForm form(parent, fixedSize);
            form.show();
            onscreen::expectCentredAtFinalSize(&form);
            EXPECT_GE(form.width(), form.sizeHint().width()) << "with a parent: " << bool(parent);
        }
    }
}

// 1.2 times the centred place, measured from the screen's corner.
TEST(WindowPlacement, AWindowOffCentreOpensCentredTimesTheScale)
{
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("0.00"), &form));
    ui::placeOffCentre(&form, 1.2);
    form.show();
    onscreen::waitUntilSettled(&form);
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    EXPECT_NEAR(frame.left(), area.left() + (area.width() - frame.width()) / 2 * 1.2, 1);
    EXPECT_NEAR(frame.top(), area.top() + (area.height() - frame.height()) / 2 * 1.2, 1);
}
