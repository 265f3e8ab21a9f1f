// The address dictionary (全省地址): a tree of cities, districts and roads, its upkeep, and the files that fill it.
#pragma once

#include "platform/db/database.h"

namespace masterdata {

/// The children of a node in the order of their numbers; for a blank, the cities.
db::Query placesUnder(const QString& parent);

/// The postal area with which a composed address begins; empty when it begins with none.
QString postalAreaOf(const QString& address);

/// Writes the name, postal code and remark of each node. One whose number is not stored becomes a new child of
/// `parent`. All or nothing; throws Error.
void savePlaces(db::Database& database, const QString& parent, const db::Rows& nodes);

/// Replaces the whole dictionary with the nodes of a table file. Throws Error, and then nothing has changed.
void importPlaces(db::Database& database, const QString& file);

/// Turns the post office's list of road sections into a file for `importPlaces`. False, with no file written, when a
/// district or a road finds no parent. Throws Error for a file that is no such list.
bool convertPostalList(const QString& postalList, const QString& file);

} // namespace masterdata
