#include "base/ui/FormDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A form whose box reads what it holds when it is left, as the forms with
// figure boxes do.
class LeavingForm final : public FormDialog
{
public:
    explicit LeavingForm(int& read)
    {
        box = new QLineEdit(this);
        auto* other = new QLineEdit(this);
        (void)other;
        connect(box, &QLineEdit::editingFinished, this, [this, &read] {
            // A member of the form: reached on a form half destroyed, it is
            // gone.
            read += marker_;
        });
    }

    QLineEdit* box = nullptr;

protected:
    void formLoad() override {}
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    int marker_ = 1;
};

// The box holding the focus loses it as the form's controls go, after the
// form's own part: its editing finishes then, and no handler of the form's
// may run.
TEST(FormDialog, AFormBeingDestroyedRunsNoHandlerOfItsOwn)
{
    int read = 0;
    auto form = std::make_unique<LeavingForm>(read);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->box->setFocus();
    QTest::keyClicks(form->box, QStringLiteral("12"));
    ASSERT_TRUE(form->box->hasFocus());
    form.reset();
    EXPECT_EQ(read, 0);
}

} // namespace
