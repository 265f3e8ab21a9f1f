/*
 * Turns a job's rows into a workbook, one sheet row at a time, and opens it. eprint builds a
 * ListRun, whose write puts out the title block and then, for each row, a row text that listdata
 * splits into cells. The row text is the common currency: the built-in sum lines and the site's
 * scripts write through listdata too. Hooks run between these steps on the same ListRun, so its
 * counters, sums and nrow are shared state, and the order of the steps decides what a hook sees.
 */
#include "runtime/reports/spreadsheet_list.h"

#include "platform/os/files.h"
#include "runtime/messages.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/progress.h"
#include "runtime/script_operations.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/temporary.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

using report::Border;
using report::CellFormat;

constexpr Setting pageLength{'1', 55, 3};
constexpr int wrapWithoutLines = -99;
constexpr int rowLines = 2;
const QString kai = "標楷體";
const QStringList faces{kai, "新細明體", "GRAMAN"};
const QString plain = "標準", bold = "粗體", italic = "斜體";
const QStringList styles{plain, bold, italic};

/// A cell's type as the spreadsheet program names it: face, style and size.
CellFormat typeOf(const QString& face, const QString& style, double size) {
    return {.face = face, .size = size, .bold = style == bold, .italic = style == italic};
}

// Reads by fixed position up to the caption. In "S,2,  12,11,10, 1,金額,price" the width is the four
// characters from 4, the font code stands at 9, the size at 12, the spacing at 15 and the caption
// from 18 to the seventh comma, at 20. Only seven commas are counted, so the expression after them
// may hold commas of its own, but the caption may not.
ListRun::Column readColumn(const QString& text) {
    constexpr int commasBeforeField = 7, captionStart = 18;
    if (text.count(',') < commasBeforeField)
        throw Error(tr("欄位設定格式錯誤!", "Field is set to the malformed!") + text);
    const qsizetype seventhComma = text.section(',', 0, commasBeforeField - 1).size();
    // A width that is blank, zero or negative becomes 8.38 below.
    const double width = Decimal::leading(text.mid(4, 4)).toDouble();
    return {.type = text[0].toUpper(),
            .decimals = Decimal::leading(text.mid(2, 1)).toInt(),
            .width = width > 0 ? width : 8.38,
            .font = text.mid(9, 2) + ',' + text.mid(12, 2),
            .spacing = text.mid(15, 2).trimmed().toInt(),
            .caption = text.left(seventhComma).mid(captionStart),
            .field = text.mid(seventhComma + 1).trimmed()};
}

/// From "12,10": the face, the style and the size. Nothing for a face or a style that does not exist.
std::optional<CellFormat> fontOf(const QString& code) {
    // Only the first five characters are read, so listdata can pass a whole cell token. "12,10"
    // gives the first face, the second style, which is bold, and size 10. The range test must come
    // before the two lists are indexed.
    const int face = code.mid(0, 1).toInt(), style = code.mid(1, 1).toInt();
    if (face < 1 || face > 3 || style < 1 || style > 3)
        return std::nullopt;
    return typeOf(faces[face - 1], styles[style - 1], code.mid(3, 2).toDouble());
}

// Types 1 and 3 draw the sides, 2, 3 and 4 both top and bottom, 7 only the top and 8 only the
// bottom. Type 2 also closes the outer edges: in a three-column line, cell 1 gets a left border
// and cell 3 a right one.
void rule(CellFormat& format, int lineType, bool firstColumn, bool lastColumn) {
    const auto border = [&](std::initializer_list<int> types, bool also = false) {
        return also || std::ranges::count(types, lineType) > 0 ? Border::Thin : Border::None;
    };
    format.leftBorder = border({1, 3}, lineType == rowLines && firstColumn);
    format.rightBorder = border({1, 3}, lineType == rowLines && lastColumn);
    format.topBorder = border({2, 3, 4, 7});
    format.bottomBorder = border({2, 3, 4, 8});
}

/// The row text of a line of sums, with `label` in the column `labelAt` and nothing before it.
QString sumsText(const ListRun& run, size_t labelAt, const QString& label, Decimal ListRun::Column::*sum) {
    // With three columns, the label in the second and a sum of 12.5 to two decimals in the third,
    // this gives "#@#11,10,@label#11,10,$12.50#". The bare "@" writes no value. In the column of
    // the label, the label takes the place of a sum.
    QString text = "#";
    for (size_t index = 0; const ListRun::Column& column : run.columns) {
        const QString value = index == labelAt    ? '@' + label
                              : column.isSummed() ? '$' + (column.*sum).toString(column.decimals)
                                                  : "NULL";
        text += (index++ < labelAt ? "@" : column.font + ',' + value) + '#';
    }
    return text;
}

