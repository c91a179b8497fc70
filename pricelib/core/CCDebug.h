#pragma once

#include <QString>

// Sends lines of internal data to the debug output: standard error, only when
// the environment variable VRK_DEBUG is 1. Switched off, or when standard
// error cannot be written, it does nothing and never fails.
class CCDebug
{
public:
    // Writes the text and a line feed.
    void OutputString(const QString& text) const;
    void ClearMsg() { msg_.clear(); }
    [[nodiscard]] QString msg() const { return msg_; }
    // Keeps the text and sends it at once.
    void msg(const QString& text);

    [[nodiscard]] static bool enabled();

    // A dump of a data object asked for on screen: the window デバッグ when
    // the library's windows are loaded, else the debug output.
    static void showDump(const QString& text);

private:
    QString msg_;
};
