#pragma once

#include <QString>

#include <memory>

// Message boxes as the system shows them: a prompt, a style made of a button
// set, an icon and a default button (the original constants, so call sites
// read as they always did), and a title. The answer is the original result
// code. Headless code calls MsgBox; the programs install a service on Qt and
// tests install a scripted answerer that records what was shown.

// Button sets.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default buttons.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// Results.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

namespace msg {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };

struct Message
{
    QString prompt;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1; // 1-based position in the button set

    // Splits a style value made of the vb constants above.
    static Message fromStyle(const QString& prompt, int style, const QString& title);
    // The result codes of the buttons of a set, in the order they are shown.
    [[nodiscard]] static QList<int> resultsOf(Buttons buttons);
    // The result of the default button.
    [[nodiscard]] int defaultResult() const;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    // Shows the message and returns the result code of the button chosen.
    virtual int show(const Message& message) = 0;
};

// Installs the service every MsgBox goes through and returns the one it
// replaces. Without one, MsgBox writes the message to stderr and answers with
// the default button, so headless tools never block.
MessageService* setMessageService(MessageService* service);
[[nodiscard]] MessageService* messageService();

// Installs a service for a scope and puts the previous one back.
class ScopedMessageService
{
public:
    explicit ScopedMessageService(MessageService* service) : previous_(setMessageService(service)) {}
    ~ScopedMessageService() { setMessageService(previous_); }
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

// For a scope whose messages nobody is to read: each is answered with its
// default button and shown nowhere.
class QuietScope
{
public:
    QuietScope() = default;
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    class Quiet final : public MessageService
    {
    public:
        int show(const Message& message) override { return message.defaultResult(); }
    };
    Quiet quiet_;
    ScopedMessageService scope_{&quiet_};
};

} // namespace msg

// The system's message box call.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
