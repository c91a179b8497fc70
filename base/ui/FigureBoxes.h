#pragma once

#include "platform/vb/TypedFigure.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// The text boxes of a window that take a figure. What a box holds is read
// through the one reader of typed figures (vb::TypedFigure) when the user
// leaves it for another control of the window, and again, from what it holds
// at that moment, when the window stores it (OK, a save, 計算, 採用): a figure
// confirmed with Enter, or typed and not yet left, is stored as the box shows
// it. What cannot be read or held is refused with a message naming the box,
// the focus goes back to it with its text selected, and nothing of it is
// taken. A figure that is read is formed again with the box's own pattern.
class FigureBoxes : public QObject
{
    Q_OBJECT

public:
    enum class WhenEmpty {
        // A figure is needed: "…を入力して下さい".
        Refused,
        // The box's rule says an empty box is 0.
        Zero,
    };

    struct Rule
    {
        // The box as messages name it ("数量", "一位単価「掘削」の数量").
        QString what;
        WhenEmpty empty = WhenEmpty::Refused;
        // The box's own pattern; without one the text stays as typed.
        std::function<QString(const vb::TypedFigure&)> form;
        // Further refusal of a figure that was read (a range of the box): the
        // message, or an empty text to take it.
        std::function<QString(const vb::TypedFigure&)> refuse;
        // The box's name where it follows what the window shows (the sheet
        // a panel shows): asked at each message, in place of `what`.
        std::function<QString()> named = {};
        // What the window derives from a figure once it is taken and formed
        // (the amounts beside the box); not for a refused figure.
        std::function<void(const vb::TypedFigure&)> taken = {};
        // A box the window hides for what it shows holds no figure of it:
        // a store passes over it.
        bool onlyWhileShown = false;
    };

    // Messages carry `title`; `window` is the window the boxes live in.
    FigureBoxes(QWidget* window, const QString& title);

    void watch(QLineEdit* box, Rule rule);
    // A control whose entry does not read the box left, such as ｷｬﾝｾﾙ: the
    // user leaving the window that way is not asked to mend a figure first.
    void passFreely(QWidget* control);

    // Reads one box from what it holds, refusing as on leaving it.
    [[nodiscard]] std::optional<vb::TypedFigure> take(QLineEdit* box);
    // Reads every box, in the order they were watched, whatever marks it
    // carries (modified or not, left or not); the first refusal stops. A box
    // being given back to the user after a refusal on leaving it refuses at
    // once, without a second message.
    [[nodiscard]] bool takeAll();
    // A refusal on leaving a box is being shown or the box is being given
    // back the focus: a window closing now must not ask about saving.
    [[nodiscard]] bool isRefocusing() const { return refocusing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched
    {
        QPointer<QLineEdit> box;
        Rule rule;
    };

    QPointer<QWidget> window_;
    QString title_;
    std::vector<Watched> boxes_;
    std::vector<QPointer<QWidget>> free_;
    bool refocusing_ = false;

    [[nodiscard]] const Watched* find(const QObject* box) const;
    [[nodiscard]] std::optional<vb::TypedFigure> read(const Watched& watched);
};
