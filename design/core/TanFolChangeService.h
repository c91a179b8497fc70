#pragma once

#include <QString>

// The dialog that lets the user change a job's three unit-price folders, as
// the design document's routines see it. The window layer installs the real
// dialog; without one a change is always cancelled.
class TanFolChangeService
{
public:
    struct Answer
    {
        // 1 OK, anything else cancelled.
        int Status = 0;
        QString corvanfol;
        QString sekotanfol;
        QString kisotanfol;
    };

    virtual ~TanFolChangeService() = default;
    // Shows the dialog modally with the current folders.
    [[nodiscard]] virtual Answer showTanFolChange(const QString& corvanfol,
                                                  const QString& sekotanfol,
                                                  const QString& kisotanfol) = 0;
};

// Installs the service (borrowed; nullptr removes it) and returns the one it
// replaces.
TanFolChangeService* setTanFolChangeService(TanFolChangeService* service);
[[nodiscard]] TanFolChangeService* tanFolChangeService();
