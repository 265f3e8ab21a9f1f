/*
 * Stores orders and lines in a real database and checks that what SQL returns agrees with the same
 * work done in memory: conditions, sorting, paging, joins and conversion of values. The larger
 * tests take their rows from variedOrders, keep the result of store as the expected rows, and
 * filter or sort that copy with matching or sort. The smaller ones spell out the expected keys.
 * The tests work through the fixture's database, and some open a second Database at the same
 * location to see what another workstation would meet.
 */
#include "shop.h"

#include "platform/core/big5.h"
#include "platform/db/criteria.h"
#include "platform/db/engine/statements.h"

using namespace db;
using namespace shop;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Queries = Fixture;

/// 功 and 許 end in the byte of a backslash, 乙 in that of an A; Big5 lacks 堃 and 𠀋.
const QStringList oddTexts{"",   "A",  "a",  "AB", "A B", " A",   "50%", "5_0",  "50",    "a\\b",   "O'Neil",  "\"?\"",
                           "$1", ":x", "一", "乙", "丁",  "功夫", "許",  "堃",   "𠀋",    "𠀋子",   "A\t",     "水電A",
                           "é",  "ÿ",  "ÿa", "€",  "十",  "ㄅ",   "~",   "\x7F", "\\x41", "a\r\nb", "'); DROP"};

// Builds two rows for each odd text. The lists have different lengths, so the values meet in
// changing combinations: rows i and i + 35 share text and amount but differ in day, paid and
// trailing blanks.
Rows variedOrders() {
    const std::vector<Decimal> amounts{0, 0.0001_d, -0.5_d, 2.5_d, 100'000'000, -3, 2.51_d};
    const std::vector<QDate> days{{}, {2024, 5, 15}, {1911, 1, 1}, {2024, 5, 16}};
    Rows rows;
    for (int i = 0; i < oddTexts.size() * 2; ++i) {
        const QString& text = oddTexts[i % oddTexts.size()];
        // 101 is prime, so the numbers of these 70 rows are all different, yet not in ascending
        // order: 0, 37, 74, 10 and so on. Sorting by number therefore differs from the order of
        // storing.
        rows.push_back(order(QString::number(i * 37 % 101), text, amounts[i % amounts.size()])
                           .set(orders.remark, text)
                           .set(orders.notes, text + QString(i % 3, u' '))
                           .set(orders.paid, amounts[i % 4])
                           .set(orders.day, days[i % days.size()])
                           .set(orders.stamp, days[i % 3].startOfDay().addSecs(i % 2))
                           .set(orders.closed, i % 3 == 0));
    }
    return rows;
}

// Sets the value against the field with all six operators, and once in a list beside the field's
// blank. For a blank value that list holds the same entry twice.
std::vector<Condition> comparisons(const Column& field, const Value& value) {
    return {field == value, field != value, field<value, field <= value, field> value, field >= value,
            oneOf(field, {value, field.blank()})};
}

// The in-memory counterpart of a where clause. It works on its own copy and keeps the order of the
// rows, which the comparison with an unsorted query relies on.
Rows matching(Rows rows, const Condition& condition) {
    std::erase_if(rows, [&](const Row& row) { return !condition.matches(row); });
    return rows;
}

} // namespace

TEST_F(Queries, EveryValueComesBackAsItWasStored) {
    const Rows rows = store(database, variedOrders());
    const Rows read = stored(orders);
    EXPECT_EQ(read, rows);
    EXPECT_TRUE(std::ranges::equal(read, rows, sameValues)) << "memos keep their trailing blanks";
}

