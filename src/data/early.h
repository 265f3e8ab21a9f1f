// The order in which declarations come to life.
#pragma once

/// Marks the definition of a table or view, so that it is constructed before the ordinary static objects of every other
/// file. A screen's or a report's declaration can then include a table or copy a view without regard to link order.
#define MADE_EARLY [[gnu::init_priority(200)]]
