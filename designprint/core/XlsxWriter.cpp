/*
 * Turns a sheet plan into an .xlsx file through libxlsxwriter. writeWorkbook builds the book in a
 * temporary folder of its own, passes the sheets one by one to writeSheet, closes the book and
 * then hands the finished bytes to io::replaceFile for the real path. The sheets share one
 * FormatCache, whose formats belong to the open book. An error stops the sheet loop, but the book
 * is still closed, because closing is also what frees it.
 */
#include "designprint/core/XlsxWriter.h"

#include "designprint/core/SheetPlan.h"
#include "platform/io/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace xlsx {
namespace {

// One lxw_format per distinct look: the library keeps every format it is
// given in the file, so equal looks must share one.
class FormatCache
{
public:
    // The cache borrows the workbook. The formats it hands out are freed by workbook_close, so
    // none of them may be used after that call.
    explicit FormatCache(lxw_workbook* book) : book_(book) {}

    lxw_format* get(const CellFormat& f)
    {
        const auto it = formats_.constFind(f);
        if (it != formats_.constEnd())
            return *it;
        // A new format starts with the library's defaults, so the steps below set just what
        // departs from them. General and Bottom need no call: they are how a spreadsheet shows a
        // cell without an alignment.
        lxw_format* made = workbook_add_format(book_);
        const QByteArray font = f.fontName.toUtf8();
        if (!font.isEmpty())
            format_set_font_name(made, font.constData());
        format_set_font_size(made, f.fontSize);
        if (f.bold)
            format_set_bold(made);
        switch (f.hAlign) {
        case HAlign::Left:
            format_set_align(made, LXW_ALIGN_LEFT);
            break;
        case HAlign::Center:
            format_set_align(made, LXW_ALIGN_CENTER);
            break;
        case HAlign::Right:
            format_set_align(made, LXW_ALIGN_RIGHT);
            break;
        case HAlign::General:
            break;
        }
        switch (f.vAlign) {
        case VAlign::Top:
            format_set_align(made, LXW_ALIGN_VERTICAL_TOP);
            break;
        case VAlign::Center:
            format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
            break;
        case VAlign::Bottom:
            break;
        }
        if (f.wrap)
            format_set_text_wrap(made);
        // "@" is the spreadsheet's text number format; it keeps digits typed into the cell later
        // from being read as a number.
        if (f.textFormat)
            format_set_num_format(made, "@");
        // The borders bits decide whether a side is drawn and the dotted bits only its style: a
        // side set in dotted but not in borders gets no line. The & binds before the ?:, so the
        // test is (f.dotted & BorderLeft).
        if (f.borders & BorderLeft)
            format_set_left(made, f.dotted & BorderLeft ? LXW_BORDER_DOTTED : LXW_BORDER_THIN);
        if (f.borders & BorderRight)
            format_set_right(made, f.dotted & BorderRight ? LXW_BORDER_DOTTED : LXW_BORDER_THIN);
        if (f.borders & BorderTop)
            format_set_top(made, f.dotted & BorderTop ? LXW_BORDER_DOTTED : LXW_BORDER_THIN);
        if (f.borders & BorderBottom)
            format_set_bottom(made, f.dotted & BorderBottom ? LXW_BORDER_DOTTED : LXW_BORDER_THIN);
        formats_.insert(f, made);
        return made;
    }

private:
    lxw_workbook* book_;
    QHash<CellFormat, lxw_format*> formats_;
};

lxw_error writeSheet(lxw_worksheet* ws, const Sheet& sheet, FormatCache& formats)
{
    // Columns and rows carry the base format, so cells the plan does not mention still get the
    // sheet's basic look.
    lxw_format* base = formats.get(sheet.base());
    for (const auto& [col, width] : sheet.columnWidths()) {
        const lxw_error e = worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, base);
        if (e != LXW_NO_ERROR)
            return e;
    }
    for (auto it = sheet.rowHeights().cbegin(); it != sheet.rowHeights().cend(); ++it) {
        const lxw_error e = worksheet_set_row(ws, lxw_row_t(it.key()), it.value(), base);
        if (e != LXW_NO_ERROR)
            return e;
    }
    // The map key packs row and column into one value; rowOf and colOf take it apart again.
    for (auto it = sheet.cells().cbegin(); it != sheet.cells().cend(); ++it) {
        const Cell& cell = it.value();
        const lxw_row_t row = lxw_row_t(Sheet::rowOf(it.key()));
        const lxw_col_t col = lxw_col_t(Sheet::colOf(it.key()));
        lxw_format* format = formats.get(cell.format);
        lxw_error e;
        // An empty cell is written as a blank with its format, which keeps its borders and
        // alignment on the sheet.
        if (cell.hasText && !cell.text.isEmpty())
            e = worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(), format);
        else
            e = worksheet_write_blank(ws, row, col, format);
        if (e != LXW_NO_ERROR)
            return e;
    }
    // Merges come after the cells on purpose: worksheet_merge_range writes its text into the first
    // cell and formatted blanks into the rest, replacing what the loop above put there. The first
    // cell's text and format are therefore read from the plan again. A merge whose first cell is
    // not in the plan gets an empty text and the base format.
    for (const Sheet::Merge& m : sheet.merges()) {
        const Cell* first = sheet.cell(m.row1, m.col1);
        const QByteArray text = first ? first->text.toUtf8() : QByteArray();
        const lxw_error e = worksheet_merge_range(
            ws, lxw_row_t(m.row1), lxw_col_t(m.col1), lxw_row_t(m.row2), lxw_col_t(m.col2),
            text.constData(), formats.get(first ? first->format : sheet.base()));
        if (e != LXW_NO_ERROR)
            return e;
    }

    const PageSetup& p = sheet.page;
    if (p.landscape)
        worksheet_set_landscape(ws);
    worksheet_set_paper(ws, uint8_t(p.paperSize));
    worksheet_set_print_scale(ws, uint16_t(p.scale));
    worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
    if (p.printGridlines)
        worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (p.centerVertically)
        worksheet_center_vertically(ws);
    // Each margin goes with its text; an empty header or footer is left out
    // of the file rather than written empty. A page set-up the sheet cannot
    // take (a header or footer past the 255 characters a sheet holds, from a
    // hand-edited table name or footer) is left out on its own, as each
    // page set-up assignment's failure always was: the workbook is written
    // all the same.
    if (!p.header.isEmpty()) {
        // The braces zero the image fields as well, so the library expects no pictures in the
        // header.
        lxw_header_footer_options header{};
        header.margin = p.marginHeader;
        const QByteArray text = p.header.toUtf8();
        (void)worksheet_set_header_opt(ws, text.constData(), &header);
    }
    if (!p.footer.isEmpty()) {
        lxw_header_footer_options footer{};
        footer.margin = p.marginFooter;
        const QByteArray text = p.footer.toUtf8();
        (void)worksheet_set_footer_opt(ws, text.constData(), &footer);
    }
    return LXW_NO_ERROR;
}

} // namespace

