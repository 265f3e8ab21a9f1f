// The six logical databases together, and the builders that make each of them empty.
#pragma once

#include "platform/db/builder.h"

namespace data {

/// In the order in which a structure update builds them: cr, eg, ga, sa, st, ck.
const db::Catalogs& catalogs();

/// Each replaces the tables of its database by empty ones, all or none, and tells `notes` of every step. See db::build.
void _indexcr(db::Database& database, const db::Notes& notes = {});
void _indexeg(db::Database& database, const db::Notes& notes = {});
void _indexga(db::Database& database, const db::Notes& notes = {});
void _indexsa(db::Database& database, const db::Notes& notes = {});
void _indexst(db::Database& database, const db::Notes& notes = {});
void _indexck(db::Database& database, const db::Notes& notes = {});

} // namespace data
