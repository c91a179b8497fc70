#pragma once

#include "ModalMessages.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// The commands a user gives by keys, given while a box or cell holds a figure
// its rule refuses, not left: a button's or check box's letter with Alt, a
// menu command by its menu's letters, a shortcut. Each leaves the box or cell
// by its rule first: the refusal comes once, the command does nothing, and
// the keyboard stays where the figure was typed. The keys are those the
// window offers, found on it, so that a command added later is swept too.
// Header only, for the sweep of every window with a leave rule.
namespace keysleaving {

struct KeyCommand
{
    // "Alt+K 契約保証(&K)", "Alt+F,S ﾃﾞｰﾀ保存(&S)", "Ctrl+U 上へ移動(&U)".
    QString name;
    std::function<void()> press;
};

inline void keyAtTheKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* holder = QApplication::focusWidget();
    ASSERT_NE(holder, nullptr) << "the keyboard is nowhere";
    QTest::keyClick(holder, key, modifiers);
}

// The letter `text` marks with "&", as a key; none without one.
inline Qt::Key letterOf(const QString& text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? Qt::Key_unknown : mnemonic[0].key();
}

inline QString keyName(Qt::Key key)
{
    return QKeySequence(key).toString();
}

// Alt and the letter of `button` where the keyboard is, as the user gives
// them. A letter let through holds its button down until it clicks it, from
// a timer: the click is waited for.
inline void pressLetterOf(QAbstractButton* button)
{
    const QPointer<QAbstractButton> pressed(button);
    ASSERT_NO_FATAL_FAILURE(keyAtTheKeyboard(letterOf(button->text()), Qt::AltModifier));
    (void)QTest::qWaitFor([&pressed] { return !pressed || !pressed->isDown(); });
    ModalMessages::settle();
}

inline void clickOn(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    ModalMessages::settle();
}

// The two ways a user gives a button's or a check box's command.
struct ButtonWay
{
    const char* name;
    void (*give)(QAbstractButton* button);
};
inline const ButtonWay ButtonWays[] = {{"its letter", pressLetterOf}, {"a click", clickOn}};

// The letters of a menu's commands, through its submenus; an item whose letter
// another item of its menu shares is only picked out by it, not run.
inline void addMenuCommands(QList<KeyCommand>& commands, const QMenu& menu, QList<Qt::Key> path,
                            const QStringList& passing)
{
    QList<QAction*> items;
    for (QAction* item : menu.actions()) {
        if (!item->isSeparator() && item->isVisible() && item->isEnabled())
            items << item;
    }
    for (QAction* item : items) {
        const Qt::Key letter = letterOf(item->text());
        const auto shared = std::count_if(items.cbegin(), items.cend(), [letter](QAction* other) {
            return letterOf(other->text()) == letter;
        });
        if (letter == Qt::Key_unknown || shared > 1 || passing.contains(item->text()))
            continue;
        QList<Qt::Key> keys = path;
        keys << letter;
        if (item->menu()) {
            addMenuCommands(commands, *item->menu(), keys, passing);
            continue;
        }
        QStringList names;
        for (const Qt::Key key : keys)
            names << keyName(key);
        commands.append({QStringLiteral("Alt+%1 %2").arg(names.join(u','), item->text()), [keys] {
                             ASSERT_NO_FATAL_FAILURE(keyAtTheKeyboard(keys[0], Qt::AltModifier));
                             for (qsizetype i = 1; i < keys.size(); ++i) {
                                 // A cell whose edit is taken as the menu
                                 // bar takes the keyboard refuses there, and
                                 // the menu does not open.
                                 QWidget* open = QApplication::activePopupWidget();
                                 if (!open)
                                     break;
                                 QTest::keyClick(open, keys[i]);
                             }
                             ModalMessages::settle();
                         }});
    }
}

// Every command of `window` a user gives by keys, but those whose text is in
// `passing` (閉じる, ｷｬﾝｾﾙ: they keep nothing of the box, or read it
// themselves at their question).
inline QList<KeyCommand> commandKeys(QWidget& window, const QStringList& passing)
{
    QList<KeyCommand> commands;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const Qt::Key letter = letterOf(button->text());
        if (letter == Qt::Key_unknown || !button->isVisibleTo(&window) || !button->isEnabled() ||
            passing.contains(button->text()))
            continue;
        commands.append({QStringLiteral("Alt+%1 %2").arg(keyName(letter), button->text()),
                         [pressed = QPointer<QAbstractButton>(button)] {
                             ASSERT_TRUE(pressed);
                             pressLetterOf(pressed);
                         }});
    }
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            if (title->menu() && title->isVisible() && title->isEnabled())
                addMenuCommands(commands, *title->menu(), {letterOf(title->text())}, passing);
        }
    }
    for (QAction* action : window.findChildren<QAction*>()) {
        const QKeySequence shortcut = action->shortcut();
        if (shortcut.isEmpty() || !action->isEnabled() || passing.contains(action->text()))
            continue;
        const QKeyCombination key = shortcut[0];
        commands.append({shortcut.toString() + u' ' + action->text(), [key] {
                             ASSERT_NO_FATAL_FAILURE(
                                 keyAtTheKeyboard(key.key(), key.keyboardModifiers()));
                             ModalMessages::settle();
                         }});
    }
    return commands;
}

