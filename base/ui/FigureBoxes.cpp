#include "base/ui/FigureBoxes.h"

#include "base/ui/BoxLeaving.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/CommandLeaving.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

FigureBoxes::FigureBoxes(QWidget* window, const QString& title)
    : QObject(window), window_(window), title_(title)
{}

void FigureBoxes::watch(QLineEdit* box, Rule rule)
{
    box->installEventFilter(this);
    boxes_.push_back({box, std::move(rule)});
    // A command that takes no keyboard from the box reads it as leaving it
    // for another control reads it; not while the box is given back after a
    // refusal, which the command's own store refuses again if it reads it.
    ui::setLeaveRule(box, [self = QPointer<FigureBoxes>(this), box](const QObject* command) {
        const Watched* watched = self ? self->find(box) : nullptr;
        if (!watched || !box->isEnabled() || self->refocusing_ ||
            std::find(self->free_.begin(), self->free_.end(), command) != self->free_.end())
            return true;
        return self->read(*watched).has_value();
    });
}

void FigureBoxes::passFreely(QWidget* control)
{
    free_.emplace_back(control);
}

const FigureBoxes::Watched* FigureBoxes::find(const QObject* box) const
{
    for (const Watched& watched : boxes_) {
        if (watched.box == box)
            return &watched;
    }
    return nullptr;
}

std::optional<vb::TypedFigure> FigureBoxes::take(QLineEdit* box)
{
    const Watched* watched = find(box);
    if (!watched)
        return std::nullopt;
    if (refocusing_)
        return std::nullopt;
    return read(*watched);
}

bool FigureBoxes::takeAll()
{
    if (refocusing_)
        return false;
    for (const Watched& watched : boxes_) {
        if (!watched.box || !watched.box->isEnabled())
            continue;
        if (watched.rule.onlyWhileShown && !watched.box->isVisibleTo(window_))
            continue;
        if (!read(watched))
            return false;
    }
    return true;
}

std::optional<vb::TypedFigure> FigureBoxes::read(const Watched& watched)
{
    QLineEdit* box = watched.box;
    const Rule& rule = watched.rule;
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    QString refusal;
    if (figure.isEmpty() && rule.empty == WhenEmpty::Zero) {
        const vb::TypedFigure zero = vb::TypedFigure::read(u"0");
        if (rule.taken)
            rule.taken(zero);
        return zero;
    }
    if (!figure.isNumber())
        refusal = figure.refusal(rule.named ? rule.named() : rule.what);
    else if (rule.refuse)
        refusal = rule.refuse(figure);
    if (refusal.isEmpty()) {
        if (rule.form) {
            const QString formed = rule.form(figure);
            if (formed != box->text())
                box->setText(formed);
        }
        if (rule.taken)
            rule.taken(figure);
        return figure;
    }
    // The box keeps what the user typed, to mend, and gets the keyboard
    // back; until then its leaving is no new refusal.
    refocusing_ = true;
    MsgBox(refusal, vbCritical, title_);
    ui::giveKeyboardBack(box);
    QTimer::singleShot(0, this, [this] { refocusing_ = false; });
    return std::nullopt;
}

bool FigureBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !refocusing_) {
        // Only a box left for another control of the window is read, not one
        // whose window the user leaves for another or for a pop-up menu, nor
        // one left for a control that passes freely.
        const QWidget* next = QApplication::focusWidget();
        const bool free = next && std::find(free_.begin(), free_.end(), next) != free_.end();
        if (!free && ui::leftForReading(*event)) {
            if (const Watched* box = find(watched); box && box->box->isEnabled())
                (void)read(*box);
        }
    }
    return QObject::eventFilter(watched, event);
}
