/*
 * Lays out the questions of a conditional table as grid rows, takes the answers in the cells and
 * hands them on for storing and building. Filling draws choice rows and variables from the ClsJKT,
 * orders them by number and writes a grid row for each. Three hidden columns keep the list a row
 * came from, its index there and its kind, and later steps find their way back to the table
 * through them. Grid signals lead to handlers that work out the data cell. The calls go in order:
 * fill, then setDefaults or restore, then check, and only then storedLines or answers.
 */
#include "conditional/ui/JktJokenGrid.h"

#include "base/ui/clsIME.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDecimal.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"
#include "conditional/ui/frmSusikiInp.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/Grid.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"

#include <QFontMetricsF>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Columns count from 1, as the grid does. ColHyo, ColIndex and ColKubun are hidden bookkeeping,
// and ColKubun must stay equal to ColCount, because the constructor walks headers and hidden
// columns up to these two.
enum Column {
    ColName = 1,
    ColSelNo,
    ColValName,
    ColChoice,
    ColData,
    ColButton,
    ColHyo,
    ColIndex,
    ColKubun
};
constexpr int ColCount = 9;
// The characters a numeric answer holds.
constexpr int NumberChars = 15;
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// A grid row to be, gathered before the order of rows is known. hyoKubun is 1 for a row of
// TankaGyo and 2 for a variable of HensuGyo, index is the position in that list counted from 1,
// and kubun is the kind within it. fill() initialises the fields by position, so their order here
// matters.
struct Question
{
    qint32 hyoKubun = 0;
    qint32 index = 0;
    qint32 kubun = 0;
    QString name;
    QString selNo;
    QString valName;
    QStringList items;
    QString tableName;
};

// The kinds of price row that are answered by picking one candidate. setDefaults and check ask
// this with the kind alone, without looking at ColHyo, so a variable must not use 2 or 6 as its
// kind.
bool isChoiceRow(qint32 kubun)
{
    return kubun == 2 || kubun == 6;
}

} // namespace

// Works on the caller's grid, which has to outlive this object. The connections have this object
// as context and end with it.
JktJokenGrid::JktJokenGrid(Grid& ssJ, QObject* parent) : QObject(parent), grid_(ssJ)
{
    grid_.setMaxCols(ColCount);
    grid_.setMaxRows(0);
    const char* headers[] = {"条件名", "",       "変数名",        "選択・表名", "データ",
                             "",       "表区分", "配列上のIndex", "行区分"};
    for (int c = 1; c <= ColCount; ++c)
        grid_.setColHeaderText(c, QString::fromUtf8(headers[c - 1]));
    grid_.setColWidth(ColName, 20);
    grid_.setColWidth(ColSelNo, 4);
    grid_.setColWidth(ColValName, 8);
    grid_.setColWidth(ColChoice, 28);
    grid_.setColWidth(ColData, 16);
    grid_.setColWidth(ColButton, 5);
    for (int c = ColHyo; c <= ColKubun; ++c)
        grid_.setColHidden(c, true);
    grid_.setRowHeadersVisible(false);
    grid_.setEnterLeavesAtLastCell(true);

    connect(&grid_, &Grid::comboSelectionChanged, this, [this](int col, int row) {
        if (col == ColChoice)
            rowChosen(row);
    });
    // Only number rows are worked on as they change; a formula typed into a row of kind 101 stays
    // as typed until check() judges it.
    connect(&grid_, &Grid::changed, this, [this](int col, int row) {
        if (col == ColData && grid_.text(ColKubun, row).toInt() == 102)
            numberChanged(row);
    });
    connect(&grid_, &Grid::buttonClicked, this, [this](int col, int row) {
        if (col == ColButton)
            buttonPressed(row);
    });
    connect(&grid_, &Grid::inputRefused, this, [this](int col, int row) {
        if (col == ColData && grid_.text(ColKubun, row).toInt() == 102)
            numberRefused(row);
    });
    // Input through the IME is switched off on entering the grid and on moving to a data cell,
    // where answers are figures and formulas; check() refuses full-width characters in kinds 101
    // and 103. If Init fails, the IME is left alone.
    const auto imeOff = [this] {
        clsIME ime;
        if (ime.Init(&grid_))
            ime.ImeOn(false);
    };
    connect(&grid_, &Grid::focusEntered, this, imeOff);
    connect(&grid_, &Grid::leaveCell, this, [imeOff](int, int, int newCol, int, bool*) {
        if (newCol == ColData)
            imeOff();
    });

    // Only a result of 1 counts as an accepted formula; on any other, buttonPressed leaves the row
    // as it was.
    shikiInput_ = [this](const ClsHGyo& variable, QString& text) {
        return frmJKTTestRun_ShikiIn::FormShow(grid_.window(), variable, text) == 1;
    };
}

