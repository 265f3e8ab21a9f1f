// The main screen's 31 hot spots: the road from quotation to receipt, and below it the tables and the statistics.
#pragma once

class QLayout;

namespace shell {

/// A tile takes its caption and its rights cell from the menu, and is off while its screen is not registered.
QLayout* workMap();

} // namespace shell