TEST_F(Queries, TextIsCutBetweenCharactersAndCleanedOfWhatNoEngineKeeps) {
    // The number holds ten bytes, a Chinese character counting as two. "AB", six blanks and 水 make
    // 2 + 6 + 2 = 10 and stay whole; with "ABC" it is 11, so 水 goes, and then the blanks that have
    // become trailing. A zero character turns into a blank, half a surrogate pair into U+FFFD, and
    // a leading byte order mark disappears.
    const std::vector<std::pair<QString, QString>> cases{
        {"A水電工程行", "A水電工程"},
        {"AB      水", "AB      水"},
        {"ABC      水", "ABC"},
        {"123456789𠀋", "123456789"},
        {QString::fromUtf16(u"a\0b\0", 4), "a b"},
        {QString(QChar(0xD840)) + "x", "\uFFFDx"},
        {QString(QChar(0xFEFF)) + "K1", "K1"},
    };
    for (const auto& [typed, kept] : cases) {
        const Row row = store(database, {order(typed)}).front();
        EXPECT_EQ(database.reread(row).value()[orders.no], kept);
        EXPECT_TRUE(database.find(orders.no, kept + "  "));
        // Searches with the text as typed, before any cleaning, since a user may look for just
        // such characters.
        EXPECT_NO_THROW(database.rows(from(orders).where(contains(orders.notes, typed) || orders.remark == typed)));
    }
    // The first case stored "A水電工程". Cutting the sought key to ten bytes would find that row, a
    // different number from the one asked for.
    EXPECT_FALSE(database.find(orders.no, "A水電工程行")) << "a key that is sought is not cut";
}

TEST_F(Queries, TheEnginesSortKeyIsOursForEveryCharacter) {
    Connection& connection = database.connection();
    // Goes through blocks of 256 code points, from 1 up to 0x10100: the whole basic plane and a
    // little beyond, where UTF-16 needs surrogate pairs. Zero is left out, and so are lone
    // surrogates, which are no characters.
    for (char32_t first = 1; first < 0x10100; first += 0x100) {
        std::u32string characters;
        for (char32_t c = first; c < first + 0x100; ++c) {
            if (!QChar::isSurrogate(c))
                characters += c;
        }
        // Converting first gives both sides the text the field would hold; otherwise a character
        // that is replaced on storing would count as a difference in the key.
        const QString text = orders.notes.converted(QString::fromStdU32String(characters) + "a ").text();
        ASSERT_EQ(connection.scalar({"SELECT big5(?)", {text}}).toByteArray(), big5::sortKey(text)) << int(first);
    }
    // PostgreSQL reads \x41 and \101 as escapes for the letter A when text is cast to bytea. The
    // key has to treat them as plain characters.
    for (const QString text : {"", "   ", "Q001  ", "a\\b", "\\\\", "\\x41", "\\101", "'O''Neil' ", "\t x"})
        EXPECT_EQ(connection.scalar({"SELECT big5(?)", {text}}).toByteArray(), big5::sortKey(text))
            << text.toStdString();
}

TEST_F(Queries, AnOlderServerSchemaGetsTheFasterKeyWhenItMayBeMade) {
    if (!test::onPostgres())
        GTEST_SKIP() << "the key is the engine's own function";
    // The key of older schemas: one function, in the server's function language, for every text.
    test::executeSql(database, "CREATE OR REPLACE FUNCTION big5(value text) RETURNS bytea LANGUAGE plpgsql IMMUTABLE "
                               "STRICT AS $$ BEGIN RETURN big5_wide(value); END $$");
    // Looks only in the current schema, since a function of the same name may exist in another
    // one.
    const auto language = [](Database& opened) {
        return opened.connection()
            .scalar({"SELECT lanname FROM pg_proc JOIN pg_language ON pg_language.oid = prolang WHERE proname = "
                     "'big5' AND pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"})
            .toString();
    };
    store(database, {order("Q1")});
    {
        // Opening with Fail leaves the old function in place, and look-ups have to work with it
        // all the same. The block closes this connection before the next one opens.
        Database workstation(data.location(), Database::IfMissing::Fail);
        EXPECT_EQ(language(workstation), "plpgsql");
        EXPECT_TRUE(workstation.find(orders.no, "Q1"));
    }
    // Opening with Create replaces the function, and the row stored under the old key must still
    // be found, so both versions have to yield the same bytes.
    Database maker(data.location(), Database::IfMissing::Create);
    EXPECT_EQ(language(maker), "sql");
    EXPECT_TRUE(maker.find(orders.no, "Q1  "));
    // The server's upkeep reads an index's keys on a search path of its own.
    Connection& connection = maker.connection();
    const QString schema = connection.scalar({"SELECT quote_ident(current_schema())"}).toString();
    // With only pg_catalog on the path, whatever the function calls in its own schema is found
    // only if its body does not lean on the caller's path. The call itself has to name the schema
    // for the same reason.
    connection.execute("SET search_path = pg_catalog");
    EXPECT_EQ(connection.scalar({"SELECT " + schema + ".big5(?)", {"木作 "}}).toByteArray(), big5::sortKey(u"木作"));
    connection.execute("SET search_path = " + schema);
}

