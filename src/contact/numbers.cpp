/*
 * Writes a moment's time of day on a 24-hour clock with leading zeros, so that such texts sort by
 * time.
 */
#include "contact/numbers.h"

namespace contact {

QString shortTime(const QDateTime& moment) {
    return moment.time().toString("HH:mm");
}

QString longTime(const QDateTime& moment) {
    return moment.time().toString("HH:mm:ss");
}

} // namespace contact
