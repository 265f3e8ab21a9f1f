// The small windows that the framework's own controls open.
#pragma once

namespace ui {

/// Registers:
/// - "zqcalendar": given a date, answers the chosen one in ISO form. With a second argument of true it only shows.
/// - "showphoto": given a picture's path, shows it and answers the path to keep.
/// - "helpzq": the user's guide, on the topic given ("CH08") or else on its first page.
void registerStandardWindows();

} // namespace ui
