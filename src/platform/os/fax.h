// Faxes through a HylaFAX server, by its client programs faxstat and sendfax.
#pragma once

#include <QString>

#include <optional>

namespace os {

struct Fax {
    QString document;
    QString recipient;
    QString number;
    QString sender;
    QString senderNumber;
};

bool faxServerAnswers(const QString& server);
/// Queues the fax without a cover page, and gives the number of its job.
std::optional<int> sendFax(const QString& server, const Fax& fax);

} // namespace os
