#pragma once

#include <QList>
#include <QString>

// The surcharge wage ratios (割増対象賃金比) of a Tan.jkd, the one table the
// table editor program rewrites whole.
namespace WarimasiStore {

struct Row
{
    QString code;
    QString name;
    QString ratio; // as shown; empty for none
};

// Rows in stored order: 0 or the error number with its text.
[[nodiscard]] qint32 Load(const QString& path, QList<Row>& rows, QString& errorText);

// Whether a typed ratio may be stored: 0 when empty or a number within 0 to
// 1; JKTEditCom::WariRatioNotNumeric or WariRatioOutOfRange otherwise, as
// every build would refuse it when reading it back.
[[nodiscard]] qint32 CheckRatio(const QString& text);

// Replaces the table by the rows, in their order, in one transaction: 0, or
// the error number with its text and the table as it was.
[[nodiscard]] qint32 Save(const QString& path, const QList<Row>& rows, QString& errorText);

} // namespace WarimasiStore
