#pragma once

#include "platform/msg/MessageService.h"

// Answers every message box of a benchmark with its default button, for as
// long as it lives. A window under measure says why it failed only in its
// message boxes, so the last critical one is kept for the benchmark's error.
class QuietMessages final : public msg::MessageService
{
public:
    QuietMessages() : previous_(msg::setMessageService(this)) {}
    ~QuietMessages() override { msg::setMessageService(previous_); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;
    int show(const msg::Message& m) override
    {
        if (m.icon == msg::Icon::Critical)
            lastCritical_ = m.prompt;
        return m.defaultResult();
    }

    // The last critical message shown, or what to report when a failure
    // showed none (itself a fault of the window).
    [[nodiscard]] QString lastCritical() const
    {
        return lastCritical_.isEmpty() ? QStringLiteral("failed without a message") : lastCritical_;
    }

private:
    msg::MessageService* previous_;
    QString lastCritical_;
};