TEST_F(Queries, ConditionsSelectTheSameRowsInSqlAsInMemory) {
    const Rows rows = store(database, variedOrders());
    // Starts with the borders: the empty condition, its negation, a list without entries, and
    // comparisons of two columns, where no value is bound.
    std::vector<Condition> conditions{{},
                                      Condition::never(),
                                      !Condition(),
                                      oneOf(orders.no, {}),
                                      same(orders.amount, orders.paid),
                                      same(orders.remark, orders.notes),
                                      !same(orders.owner, orders.notes),
                                      compared(orders.paid, Condition::Op::Less, orders.amount),
                                      compared(orders.no, Condition::Op::Less, orders.owner),
                                      !(orders.closed == true || orders.amount > 1) && orders.day == QDate()};
    const auto add = [&](const Column& field, const Value& value) {
        std::ranges::copy(comparisons(field, value), std::back_inserter(conditions));
    };
    for (const QString& text : oddTexts + QStringList{"%", "_", "\\", "A  "}) {
        for (const Column& field : Columns{orders.owner, orders.remark, orders.notes}) {
            add(field, text);
            conditions.insert(conditions.end(), {begins(field, text), contains(field, text)});
            // The text serves as a pattern too, so a % or _ inside it acts as a wildcard.
            // Brackets, * and ? are wildcards in SQLite's GLOB and must mean themselves here.
            for (const QString& pattern : {text, text + u'%', u'%' + text + u'%', u'_' + text, "%[*?]" + text})
                conditions.push_back(like(field, pattern));
        }
    }
    // Several numbers are finer than the smallest stored step of 0.0001. If one side rounded and
    // the other did not, they would part: amount > 0.00005 takes 0.0001, but no longer does once
    // the bound is rounded up to 0.0001. The last number lies far above every stored amount.
    for (const Decimal number : {0_d, 2.5_d, 2.50001_d, -0.49999_d, 0.00005_d, -0.00005_d, 99999999999999999999.5_d})
        add(orders.amount, number);
    // Years outside four digits go wrong where dates are compared as text: "12000-01-01" sorts
    // before "2024-05-15".
    for (const QDate day : {QDate(), QDate(2024, 5, 15), QDate(12000, 1, 1), QDate(-5, 1, 1)}) {
        add(orders.day, day);
        add(orders.stamp, day);
    }
    add(orders.day, Value());
    add(orders.closed, true);

    for (size_t i = 0; i < conditions.size(); ++i) {
        const Query query = from(orders).where(conditions[i]);
        const Rows expected = matching(rows, conditions[i]);
        // No order is asked for, so the rows have to arrive as they were stored. Rows, count and
        // exists are checked together because they must agree on the same condition.
        ASSERT_EQ(database.rows(query), expected) << i;
        ASSERT_EQ(database.count(query), std::ssize(expected));
        ASSERT_EQ(database.exists(query), !expected.empty());
    }
}

