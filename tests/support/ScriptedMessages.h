#pragma once

#include "platform/msg/MessageService.h"

#include <QList>

#include <deque>

// Answers message boxes from a script and records every message shown. With
// the script empty it answers with the default button. Installed for its
// lifetime. It never shows a box and never takes the keyboard: a test of
// what a window does with the keyboard after a message answers through
// ModalMessages, which does as the real box does.
class ScriptedMessages : public msg::MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the result code for the next message.
    void answer(int result) { answers_.push_back(result); }

    int show(const msg::Message& message) override;

    [[nodiscard]] const QList<msg::Message>& shown() const { return shown_; }
    [[nodiscard]] qsizetype count() const { return shown_.size(); }
    [[nodiscard]] QString lastPrompt() const
    {
        return shown_.isEmpty() ? QString() : shown_.last().prompt;
    }
    [[nodiscard]] QString lastTitle() const
    {
        return shown_.isEmpty() ? QString() : shown_.last().title;
    }
    [[nodiscard]] bool anyContains(const QString& fragment) const;
    void clear() { shown_.clear(); }

private:
    std::deque<int> answers_;
    QList<msg::Message> shown_;
    msg::MessageService* previous_;
};
