#pragma once

#include <QString>

#include <memory>

// Where the login dialog remembers the password between runs. The program
// uses the desktop keyring; nothing secret is ever written to an ini file.
class LoginPasswordStore
{
public:
    virtual ~LoginPasswordStore() = default;

    // False when there is no keyring to keep a password in: the dialog then
    // remembers nothing and says so.
    [[nodiscard]] virtual bool isAvailable() = 0;
    // The remembered password, or an empty text when none is kept.
    [[nodiscard]] virtual QString read() = 0;
    // Remembers the password; an empty one forgets it. False when the keyring
    // refused.
    [[nodiscard]] virtual bool write(const QString& password) = 0;
};

// The desktop keyring (Secret Service or KWallet through QtKeychain). The
// entry is named after the client folder, so that two installations of one
// user, or the budget variant, keep their passwords apart.
[[nodiscard]] std::unique_ptr<LoginPasswordStore>
makeKeyringPasswordStore(const QString& clientFolder);
