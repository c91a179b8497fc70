#pragma once

#include "net/core/NetTransfer.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// Where the downloads come from: one setting, Vrk.ini [Download] Server, the
// scheme and host of the maker's server with a path if any. The fixed paths
// of each download are appended to it. Shipped empty: this installation knows
// no server, and every download then says so and changes nothing.
namespace net {

[[nodiscard]] QString serverSetting();

// The address of the path segments below the server: each segment is one
// piece of the path, percent-encoded as needed. Fails with NoServer when the
// setting is empty, BadServer when it is not an address we fetch from.
TransferResult serverAddress(const QStringList& segments, QUrl& url);

} // namespace net
