#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CVrkSekkei;

// The rows of 単価番号付与（個別）: five lists of labels, each row nine
// columns as the grids show them (index 0 is column 1).
//
// Lists 0 and 1: the construction unit prices of side 0 and 1 that are not
// common prices; 2 and 3 the common prices (classification code beginning
// with the prefix); 4 the unit-price sheets of the whole document. Columns
// of a price: code, name, specification, 号, 号表名, 発生順, 階層内順, 階層,
// position in the side's collection. Columns of a sheet: (empty), name,
// specification, 号, 号表名, running number of the walk, (empty), level,
// locator ("1/2/3": folder indexes from the top, then the sheet's index).
class SekkeiGouManual
{
public:
    enum Column { Code, Name, Kikaku, Gou, GouHyomei, Hasseijun, Kaisojun, Level, Locator };
    static constexpr int kColumns = 9;
    static constexpr int kLists = 5;
    static constexpr int kSheets = 4;

    using Row = std::array<QString, kColumns>;

    // Takes the labels of the document: sides 0 and 1 (side 1 only when the
    // document holds both) and the sheets, each list in document order.
    void Fill(const CVrkSekkei& document, const QString& kyotukubun);

    [[nodiscard]] QList<Row>& list(int index) { return lists_[size_t(index)]; }
    [[nodiscard]] const QList<Row>& list(int index) const { return lists_[size_t(index)]; }

    // Every list by the order: 0 発生順 by column 6; 1 階層順 by column 8,
    // then 7, then 6, so sheets of one level keep their walk order. Numbers
    // compare as numbers; rows of equal keys keep their order.
    void Sort(int jun);

    // The first row (by list, then by row) whose 号 + 号表名, not empty,
    // equals that of an earlier row of the same list.
    struct Hit
    {
        int list = 0;
        int row = 0; // 0-based
    };
    [[nodiscard]] std::optional<Hit> FindDuplicate() const;

    // Columns 4 and 5 back into the document: each price row by its
    // position, each sheet row by its locator. Rows that point nowhere are
    // skipped.
    void WriteBack(CVrkSekkei& document) const;

private:
    std::array<QList<Row>, kLists> lists_;
};
