/*
 * Writes a Workbook as an .xlsx file through libxlsxwriter and returns its bytes. The library
 * writes to a path, so toXlsx() lets a Writer fill a file in a temporary folder and then reads it
 * back. The Writer sets up the page, columns and rows, then writes the cells and the pictures, and
 * closes the book last. Results that the library returns go through require(), which turns a
 * failure into an Error.
 */
#include "platform/report/workbook.h"

#include "platform/os/library.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace report {
namespace {

constexpr os::Library libxlsxwriter{"xlsxwriter", 4};
QUENTREL_IMPORT(libxlsxwriter, format_set_align);
QUENTREL_IMPORT(libxlsxwriter, format_set_bg_color);
QUENTREL_IMPORT(libxlsxwriter, format_set_bold);
QUENTREL_IMPORT(libxlsxwriter, format_set_bottom);
QUENTREL_IMPORT(libxlsxwriter, format_set_font_name);
QUENTREL_IMPORT(libxlsxwriter, format_set_font_size);
QUENTREL_IMPORT(libxlsxwriter, format_set_italic);
QUENTREL_IMPORT(libxlsxwriter, format_set_left);
QUENTREL_IMPORT(libxlsxwriter, format_set_num_format);
QUENTREL_IMPORT(libxlsxwriter, format_set_right);
QUENTREL_IMPORT(libxlsxwriter, format_set_text_wrap);
QUENTREL_IMPORT(libxlsxwriter, format_set_top);
QUENTREL_IMPORT(libxlsxwriter, lxw_strerror);
QUENTREL_IMPORT(libxlsxwriter, lxw_workbook_free);
QUENTREL_IMPORT(libxlsxwriter, workbook_add_format);
QUENTREL_IMPORT(libxlsxwriter, workbook_add_worksheet);
QUENTREL_IMPORT(libxlsxwriter, workbook_close);
QUENTREL_IMPORT(libxlsxwriter, workbook_new);
QUENTREL_IMPORT(libxlsxwriter, worksheet_fit_to_pages);
QUENTREL_IMPORT(libxlsxwriter, worksheet_gridlines);
QUENTREL_IMPORT(libxlsxwriter, worksheet_insert_image_buffer_opt);
QUENTREL_IMPORT(libxlsxwriter, worksheet_merge_range);
QUENTREL_IMPORT(libxlsxwriter, worksheet_set_column);
QUENTREL_IMPORT(libxlsxwriter, worksheet_set_landscape);
QUENTREL_IMPORT(libxlsxwriter, worksheet_set_paper);
QUENTREL_IMPORT(libxlsxwriter, worksheet_set_row);
QUENTREL_IMPORT(libxlsxwriter, worksheet_write_boolean);
QUENTREL_IMPORT(libxlsxwriter, worksheet_write_datetime);
QUENTREL_IMPORT(libxlsxwriter, worksheet_write_number);
QUENTREL_IMPORT(libxlsxwriter, worksheet_write_string);

// The limits of the .xlsx format. A cell outside the sheet makes the export fail, while a text
// that is too long is cut.
constexpr int mostRows = 1'048'576, mostColumns = 16'384, longestText = 32'767;

uint8_t borderCode(Border border) {
    return border == Border::Medium ? LXW_BORDER_MEDIUM : border == Border::Thin ? LXW_BORDER_THIN : LXW_BORDER_NONE;
}

QString customaryFormat(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Text:
        // The spreadsheet's text format, under which digits typed into the cell later stay text.
        return "@";
    case Value::Kind::Date:
        return "yyyy/mm/dd";
    case Value::Kind::DateTime:
        return "yyyy/mm/dd hh:mm";
    default:
        return "General";
    }
}