JktJokenGrid::~JktJokenGrid() = default;

void JktJokenGrid::fill(std::shared_ptr<ClsJKT> table, const QString& dbname)
{
    table_ = std::move(table);
    if (!susikiPick_) {
        // The picked value reaches text only when the dialog returns 0, so otherwise the caller's
        // text is unchanged.
        susikiPick_ = [dbname](qint32 kno, QString& text) {
            QString picked;
            if (Suchisiki::ShowSusikiDlg(QStringLiteral("3"), {}, {}, {}, {}, kno, 0, picked,
                                         dbname) != 0)
                return false;
            text = picked;
            return true;
        };
    }
    const Grid::LoadingGuard loading(grid_);
    const Grid::RedrawSuspender redraw(grid_);
    // The old rows go before the test for a table, so filling with a null table leaves an empty
    // grid.
    grid_.setMaxRows(0);
    if (!table_)
        return;

    // A variable answered from a numeric table takes its number from that table, and it has to be
    // in place before the rows are sorted below. When the read fails, the variable keeps the
    // number it has.
    for (qint32 i = 1; i <= table_->HensuCnt(); ++i) {
        const auto v = table_->HensuGyo(i);
        if (!v || v->Kubun != 103)
            continue;
        QString header, row, column;
        if (JKTEditCom::ReadSusikiSelNo(dbname, v->SuHyoKno, header, row, column) != 0)
            continue;
        // The parts are joined by commas and empty ones are passed over: header "2", row "" and
        // column "5" give "2,5", while an empty header with row "4" and column "5" gives "4,5" if
        // the variable has no number of its own.
        QString selNo = header.isEmpty() ? v->SelNo : header;
        for (const QString& n : {row, column}) {
            if (n.isEmpty())
                continue;
            if (!selNo.isEmpty())
                selNo += u',';
            selNo += n;
        }
        v->SelNo = selNo;
    }

    // Rows with a number come first, sorted; those without follow in table order, price rows
    // before variables.
    QList<Question> numbered;
    QList<Question> unnumberedRows;
    QList<Question> unnumberedVariables;
    for (qint32 i = 1; i <= table_->TankaCnt(); ++i) {
        const auto r = table_->TankaGyo(i);
        if (!r || !isChoiceRow(r->Kubun))
            continue;
        Question q{1, i, r->Kubun, r->meisyo, r->SelNo, {}, {}, {}};
        // The combo's items follow the candidates' order, because rowChosen takes item n of the
        // combo for candidate n + 1.
        for (qint32 j = 1; j <= r->TankaCnt(); ++j)
            if (const auto c = r->TankaSel(j))
                q.items << c->meisyo + u':' + c->Kikaku;
        (r->SelNo.isEmpty() ? unnumberedRows : numbered).append(q);
    }
    for (qint32 i = 1; i <= table_->HensuCnt(); ++i) {
        const auto v = table_->HensuGyo(i);
        if (!v)
            continue;
        Question q{2, i, v->Kubun, v->Title, v->SelNo, v->ValName, {}, v->SuHyoName};
        // Only kind 101 offers formulas to choose from; other variables get no items.
        if (v->Kubun == 101)
            for (qint32 j = 1; j <= v->ShikiCnt(); ++j)
                if (const auto c = v->ShikiSel(j))
                    q.items << c->SelectName;
        (v->SelNo.isEmpty() ? unnumberedVariables : numbered).append(q);
    }
    // Numbers are compared as text, character by character, so "10" comes before "2". The sort is
    // stable: among equal numbers price rows stay before variables, and each list keeps its own
    // order.
    std::stable_sort(numbered.begin(), numbered.end(), [](const Question& a, const Question& b) {
        return QString::compare(a.selNo, b.selNo) < 0;
    });
    const QList<Question> all = numbered + unnumberedRows + unnumberedVariables;

    grid_.setMaxRows(int(all.size()));
    for (int row = 1; row <= int(all.size()); ++row) {
        const Question& q = all.at(row - 1);
        grid_.setRowHeightPoints(row, 15);
        grid_.setText(ColName, row, q.name);
        grid_.setText(ColSelNo, row, q.selNo);
        grid_.setText(ColValName, row, q.valName);
        // The bookkeeping goes in as text and is read back with toInt by the other methods.
        grid_.setText(ColHyo, row, QString::number(q.hyoKubun));
        grid_.setText(ColIndex, row, QString::number(q.index));
        grid_.setText(ColKubun, row, QString::number(q.kubun));
        for (int c : {ColName, ColSelNo, ColValName})
            grid_.setCellType(GridRange::cell(c, row), GridCellType::staticText());
        const GridRange choice = GridRange::cell(ColChoice, row);
        const GridRange data = GridRange::cell(ColData, row);
        const GridRange button = GridRange::cell(ColButton, row);
        // The button cell starts out as locked plain text; only kinds 101 and 103 turn it into a
        // button further down.
        grid_.setCellType(button, GridCellType::staticText());
        grid_.setLocked(button, true);
        if (q.hyoKubun == 1 || q.kubun == 101) {
            grid_.setCellType(choice, GridCellType::comboBox(q.items));
        } else {
            // Nothing can be chosen here, so the cell only informs: kind 103 shows the name of its
            // numeric table, the others stay blank.
            grid_.setCellType(choice, GridCellType::staticText());
            grid_.setLocked(choice, true);
            if (q.kubun == 103)
                grid_.setText(ColChoice, row, q.tableName);
        }
        if (q.kubun == 101) {
            grid_.setCellType(data, GridCellType::edit(0, JKTEditCom::CharCaseMode == 2
                                                              ? GridCellType::Case::Upper
                                                              : GridCellType::Case::Lower));
            grid_.setCellType(button, GridCellType::button(QStringLiteral("入力")));
            grid_.setLocked(button, false);
        } else if (q.kubun == 102) {
            // The cell itself limits length and characters; what it turns away arrives as
            // inputRefused and is explained by numberRefused.
            grid_.setCellType(data, GridCellType::edit(NumberChars, GridCellType::Case::Unchanged,
                                                       GridCellType::Chars::Decimal));
        } else {
            // These rows are not typed into: a price row gets its code from rowChosen, and kind
            // 103 gets its value through the button.
            grid_.setCellType(data, GridCellType::staticText());
            grid_.setLocked(data, true);
            if (q.kubun == 103) {
                grid_.setCellType(button, GridCellType::button(QStringLiteral("選択")));
                grid_.setLocked(button, false);
            }
        }
    }

    // A number typed into a 数値入力 row comes back formed with its
    // variable's decimals: the column holds the longest such figure whole,
    // so that one typed after the opening fit shows whole too.
    double figures = 0;
    for (int row = 1; row <= grid_.maxRows(); ++row) {
        const auto v = variableOf(row);
        if (!v || v->Kubun != 102)
            continue;
        // The widest figure is the full typed length in nines plus the decimals: with SyosuKeta 2
        // it is 15 nines, a point and 2 nines, 18 characters in all.
        QString figure = QString(NumberChars, u'9');
        if (v->SyosuKeta > 0)
            figure += u'.' + QString(v->SyosuKeta, u'9');
        figures =
            std::max(figures, ui::figureWidth(QFontMetricsF(grid_.cellFont(ColData, row)), figure));
    }
    // Zero means there is no number row. The column is only ever widened here, so the width set in
    // the constructor remains the least; rounding up keeps a fraction of a pixel from cutting the
    // last digit.
    if (figures > 0) {
        const double width = grid_.pixelsToColWidth(int(std::ceil(figures)) + grid_.cellPadding());
        if (width > grid_.colWidth(ColData))
            grid_.setColWidth(ColData, width);
    }

    // The composed numbers serve the display only.
    for (qint32 i = 1; i <= table_->HensuCnt(); ++i)
        if (const auto v = table_->HensuGyo(i); v && v->Kubun == 103)
            v->SelNo.clear();
}