void run(const ListHook& hook, ListRun& list) {
    if (hook)
        hook(list);
}

} // namespace

// The run keeps a reference to the definition, which must therefore outlive it. m_source is
// declared before m_evaluator because the evaluator is built from it. A malformed column text
// throws from here, and a page length of zero or less becomes 60.
ListRun::ListRun(const ListDefinition& given, const ReportJob& job)
    : definition(given), nejectrow(pageLength.number() > 0 ? pageLength.number() : 60), m_source(sourceOf(job)),
      m_evaluator(m_source), m_at{.group = {0, static_cast<int>(job.rows.size())}} {
    std::ranges::transform(definition.cFldtype, std::back_inserter(columns), readColumn);
}

void ListRun::write() {
    constexpr double hiddenWidth = 0.01;
    // Columns of the sheet count from 1. A column of type X is still written, only too narrow to
    // see, so the positions of the others do not shift.
    for (int number = 0; const Column& column : columns)
        sheet.columnWidths[++number] = column.type == 'X' ? hiddenWidth : column.width;
    listtitle();

    const bool grouped = definition.cSubmark > 0 && !columns.empty();
    bool firstOfGroup = true;
    while (m_at.row < m_at.group.end && !cexitmark) {
        // The condition is evaluated for the row about to be written, and a blank result lets the
        // list go on.
        if (!definition.cEndstatus.trimmed().isEmpty() && !evaluate(definition.cEndstatus).isBlank())
            break;
        writeRow(firstOfGroup);
        // The key has to be taken before the row advances, since evaluate reads the current row.
        // With keys A, A, B the group closes after the second A, and B starts as the first of its
        // group.
        const Value key = grouped ? evaluate(columns[0].field) : Value();
        ++m_at.row;
        // The end is tested first, so no key is evaluated past the last row.
        firstOfGroup = grouped && (m_at.row == m_at.group.end || evaluate(columns[0].field) != key);
        if (firstOfGroup)
            closeGroup();
    }
    // This hook runs even when there were no rows or the list was ended early.
    run(definition.cEndprg, *this);
}

// The row text holds the expressions, not their values. With cSubmark 1, the second row of a group
// starts "#11,10,NULL#", which leaves the repeated key blank but keeps its borders. The sums come
// from the columns' own expressions, so a cPlistprg that changes csavedata does not change them.
void ListRun::writeRow(bool firstOfGroup) {
    ++ncounter;
    ++nsubcounter;
    csavedata = "#";
    for (int number = 0; const Column& column : columns)
        csavedata +=
            column.font + ',' + (++number <= definition.cSubmark && !firstOfGroup ? "NULL" : column.field) + '#';
    run(definition.cPlistprg, *this);
    listdata(static_cast<int>(columns.size()), csavedata, definition.nLinetype);
    run(definition.cListprg, *this);
    // The sums are added after cListprg, which therefore sees them without this row, while the
    // counters already include it.
    for (Column& column : columns) {
        if (column.isSummed()) {
            // Each value is rounded before it is added: without decimals, 1.4 and 1.4 sum to 2,
            // not 3.
            const Decimal value = Decimal::leading(evaluate(column.field).toString()).rounded(column.decimals);
            column.subsum += value;
            column.totsum += value;
        }
    }
}

// The hook must run before the reset, as it shows the group's sums and row count. The totals in
// totsum are left alone.
void ListRun::closeGroup() {
    ++nsubno;
    run(definition.cSubtotprg, *this);
    for (Column& column : columns)
        column.subsum = 0;
    nsubcounter = 0;
}

// After the last row the position is one past the end, so it is held back here and the closing
// hooks still see the last row.
const db::Row* ListRun::row() const {
    return m_source.rows.empty() ? nullptr : &m_source.rows[std::min(m_at.row, m_at.group.end - 1)];
}

// An expression is parsed and checked once, at its first use, and then found again by its text. An
// error in it thus appears only when the first cell that needs it is written.
Value ListRun::evaluate(const QString& expression) {
    auto known = m_expressions.find(expression);
    if (known == m_expressions.end()) {
        known = m_expressions.emplace(expression, report::Expression::parse(expression)).first;
        m_evaluator.check(known->second);
    }
    return m_evaluator.value(known->second, m_at);
}

// The first character settles the type: "@007" stays text, "$007" becomes the number 7, and "!"
// marks a date in the user's date format, which turns into an empty date when it cannot be read.
// Anything else is an expression for the current row.
Value ListRun::cellValue(const QString& token) {
    if (token.startsWith('$'))
        return Decimal::leading(token.mid(1));
    if (token.startsWith('@'))
        return token.mid(1);
    if (token.startsWith('!'))
        return parseDate(token.mid(1), dateFormat()).value_or(QDate());
    return evaluate(token);
}

