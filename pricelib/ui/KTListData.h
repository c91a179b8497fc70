#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace db {
class Database;
}

// The working copy of the bulk basic-price entry "単価一括入力": the current
// basic prices (単価管理番号 0) of the eight letters S to Z, read once, with a
// change mark per row; only 単価 is taken back and written.
class KTListData
{
public:
    static constexpr int LetterCount = 8;

    // Columns of a row: 1 コード, 2 分類, 3 名称, 4 規格, 5 単位, 6 単価, 7 摘要
    // at indexes 0 to 6; the change mark ("1" when changed) at index 7.
    using Row = std::array<QString, 8>;

    // The letter of an index (0 S … 7 Z).
    [[nodiscard]] static QChar letter(int index) { return QChar(u'S' + index); }

    // Reads all eight letters. A letter that cannot be read stays empty; its
    // message goes to errors (one text per failed letter, with its letter
    // index in failedLetters).
    void Load(db::Database& db0);
    QStringList errors;
    std::vector<int> failedLetters;

    [[nodiscard]] int rowCount(int letterIndex) const;
    [[nodiscard]] const Row& row(int letterIndex, int row) const;

    // A price typed for the code: read as every typed figure is (separators,
    // full-width forms, signs, exponents) and kept in FormatNum form, or the
    // refusal naming the code of what cannot be read or held, an empty price
    // included. Past Currency's range a price would be refused by every
    // pricing that reads it later.
    struct Price
    {
        QString text;
        QString refusal;
    };
    [[nodiscard]] static Price readPrice(const QString& code, const QString& typed);
    // Takes a price typed into row (from 1) of the letter; false, changing
    // nothing, when readPrice refuses it. An unchanged price marks nothing.
    bool setPrice(int letterIndex, int row, const QString& text);
    [[nodiscard]] bool changed() const { return changed_; }
    [[nodiscard]] int markedCount() const;

    // Writes the price of every marked row into its current record, in one
    // transaction; 0, or the error number with its text in msg (nothing
    // written then). The marks are cleared after a write.
    [[nodiscard]] int Write(db::Database& db0, QString& msg);

private:
    std::array<std::vector<Row>, LetterCount> rows_;
    bool changed_ = false;
};
