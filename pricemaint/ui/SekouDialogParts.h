#pragma once

#include "design/ui/SekkeiWindows.h"

#include <QString>

#include <array>
#include <functional>

class HistoryBox;
class QBoxLayout;
class QGridLayout;
class QDialog;
class QPushButton;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
struct TblList;

// Controls and field rules the job's unit-price dialogs share.
namespace sekouparts {

inline constexpr int TekiyoMax = 100;
inline constexpr int TekiyoBytes = 40;

// Rows of caption and field, one under the other, on a grid: the grid the
// page lays out with, or one given.
class FrameRows
{
public:
    explicit FrameRows(QWidget* page);
    FrameRows(QWidget* owner, QGridLayout* grid);
    // The caption's label; extra (a button) stands after the field.
    QLabel* add(const QString& caption, QWidget* field, QWidget* extra = nullptr);
    [[nodiscard]] QGridLayout* grid() const { return grid_; }
    [[nodiscard]] int row() const { return row_; }

private:
    QWidget* owner_;
    QGridLayout* grid_;
    int row_ = 0;
};

// A read-only field: a sunken label, right-aligned for figures.
[[nodiscard]] QLabel* valueLabel(const char* name, QWidget* parent, bool right = false);
// A text box limited to bytes of code page 932 (0: no limit) that selects its
// text on entry.
[[nodiscard]] QLineEdit* textBox(const char* name, QWidget* parent, int bytes,
                                 bool right = false);
// The 摘要 combo: typed text with the remarks history as its list, cut to 40
// bytes and put at the top of the list when it is left.
[[nodiscard]] HistoryBox* tekiyoCombo(const char* name, QWidget* parent);
// Saves the remarks history, after taking the combo's list into it when one
// is given.
void saveTekiyo(HistoryBox* box);

// The unit-price field after the user left it, and again at OK: whole yen
// with separators (SekouRows::priceEntry). False, after the message titled
// caption that names the field, for text that is no number or a figure past
// Currency's range; the text stays as typed.
[[nodiscard]] bool tankaLeft(QLineEdit& box, const QString& caption,
                             const QString& what = QStringLiteral("単価"));
// A quantity field the same way: three decimals at most
// (SekouRows::quantityEntry).
[[nodiscard]] bool quantityLeft(QLineEdit& box, const QString& caption,
                                const QString& what = QStringLiteral("数量"));
// 基準数量 the same way, neither empty nor 0 (SekouRows::baseQuantityEntry).
[[nodiscard]] bool baseQuantityLeft(QLineEdit& box, const QString& caption);

// True when the window is registered; otherwise the control stays disabled
// with the tooltip of a window not yet available.
template <typename Control>
[[nodiscard]] bool offered(Control* control, const SekkeiWindows& windows, SekkeiWindows::Id id)
{
    if (windows.has(id))
        return true;
    control->setEnabled(false);
    control->setToolTip(SekkeiWindows::notYetAvailable());
    return false;
}

// The unit picker on the box's text; the chosen unit replaces it.
void pickUnit(const SekkeiWindows& windows, QWidget* parent, QLineEdit& box);
// The classification picker on the tree (0 basic, 1 construction unit
// prices, 3 建設物価) at the label's classification; the chosen one replaces
// it.
void pickBunrui(const SekkeiWindows& windows, QWidget* parent, QLabel& label, int tree);

// "OK" and "ｷｬﾝｾﾙ" at the right of a row added to the layout; a click runs
// clicked with 0 or 1. Neither acts on Enter.
[[nodiscard]] std::array<QPushButton*, 2> okCancel(QDialog* dialog, QBoxLayout* layout,
                                                   const std::function<void(int)>& clicked);

} // namespace sekouparts