TEST_F(Queries, OrdersAndSearchesFollowBig5) {
    store(database,
          {order("𠀋"), order("丁"), order("堃"), order("a"), order("乙"), order("功"), order("B%"), order("一")});
    const auto found = [&](const Condition& condition) {
        return column(database.rows(from(orders).where(condition).orderBy({orders.no})), orders.no);
    };
    // By code point 丁 (U+4E01) would precede 乙 (U+4E59); Big5 has them the other way round.
    // Characters that Big5 lacks follow those it has.
    EXPECT_THAT(found({}), ElementsAre("B%", "a", "一", "乙", "丁", "功", "堃", "𠀋"));
    EXPECT_THAT(found(between(orders.no, "乙", "功")), ElementsAre("乙", "丁", "功"));
    EXPECT_THAT(found(contains(orders.no, "%")), ElementsAre("B%"));
    EXPECT_THAT(found(like(orders.no, "%B_%") || like(orders.no, "%A%") || like(orders.no, "*")), ElementsAre("B%"));
    // One underscore stands for one character, even for 𠀋, which takes two UTF-16 units. "B%" has
    // two characters and stays out.
    EXPECT_THAT(found(like(orders.no, "_")), ElementsAre("a", "一", "乙", "丁", "功", "堃", "𠀋"));
    // A search by bytes would find 乙 for "A" and 功 for the backslash, as their second bytes are
    // equal to these. Case counts as well, so neither "a" nor "B%" matches.
    EXPECT_THAT(found(contains(orders.no, "A") || contains(orders.no, "\\") || begins(orders.no, "b")), ElementsAre());
}

TEST_F(Queries, TheEmptyDateLiesBelowEveryDate) {
    store(database, {order("A").set(orders.day, {2024, 5, 15}), order("B"), order("C").set(orders.day, {1, 1, 1})});
    const auto found = [&](const Condition& condition, const Order& keys = {orders.day}) {
        return column(database.rows(from(orders).where(condition).orderBy(keys)), orders.no);
    };
    EXPECT_THAT(found({}), ElementsAre("B", "C", "A"));
    EXPECT_THAT(found({}, {descending(orders.day)}), ElementsAre("A", "C", "B"));
    // A range that begins with the empty date includes the rows without a date. Its end, 14 May,
    // leaves out A by one day.
    EXPECT_THAT(found(db::within(orders.day, {QDate(), QDate(2024, 5, 14)})), ElementsAre("B", "C"));
    EXPECT_THAT(found(orders.day < QDate(1, 1, 1)), ElementsAre("B"));
    EXPECT_THAT(found(orders.day >= QDate(1, 1, 1)), ElementsAre("C", "A"));
}

TEST_F(Queries, ALongChainOfAlternativesIsNotTooDeep) {
    store(database, {order("1499")});
    // Joining one at a time could nest 1500 levels deep, while SQLite by default refuses
    // expressions deeper than 1000. The stored number matches the last alternative, so the far end
    // of the chain has to survive.
    Condition any = Condition::never();
    for (int i = 0; i < 1500; ++i)
        any = any || orders.no == i;
    EXPECT_EQ(database.count(from(orders).where(any)), 1);
}

TEST_F(Queries, ReadingGoesOnBehindAnyRowInBothDirections) {
    const Rows rows = store(database, variedOrders());
    for (const Order& keys : std::vector<Order>{{},
                                                {orders.no},
                                                {orders.owner, orders.day},
                                                {descending(orders.day), orders.amount},
                                                {orders.closed, descending(orders.notes), orders.stamp}}) {
        // Rows 0 and 28 have the same day and amount, so the keys {day, amount} alone do not
        // settle their order. In-memory sort and SQL have to break such ties alike, or a page
        // would skip or repeat a row.
        Rows expected = rows;
        sort(expected, keys);
        for (const Query& query : {from(orders).orderBy(keys), from(orders).orderBy(keys).reversed()}) {
            // Reads one row, then pages of three behind the last row so far, until a page is
            // empty. For 70 rows that is 1 + 23 * 3, and one more empty page.
            Rows walked = database.rows(query.limit(1));
            for (Rows page; !(page = database.rows(query.after(walked.back()).limit(3))).empty();)
                walked.insert(walked.end(), page.begin(), page.end());
            EXPECT_EQ(walked, expected);
            EXPECT_EQ(database.rows(query), expected);
            // Prepares the second pass: the reversed query has to be the exact mirror image, ties
            // included.
            std::ranges::reverse(expected);
        }
    }
}

