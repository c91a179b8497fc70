#include "EditorFixture.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "conditional/core/ClsJKT.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>

// Named: the test sources of this folder are compiled together.
namespace ritubox {

class RituBox : public EditorFixture
{
protected:
    ScriptedMessages messages_;
};

// 諸雑費率 takes one point. A second one typed as "." was swallowed, but
// one typed as "．", converted by an input method or pasted, by the keys or
// the box's menu, went in, and the box was refused as no number only when
// it was left. Each is now taken as its keys typed one by one: a point where
// the box keeps one, or after the input's own first, is swallowed; a point
// that replaces the selected one is no second point.
TEST_F(RituBox, ASecondPointIsSwallowedHoweverItComes)
{
    const auto typed = [](QLineEdit* box, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
    };
    const auto converted = [](QLineEdit* box, const QString& text) {
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(box, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    };
    const auto pastedByKeys = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
    };
    const auto pastedByMenu = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions()) {
            if (action->text().contains(
                    QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                action->trigger();
        }
        menu->close();
    };
    using Input = std::function<void(QLineEdit*, const QString&)>;
    const struct
    {
        const char* name;
        Input input;
        const char* held;
        bool selected; // the whole text selected, else the caret at its end
        const char* text;
        const char* shown;
    } cases[] = {
        {"typed", typed, "1.", false, ".", "1."},
        {"typed full-width", typed, "1.", false, "．", "1."},
        {"typed full-width, the first", typed, "1", false, "．", "1."},
        {"typed over the selected point", typed, "2.5", true, ".", "."},
        {"converted", converted, "1.", false, "．５", "1.5"},
        {"converted with two", converted, "", false, "２．５．１", "2.51"},
        {"pasted by the keys", pastedByKeys, "", false, "3.1.4", "3.14"},
        {"pasted by the keys after a point", pastedByKeys, "1.", false, "0.5", "1.05"},
        {"pasted over the selected point", pastedByKeys, "2.5", true, "0.5", "0.5"},
        {"pasted by the menu", pastedByMenu, "1.", false, "０．５", "1.05"},
    };
    ClsKohoJoken none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClsTGyo row;
        row.Kubun = JktRowKind::Tanka;
        frmJKTGyoEdit dialog(3, JktRowKind::Tanka, row, none);
        dialog.show();
        dialog.activateWindow();
        QLineEdit* box = dialog.txtRitu;
        ASSERT_TRUE(box);
        box->setFocus();
        box->setText(QString::fromUtf8(c.held));
        if (c.selected)
            box->selectAll();
        else
            box->end(false);
        c.input(box, QString::fromUtf8(c.text));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(messages_.count(), 0);
}

} // namespace ritubox
