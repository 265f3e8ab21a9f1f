// Where layouts lie, and what the program gives every one of them.
#pragma once

#include "platform/report/pass.h"

#include <optional>

namespace rt {

struct ReportJob;

/// "rpt/rpquot.json" for "rpquot", "rpt\RPQUOT" or "rpquot.json". `programPath` of it is the site's own copy.
QString layoutPath(const QString& name);
/// The site's file, else the shipped one; nothing when there is neither.
std::optional<QString> findLayout(const QString& name);
/// The contents of that file. Throws Error.
QByteArray readLayout(const QString& name);

/// The job's rows and variables, with the company, the date, the settings and the stored tables. It points into `job`.
report::Source sourceOf(const ReportJob& job);
/// A layout's text as pages without data, with names in place of values. Throws Error.
report::Document samplePages(const QByteArray& json, const QString& name);

} // namespace rt