TEST_F(Queries, AMissingPartnerOfAnOuterJoinIsBlank) {
    store(database, {order("A", "王", 5).set(orders.day, {2024, 1, 1}), line("B", 1), line("A", 2), line("A", 1)});
    const Query inner = from(lines).join(orders, same(orders.no, lines.no));
    const Query outer = from(lines).leftJoin(orders, same(orders.no, lines.no));

    EXPECT_THAT(column(database.rows(inner.orderBy({lines.item})), lines.item), ElementsAre("1", "2"));
    EXPECT_THAT(column(database.rows(outer.orderBy({descending(orders.owner)})), orders.amount),
                ElementsAre("5", "5", "0"));
    // An outer join yields NULL for the missing order, and no comparison with NULL is true. Line B
    // is found only if the SQL puts the blanks in place of NULL before comparing.
    const Condition blank = orders.owner == "" && orders.day == QDate() && orders.amount < 1 && orders.closed == false;
    EXPECT_THAT(column(database.rows(outer.where(blank)), lines.no), ElementsAre("B"));
}

TEST_F(Queries, AReadingGivenUpHalfWayLetsAnotherWorkstationWrite) {
    store(database, {order("A"), order("B"), order("C")});
    int read = 0;
    // Throws in the middle of the result, so the statement has to be ended on the way out. In
    // SQLite an unfinished read can hold a lock that keeps another connection from writing.
    const auto stop = [&](RowId, std::span<const Value>) {
        if (++read == 2)
            throw Error("讀取中斷");
    };
    EXPECT_THROW(database.each(from(orders), {orders.no}, stop), Error);
    EXPECT_EQ(read, 2);

    Database other(data.location());
    store(other, {order("D")});
    EXPECT_THAT(column(database.rows(from(orders).orderBy({orders.no})), orders.no), ElementsAre("A", "B", "C", "D"));
}

TEST_F(Queries, APagerFetchesEachRowOnce) {
    Rows rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back(order(QString::number(i), i % 2 ? "王" : "李"));
    rows = store(database, rows);
    sort(rows, {orders.owner});

    Pager pager(database, ordersView.query());
    // The constructor has already read the first page of 100; fetchMore returns only the number of
    // rows added, here 100 and then 50.
    EXPECT_EQ(pager.rows().size(), 100U);
    EXPECT_EQ(pager.fetchMore(), 100);
    EXPECT_FALSE(pager.atEnd());
    EXPECT_EQ(pager.fetchMore(), 50);
    EXPECT_TRUE(pager.atEnd());
    EXPECT_EQ(pager.rows(), rows);

    // The query's own limit holds across pages: 100 rows at first, then the remaining 20 of 120.
    Pager limited(database, ordersView.query().limit(120));
    EXPECT_EQ(limited.fetchMore(), 20);
    EXPECT_TRUE(limited.atEnd());
}

