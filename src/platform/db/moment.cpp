/*
 * Opens a snapshot on construction and rolls it back on destruction, with nothing to commit.
 */
#include "platform/db/moment.h"

#include "platform/db/engine/connection.h"

namespace db {

OneMoment::OneMoment(Database& database) : m_connection(database.connection()) {
    m_connection.beginSnapshot();
}

OneMoment::~OneMoment() {
    m_connection.rollBack();
}

} // namespace db
