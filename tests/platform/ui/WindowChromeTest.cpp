#include "platform/ui/WindowChrome.h"

#include "OnScreen.h"
#include "TitleBar.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form as the system's forms are: laid out, sized by its program or not,
// and filling its controls as it loads, after Qt has given it its first size.
class Form : public QDialog
{
public:
    explicit Form(QWidget* parent = nullptr, const QString& loadedText = {})
        : QDialog(parent), loadedText_(loadedText)
    {
        label = new QLabel(QStringLiteral("ラベル"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }

    QLabel* label;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!loadedText_.isEmpty())
            label->setText(loadedText_);
        QDialog::showEvent(event);
    }

private:
    QString loadedText_;
};

TEST(WindowChrome, EachDialogHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ui::WindowChrome designs[] = {
        {},
        {.controlBox = false},
        {.controlBox = false, .sizable = true},
        {.maxButton = true, .sizable = true},
    };
    for (const ui::WindowChrome& designed : designs) {
        SCOPED_TRACE(testing::Message()
                     << designed.controlBox << designed.maxButton << designed.sizable);
        Form form;
        ui::setWindowChrome(&form, designed);
        form.show();
        titlebar::expectAsDesigned(&form, designed);
    }
}

// A fixed border keeps the size the program gave the window, and widens it
// for what the form put into its controls as it loaded and for what it puts
// there later: a fixed window never cuts its contents.
TEST(WindowChrome, AFixedDialogKeepsItsSizeAndWidensForWhatItsControlsHold)
{
    Form designed;
    ui::setWindowChrome(&designed, {.controlBox = false});
    designed.resize(400, 200);
    designed.show();
    EXPECT_EQ(designed.size(), QSize(400, 200));
    EXPECT_EQ(designed.maximumSize(), QSize(400, 200));

    const QString longText(40, QChar(u'長'));
    Form loaded(nullptr, longText);
    ui::setWindowChrome(&loaded, {.controlBox = false});
    loaded.resize(200, 100);
    loaded.show();
    EXPECT_GE(loaded.width(), loaded.label->sizeHint().width());
    EXPECT_EQ(loaded.minimumSize(), loaded.maximumSize());

    const int before = designed.width();
    designed.label->setText(longText);
    EXPECT_TRUE(QTest::qWaitFor([&] { return designed.width() > before; }, 2000));
    EXPECT_GE(designed.label->width(), designed.label->sizeHint().width());
    EXPECT_EQ(designed.minimumSize(), designed.maximumSize());
}

// A window manager that draws a minimise button on every window, asked for or
// not, would hide a modal form and its parent with it; the form comes back.
TEST(WindowChrome, ADialogWithoutAMinimiseButtonStandsStillOnScreenWhenMinimised)
{
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    Form form(&parent);
    ui::setWindowChrome(&form, {.controlBox = false});
    form.show();
    onscreen::waitUntilSettled(&form);
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.isMinimized(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.windowHandle()->isExposed(); }, 5000));
    EXPECT_FALSE(parent.isMinimized());
}

} // namespace
