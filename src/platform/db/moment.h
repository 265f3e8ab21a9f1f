// Several reads that must agree with each other, such as a header and its lines.
#pragma once

#include "platform/db/database.h"

namespace db {

/// While it lives, all reads see the data of one moment, whatever other workstations save. It must be brief, since on
/// SQLite their commits wait for it. As in a transaction no window may open, and nothing may be written.
class OneMoment {
public:
    explicit OneMoment(Database& database);
    ~OneMoment();
    OneMoment(const OneMoment&) = delete;
    OneMoment& operator=(const OneMoment&) = delete;

private:
    Connection& m_connection;
};

} // namespace db
