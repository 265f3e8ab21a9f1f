/*
 * Builds the queries of the open to-do board and the period lists, checks the number of a new
 * record and saves a quick edit. Blank filters add no condition, so each query starts wide and is
 * narrowed by what is given. The board's query is returned unrun, while the period functions read
 * their rows at once. Refusals are thrown as Error before anything is written.
 */
#include "contact/todos.h"

#include "data/cr/messages.h"
#include "platform/db/query.h"
#include "runtime/settings.h"

namespace contact {
namespace {

using cr::svevent;
using cr::wkmsg;

} // namespace

db::Query openTodos(const TodoFilter& filter) {
    db::Query query = cr::wkmsg_tv.query();
    // Only the first ten characters count as the code, so a code padded to ten places and followed
    // by a name gives the code alone.
    if (const QString handler = filter.handler.trimmed(); !handler.isEmpty())
        query = query.where(wkmsg.salesno == filter.handler.left(10).trimmed());
    if (const QString subject = filter.subject.trimmed(); !subject.isEmpty())
        query = query.where(db::contains(wkmsg.wksub, subject));
    if (const QString category = filter.category.trimmed(); !category.isEmpty())
        query = query.where(db::contains(wkmsg.kindno, category));
    // One single day, not a span: with today 10 March and days 3, only items of 7 March pass. 0 or
    // less adds no condition.
    if (filter.days > 0)
        query = query.where(wkmsg.tradedate == filter.today.addDays(-filter.days));
    return query;
}

const db::Columns& quickEditedTodoFields() {
    static const db::Columns fields{wkmsg.kindno, wkmsg.tsalesno,  wkmsg.salesno,   wkmsg.chsalesno, wkmsg.wkmemo,
                                    wkmsg.wksub,  wkmsg.ntflister, wkmsg.keepmemo,  wkmsg.okmemo,    wkmsg.okdate,
                                    wkmsg.oktime, wkmsg.wkhour,    wkmsg.pshipdate, wkmsg.pshiptime, wkmsg.rcdate,
                                    wkmsg.rctime, wkmsg.msgtype,   wkmsg.okmark,    wkmsg.impmark};
    return fields;
}

void writeOpenTodo(db::Database& data, const db::Row& listed, const db::Row& edited) {
    if (listed.id() == 0)
        throw Error("此列沒有待辦事項,未存檔");
    db::Transaction transaction(data);
    // Read again inside the transaction, so an item that was deleted after the board listed it
    // ends in the error and not in an update.
    const auto stored = data.reread(listed);
    if (!stored)
        throw Error("待辦單號 " + listed[wkmsg.tradeno].trimmed() + " 已不在檔內,未存檔");
    // Starting from the listed row keeps the columns outside the list, such as the number, at
    // their listed values even when `edited` differs in them.
    db::Row written = listed;
    for (const db::Column& field : quickEditedTodoFields())
        written.setValue(field, edited.value(field));
    transaction.update(listed, written);
    transaction.commit();
}

void checkNewNumber(db::Database& data, const db::Text& key, const QString& number) {
    if (number.trimmed().isEmpty())
        throw Error("單號未輸入,無法存檔");
    // The key column brings its own table, so one check serves messages and to-do items alike. The
    // number is compared trimmed.
    if (data.exists(db::from(key.table()).where(key == number.trimmed())))
        throw Error("此編號已存在檔內");
}

db::Rows periodTodos(db::Database& data, QDate first, QDate last, const QString& handler, const QString& subject) {
    db::Query query = db::from(wkmsg).where(db::between(wkmsg.tradedate, first, last)).orderBy({wkmsg.tradedate});
    if (!handler.trimmed().isEmpty())
        query = query.where(wkmsg.salesno == handler.left(10).trimmed());
    if (!subject.trimmed().isEmpty())
        query = query.where(db::contains(wkmsg.wksub, subject.trimmed()));
    db::Rows rows = data.rows(query);
    // The date as it is shown: under a month-first format two years interleave by month.
    std::ranges::stable_sort(rows, [](const db::Row& a, const db::Row& b) {
        // The dates are compared as text: shown month first, 01/05/2024 comes before 02/03/2023.
        // This overrides the query's order by date, and equal dates fall back to the number.
        const QString dateA = rt::showDate(a[wkmsg.tradedate]), dateB = rt::showDate(b[wkmsg.tradedate]);
        return dateA != dateB ? dateA < dateB : a[wkmsg.tradeno] < b[wkmsg.tradeno];
    });
    return rows;
}

db::Rows periodMessages(db::Database& data, QDate first, QDate last, const QString& name, const QString& staff,
                        Closed closed) {
    db::Query query = db::from(svevent).where(db::between(svevent.tradedate, first, last)).orderBy({svevent.tradedate});
    if (!name.trimmed().isEmpty())
        query = query.where(svevent.ctmname == name.trimmed());
    if (!staff.trimmed().isEmpty())
        query = query.where(svevent.salesno == staff.trimmed());
    // Only leaves out marks of 0, Not leaves out marks of 1, and Either adds no condition.
    if (closed == Closed::Only)
        query = query.where(svevent.clsmark != 0);
    else if (closed == Closed::Not)
        query = query.where(svevent.clsmark != 1);
    return data.rows(query);
}

} // namespace contact