void ListRun::listdata(int columnCount, const QString& rowText, int lineType) {
    const bool ruled = lineType != 0 && lineType != wrapWithoutLines;
    // The text begins with '#', so token 0 is empty and the tokens count from 1 as the sheet's
    // columns do.
    const QStringList tokens = rowText.split('#');
    // The first empty token ends the line, even before columnCount is reached. That is why a cell
    // to be left blank needs at least "@".
    for (int number = 1; number <= columnCount && !tokens.value(number).isEmpty(); ++number) {
        const QString& token = tokens[number];
        report::Workbook::Cell& cell = sheet.at(nrow, number);
        // Six characters are skipped: the font code, the size and their commas, as in "11,10,". A
        // bare "@" or NULL leaves the cell's value untouched, but it is still ruled below.
        if (const QString value = token.mid(6); !value.isEmpty() && value != "NULL") {
            cell.value = cellValue(value);
            cell.format = fontOf(token).value_or(CellFormat());
        }
        // Line type -3 wraps the text, sets it at the top and draws the grid of type 3.
        cell.format.wrap = cell.format.top = lineType < 0;
        if (ruled) {
            rule(cell.format, std::abs(lineType), number == 1, number == columnCount);
            sheet.at(nrow, columnCount + 1).value = " "; // keeps a long last text from running over its line
        }
    }
    advance();
}

void ListRun::advance() {
    ++nrow;
    ++npgrow;
}

// Returns the cell just written although nrow has moved on, so that listtitle can still turn on
// its wrapping.
report::Workbook::Cell& ListRun::writeLine(int column, const QString& text, const QString& style, double size,
                                           bool centred) {
    report::Workbook::Cell& cell = sheet.at(nrow, column) = {text, typeOf(kai, style, size)};
    if (centred)
        cell.format.align = report::Align::Center;
    advance();
    return cell;
}

// Starts at the present nrow, so a hook can call it again in the middle of a list to begin another
// page. npgrow restarts at 0 and then counts each line of the block.
void ListRun::listtitle() {
    npgrow = 0;
    if (definition.cTitleprg)
        definition.cTitleprg(*this);
    else
        writeCompany();
    if (definition.cFuncprg)
        definition.cFuncprg(*this);
    else
        writeLine(definition.nMidcol, definition.cFunction, bold, 14, true);
    for (const QString& line : definition.cHead) {
        const bool wrapped = line.startsWith('!');
        writeLine(1, line.mid(wrapped ? 1 : 0), plain, 11).format.wrap = wrapped;
    }
    if (definition.cHead.isEmpty())
        run(definition.cHeadprg, *this);
    if (definition.nContentline > 0)
        writeCaptions();
    else
        run(definition.cContentprg, *this);
}

// A blank address drops the line with telephone and fax as well, so the block takes two rows or
// three.
void ListRun::writeCompany() {
    const SavedGlobals& company = saved();
    writeLine(definition.nMidcol, company.title.trimmed(), bold, 18, true);
    if (!company.address.trimmed().isEmpty())
        writeLine(definition.nMidcol,
                  company.address.trimmed() + "     TEL:" + company.telephone.trimmed() +
                      "     FAX:" + company.fax.trimmed(),
                  plain, 9, true);
    writeLine(1, "列印日期:" + showDate(today()) + "/頁次:" + QString::number(npage), plain, 10);
}

// Unlike fontOf, a face or style out of range does not drop the whole format: "00,00" gives 標楷體,
// the plain style and size 11.
void ListRun::writeCaptions() {
    for (int number = 0; const Column& column : columns) {
        const double size = column.font.mid(3).toDouble();
        CellFormat format = typeOf(faces.value(column.font.left(1).toInt() - 1, kai),
                                   styles.value(column.font.mid(1, 1).toInt() - 1, plain), size > 0 ? size : 11);
        format.leftBorder = format.rightBorder = Border::Thin;
        format.topBorder = format.bottomBorder = Border::Medium;
        sheet.at(nrow, ++number) = {column.caption, format};
    }
    advance();
}

// Meant for cSubtotprg, which runs while subsum and nsubcounter still hold the group. The label
// stands in the second column, so the first stays blank.
void eprint_s(ListRun& run) {
    const QString label = tr("小計:共%1 筆", "Subtotal:%1 records").arg(run.nsubcounter, 4);
    run.listdata(static_cast<int>(run.columns.size()), sumsText(run, 1, label, &ListRun::Column::subsum),
                 run.definition.nLinetype == 0 ? 0 : rowLines);
}