TEST_F(Queries, ChosenFieldsComeInTheOrderAndWithTheValuesOfWholeRows) {
    store(database, variedOrders());
    Rows lineRows;
    // Numbers follow the same formula as in variedOrders, so each line finds its order. Quantities
    // rise by 0.25, so "more than 1" begins at i = 5.
    for (int i = 0; i < 40; ++i)
        lineRows.push_back(line(QString::number(i * 37 % 101), i % 3 + 1).set(lines.quantity, Decimal(i) / 4));
    store(database, lineRows);
    const Query query = from(lines)
                            .join(orders, same(orders.no, lines.no))
                            .where(orders.amount >= 0 && lines.quantity > 1)
                            .orderBy({descending(orders.owner), lines.item});
    // Mixes both tables, out of the order of the join, so that a value delivered under the wrong
    // position shows up.
    const Columns fields{orders.notes, lines.quantity, orders.day, orders.paid, orders.closed, lines.no};

    std::vector<std::vector<Value>> whole;
    std::vector<RowId> wholeIds;
    for (const Row& row : database.rows(query)) {
        whole.emplace_back();
        for (const Column& field : fields)
            whole.back().push_back(row.value(field));
        wholeIds.push_back(row.id());
    }
    std::vector<std::vector<Value>> chosen;
    std::vector<RowId> chosenIds;
    database.each(query, fields, [&](RowId id, std::span<const Value> values) {
        chosen.emplace_back(values.begin(), values.end());
        chosenIds.push_back(id);
    });
    // Guards against an empty result, with which the comparisons below would pass without testing
    // anything.
    ASSERT_GT(whole.size(), 5U);
    EXPECT_TRUE(std::ranges::equal(chosen, whole, [](const auto& a, const auto& b) {
        return std::ranges::equal(a, b, identical);
    })) << "the same rows, in the same order, with memos keeping their blanks";
    EXPECT_EQ(chosenIds, wholeIds);

    // A limit and a choice of fields exclude each other, in each as well as in rows below; the
    // call has to throw instead of ignoring one of them.
    EXPECT_THROW(database.each(query.limit(2), fields, [](RowId, std::span<const Value>) {}), std::logic_error);

    const Rows some = database.rows(query, fields);
    ASSERT_EQ(some.size(), whole.size());
    const Rows full = database.rows(query);
    for (size_t i = 0; i < some.size(); ++i) {
        EXPECT_EQ(some[i].id(), full[i].id());
        for (const Column& field : some[i].table().columns()) {
            // Columns are compared by address, so a field counts as chosen only if it is the very
            // same object. The others have to read as their blank.
            const bool chosen = std::ranges::any_of(fields, [&](const Column& f) { return &f == &field; });
            EXPECT_TRUE(identical(some[i].value(field), chosen ? full[i].value(field) : field.blank())) << i;
        }
    }
    EXPECT_THROW(database.rows(query.limit(2), fields), std::logic_error);
}

TEST_F(Queries, ARowOfChosenFieldsWritesBackOnlyWhatChanged) {
    const Rows rows = store(database, variedOrders());
    const Row before = *database.find(orders.no, rows[5][orders.no]);
    // Only paid is read; the other fields of this row are blank in memory although the stored row
    // has values there.
    Row read = database.rows(from(orders).where(orders.no == before[orders.no]), {orders.paid}).at(0);
    Row edited = read;
    edited.add(orders.paid, 1);
    db::Transaction transaction(database);
    // The update has to write just the difference between the two rows. Row 5 goes from 0.0001 to
    // 1.0001, while writing the whole row would wipe the fields that were not read.
    transaction.update(read, edited);
    transaction.commit();
    EXPECT_EQ(database.reread(before), Row(before).add(orders.paid, 1));
}

TEST_F(Queries, AJoinIsNarrowedToTheIdentitiesOfItsFirstTable) {
    const Rows stored =
        store(database, {order("A"), order("B"), line("A", 1), line("B", 1), line("A", 2), line("Z", 1), line("B", 2)});
    const Query query = from(lines).join(orders, same(orders.no, lines.no));
    const auto identities = [&](const Query& narrowed) {
        std::vector<RowId> ids;
        for (const Row& row : database.rows(narrowed))
            ids.push_back(row.id());
        return ids;
    };
    // The positions follow the store call above: 0 and 1 are the orders, the lines begin at 2.
    const RowId a1 = stored[2].id(), b1 = stored[3].id(), a2 = stored[4].id(), z1 = stored[5].id();
    // z1 drops out because no order Z exists for the inner join, and a2 comes once although it is
    // given twice.
    EXPECT_THAT(identities(query.withIds({a2, z1, a1, a2})), ElementsAre(a1, a2)) << "in stored order, once";
    EXPECT_THAT(identities(query.withIds({b1})), ElementsAre(b1));
    EXPECT_THAT(identities(query.withIds({z1 + 100})), IsEmpty());
    // An empty list selects nothing; it must not be taken for "no restriction".
    EXPECT_THAT(identities(query.withIds({})), IsEmpty());
    // The identities narrow the existing condition and do not replace it: a1 is listed but belongs
    // to order A.
    EXPECT_THAT(identities(query.where(orders.no == "B").withIds({a1, b1})), ElementsAre(b1));
}
