/*
 * Runs the site's own script over a report's rows, or offers substitutes when there is no script.
 * The script sees the rows and the job's variables and can call copytocsv to write them out.
 * Without a script the user is asked first about a raw CSV opened as a spreadsheet, and then about
 * creating the script from the template; refusing both does nothing.
 */
#include "runtime/reports/export_program.h"

#include "platform/os/files.h"
#include "platform/report/csv.h"
#include "runtime/messages.h"
#include "runtime/script_operations.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/temporary.h"
#include "runtime/workspace.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

const QString templateName = "stdrptexport";

// The job's own shape comes first, then the table of its first row. With neither, an ad hoc table
// without columns stands in, so that a job without rows still has a shape to ask.
const db::Table& shapeOf(const ReportJob& job) {
    return job.shape ? *job.shape : job.rows.empty() ? db::Table::adHoc("rows", {}) : job.rows.front().table();
}

// Without fields, every column of the shape is written; otherwise the named ones, in the order
// given.
void copyToCsv(const ReportJob& job, const QString& file, const QStringList& fields = {},
               const QStringList& captions = {}) {
    // An export program names the file, and must not be able to replace the data, a setting or a program.
    const QString path = resolvePath(file);
    // Tested on the resolved path and before anything is written: OUT.CSV passes, data.json
    // throws.
    if (!path.endsWith(".csv", Qt::CaseInsensitive))
        throw Error(QString("匯出檔 %1 的副檔名須為 .csv").arg(file));
    db::Columns columns;
    for (const QString& field : fields)
        columns.push_back(fieldOf(shapeOf(job), field));
    os::writeFile(path, report::toCsv(job.rows, columns.empty() ? shapeOf(job).columns() : columns, captions));
}

void run(const QString& path, const ReportJob& job) {
    ScriptVariables variables{{"rows", scriptRows(job.rows)}, {"nTotpage", QVariant(job.nTotpage)}};
    for (const auto& [name, value] : job.variables)
        variables.emplace_back(name, script::toVariant(value));
    Interpreter interpreter(variables);
    // The function holds the job by reference, which is enough because the interpreter ends with
    // this call.
    interpreter.engine().define("copytocsv", [&](const script::Arguments& arguments) {
        copyToCsv(job, arguments.text(0), arguments.raw(1).toStringList(), arguments.raw(2).toStringList());
        return QVariant();
    });
    interpreter.runFile(path);
}

/// Every file of the template that the site has, each under its own extension; else the shipped script.
void copyTemplate(const QString& name) {
    const QDir folder(programPath("prg"));
    os::makeFolder(folder.path());
    // The list is taken before the first copy, so the new files are not visited. For the name
    // rpquot, stdrptexport.xml becomes rpquot.xml.
    for (const QFileInfo& file : folder.entryInfoList({templateName + ".*"}, QDir::Files))
        os::writeFile(folder.filePath(name + '.' + file.suffix()), os::readFile(file.filePath()));
    // Written after the loop, so that the script exists even when the site's folder holds no
    // template.
    os::writeFile(programPath(scriptPath(name)), os::readFile(resolvePath(scriptPath(templateName))));
}

} // namespace

void runExportProgram(const QString& name, const ReportJob& job) {
    const QString file = name.trimmed() + scriptExtension;
    // The script folder is tried before the bare file name, and the first file found ends the
    // search.
    for (const QString& path : {scriptPath(name), file})
        if (findFile(path))
            return run(path, job);

    if (ask(tr("匯出格式檔未製作,檔名:" + file + "  !以原始資料匯出EXCEL",
               "Export format file is not produced,filename:" + file + "  !Export raw excel data"))) {
        const QString csv = tempfile() + ".csv";
        copyToCsv(job, csv);
        excelopen(csv);
    } else if (ask(tr("自動產生匯出格式檔:", "Automatically generate the export format file:") + file)) {
        copyTemplate(name.trimmed());
        const QString files = "prg\\" + name.trimmed() + ".*";
        inform(tr("自生匯出格式檔:" + files + " 已完成,修改格式請至調整功能修改",
                  "Automatically generate the export format file:" + files +
                      " Completed, modify the format to adjust the function to modify"));
    }
}

} // namespace rt
