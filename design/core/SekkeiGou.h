#pragma once

#include "design/core/CVrkGouParam.h"

#include <QList>
#include <QString>

#include <functional>

class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;

// 単価番号付与: the labels (号) and table names (号表名) of the document's
// unit-price sheets and of the construction unit prices each side uses.
namespace sekkeigou {

// A label never takes more than this many bytes of code page 932.
inline constexpr int kLabelBytes = 20;
// Head and tail together leave room for a three-digit number.
inline constexpr int kHeadTailBytes = 17;

// Head, the number right-aligned in three places and tail: 第  3号.
[[nodiscard]] QString Label(const QString& head, int number, const QString& tail);

// A sheet counted apart as 1式: unit "式" and the quantity of the 当初 side
// (of the 変更 side when the 当初 text is empty), read with its separators
// and rounded halves to even, is 1.
[[nodiscard]] bool Is1Siki(const CVrkTanka& sheet);

// True when the classification code of the price begins with the prefix
// (every code begins with an empty prefix).
[[nodiscard]] bool IsKyotu(const CVrkSekouTan& price, const QString& prefix);

// The document's sheets in 発生順: a folder's sub-folders, each with its own
// first, before the folder's own sheets; top folders in order.
[[nodiscard]] QList<CVrkTanka*> SheetsHasseijun(CVrkSekkei& document);
// The sheets in 階層順: all sheets of top folders, then of second-level
// folders, then of third-level ones, each level in tree order.
[[nodiscard]] QList<CVrkTanka*> SheetsKaisojun(CVrkSekkei& document);

// Asked once per run when a label is longer than 20 bytes; false ends the
// run. Later labels of the run are cut without asking.
using LengthQuestion = std::function<bool()>;
// The question as the system asks it (without the beep).
[[nodiscard]] bool AskLength();

// The labels a run gives, kept apart from the document until the run has
// succeeded as a whole.
class GouRun
{
public:
    GouRun(CVrkSekkei& document, const CVrkGouParam& param, LengthQuestion ask = AskLength);

    // frmVrkGou.AutoNumber: sheets by the order, then the chosen sides'
    // construction prices after SetToshiNo_SekouTan of each side. 0, -1 when
    // the length question was refused, or the failing SetToshiNo_SekouTan
    // result after its message (title caption). Nothing reaches the
    // document; Apply writes what a successful run gave.
    [[nodiscard]] int AutoNumber(const QString& caption);
    // frmVrkGou.NumberSekouTan of one side; the side's order fields must be
    // set. 0, or -1 when the length question was refused.
    [[nodiscard]] int NumberSekouTan(int side);
    // Writes the labels of the run into the document: every sheet, and on
    // each chosen side every construction price (unused ones lose theirs).
    void Apply();

private:
    struct Entry
    {
        QString gou;
        QString gouHyomei;
    };
    // false when the run must end.
    [[nodiscard]] bool fit(QString& label);
    [[nodiscard]] int numberSheets();

    CVrkSekkei& doc_;
    CVrkGouParam param_;
    LengthQuestion ask_;
    bool armed_ = true;
    QList<CVrkTanka*> sheets_;
    QList<Entry> sheetLabels_;
    // Per side: the label of each collection position, empty for unused.
    QList<Entry> sekou_[2];
    bool sideDone_[2] = {false, false};
};

} // namespace sekkeigou