// Null for price rows and when no table is loaded, which lets callers use the result as the test
// for a variable row.
std::shared_ptr<ClsHGyo> JktJokenGrid::variableOf(int row) const
{
    if (!table_ || grid_.text(ColHyo, row).toInt() != 2)
        return nullptr;
    return table_->HensuGyo(grid_.text(ColIndex, row).toInt());
}

// Chooses by program with the same effect as a choice by the user, by calling rowChosen itself. An
// item outside the list, such as item 0 of a row without candidates, writes an empty choice.
void JktJokenGrid::choose(int row, int item)
{
    const Grid::LoadingGuard loading(grid_);
    const GridCellType type = grid_.cellType(ColChoice, row);
    grid_.setText(ColChoice, row,
                  item >= 0 && item < type.items.size() ? type.items.at(item) : QString());
    rowChosen(row);
}

// Carries a choice over into the data cell: the price code for a price row, the formatted formula
// for kind 101. Combo items count from 0 and candidates from 1, so item 0 reads candidate 1. With
// nothing chosen the data stays; a candidate that is not there empties it.
void JktJokenGrid::rowChosen(int row)
{
    const int item = grid_.comboIndex(ColChoice, row);
    if (item < 0 || !table_)
        return;
    const Grid::LoadingGuard loading(grid_);
    if (grid_.text(ColHyo, row).toInt() == 1) {
        const auto r = table_->TankaGyo(grid_.text(ColIndex, row).toInt());
        const auto c = r ? r->TankaSel(item + 1) : nullptr;
        grid_.setText(ColData, row, c ? c->TCode : QString());
    } else if (const auto v = variableOf(row); v && v->Kubun == 101) {
        const auto c = v->ShikiSel(item + 1);
        grid_.setText(ColData, row,
                      c ? frmJKTTestRun_ShikiIn::formatValue(*v, c->Shiki) : QString());
    }
}

