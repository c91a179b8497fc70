#pragma once

#include "platform/msg/MessageService.h"

// Answers every message box of a benchmark with its default button, for as
// long as it lives.
class QuietMessages final : public msg::MessageService
{
public:
    QuietMessages() : previous_(msg::setMessageService(this)) {}
    ~QuietMessages() override { msg::setMessageService(previous_); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;
    int show(const msg::Message& m) override { return m.defaultResult(); }

private:
    msg::MessageService* previous_;
};
