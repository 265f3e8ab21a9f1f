// Simple business charts as SVG pictures.
#pragma once

#include <QByteArray>
#include <QString>

namespace os {

enum class ChartKind { Columns, Lines };

/// `dataSheet` is lines of tab-separated cells: a head line that ends in the caption of the categories, then for each
/// category its name and one number per series.
QByteArray drawChart(ChartKind kind, const QString& dataSheet);

} // namespace os