void JktJokenGrid::numberChanged(int row)
{
    const auto v = variableOf(row);
    if (!v)
        return;
    // Read as every typed figure is. An emptied cell stays empty and is asked
    // for at the build, where it was taken for 0 and raised to the lower
    // limit; what is no number, or past Currency's range, is named here and
    // again at the build, and stays as typed, with the caret, to be mended.
    const vb::TypedFigure figure = vb::TypedFigure::read(grid_.text(ColData, row));
    if (figure.isEmpty())
        return;
    if (!figure.isNumber()) {
        MsgBox(numberRefusal(row), vbCritical, grid_.window()->windowTitle());
        grid_.setActiveCell(ColData, row);
        return;
    }
    QString plain = figure.plain();
    // A table without limits (both 0) holds its numbers to nothing.
    if (v->Kagen != 0 || v->Jogen != 0) {
        // The double serves the comparison only; a figure within the limits goes on as the text it
        // was read as. With limits 1 and 100, 150 becomes 100 and 0.5 becomes 1. One limit other
        // than 0 puts both in force: with Kagen 0 and Jogen 100, -5 becomes 0.
        const double value = plain.toDouble();
        if (value < v->Kagen)
            plain = jktdecimal::plainText(v->Kagen);
        else if (value > v->Jogen)
            plain = jktdecimal::plainText(v->Jogen);
    }
    const Grid::LoadingGuard loading(grid_);
    // Rounding comes after the limits, with the variable's own decimals and rounding mode, so a
    // figure replaced by a limit is formed like a typed one.
    grid_.setText(ColData, row, JKTEditCom::RoundSyosuText(plain, v->SyosuKeta, v->marume));
}

