#pragma once

#include "report/core/OstrelSub.h"

#include <QString>

#include <array>

// The column rules of the table body settings: the eight column items in
// print order, with their lower-line (下段表示) pairs, order numbers and
// widths. The dialog shows and edits one of these; its tests drive it
// directly. Rows are numbered 1 to 8 as the dialog's grid numbers them.
class HyoSetModel
{
public:
    static constexpr int kRows = 8;

    struct Font
    {
        QString name;
        float size = 0;
        bool bold = false;
        bool italic = false;
        qint32 color = 0;
    };
    struct Row
    {
        int order = 0; // 表示順位
        QString systemName;
        QString displayName;
        Font title;
        Font data;
        int width = 0;
        bool lower = false;
    };

    // Why an edit was refused; the dialog shows the matching message.
    enum class Refusal { None, LowerNotHere, WidthOfLower, MoveOfLower };

    HyoSetModel() = default;
    explicit HyoSetModel(const FmtRecord& fmt);

    [[nodiscard]] const Row& row(int b) const { return rows_[std::size_t(b - 1)]; }
    [[nodiscard]] Row& row(int b) { return rows_[std::size_t(b - 1)]; }

    // Checking 下段表示 on row b: refused on the first row and next to another
    // lower line. Accepted, the row shares the order number and width of the
    // row above, and the rows below move up one number. Clearing it
    // renumbers every row.
    [[nodiscard]] Refusal setLower(int b, bool on);
    // A new width of row b; a lower line's width is the one above it and
    // cannot be changed (it is given back), and the lower line of row b
    // follows its width.
    [[nodiscard]] Refusal setWidth(int b, int width);
    // Every width to its system name's usual width, lower lines to the
    // width of the item above.
    void resetWidths();
    // Moves the item of row b (with its lower line) past the next or the
    // previous item. The row the item starts on afterwards (b when nothing
    // moved).
    [[nodiscard]] int moveDown(int b, Refusal* refusal = nullptr);
    [[nodiscard]] int moveUp(int b, Refusal* refusal = nullptr);
    // Each order number: the count of rows down to and including it that are
    // not lower lines.
    void renumber();
    [[nodiscard]] int totalWidth() const;

    // The eight columns of the format from the rows.
    void store(FmtRecord& fmt) const;

    // The table body's bottom for rows data rows of whole tenths of a
    // millimetre below the 8 mm title band.
    [[nodiscard]] static float fittedBottom(float top, float bottom, int rows);
    // The usual width of a system name; -1 for a name it does not know.
    [[nodiscard]] static int usualWidth(const QString& systemName);

private:
    [[nodiscard]] int itemEnd(int b) const;
    void swapItems(int firstStart, int secondStart, int secondEnd);

    std::array<Row, kRows> rows_{};
};
