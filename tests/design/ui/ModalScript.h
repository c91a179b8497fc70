#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Answers the modal dialogs that commands open, one step per dialog shown, in
// order. A step runs on whatever dialog is modal when its turn comes, so a
// step may leave its dialog open for the next step (after a refused OK) or
// open a nested dialog that the following step answers. Steps left over when
// the script ends fail the test.
class ModalScript
{
public:
    using Step = std::function<void(QDialog*)>;

    ModalScript() : state_(std::make_shared<State>()) {}
    ~ModalScript()
    {
        EXPECT_TRUE(state_->steps.empty()) << state_->steps.size() << " dialog steps not run";
        state_->steps.clear();
        state_->finished = true;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& then(Step step)
    {
        state_->steps.push_back(std::move(step));
        if (!state_->ticking) {
            state_->ticking = true;
            tick(state_);
        }
        return *this;
    }

    // With no step: a dialog the command should not open fails the test and
    // is closed, rather than hang it.
    ModalScript& closeUnexpected()
    {
        state_->watching = true;
        if (!state_->ticking) {
            state_->ticking = true;
            tick(state_);
        }
        return *this;
    }

    [[nodiscard]] bool done() const { return state_->steps.empty(); }

private:
    struct State
    {
        std::deque<Step> steps;
        bool ticking = false;
        bool finished = false;
        // Ticking on with no step, until the script ends.
        bool watching = false;
        int idle = 0;
        // The dialogs whose steps are running, innermost last.
        std::vector<QDialog*> running;
    };

    static void tick(std::shared_ptr<State> state)
    {
        QTimer::singleShot(2, [state] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            const bool open = dialog && dialog->isVisible();
            if (state->finished || (state->steps.empty() && !open && !state->watching)) {
                state->ticking = false;
                return;
            }
            // The next turn is due even while this step runs a nested dialog.
            tick(state);
            if (!open)
                return;
            if (state->steps.empty()) {
                // A dialog nobody answers would hang the test.
                if (++state->idle > 500) {
                    ADD_FAILURE() << "unanswered dialog " << dialog->objectName().toStdString();
                    state->idle = 0;
                    dialog->done(0);
                }
                return;
            }
            state->idle = 0;
            // A dialog whose own step is still under way (its button opens the
            // next dialog, which may take a moment to show) is not the next
            // step's: that one waits for the dialog the action opens.
            if (std::find(state->running.begin(), state->running.end(), dialog) !=
                state->running.end())
                return;
            Step step = std::move(state->steps.front());
            state->steps.pop_front();
            state->running.push_back(dialog);
            step(dialog);
            state->running.pop_back();
        });
    }

    std::shared_ptr<State> state_;
};