// The label takes the first column here, and a list without lines still gets row lines around its
// total.
void eprint_e(ListRun& run) {
    const QString label = tr("總計:共%1 筆", "Total:%1 records").arg(run.ncounter, 4);
    run.listdata(static_cast<int>(run.columns.size()), sumsText(run, 0, label, &ListRun::Column::totsum), rowLines);
}

void eprint_l(ListRun& run) {
    const QString font = run.columns.size() > 1 ? run.columns[1].font : "11,10";
    // The second cell holds the expression ctmname; the bare "@" cells exist only to be ruled.
    run.listdata(7, "#@#" + font + ",ctmname#@#@#@#@#@#", run.definition.nLinetype);
}

// The hook keeps its own copy of the name and starts a fresh interpreter at each call, so a
// script's variables do not last from one row to the next. The script works on copies: only nrow,
// npgrow, npage, csavedata and cexitmark are read back, and changes to the column lists or sums
// are lost.
ListHook listProgram(const QString& name) {
    return [name](ListRun& run) {
        QVariantList fields, types, decimals, styles, sizes, spacings, captions, widths, subsums, totsums;
        for (const ListRun::Column& column : run.columns) {
            fields << column.field;
            types << QString(column.type);
            decimals << column.decimals;
            styles << column.font.left(2);
            sizes << column.font.mid(3).toInt();
            spacings << column.spacing;
            captions << column.caption;
            widths << column.width;
            subsums << script::toVariant(column.subsum);
            totsums << script::toVariant(column.totsum);
        }
        Interpreter interpreter({{"row", run.row() ? scriptRows({*run.row()}).front() : QVariant()},
                                 {"afname", fields},
                                 {"aftype", types},
                                 {"afdec", decimals},
                                 {"afstyle", styles},
                                 {"afsize", sizes},
                                 {"afspace", spacings},
                                 {"afcap", captions},
                                 {"afcolwidth", widths},
                                 {"asubsum", subsums},
                                 {"atotsum", totsums},
                                 {"nfieldn", QVariant::fromValue(subsums.size())},
                                 {"nrow", run.nrow},
                                 {"npgrow", run.npgrow},
                                 {"npage", run.npage},
                                 {"nejectrow", run.nejectrow},
                                 {"ncounter", run.ncounter},
                                 {"nsubcounter", run.nsubcounter},
                                 {"nsubno", run.nsubno},
                                 {"csavedata", run.csavedata},
                                 {"cexitmark", QString(run.cexitmark ? "1" : "")}});
        script::Engine& engine = interpreter.engine();
        // A hook may move to another row of the sheet, or leave one empty, by setting nrow.
        const auto take = [&] {
            // Rows of the sheet start at 1, so a script that sets 0 or less writes there.
            run.nrow = std::max(engine.get("nrow").toInt(), 1);
            run.npgrow = engine.get("npgrow").toInt();
            run.npage = engine.get("npage").toInt();
        };
        const auto give = [&] {
            engine.set("nrow", run.nrow);
            engine.set("npgrow", run.npgrow);
        };
        // The script's counters are fetched before the line is written and handed back after it,
        // because the script may have moved nrow and listdata moves it again. Without a third
        // argument the line type is 1.
        engine.define("listdata", [&](const script::Arguments& given) {
            take();
            run.listdata(given.integer(0), given.text(1), given.size() > 2 ? given.integer(2) : 1);
            give();
            return QVariant();
        });
        engine.define("listtitle", [&](const script::Arguments&) {
            take();
            run.listtitle();
            give();
            return QVariant();
        });
        interpreter.runFile(scriptPath(name));
        // Picks up what the script set after its last call of listdata or listtitle.
        take();
        run.csavedata = engine.get("csavedata").toString();
        // Only "1" ends the list. The script was given the present state, so one that leaves the
        // variable alone keeps it.
        run.cexitmark = engine.get("cexitmark").toString() == "1";
    };
}

QString eprint(ListDefinition& definition, const ReportJob& job) {
    const QString file = tempfile() + ".xlsx";
    // The run is built inside the callback so that a malformed column is told to the user like any
    // other failure.
    const bool written = tellingFailure([&] {
        ListRun run(definition, job);
        note(tr("MS.Excel資料轉檔中,請稍待...........", "MS.Excel please wait for data conversion...."));
        run.write();
        os::writeFile(file, run.sheet.toXlsx());
        clearNotes();
    });
    if (!written)
        return {};
    // Reached only after success, so a failed list keeps its definition. cPlistprg and cListprg
    // are not cleared and serve the next list too.
    definition.cTitleprg = definition.cFuncprg = definition.cHeadprg = definition.cContentprg = definition.cSubtotprg =
        definition.cEndprg = nullptr;
    definition.cSubmark = 0;
    // A workbook that cannot be opened is still returned, since it has been written.
    excelopen(file);
    return file;
}

} // namespace rt
