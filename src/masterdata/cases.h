// The rows of the reports on customer cases (客戶案件).
#pragma once

#include "data/eg/customercases.h"
#include "platform/db/criteria.h"
#include "platform/db/database.h"

namespace masterdata {

/// A case with the contact details of its project and of its customer.
struct CaseSheet : db::Table {
    CaseSheet() : Table("case_sheet", {&eg::ctmcase}) {}
    db::Text engename{this, "engename", 50};
    db::Text engetel{this, "engetel", 20};
    db::Text engefax{this, "engefax", 20};
    db::Text address{this, "address", 60};
    db::Text contact{this, "contact", 10};
    db::Text ctmname{this, "ctmname", 50};
    db::Text addressc{this, "addressc", 60};
    db::Text tel1{this, "tel1", 20};
    db::Text fax1{this, "fax1", 20};
    db::Text mobtel{this, "mobtel", 20};
    db::Text email{this, "email", 50};
};
inline const CaseSheet caseSheet;

/// A progress record with the project name of its contract.
struct ProgressLine : db::Table {
    ProgressLine() : Table("progress_line", {&eg::ctmhist}) {}
    db::Text engename{this, "engename", 50};
};
inline const ProgressLine progressLine;

/// A blank code takes all.
struct ProgressSelection {
    db::Span period;
    QString bookno;
    QString engeno;
    QString ctmno;
};

/// Makes the case tables where they are missing.
void prepareCases(db::Database& database);

db::Rows caseSheets(db::Database& database, const QString& bookno);
/// Case by case.
db::Rows caseProgress(db::Database& database, const ProgressSelection& selection);

} // namespace masterdata