// An empty result means the cell reads as a number. Both callers deal with an empty cell first, so
// that it gets its own treatment instead of a refusal.
QString JktJokenGrid::numberRefusal(int row) const
{
    const vb::TypedFigure figure = vb::TypedFigure::read(grid_.text(ColData, row));
    if (figure.isNumber())
        return {};
    return figure.refusal(QStringLiteral("「") + grid_.text(ColName, row) + QStringLiteral("」"));
}

// A refused character is not taken without a word: the tip names the
// condition and what it takes, where the user is typing, and the typing goes
// on.
void JktJokenGrid::numberRefused(int row)
{
    // The model counts from 0 and the grid from 1, so row 1 and ColData 5 become index (0, 4). The
    // cell's rectangle, passed to the tip as well, ties it to that cell: it goes when the mouse
    // leaves the area.
    const QRect cell = grid_.visualRect(grid_.model()->index(row - 1, ColData - 1));
    QToolTip::showText(grid_.viewport()->mapToGlobal(cell.bottomLeft()), numberWanted(row),
                       grid_.viewport(), cell);
    ui::beep();
}

QString JktJokenGrid::numberWanted(int row) const
{
    return QStringLiteral("「%1」には数値を入力してください（%2文字まで）")
        .arg(grid_.text(ColName, row), QString::number(NumberChars));
}

// Price rows have no variable and end here. The dialogs start from the text now in the data cell,
// and nothing is written unless they report success.
void JktJokenGrid::buttonPressed(int row)
{
    const auto v = variableOf(row);
    if (!v)
        return;
    QString text = grid_.text(ColData, row);
    if (v->Kubun == 101) {
        if (!shikiInput_ || !shikiInput_(*v, text))
            return;
        const Grid::LoadingGuard loading(grid_);
        // The formula no longer stems from a candidate, so the choice is emptied. restore() relies
        // on this: a stored line of kind 101 without a choice is taken as a formula entered by
        // hand.
        grid_.setText(ColChoice, row, QString());
        grid_.setText(ColData, row, text);
    } else if (v->Kubun == 103) {
        if (!susikiPick_ || !susikiPick_(v->SuHyoKno, text))
            return;
        const Grid::LoadingGuard loading(grid_);
        grid_.setText(ColData, row, text);
    }
}

// Overwrites whatever the rows hold: choices and formulas get their first candidate, while number
// and numeric table rows are emptied. It therefore belongs before restore(), not after it.
void JktJokenGrid::setDefaults()
{
    for (int row = 1; row <= grid_.maxRows(); ++row) {
        const qint32 kubun = grid_.text(ColKubun, row).toInt();
        if (isChoiceRow(kubun) || kubun == 101)
            choose(row, 0);
        else {
            const Grid::LoadingGuard loading(grid_);
            grid_.setText(ColData, row, QString());
        }
    }
}

// Lines are matched by list, condition name and kind, not by position, so stored answers still
// find their rows after the table's rows have been reordered. Rows without a matching line keep
// what they show.
void JktJokenGrid::restore(const QList<StoredLine>& lines)
{
    for (int row = 1; row <= grid_.maxRows(); ++row) {
        const qint32 hyo = grid_.text(ColHyo, row).toInt();
        const qint32 kubun = grid_.text(ColKubun, row).toInt();
        const QString name = grid_.text(ColName, row);
        const StoredLine* found = nullptr;
        // The search runs on after a match, so of several matching lines the last one counts.
        for (const StoredLine& line : lines)
            if (line.HyoKubun == hyo && line.JokenMei == name && line.GyoKubun == kubun)
                found = &line;
        if (!found || (found->SelectChr.isEmpty() && found->siki.isEmpty()))
            continue;
        // For a chosen candidate the stored data is not used: choose() works it out again from the
        // table as it is now, so a changed price code or formula comes through.
        if (isChoiceRow(kubun) || (kubun == 101 && !found->SelectChr.isEmpty())) {
            const QStringList items = grid_.cellType(ColChoice, row).items;
            // The item equal to the stored text wins; only when none is does
            // the stored text (cut to 50 bytes when stored) match by its
            // length in bytes.
            qsizetype item = items.indexOf(found->SelectChr);
            if (item < 0) {
                const qsizetype bytes = text::byteLength(found->SelectChr);
                // A stored text of 50 bytes is compared with the first 50 bytes of each item, and
                // the first item that agrees is taken.
                for (qsizetype i = 0; i < items.size() && item < 0; ++i)
                    if (text::leftBytes(items.at(i), bytes) == found->SelectChr)
                        item = i;
            }
            // When no item fits, for instance because the candidate was renamed, the row is left
            // as it stands.
            if (item >= 0)
                choose(row, int(item));
            continue;
        }
        const Grid::LoadingGuard loading(grid_);
        // Numbers, picked values and formulas entered by hand have no candidate to go by and
        // return as the stored text.
        grid_.setText(ColData, row, found->siki);
    }
}

