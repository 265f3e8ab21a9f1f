// `eprint`: rows as a formatted list in a new workbook, with title, captions, subtotals and a total.
#pragma once

#include "platform/report/evaluator.h"
#include "platform/report/workbook.h"
#include "runtime/reports/runner.h"

namespace rt {

class ListRun;
using ListHook = std::function<void(ListRun&)>;

/// A hook that runs the site's script prg/<name>.js. It finds the run's counters, `csavedata`, `cexitmark`, the current
/// `row`, the columns' definitions (`afname`, `aftype`, `afdec`, `afstyle`, `afsize`, `afspace`, `afcap`, `afcolwidth`,
/// from 0) and sums (`asubsum`, `atotsum`), `listdata` and `listtitle` under those names.
ListHook listProgram(const QString& name);
/// The built-in subtotal line and total line, as hooks.
void eprint_s(ListRun& run);
void eprint_e(ListRun& run);
/// A line of a seven-column list with only the customer's name.
void eprint_l(ListRun& run);

struct ListDefinition {
    /// One for each column, by position: "S,2,  12,11,10, 1,金額,price" is its type (S and T are summed, X is hidden),
    /// decimals, width, font code, size, spacing, caption and expression.
    QStringList cFldtype;
    int nLinetype = 0;    ///< 0 no lines, 1 column lines, 2 row lines, 3 grid
    int nMidcol = 1;      ///< where the title lines stand
    QString cFunction;    ///< the list's title
    QStringList cHead;    ///< lines under it; one that begins with '!' is wrapped
    int nContentline = 1; ///< 0 leaves the captions to cContentprg
    int cSubmark = 0;     ///< above 0, groups by the first column and shows so many columns once in a group
    QString cEndstatus;   ///< an expression; the list ends before the first row for which it holds

    ListHook cTitleprg;   ///< in place of the company's title block
    ListHook cFuncprg;    ///< in place of the list's title
    ListHook cHeadprg;    ///< where there are no head lines
    ListHook cContentprg; ///< in place of the captions
    ListHook cSubtotprg;  ///< after each group
    ListHook cEndprg;     ///< after the last row
    ListHook cPlistprg;   ///< before each row; it may change `csavedata`
    ListHook cListprg;    ///< after each row
};

/// One run of `eprint`, as its hooks see it. Its operations throw Error.
class ListRun {
public:
    struct Column {
        QChar type;
        int decimals;
        double width;
        QString font; ///< the font code and the size as a row text has them: "11,10"
        int spacing;  ///< only for the hooks
        QString caption;
        QString field;
        Decimal subsum;
        Decimal totsum;

        bool isSummed() const { return type == 'S' || type == 'T'; }
    };

    ListRun(const ListDefinition& definition, const ReportJob& job);

    /// The whole list.
    void write();
    /// The title block, the title, the head lines and the captions, at `nrow`.
    void listtitle();
    /// Writes a row text at `nrow`: "#11,10,@text#11,10,$12.5#11,10,!2024/05/15#11,10,NULL#11,10,expression#@#".
    /// A negative line type also wraps the cells; -99 wraps without lines.
    void listdata(int columnCount, const QString& rowText, int lineType = 1);
    /// Null when there are no rows.
    const db::Row* row() const;

    const ListDefinition& definition;
    report::Workbook sheet;
    std::vector<Column> columns;
    int nrow = 1;           ///< the next row of the sheet
    int npgrow = 1;         ///< rows since the title block began
    int npage = 0;          ///< shown in the title block; only a hook advances it
    int nejectrow;          ///< the rows of a page, for a hook that breaks pages
    int ncounter = 0;       ///< rows listed
    int nsubcounter = 0;    ///< rows of this group
    int nsubno = 0;         ///< groups closed
    QString csavedata;      ///< the row text about to be written
    bool cexitmark = false; ///< ends the list after this row

private:
    Value evaluate(const QString& expression);
    Value cellValue(const QString& token);
    void writeRow(bool firstOfGroup);
    void closeGroup();
    report::Workbook::Cell& writeLine(int column, const QString& text, const QString& style, double size,
                                      bool centred = false);
    void writeCompany();
    void writeCaptions();
    void advance();

    report::Source m_source;
    report::Evaluator m_evaluator;
    std::map<QString, report::Expression> m_expressions;
    report::Position m_at;
};

/// Lists the job's rows and opens the workbook in the desktop's spreadsheet program. Gives its file, which stays in
/// the temporary folder; empty text after a failure, which the user is told. The hooks for title, head, captions,
/// subtotal and end, and the grouping, are cleared.
QString eprint(ListDefinition& definition, const ReportJob& job);

} // namespace rt
