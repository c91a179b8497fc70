#include "platform/ui/ToolTips.h"

#include "CutTexts.h"
#include "PlainTexts.h"
#include "TooltipsOnScreen.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PathLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

int screenWidth()
{
    return QGuiApplication::primaryScreen()->availableGeometry().width();
}

// `piece` repeated until a line of it is half again as wide as the screen.
QString wider(const QString& piece, double screens = 1.5)
{
    const QFontMetrics metrics(QToolTip::font());
    QString text;
    while (metrics.horizontalAdvance(text) < screens * screenWidth())
        text += piece;
    return text;
}

// The tip goes at once, where the user's moving away hides it after a while.
void hideTip()
{
    if (QLabel* tip = cuttexts::shownTooltipLabel())
        tip->hide();
}

void hover(QWidget* widget, QPoint at = QPoint(4, 4))
{
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    QApplication::processEvents();
}

// A window with each kind of place a tooltip shows a text: a path label, a
// grid's cell that cuts its text short, and a control's own tooltip (Qt's).
struct TipPlaces
{
    QWidget window;
    ui::PathLabel* path = new ui::PathLabel(&window);
    Grid* grid = new Grid(&window);
    QPushButton* button = new QPushButton(QStringLiteral("参照"), &window);
    QPushButton* other = new QPushButton(QStringLiteral("変更"), &window);

    TipPlaces()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(path);
        layout->addWidget(grid);
        layout->addWidget(button);
        layout->addWidget(other);
        grid->setMaxCols(1);
        grid->setMaxRows(1);
        grid->setColWidth(1, 1);
        window.resize(300, 300);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    struct Way
    {
        const char* name;
        std::function<void(const QString&)> show;
    };
    [[nodiscard]] QList<Way> ways()
    {
        return {
            {"a path label",
             [this](const QString& text) {
                 path->setText(text);
                 hover(path);
             }},
            {"a grid's cut cell",
             [this](const QString& text) {
                 grid->setText(1, 1, text);
                 (void)cuttexts::tooltipOf(*grid, 1, 1);
             }},
            {"a control's own tooltip",
             [this](const QString& text) {
                 button->setToolTip(text);
                 hover(button);
             }},
            // Qt gives a tip that shows already its new text, size and place.
            {"a control's tooltip over the one showing",
             [this](const QString& text) {
                 other->setToolTip(QStringLiteral("短い"));
                 hover(other);
                 button->setToolTip(text);
                 hover(button);
             }},
        };
    }
};

// Each line of the tip has ink in its band: the text is drawn, every line.
QStringList undrawnLines(QLabel& tip)
{
    const QImage image = tip.grab().toImage();
    const QColor ink = tip.palette().color(tip.foregroundRole());
    const QRect room = tooltips::textRoom(tip);
    const int spacing = tip.fontMetrics().lineSpacing();
    const QStringList lines = ui::toolTipLines(tip);
    QStringList undrawn;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        bool drawn = false;
        for (int y = room.top() + i * spacing; y < room.top() + (i + 1) * spacing && !drawn; ++y) {
            for (int x = room.left(); x <= room.right() && !drawn; ++x) {
                const QColor c = image.pixelColor(x, y);
                drawn = std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                            std::abs(c.blue() - ink.blue()) <
                        96;
            }
        }
        if (!drawn)
            undrawn << lines[i];
    }
    return undrawn;
}

// A text wider than the screen breaks within its screen's free area, between
// any two characters where it has no blanks (a Japanese name, a long file
// name), and stays whole and plain, however the tip comes: a path label's,
// a grid cell's, a control's own, or a tip that shows already.
TEST(ToolTips, ATextWiderThanTheScreenBreaksWithinItAndStaysWholeAndPlain)
{
    const struct
    {
        const char* what;
        QString text;
    } cases[] = {
        {"a save name without blanks", QStringLiteral("K") + wider(QStringLiteral("9"))},
        {"a Japanese name", wider(QStringLiteral("河川改修工事護岸"))},
        {"half-width katakana", wider(QStringLiteral("ｶｾﾝｶｲｼｭｳｺｳｼﾞ"))},
        {"a path", wider(QStringLiteral("/単価フォルダ/Sekotan"))},
        {"words", wider(QStringLiteral("Tan.std Tan.ktd "))},
        {"markup as typed", wider(QStringLiteral("<S>3|3 <b>太字</b>&amp;"))},
        {"lines of its own, one too long", QStringLiteral("一行目\n") +
                                               wider(QStringLiteral("長い摘要")) +
                                               QStringLiteral("\n三行目")},
    };
    TipPlaces places;
    for (const auto& c : cases) {
        for (const TipPlaces::Way& way : places.ways()) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.name);
            hideTip();
            way.show(c.text);
            QLabel* tip = cuttexts::shownTooltipLabel();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tooltips::faults(*tip, c.text), QStringList());
            EXPECT_GT(ui::toolTipLines(*tip).size(), c.text.count(u'\n') + 1) << "broken";
            EXPECT_EQ(undrawnLines(*tip), QStringList());
        }
    }
    hideTip();
}

// A text the screen holds keeps its own lines, each whole on one line, and a
// short one is one line: the tip breaks only what it must.
TEST(ToolTips, ATextTheScreenHoldsKeepsItsOwnLines)
{
    const QString fitting = wider(QStringLiteral("河川"), 0.8);
    const QStringList texts = {QStringLiteral("JOB1"),
                               QStringLiteral("<S>3|3"),
                               QStringLiteral("<b>太字</b> &amp; ") + QString(20, u'長'),
                               QStringLiteral("一行目\n二行目"),
                               fitting,
                               fitting + QStringLiteral("\n") + fitting};
    TipPlaces places;
    for (const QString& text : texts) {
        for (const TipPlaces::Way& way : places.ways()) {
            SCOPED_TRACE(text.left(20).toStdString() + ", " + way.name);
            hideTip();
            way.show(text);
            QLabel* tip = cuttexts::shownTooltipLabel();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tooltips::faults(*tip, text), QStringList());
            EXPECT_EQ(ui::toolTipLines(*tip), text.split(u'\n'));
            EXPECT_LT(tooltips::textRoom(*tip).height(),
                      int(text.count(u'\n') + 2) * tip->fontMetrics().lineSpacing())
                << "no more lines than its own";
        }
    }
    hideTip();
}

} // namespace
