/*
 * Gathers the catalogs of the six logical databases into one list and rebuilds any one of them on
 * request. The builders differ only in the catalog they hand to db::build, together with the
 * caller's database and notes.
 */
#include "data/catalogs.h"

#include "data/ck/catalog.h"
#include "data/cr/catalog.h"
#include "data/eg/catalog.h"
#include "data/ga/catalog.h"
#include "data/sa/catalog.h"
#include "data/st/catalog.h"

namespace data {

const db::Catalogs& catalogs() {
    // Made on the first call and shared by later ones. It holds pointers, so the catalogs
    // themselves must outlive it.
    static const db::Catalogs all{&cr::catalog(), &eg::catalog(), &ga::catalog(),
                                  &sa::catalog(), &st::catalog(), &ck::catalog()};
    return all;
}

void _indexcr(db::Database& database, const db::Notes& notes) {
    db::build(database, cr::catalog(), notes);
}

void _indexeg(db::Database& database, const db::Notes& notes) {
    db::build(database, eg::catalog(), notes);
}

void _indexga(db::Database& database, const db::Notes& notes) {
    db::build(database, ga::catalog(), notes);
}

void _indexsa(db::Database& database, const db::Notes& notes) {
    db::build(database, sa::catalog(), notes);
}

void _indexst(db::Database& database, const db::Notes& notes) {
    db::build(database, st::catalog(), notes);
}

void _indexck(db::Database& database, const db::Notes& notes) {
    db::build(database, ck::catalog(), notes);
}

} // namespace data
