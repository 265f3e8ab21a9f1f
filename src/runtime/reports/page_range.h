// The windows that ask which pages to print.
#pragma once

#include "platform/report/data.h"

#include <optional>

class QWidget;

namespace rt {

/// The page-range chooser. Answers "ALL", a range such as "1-100", "NOPRT" for cancel, or empty text when it was
/// closed from its frame. The caption is "列印頁數選擇視窗" unless another is given.
QString getppage(QWidget* parent = nullptr, const QString& caption = {});

/// For the report panel: shows the chooser and gives the pages as typed, so that a blank side means all of them.
/// Nothing when the user cancels.
std::optional<report::PageRange> askPageRange(QWidget* parent = nullptr);

/// For the previewer: "5-9" as a range. A missing start is 1, a missing end is the start, and a reversed range is
/// turned round.
report::PageRange readPageScope(const QString& scope);

/// The older runner's question, which cannot be cancelled. It proposes every page, or 100 when their number is unknown.
report::PageRange getpageno(std::optional<int> nTotpage);

} // namespace rt