// Good for a single write(), which gives up the workbook that m_sheet and the formats belong to.
class Writer {
public:
    explicit Writer(const QString& path)
        : m_book(workbook_new(QFile::encodeName(path).constData()),
                 [](lxw_workbook* book) { lxw_workbook_free(book); }),
          m_sheet(m_book ? workbook_add_worksheet(m_book.get(), nullptr) : nullptr) {
        // Also covers a workbook that could not be created, since m_sheet is then null as well. If
        // this throws, m_book frees whatever was created.
        if (!m_sheet)
            require(LXW_ERROR_MEMORY_MALLOC_FAILED);
    }

    void write(const Workbook& book) {
        constexpr uint8_t a4 = 9;
        worksheet_set_paper(m_sheet, a4);
        // One page wide, and 0 for as many pages in height as the rows need.
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_gridlines(m_sheet, book.gridLines ? LXW_SHOW_SCREEN_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
        if (book.landscape)
            worksheet_set_landscape(m_sheet);
        // Workbook counts rows and columns from 1 and the library from 0, hence the 1 taken off
        // here and in the calls below.
        for (const auto& [column, width] : book.columnWidths)
            require(worksheet_set_column(m_sheet, column - 1, column - 1, width, nullptr));
        for (const auto& [row, height] : book.rowHeights)
            require(worksheet_set_row(m_sheet, row - 1, height, nullptr));
        for (const auto& [place, cell] : book.cells)
            write(place.first, place.second, cell);
        for (const Workbook::Picture& picture : book.pictures)
            write(picture);
        // workbook_close() writes the file and frees the workbook itself, so m_book has to let go
        // of it or it would be freed twice. When an exception comes earlier, m_book still owns it
        // and frees it without writing.
        require(workbook_close(m_book.release()));
    }

private:
    static void require(lxw_error result) {
        if (result != LXW_NO_ERROR)
            throw Error(QString("無法產生試算表\n") + lxw_strerror(result));
    }

    void write(int rowNumber, int columnNumber, const Workbook::Cell& cell) {
        // Must come before the casts: lxw_col_t has 16 bits, and a greater number would wrap
        // around to some other column.
        if (rowNumber < 1 || rowNumber > mostRows || columnNumber < 1 || columnNumber + cell.columns > mostColumns)
            require(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        const auto row = static_cast<lxw_row_t>(rowNumber - 1);
        const auto column = static_cast<lxw_col_t>(columnNumber - 1);
        const Value& value = cell.value;
        lxw_format* format = formatOf(cell);
        // Merging gives the whole range its format, borders included, and leaves its first cell
        // empty for the value written next. The library refuses to merge a single cell, so that
        // case is kept out.
        if (cell.columns > 1)
            require(worksheet_merge_range(m_sheet, row, column, row, column + cell.columns - 1, "", format));
        if (value.kind() == Value::Kind::Number)
            return require(worksheet_write_number(m_sheet, row, column, value.number().toDouble(), format));
        if (value.kind() == Value::Kind::Logical)
            return require(worksheet_write_boolean(m_sheet, row, column, value.logical(), format));
        // An empty string with a format is written as a blank cell that keeps its borders and
        // shading. A blank value of another kind must leave here too, since below this a valid
        // date is expected.
        if (value.kind() == Value::Kind::Text || value.isBlank())
            return require(
                worksheet_write_string(m_sheet, row, column, qUtf8Printable(value.text().left(longestText)), format));
        const bool timed = value.kind() == Value::Kind::DateTime;
        const QDate date = timed ? value.dateTime().date() : value.date();
        // A plain date is written as midnight of its day.
        const QTime time = timed ? value.dateTime().time() : QTime(0, 0);
        lxw_datetime when{date.year(), date.month(), date.day(), time.hour(), time.minute(), 1.0 * time.second()};
        require(worksheet_write_datetime(m_sheet, row, column, &when, format));
    }

    void write(const Workbook::Picture& picture) {
        constexpr int screenDotsPerMetre = 3780;
        QImage image = picture.image;
        // The library sizes a picture by the resolution stored in it. Setting about 96 dots per
        // inch for all pictures lets the scale depend on the pixel width alone.
        image.setDotsPerMeterX(screenDotsPerMetre);
        image.setDotsPerMeterY(screenDotsPerMetre);
        const QByteArray png = pngOf(image);
        // A picture 378 pixels wide that should measure 50 mm needs 0.05 * 3780 = 189 pixels, so
        // it is scaled by 0.5. The height follows by the same factor, which keeps the proportions.
        // The image must not be null, as its width is the divisor.
        const double scale = picture.size.width() / 1000 * screenDotsPerMetre / image.width();
        lxw_image_options options{.x_offset = 3, .y_offset = 3, .x_scale = scale, .y_scale = scale};
        require(worksheet_insert_image_buffer_opt(m_sheet, picture.row - 1, picture.column - 1,
                                                  reinterpret_cast<const unsigned char*>(png.constData()), png.size(),
                                                  &options));
    }

    lxw_format* formatOf(const Workbook::Cell& cell) {
        CellFormat wanted = cell.format;
        // Filled in before the search, so that the kind of value takes part in the comparison. A
        // text and a date that otherwise look alike need "@" and "yyyy/mm/dd", and so two formats.
        if (wanted.numberFormat.isEmpty())
            wanted.numberFormat = customaryFormat(cell.value.kind());
        const auto known = std::ranges::find(m_formats, wanted, &std::pair<CellFormat, lxw_format*>::first);
        // Cells of the same look share one format, instead of adding one to the file for each
        // cell.
        return known != m_formats.end() ? known->second : m_formats.emplace_back(wanted, made(wanted)).second;
    }

    lxw_format* made(const CellFormat& wanted) {
        lxw_format* format = workbook_add_format(m_book.get());
        // An empty face, like a size of 0 below, leaves the library's default in place.
        if (!wanted.face.isEmpty())
            format_set_font_name(format, qUtf8Printable(wanted.face));
        if (wanted.size > 0)
            format_set_font_size(format, wanted.size);
        if (wanted.bold)
            format_set_bold(format);
        if (wanted.italic)
            format_set_italic(format);
        if (wanted.wrap)
            format_set_text_wrap(format);
        if (wanted.shaded)
            format_set_bg_color(format, shadeColor);
        // Relies on Align counting left, center and right from 0, in the order of the library's
        // constants.
        if (wanted.align)
            format_set_align(format, LXW_ALIGN_LEFT + static_cast<int>(*wanted.align));
        // The library keeps vertical alignment apart from horizontal, so this second call does not
        // undo the first.
        format_set_align(format, wanted.top ? LXW_ALIGN_VERTICAL_TOP : LXW_ALIGN_VERTICAL_CENTER);
        format_set_left(format, borderCode(wanted.leftBorder));
        format_set_top(format, borderCode(wanted.topBorder));
        format_set_right(format, borderCode(wanted.rightBorder));
        format_set_bottom(format, borderCode(wanted.bottomBorder));
        format_set_num_format(format, qUtf8Printable(wanted.numberFormat));
        return format;
    }

    // Declared before m_sheet, whose initializer already uses it.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> m_book;
    lxw_worksheet* m_sheet;
    // The workbook owns the formats, so the pointers here are never freed.
    std::vector<std::pair<CellFormat, lxw_format*>> m_formats;
};

} // namespace

QByteArray Workbook::toXlsx() const {
    // Deletes itself and the file on return, also when an Error is thrown. It is declared before
    // the QFile, which is therefore closed first.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw Error("無法產生試算表\n" + folder.errorString());
    QFile file(folder.filePath("book.xlsx"));
    // The Writer lives only for this statement, and the file is complete when it ends.
    Writer(file.fileName()).write(*this);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("無法產生試算表\n" + file.errorString());
    return file.readAll();
}

QByteArray pngOf(const QImage& image) {
    QBuffer buffer;
    // save() opens the buffer by itself. An image that cannot be saved, such as a null one, gives
    // an empty array.
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace report
