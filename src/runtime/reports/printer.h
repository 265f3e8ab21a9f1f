// The current printer of the program's reports, and the dialogs that set it up.
#pragma once

#include "platform/db/row.h"
#include "platform/report/data.h"

class QPrinter;
class QWidget;

namespace report {
struct Document;
}

namespace rt {

/// The system's default printer until the user chooses another. It lasts for the run of the program.
QPrinter& currentPrinter();
/// Back to the system's default printer and its settings.
void resetPrinter();

/// Prints without a dialog, and tells the user when that fails.
bool printPages(const report::Document& document, report::PageRange pages = {});

/// The set-up button: `setprinter` or the current printer's page set-up, as the settings say.
void setUpPrinter(QWidget* parent = nullptr);
/// The system's printer dialog. The printer chosen becomes the current one; cancelling changes nothing.
void choosePrinter(QWidget* parent = nullptr);

/// The system's page set-up dialog, from its defaults. What the user confirms is listed in `csResult`; the current
/// printer stays as it is.
void setprinter(QWidget* parent = nullptr);
/// The rows (`src`, `name`, `value`) of the last `setprinter` that was confirmed.
const db::Rows& csResult();

/// Writes the current printer's paper, paper source and copies into the site's copy of a layout. Throws Error.
void set92pzno(const QString& layout);

} // namespace rt
