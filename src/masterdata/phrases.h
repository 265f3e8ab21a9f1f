// The phrases (片語) that a box offers: those of its own group and the shared ones, in the order of their texts.
#pragma once

#include "platform/db/buffer.h"
#include "platform/db/query.h"
#include "runtime/outcome.h"

namespace masterdata {

/// A stored group counts when its title begins with either name, so that a box without a group is offered them all.
db::Query localPhrases(const QString& group, const QString& sharedGroup);

/// From a phrase table of the server, as rows of st::phrase. A `reference` that is not blank narrows them.
/// Throws Error with the message for the user.
db::Rows serverPhrases(const QString& table, const QString& group, const QString& sharedGroup,
                       const QString& reference);

/// Saves a group of phrases and its phrases as rt::Posting saves a document. The serials of the phrases added here
/// are drawn above the group's counter as it was read, up to `lastDrawn`; under the lock they move past those that
/// another workstation has given out since, and the counter becomes the highest serial given.
rt::Outcome savePhraseGroup(db::Record& group, db::Buffer& phrases, int lastDrawn);

} // namespace masterdata
