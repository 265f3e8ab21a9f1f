// How messages (留言) and to-do items (待辦) are numbered, and the settings of the telephone that the contact centre
// reads.
#pragma once

#include "data/cr/counters.h"
#include "runtime/numbering.h"

namespace contact {

namespace setting {
inline constexpr rt::Setting messageNumbering{'5', 49}; ///< '0' serial, '1' typed, '2' by day, '3' by month
inline constexpr rt::Setting messagePrefix{'5', 50};
inline constexpr rt::Setting todoNumbering{'5', 97};
inline constexpr rt::Setting todoPrefix{'5', 98};
inline constexpr rt::Setting hostFolder{'5', 2, 40};    ///< the telephone host's folder, with or without its separator
inline constexpr rt::Setting autoAnswer{'5', 48};       ///< '1' opens the caller's screen as soon as a call waits
inline constexpr rt::Setting mailWindow{'5', 94};       ///< '1' shows the mail client's window before a single mail
inline constexpr rt::Setting outsideLines{'5', 146};    ///< lines on the caller-ID box, 1 to 4
inline constexpr rt::Setting popupSeconds{'5', 147, 2}; ///< how long a pop-up stays; 0 until it is clicked
} // namespace setting

/// Message numbers: M00042, 2024030501 or M24030001, from crseqno.sveventno and sveseqno.
inline const rt::DocumentNumbering messageNumbers{setting::messageNumbering, setting::messagePrefix,
                                                  cr::crseqno.sveventno, &cr::sveseqno.seqno};
/// To-do numbers, the same way, from crseqno.wkmsgno and crwkseqno.
inline const rt::DocumentNumbering todoNumbers{setting::todoNumbering, setting::todoPrefix, cr::crseqno.wkmsgno,
                                               &cr::crwkseqno.seqno};

/// The time of day as a message stores it: 14:05.
QString shortTime(const QDateTime& moment);
/// As an entry form stores it: 14:05:09.
QString longTime(const QDateTime& moment);

} // namespace contact
