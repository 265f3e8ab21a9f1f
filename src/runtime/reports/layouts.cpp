/*
 * Turns a layout's name into a file and a print job into the data source that layouts are drawn
 * from. Finding and reading both go through layoutPath, so that different spellings of a name lead
 * to one form of path. sourceOf joins the job with the company's particulars, the number masks and
 * the table lookups; samplePages uses it with an empty job.
 */
#include "runtime/reports/layouts.h"

#include "platform/os/files.h"
#include "runtime/reports/runner.h"
#include "runtime/settings.h"
#include "runtime/texts.h"
#include "runtime/workspace.h"
#include "runtime/workstation.h"

namespace rt {
namespace {

const QString layoutExtension = ".json";

// Equal bounds fix the number of decimals: with 2, the value 1234.5 shows as 1,234.50.
report::Mask moneyMask(int decimals) {
    return {.grouped = true, .fewestDecimals = decimals, .mostDecimals = decimals};
}

// The keys are in lower case because sourceOf lowers the job's names before it stores them beside
// these.
report::Variables standardVariables() {
    const SavedGlobals& company = saved();
    const Decimals places = decimals();
    return {{"xtitle", company.title.trimmed()},
            {"xaddress", company.address.trimmed()},
            {"xtel", company.telephone.trimmed()},
            {"xfax", company.fax.trimmed()},
            {"xmail", company.mail.trimmed()},
            {"xetitle", company.englishTitle.trimmed()},
            {"xeaddress1", company.englishAddress1.trimmed()},
            {"xeaddress2", company.englishAddress2.trimmed()},
            {"xtoday", today()},
            {"xuser", userCode()},
            {"cqtydec", QString::number(places.quantity)},
            {"cpridec", QString::number(places.price)},
            {"camodec", QString::number(places.amount)}};
}

} // namespace

// A name with a folder keeps it, and the case of the letters stays: rpt\RPQUOT gives
// rpt/RPQUOT.json, while rpquot gives rpt/rpquot.json.
QString layoutPath(const QString& name) {
    QString path = name.trimmed().replace('\\', '/');
    if (!path.endsWith(layoutExtension, Qt::CaseInsensitive))
        path += layoutExtension;
    return path.contains('/') ? path : "rpt/" + path;
}

std::optional<QString> findLayout(const QString& name) {
    const QString path = layoutPath(name);
    const auto found = findFile(path);
    // The second try drops the folder, so rpt/rpquot.json is also looked for as rpquot.json.
    return found ? found : findFile(path.section('/', -1));
}

QByteArray readLayout(const QString& name) {
    const auto file = findLayout(name);
    if (!file)
        throw Error("找不到報表格式檔 " + layoutPath(name));
    return os::readOutsideFile(*file, os::largestSiteFile);
}

report::Source sourceOf(const ReportJob& job) {
    const Decimals places = decimals();
    report::Source source{
        .rows = job.rows,
        .shape = job.shape,
        .otherShapes = job.otherShapes,
        .records = job.records,
        .variables = standardVariables(),
        .dateFormat = dateFormat(),
        .masks = {{"qty", moneyMask(places.quantity)},
                  {"price", moneyMask(places.price)},
                  {"amount", moneyMask(places.amount)}},
        .functions = {{"capprice", [](const Value& amount) { return capprice(amount.number()); }}},
        .findTable = findTable,
        .database = database,
        .picturePath = resolvePath,
    };
    // Stored last, so that a job's variable replaces a standard one of the same name: XTitle takes
    // the place of xtitle.
    for (const auto& [name, value] : job.variables)
        source.variables[name.toLower()] = value;
    return source;
}

// The empty job is a temporary that lives until the whole expression ends, so what the source
// points to is still there while the pages are laid out.
report::Document samplePages(const QByteArray& json, const QString& name) {
    return report::layOutSample(report::Layout::read(json, layoutPath(name)), sourceOf({}));
}

} // namespace rt
