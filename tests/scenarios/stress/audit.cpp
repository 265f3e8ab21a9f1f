#include "audit.h"

#include "data/ck/cheques.h"
#include "data/eg/project.h"
#include "data/st/goods.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"

namespace stress {
namespace {

struct Witness : db::Table {
    Witness() : Table("witness") {}

    db::Text event{this, "event", 10};
    db::Text document{this, "document", 30}; // its table and identity: "debt 12"
    db::Text number{this, "number", 10};
    db::Text mark{this, "mark", 40};
};
const Witness witness;

void watch(db::Database& database, const Kind& kind, const QString& event) {
    const QString name = "witness_" + event + u'_' + kind.name();
    const QString record =
        QString("INSERT INTO witness (event, document, number, mark) VALUES ('%1', '%2 ' || %3.row_id, %3.%4, %3.%5);")
            .arg(event, kind.name(), event == "DELETE" ? "OLD" : "NEW", kind.number.name(), kind.mark.name());
    if (test::onPostgres()) {
        test::executeSql(database, "CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                                       record + " RETURN NULL; END $$");
    }
    test::executeSql(database,
                     QString("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4")
                         .arg(name, event == "UPDATE" ? "UPDATE OF " + kind.mark.name() : event, kind.name(),
                              test::onPostgres() ? "EXECUTE FUNCTION " + name + "()" : "BEGIN " + record + " END"));
}

/// One save or delete, as its clerk saw it.
struct Attempt {
    bool erases = false;
    QString document;
    QString fingerprint;
    QString end; ///< empty when the clerk was killed first
    bool wasCut = false;
    int timesStored = 0;

    bool mayHaveHappened() const { return end == "done" || end.isEmpty() || wasCut; }
};

class Audit {
public:
    Audit(db::Database& database, const Diary& diaries) : m_database(database) {
        read(diaries);
        for (const db::Row& entry : all(witness))
            replay(entry);
        checkAcknowledged();
        for (const Kind* kind : kinds)
            for (const db::Row& header : all(kind->header.table))
                checkStored(*kind, header);
        for (const auto& [document, mark] : m_lastMarks)
            found << document + " has vanished";
        checkLeftovers();
    }

    QStringList found;

private:
    db::Rows all(const db::Table& table) const { return m_database.rows(db::from(table)); }

    void expect(bool holds, const QString& complaint) {
        if (!holds)
            found << complaint;
    }

    void read(const Diary& diaries) {
        for (const QStringList& words : diaries) {
            const auto known = m_attempts.find(words.value(1));
            if (words[0] == "try")
                m_attempts[words[1]] = {words[2] == "erase", words[3] + u' ' + words[4], words[5]};
            else if (known != m_attempts.end() && words[0] == "cut")
                known->second.wasCut = true;
            else if (known != m_attempts.end())
                known->second.end = words[0];
            expect(words[0] != "stopped", "a clerk stopped: " + words.value(1));
        }
        for (const auto& [mark, attempt] : m_attempts)
            if (attempt.erases && attempt.mayHaveHappened())
                m_erased.insert(attempt.document);
    }

    void replay(const db::Row& entry) {
        const QString document = entry[witness.document], mark = entry[witness.mark], number = entry[witness.number];
        if (entry[witness.event] == "DELETE") {
            expect(m_erased.contains(document), document + " was deleted by nobody");
            m_lastMarks.erase(document);
            return;
        }
        const auto known = m_attempts.find(mark);
        if (known == m_attempts.end())
            return expect(false, document + " was saved by nobody");
        Attempt& attempt = known->second;
        expect(!attempt.erases && attempt.mayHaveHappened(), "save " + mark + " was turned down, yet stored");
        // An edit that was cut off may be stored again without harm; a new document may not.
        expect(++attempt.timesStored == 1 || attempt.wasCut, "save " + mark + " was stored twice");
        if (entry[witness.event] == "INSERT") {
            expect(!m_lastMarks.contains(m_madeBy[mark]), "save " + mark + " made two documents");
            expect(number.startsWith(typedNumber) || m_drawn.insert(number).second, number + " was given twice");
            m_madeBy[mark] = document;
        }
        m_lastMarks[document] = mark;
    }

    void checkAcknowledged() {
        for (const auto& [mark, attempt] : m_attempts) {
            const bool happened = attempt.erases ? !m_lastMarks.contains(attempt.document) : attempt.timesStored > 0;
            expect(happened || attempt.end != "done", mark + " was acknowledged, but did not happen");
            // A failure costs the clerk the entry, so nothing but a delete by another may bring it about.
            expect(attempt.end != "failed" || m_erased.contains(attempt.document), mark + " failed for no reason");
        }
    }

    void checkStored(const Kind& kind, const db::Row& header) {
        rt::Document stored{header};
        for (const db::View* view : kind.lines)
            stored.lines[&view->table] = m_database.rows(view->query({header[kind.number]}));
        const QString name = kind.name() + u' ' + header[kind.number];
        const auto last = m_lastMarks.extract(kind.name() + u' ' + QString::number(header.id()));
        expect(last && last.mapped() == header.value(kind.mark).text() &&
                   m_attempts[last.mapped()].fingerprint == fingerprint(kind, stored),
               name + " is not what its last save was given");
        const bool agrees = &kind == &contracts                      ? contractAddsUp(stored)
                            : &kind == &quotations                   ? quotationAddsUp(stored)
                            : &kind == &payments                     ? writeOffAddsUp(cashout, stored.header)
                            : &kind == &collections                  ? writeOffAddsUp(cashin, stored.header)
                            : &kind == &purchases || &kind == &sales ? true // tradingDiscrepancies follows their stock
                                                                     : addsUp(stored);
        expect(agrees, name + " does not agree with its lines");
        if (&kind == &contracts)
            for (const db::Row& line : stored.linesIn(citem))
                expect(line[citem.shipqty] <= line[citem.tradeqty], name + " is over-billed");
    }

    static bool addsUp(const rt::Document& stored) {
        const auto sums = [&](const db::Number& total, const db::Number& part) {
            return stored.header[total] == db::sum(stored.linesIn(part.table()), part);
        };
        if (stored.header.table().has(debt.payamt))
            return sums(debt.payamt, debtitem.debtamt) &&
                   stored.header[debt.price] == stored.header[debt.payamt].rounded();
        const db::Row& header = stored.header;
        return header[egcashin.saleprice] ==
                   header[egcashin.cashpay] + header[egcashin.checkpay] + header[egcashin.dispay] &&
               sums(egcashin.cashpay, chitem.tpay) && sums(egcashin.dispay, chitem.tdis) &&
               sums(egcashin.checkpay, egcheckin.amount);
    }

    /// Of a payment or a collection: its total is its five ways of paying.
    template <class Header>
    static bool writeOffAddsUp(const Header& h, const db::Row& header) {
        return header[h.totpay] ==
               header[h.cashpay] + header[h.checkpay] + header[h.dispay] + header[h.prepay] + header[h.backpay];
    }

    /// The amount over the lines of a quotation or a contract, each material under the line of its name.
    template <class Line, class SubLine>
    static std::optional<Decimal> workLinesAddUp(const rt::Document& stored, const Line& line, const SubLine& subLine) {
        Decimal amount;
        std::map<int, QString> names;
        for (const db::Row& row : stored.linesIn(line)) {
            amount += row[line.tradeqty] * row[line.saleprice];
            names[row[line.pkno]] = row[line.edname];
        }
        const auto isUnderItsLine = [&](const db::Row& row) {
            return names[row[subLine.pkno]] == row[subLine.goodname];
        };
        if (!std::ranges::all_of(stored.linesIn(subLine), isUnderItsLine))
            return std::nullopt;
        return amount;
    }

    static bool quotationAddsUp(const rt::Document& stored) {
        const db::Row& header = stored.header;
        const auto isKeyed = [&](const db::Row& line) { return line[qitem.pkno] <= header[quot.imaxno]; };
        return workLinesAddUp(stored, qitem, qitemi) == header[quot.amount] &&
               header[quot.tamount] == header[quot.amount] + header[quot.tax] &&
               std::ranges::all_of(stored.linesIn(qitem), isKeyed);
    }

    bool contractAddsUp(const rt::Document& stored) const {
        const Decimal amount = stored.header[cont1.amount];
        return workLinesAddUp(stored, citem, citemi) == amount &&
               amount == m_database.lookUp(enge.uamount, enge.engeno, stored.header[cont1.engeno]);
    }

    void checkLeftovers() {
        for (const db::Text* link : {&citem.engeno, &citemi.engeno, &citemip.engeno, &enge.engeno})
            for (const db::Row& row : all(link->table()))
                expect(m_database.find(cont1.engeno, row[*link]).has_value(),
                       row.table().name() + " outlives its contract");
        for (const db::Text* link : {&qitem.quotno, &qitemi.quotno})
            for (const db::Row& row : all(link->table()))
                expect(m_database.find(quot.quotno, row[*link]).has_value(),
                       row.table().name() + " outlives its quotation");
        using ck::checkin;
        for (const db::Row& entry : all(checkin)) {
            const db::Condition same = egcheckin.cashino == entry[checkin.cashino] &&
                                       egcheckin.checkno == entry[checkin.checkno] &&
                                       egcheckin.amount == entry[checkin.amount];
            const db::Condition sold =
                cashin.cashino == entry[checkin.cashino] && cashin.checkno == entry[checkin.checkno];
            expect(m_database.exists(db::from(egcheckin).where(same)) ||
                       m_database.exists(db::from(cashin).where(sold)),
                   "no receipt has cheque " + entry[checkin.checkno]);
        }
    }

    db::Database& m_database;
    std::map<QString, Attempt> m_attempts;  // by mark
    std::map<QString, QString> m_madeBy;    // the document that a mark's save has made
    std::map<QString, QString> m_lastMarks; // of the documents that should be stored
    std::set<QString> m_erased;
    std::set<QString> m_drawn;
};

} // namespace

int count(const Diary& diary, const QString& firstWord) {
    return std::ranges::count_if(diary, [&](const QStringList& words) { return words[0] == firstWord; });
}

void installWitness(db::Database& database) {
    database.ensureTable(witness);
    for (const Kind* kind : kinds)
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            watch(database, *kind, event);
}

QStringList audit(db::Database& database, const Diary& diaries) {
    const db::Transaction stillness(database); // a server may yet be committing for a clerk who was killed
    test::StockTaking opening;
    for (const db::Row& row : tradingFirm()) {
        if (row.table().has(st::goods.quantity))
            opening.items[row[st::goods.goodno]] += row[st::goods.quantity];
        if (row.table().has(st::dgoods.quantity))
            opening.warehouses[row[st::dgoods.stno] + u'/' + row[st::dgoods.goodno]] += row[st::dgoods.quantity];
    }
    return Audit(database, diaries).found + test::discrepancies(database) +
           test::tradingDiscrepancies(database, opening);
}

} // namespace stress
