#pragma once

#include "platform/ui/GridCellType.h"

#include <QValidator>

#include <optional>

// Typing rules of edit and numeric cells: letter case conversion, the
// character filter, characters code page 932 cannot hold, and the length
// limits, the byte limit counted in code-page-932 bytes. An input that would
// break a rule is refused whole, so a double-byte character that does not fit
// is never half taken. A character the code page writes by best fit is
// taken as the code page's own (〜 as ～).
class GridTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit GridTextValidator(const GridCellType& type, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    // The text as a cell of this type would take it from a paste: case
    // converted and cut after the last whole character that fits; nothing
    // when it breaks the character filter or is not an item of a fixed list.
    [[nodiscard]] static std::optional<QString> fitted(const GridCellType& type, QString text);

    // The text of a numeric cell after editing: rounded, held to the range,
    // shown by the type's pattern. Empty stays empty; a lone sign or point becomes empty.
    [[nodiscard]] static QString normalizedNumber(const GridCellType& type, const QString& text);
    [[nodiscard]] static QString formatNumber(const GridCellType& type, double value);
    [[nodiscard]] static bool charsAllowed(const GridCellType& type, QStringView text);
    static void convertCase(const GridCellType& type, QString& text);

private:
    GridCellType m_type;
};