int writeWorkbook(const SheetPlan& plan, const QString& path, QString& description)
{
    description.clear();
    // The folder and all in it are removed when this goes out of scope, so every early return
    // below cleans up after itself.
    QTemporaryDir work;
    if (!work.isValid()) {
        description = work.errorString();
        return 75;
    }
    const QString temp = work.filePath(QStringLiteral("book.xlsx"));
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray tmpdir = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    // The library puts its own working files here too, so they vanish with the folder. The field
    // is a plain char*, hence the cast.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(tempName.constData(), &options);
    if (!book) {
        description = QStringLiteral("ワークブックを作成できません");
        return 75;
    }
    FormatCache formats(book);
    lxw_error error = LXW_NO_ERROR;
    std::vector<lxw_worksheet*> sheets;
    for (const Sheet& s : plan.sheets) {
        const QByteArray name = s.name().toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(book, name.constData());
        if (!ws) {
            // The library answers a refused sheet name with a null pointer and no code, so an
            // error is set by hand to give the description a text.
            error = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        sheets.push_back(ws);
        error = writeSheet(ws, s, formats);
        if (error != LXW_NO_ERROR)
            break;
    }
    // An index outside the sheets made is passed over, and the library's default, the first sheet,
    // stays active.
    if (error == LXW_NO_ERROR && plan.activeSheet >= 0 && plan.activeSheet < int(sheets.size()))
        worksheet_activate(sheets[size_t(plan.activeSheet)]);
    // Closing writes the file and frees the book with its sheets and formats, so it runs after an
    // error too. An earlier error is kept in preference to the one from closing.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        description = QString::fromUtf8(lxw_strerror(error));
        return 75;
    }
    QFile made(temp);
    if (!made.open(QIODevice::ReadOnly)) {
        description = made.errorString();
        return 75;
    }
    const io::WriteResult written = io::replaceFile(path, made.readAll());
    if (!written.ok()) {
        description = written.detail;
        return written.errorNumber;
    }
    return 0;
}

} // namespace xlsx
