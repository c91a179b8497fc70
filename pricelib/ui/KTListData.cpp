#include "pricelib/ui/KTListData.h"

#include "platform/db/Database.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/TanRecordSupport.h"

namespace {

// A stored price in an exponent form ("3.07e4") in the form the window keeps
// a price in ("30,700"): shown as stored, the figure the user reads is not
// the one the price holds.
QString formedPrice(const QString& code, const QString& stored)
{
    if (!stored.contains(u'e') && !stored.contains(u'E'))
        return stored;
    const KTListData::Price price = KTListData::readPrice(code, stored);
    return price.refusal.isEmpty() ? price.text : stored;
}

} // namespace

void KTListData::Load(db::Database& db0)
{
    errors.clear();
    failedLetters.clear();
    changed_ = false;
    for (int index = 0; index < LetterCount; ++index) {
        std::vector<Row>& rows = rows_[size_t(index)];
        rows.clear();
        CKisotan record;
        record.setDb(&db0);
        const int rc = record.QueryLetter(letter(index), 0);
        if (rc == -1 && record.msg.isEmpty())
            continue;
        bool failed = rc != 0;
        for (; !failed && !record.rs.atEnd(); record.rs.next()) {
            if (record.GetData() != 0) {
                failed = true;
                break;
            }
            rows.push_back({record.CODE, record.Kubun, record.Name, record.kikaku, record.Tani,
                            formedPrice(record.CODE, record.tanka), record.Tekiyou, QString()});
        }
        if (!failed && !record.rs.error().ok()) {
            record.msg = record.rs.error().text;
            failed = true;
        }
        if (failed) {
            errors.append(record.msg);
            failedLetters.push_back(index);
        }
    }
}

int KTListData::rowCount(int letterIndex) const
{
    if (letterIndex < 0 || letterIndex >= LetterCount)
        return 0;
    return int(rows_[size_t(letterIndex)].size());
}

const KTListData::Row& KTListData::row(int letterIndex, int row) const
{
    return rows_[size_t(letterIndex)][size_t(row - 1)];
}

KTListData::Price KTListData::readPrice(const QString& code, const QString& typed)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (!figure.isNumber())
        return {typed, figure.refusal(code + QStringLiteral("の単価"))};
    // Separators and the decimals Currency keeps, as the system writes a
    // price.
    QString text = vb::Format(figure.currency(), u"#,##0.####");
    if (text.endsWith(u'.'))
        text.chop(1);
    return {text, QString()};
}

bool KTListData::setPrice(int letterIndex, int row, const QString& text)
{
    if (row < 1 || row > rowCount(letterIndex))
        return false;
    Row& values = rows_[size_t(letterIndex)][size_t(row - 1)];
    const Price price = readPrice(values[0], text);
    if (!price.refusal.isEmpty())
        return false;
    // The same price written another way ("30700" for "30,700") is no
    // change.
    const vb::TypedFigure stored = vb::TypedFigure::read(values[5]);
    if (values[5] == price.text ||
        (stored.isNumber() && stored.currency() == vb::TypedFigure::read(text).currency()))
        return true;
    values[5] = price.text;
    values[7] = QStringLiteral("1");
    changed_ = true;
    return true;
}

int KTListData::markedCount() const
{
    int count = 0;
    for (const std::vector<Row>& rows : rows_)
        for (const Row& values : rows)
            count += values[7] == u"1" ? 1 : 0;
    return count;
}

int KTListData::Write(db::Database& db0, QString& msg)
{
    msg.clear();
    auto transaction = db0.transaction();
    if (!transaction)
        return TanRecordSupport::fail(transaction.error(), msg);
    auto update = db0.prepare(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = ?1 "
                                             "WHERE \"単価管理番号\" = 0 AND \"コード\" = ?2"));
    if (!update)
        return TanRecordSupport::fail(update.error(), msg);
    for (const std::vector<Row>& rows : rows_) {
        for (const Row& values : rows) {
            if (values[7] != u"1")
                continue;
            update->bind(1, values[5]);
            update->bind(2, values[0]);
            const db::Error error = update->exec();
            if (!error.ok())
                return TanRecordSupport::fail(error, msg);
        }
    }
    const db::Error error = transaction->commit();
    if (!error.ok())
        return TanRecordSupport::fail(error, msg);
    for (std::vector<Row>& rows : rows_)
        for (Row& values : rows)
            values[7].clear();
    changed_ = false;
    return 0;
}
