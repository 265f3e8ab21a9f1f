/*
 * Reads phrases from the local table or from a table of the server, and saves an edited phrase
 * group. Both readers order by phrasename, and the server's rows become rows of st::phrase by
 * copying fields of the same name. savePhraseGroup() describes the group and its lines to
 * rt::Posting, which calls back to settle the serials.
 */
#include "masterdata/phrases.h"

#include "data/st/references.h"
#include "runtime/line_keys.h"
#include "runtime/server.h"
#include "runtime/settings.h"

namespace masterdata {

using st::phrase;

// "COMMDATA" is a third title prefix, so phrases under it are offered whatever the two names are.
db::Query localPhrases(const QString& group, const QString& sharedGroup) {
    const auto in = [](const QString& title) { return db::begins(phrase.phmstno, title); };
    return db::from(phrase).where(in(group) || in(sharedGroup) || in("COMMDATA")).orderBy({phrase.phrasename});
}

db::Rows serverPhrases(const QString& table, const QString& group, const QString& sharedGroup,
                       const QString& reference) {
    QString condition = "(phmstno = ? OR phmstno = ?)";
    std::vector<Value> values{sharedGroup, group};
    if (!reference.trimmed().isEmpty()) {
        // The placeholders are matched by position, so a condition added here needs its value
        // appended in the same order.
        condition += " AND phrefdata = ?";
        values.emplace_back(reference.trimmed());
    }
    db::Rows phrases;
    try {
        // A table name cannot be bound as a parameter, so it enters the statement through
        // odbc::identifier().
        const QString from = odbc::identifier(table.isEmpty() ? "pub_phrase" : table);
        for (const db::Row& row : rt::server().run("SELECT * FROM " + from + " WHERE " + condition, values).rows)
            phrases.emplace_back(phrase).copyByName(row);
    } catch (const odbc::Failure&) {
        throw Error(rt::tr("無法連接資料通道,請重新執行", "The connection can not be established, please re-enter"));
    }
    db::sort(phrases, {phrase.phrasename});
    return phrases;
}

rt::Outcome savePhraseGroup(db::Record& group, db::Buffer& phrases, int lastDrawn) {
    using st::phmst;
    using st::phrase;
    const db::Rows& asRead = group.original();
    // A new group has no original row and counts from 0.
    const int read = asRead.empty() ? 0 : asRead.front()[phmst.imaxno];
    const rt::LineKeys keys{phmst.imaxno, {phrase.pkno}};
    const rt::Posting posting{
        .number = phmst.phmstno,
        .lineLinks = {phrase.phmstno},
        .drawnKeys = &keys,
        .complete =
            [&](rt::Document& typed, const rt::Document* stored) {
                // Without a stored group there is no counter to catch up with: if the last serial
                // drawn is 3, imaxno becomes 3.
                if (stored)
                    keys.moveAhead(typed, *stored, read, lastDrawn);
                else
                    typed.header.set(phmst.imaxno, lastDrawn);
            },
        .numberTaken = "W此編號已存在檔內",
        .saveFailed = [](const std::vector<bool>& written) { return rt::Outcome::failedWrites(written).message; },
    };
    return posting.save(group, {&phrases});
}

} // namespace masterdata