// What the window shows, to see a command do nothing: each box's text, each
// button's mark, visibility and availability, each list's choice, each
// label's text, each grid's column widths and cells but the one being typed,
// and each checkable menu command's mark.
inline QStringList shownState(const QWidget& window)
{
    QStringList shown;
    const auto name = [](const QObject* o) {
        return QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName() + u' ';
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // A grid's editor is its cell being typed.
        bool inGrid = false;
        for (const QWidget* p = w->parentWidget(); p && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<const Grid*>(p) != nullptr;
        if (inGrid)
            continue;
        const QString visible = w->isVisibleTo(&window) ? QStringLiteral("shown") : QString();
        if (const auto* box = qobject_cast<const QLineEdit*>(w))
            shown << name(w) + box->text() + u' ' + visible;
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            shown << name(w) + button->text() + u' ' + QString::number(button->isChecked()) +
                         QString::number(button->isEnabled()) + visible;
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            shown << name(w) + list->currentText() + u' ' + visible;
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            shown << name(w) + label->text() + u' ' + visible;
        else if (const auto* grid = qobject_cast<const Grid*>(w)) {
            QStringList widths;
            for (int c = 1; c <= grid->maxCols(); ++c)
                widths << QString::number(grid->columnWidth(c - 1));
            shown << name(w) + QStringLiteral("%1 rows, widths ").arg(grid->maxRows()) +
                         widths.join(u',');
            for (int r = 1; r <= grid->maxRows(); ++r) {
                QStringList row;
                for (int c = 1; c <= grid->maxCols(); ++c) {
                    const bool typed = r == grid->activeRow() && c == grid->activeCol();
                    row << (typed ? QStringLiteral("(typed)") : grid->text(c, r));
                }
                shown << row.join(u'|');
            }
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->isCheckable())
            shown << name(action) + action->text() + u' ' + QString::number(action->isChecked());
    }
    return shown;
}

// What `after` shows differently from `before`: each line gone ("- ") and
// each line come ("+ ").
inline QStringList changesBetween(const QStringList& before, const QStringList& after)
{
    QStringList changes;
    for (const QString& line : before) {
        if (!after.contains(line))
            changes << QStringLiteral("- ") + line;
    }
    for (const QString& line : after) {
        if (!before.contains(line))
            changes << QStringLiteral("+ ") + line;
    }
    return changes;
}

// What the control being typed holds: a box's text, or a grid's cell as
// typed (its editor, or the cell once the edit is taken).
inline QString typedIn(const QWidget& control)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(&control))
        return box->text();
    if (const auto* grid = qobject_cast<const Grid*>(&control)) {
        if (const auto* editor = qobject_cast<const QLineEdit*>(grid->activeEditor()))
            return editor->text();
        return grid->text(grid->activeCol(), grid->activeRow());
    }
    return QStringLiteral("(not a box or grid)");
}

inline bool keyboardIn(const QWidget& control)
{
    const QWidget* holder = QApplication::focusWidget();
    return holder &&
           (holder == &control || control.isAncestorOf(holder) || holder == control.focusProxy());
}

// Notes, by their titles, the windows a command opens over the window being
// swept, and closes them: a modal dialog but the programs' message box, or a
// window shown on its own.
class OpenedWindows
{
public:
    explicit OpenedWindows(const QWidget& swept) : swept_(&swept)
    {
        for (const QWidget* w : QApplication::topLevelWidgets())
            before_ << w;
        watch_.setInterval(10);
        QObject::connect(&watch_, &QTimer::timeout, [this] { look(); });
        watch_.start();
    }

    [[nodiscard]] QStringList titles()
    {
        look();
        return titles_;
    }
    void clear() { titles_.clear(); }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == swept_ || before_.contains(w) || !w->isVisible() ||
                qobject_cast<QMessageBox*>(w) || qobject_cast<QMenu*>(w) ||
                w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup)
                continue;
            titles_ << w->windowTitle();
            w->close();
        }
    }

    QPointer<const QWidget> swept_;
    QList<QPointer<const QWidget>> before_;
    QTimer watch_;
    QStringList titles_;
};

// The control (a box, or a grid with a cell being typed) holds `typed`, not
// left. Each of the window's commands by keys but the passing ones, in turn:
// the refusal once (its message contains `refusal`), the window shows what it
// showed, no window opens, and the keyboard stays in the control with what
// was typed. The names of the commands pressed, for the sweep to list.
inline QStringList expectEveryKeyLeavesFirst(QWidget& window, QWidget& control,
                                             const QString& typed, const QString& refusal,
                                             const QStringList& passing, ModalMessages& messages)
{
    QStringList pressed;
    EXPECT_TRUE(keyboardIn(control)) << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_EQ(typedIn(control), typed);
    const QStringList shown = shownState(window);
    OpenedWindows opened(window);
    for (const KeyCommand& command : commandKeys(window, passing)) {
        SCOPED_TRACE(command.name.toStdString());
        pressed << command.name;
        messages.clear();
        command.press();
        while (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().contains(refusal)) << messages.lastPrompt().toStdString();
        EXPECT_EQ(opened.titles(), QStringList());
        opened.clear();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(changesBetween(shown, shownState(window)), QStringList());
        EXPECT_TRUE(keyboardIn(control)) << "the keyboard is in " << keyboardHolder().toStdString();
        EXPECT_EQ(typedIn(control), typed);
    }
    return pressed;
}

} // namespace keysleaving
