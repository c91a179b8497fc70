#pragma once

#include <QString>

// The path of a file the installation ships, in the source tree's data folder
// ("unitprice/Tan.std.sql", say). Tests read the shipped files themselves, not
// copies, so a change to what ships is tested at once.
QString shippedData(const QString& relativePath);