// Goes through the rows from the top and stops at the first fault, returning the message with the
// column and row it concerns; a default result means all rows passed. Kinds 101 and 103 point to
// the choice or the button.
JktJokenGrid::CheckResult JktJokenGrid::check() const
{
    // The answer being typed counts as typed.
    grid_.setEditMode(false);
    for (int row = 1; row <= grid_.maxRows(); ++row) {
        const qint32 kubun = grid_.text(ColKubun, row).toInt();
        const QString data = grid_.text(ColData, row);
        if (isChoiceRow(kubun) && grid_.comboIndex(ColChoice, row) < 0)
            return {QStringLiteral("単価を選択してください"), ColChoice, row};
        // An answer of blanks alone is no answer, as an empty one is.
        const bool blank = vb::IsBlankFigure(data);
        if (kubun == 101 && blank)
            return {QStringLiteral("数量計算式が指定されていません"), ColChoice, row};
        if (kubun == 102 && blank)
            return {QStringLiteral("データが指定されていません") + kCrLf2 + numberWanted(row),
                    ColData, row};
        // Blank cells have been dealt with above, so a refusal here concerns something actually
        // typed.
        if (kubun == 102) {
            if (const QString refused = numberRefusal(row); !refused.isEmpty())
                return {refused, ColData, row};
        }
        if (kubun == 101) {
            if (const auto v = variableOf(row)) {
                if (const QString refused = frmJKTTestRun_ShikiIn::refusal(*v, data);
                    !refused.isEmpty())
                    return {refused, ColChoice, row};
            }
        }
        if (kubun == 103 && blank)
            return {QStringLiteral("データが指定されていません") + kCrLf2 +
                        QStringLiteral("「%1」の値を数値式表から選択してください")
                            .arg(grid_.text(ColName, row)),
                    ColButton, row};
        // Comes after the formula's own refusal, so a formula with several faults is reported for
        // that one first.
        if ((kubun == 101 || kubun == 103) && VrkSubFromVrk4::HasWideChars(data))
            return {QStringLiteral("全角文字を指定しないでください"),
                    kubun == 101 ? ColChoice : ColButton, row};
    }
    return {};
}

// Gives a line for each row in grid order. The index is not stored, and the choice is cut to 50
// bytes without splitting a character, which is why restore() also compares by leading bytes.
QList<JktJokenGrid::StoredLine> JktJokenGrid::storedLines() const
{
    QList<StoredLine> lines;
    for (int row = 1; row <= grid_.maxRows(); ++row)
        lines.append({grid_.text(ColHyo, row).toInt(), grid_.text(ColName, row),
                      grid_.text(ColKubun, row).toInt(),
                      text::leftBytesWhole(grid_.text(ColChoice, row), 50),
                      grid_.text(ColData, row)});
    return lines;
}

// Unlike the stored lines, these carry the index into the table and the chosen item counted from
// 0, so they hold only for the table now loaded. An edit in progress is not closed here; check()
// does that and has to run first.
JktBuild::Answers JktJokenGrid::answers() const
{
    JktBuild::Answers answers;
    for (int row = 1; row <= grid_.maxRows(); ++row) {
        JktBuild::AnswerLine line;
        line.lineKind = grid_.text(ColHyo, row).toInt();
        line.index = grid_.text(ColIndex, row).toInt();
        line.chosen = grid_.comboIndex(ColChoice, row);
        line.text = grid_.text(ColData, row);
        answers.lines.append(line);
    }
    return answers;
}
