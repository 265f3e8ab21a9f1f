/*
 * Keeps a tree of places in one table, in which a row names its parent's number and the number
 * itself tells the level. Edits find the level from the parent and draw free numbers from that
 * level's range. A postal list is first converted to a table file, parents before children, and
 * such a file can then be imported in place of the whole dictionary. Saving and importing each run
 * in one transaction.
 */
#include "masterdata/addresses.h"

#include "data/st/references.h"
#include "platform/core/big5.h"
#include "platform/files/dbf.h"

#include <map>

namespace masterdata {
namespace {

using files::DbfField;
using files::DbfTable;
using st::addr;

/// A node's number begins with its level, except that roads may run on to the last number of six digits.
enum Level { City = 1, District, Road };
constexpr int numbersPerLevel = 100'000;
constexpr int cityWidth = 6;
const QString wrongFormat = "所選擇的匯入檔格式不正確，請確認";

// Cities end at 199,999, districts at 299,999 and roads at 999,999.
int lastNumberOf(Level level) {
    return (level == Road ? 10 : level + 1) * numbersPerLevel - 1;
}

QString typeOf(Level level) {
    return level == Road ? "1" : "0";
}

// A parent that has no parent itself is a city, so its children are districts. There is no deeper
// level than roads: below a district or anything lower, the answer is Road.
Level levelUnder(db::Database& database, const QString& parent) {
    if (parent.isEmpty())
        return City;
    return database.lookUp(addr.fatherno, addr.serno, parent).isEmpty() ? District : Road;
}

// With 200017 as the highest district the next is 200018; in an empty level it is 200001. Numbers
// are compared as text, so a short one such as "25" may fall within the range too; taking the
// larger of it and the base keeps the result in the level, and the loop steps over numbers in use.
QString freeNumber(db::Database& database, Level level) {
    const int base = level * numbersPerLevel;
    const db::Condition ofLevel = db::between(addr.serno, QString::number(base), QString::number(lastNumberOf(level)));
    const auto highest = database.first(db::from(addr).where(ofLevel).orderBy({addr.serno}).reversed());
    int number = std::max(base, highest ? (*highest)[addr.serno].toInt() : 0) + 1;
    while (database.find(addr.serno, QString::number(number)))
        ++number;
    // Tested after the loop, which may have stepped past the end: 299,999 + 1 would already be a
    // road's number.
    if (number > lastNumberOf(level))
        throw Error("地址序號已用完");
    return QString::number(number);
}

/// A row of the postal list.
struct Section {
    QString city, area, road, zipcode, zip3a, scoop;
};

std::vector<Section> readSections(const QString& file) {
    const DbfTable list = files::readDbf(file);
    // Finds a column once and returns a reader for it, so a missing column throws before any row
    // is read. The reader holds the position by value and stays valid after this lambda returns.
    const auto field = [&list](const QString& name) {
        const auto place = list.find(name);
        if (!place)
            throw Error(wrongFormat);
        return [place](const std::vector<Value>& row) { return row[*place].toString(); };
    };
    const auto city = field("city"), area = field("area"), road = field("road"), zipcode = field("zipcode"),
               zip3a = field("zip3a"), scoop = field("scoop");
    std::vector<Section> sections;
    for (const std::vector<Value>& row : list.rows)
        sections.push_back({city(row), area(row), road(row), zipcode(row), zip3a(row), scoop(row)});
    return sections;
}

/// The first section of each key, in the order of the keys.
template <class KeyOf>
std::vector<Section> firstOfEach(const std::vector<Section>& sections, KeyOf keyOf) {
    // try_emplace ignores a key that is already there, which keeps the first section; the map then
    // yields them sorted by key.
    std::map<std::invoke_result_t<KeyOf, Section>, Section> byKey;
    for (const Section& section : sections)
        byKey.try_emplace(keyOf(section), section);
    std::vector<Section> firsts;
    for (const auto& [key, section] : byKey)
        firsts.push_back(section);
    return firsts;
}

/// The import file in the making.
class Tree {
public:
    // The fields are those of the address table in their order, with the city's name added behind
    // them. The import looks columns up by name, so it passes over the extra one.
    Tree() {
        for (const db::Column& field : addr.columns())
            file.fields.push_back({.name = field.name(), .width = field.width()});
        file.fields.push_back({.name = "city", .width = cityWidth});
    }

    /// False when the parent is missing, which is when its name did not fit its field, or when the level has run out of
    /// numbers.
    bool add(Level level, const Section& section) {
        // A city looks under two blanks, a district under its city and a blank, a road under its
        // city and district. For a city, level - 1 is 0, a map that stays empty, so the parent is
        // not used.
        const Place above{level == City ? QString() : section.city, level == Road ? section.area : QString()};
        const auto parent = m_numbers[level - 1].find(above);
        if (level != City && parent == m_numbers[level - 1].end())
            return false;

        // The first city gets 100001. The 100,000th road gets 400000, as roads may run on beyond
        // their first digit.
        const QString number = QString::number(level * numbersPerLevel + ++m_counts[level]);
        if (number.size() > addr.serno.width()) // more than 699,999 roads, or 99,999 cities
            return false;
        const QString& name = level == City ? section.city : level == District ? section.area : section.road;
        const QString houses = QString(section.scoop).remove(u'　').trimmed();
        // The values must stand in the order of the fields set up in the constructor.
        file.rows.push_back({number, level == City ? QString() : parent->second, name,
                             level == Road ? section.zipcode : section.zip3a, typeOf(level),
                             level == Road ? houses : QString(), section.city});
        // Parents are stored under names cut to their fields but looked up by whole names. A city
        // of four Chinese characters takes eight columns in Big5 and is cut to three characters,
        // so its districts do not find it. Roads have no children and are not stored.
        if (level != Road)
            m_numbers[level][{big5::left(section.city, cityWidth),
                              level == City ? QString() : big5::left(name, addr.name.width())}] = number;
        return true;
    }

    DbfTable file;

private:
    using Place = std::pair<QString, QString>; // a city, and one of its districts or a blank
    std::map<int, std::map<Place, QString>> m_numbers;
    std::map<Level, int> m_counts;
};

/// A number that is too long would be cut and so name another node, and one that is repeated makes two nodes of one
/// number: either would leave a tree whose branches are not what the file says. So the import stops at the first,
/// naming its row. A name that is too long is cut between characters, as every value is fitted to its field.
void checkNumbers(const DbfTable& source, size_t serno, size_t fatherno) {
    // Maps each number to the row of its first appearance, counted from 1, so that the message
    // about a repeated number can name both rows.
    std::map<QString, int> rowOf;
    for (int row = 1; const std::vector<Value>& values : source.rows) {
        for (const auto& [place, caption] : {std::pair{serno, "序號"}, {fatherno, "上層代號"}}) {
            if (const QString number = values[place].text(); big5::width(number) > addr.serno.width())
                throw Error(QString("匯入檔第 %1 筆的%2「%3」超過 %4 碼,未匯入任何資料")
                                .arg(row)
                                .arg(caption, number)
                                .arg(addr.serno.width()));
        }
        if (const auto [first, isNew] = rowOf.try_emplace(values[serno].text(), row); !isNew)
            throw Error(QString("匯入檔第 %1 筆的序號「%2」與第 %3 筆重複,未匯入任何資料")
                            .arg(row)
                            .arg(first->first)
                            .arg(first->second));
        ++row;
    }
}

} // namespace

db::Query placesUnder(const QString& parent) {
    return db::from(addr).where(addr.fatherno == parent).orderBy({addr.serno});
}

// "100台北市" gives "100". "台北市" has no number in its first three columns and gives a blank, as does
// a beginning of "000".
QString postalAreaOf(const QString& address) {
    const QString beginning = big5::left(address, 3);
    return Decimal::leading(beginning).isZero() ? QString() : beginning;
}

void savePlaces(db::Database& database, const QString& parent, const db::Rows& nodes) {
    db::Transaction transaction(database);
    const Level level = levelUnder(database, parent);
    const auto lastSibling = database.first(placesUnder(parent).reversed());
    // New nodes take over the type of the last existing sibling; the level decides it only when
    // the parent has no children yet.
    const QString type = lastSibling ? (*lastSibling)[addr.type] : typeOf(level);
    for (const db::Row& node : nodes) {
        // Puts the three editable fields onto a given row, so a stored node keeps its number,
        // parent and type whatever the caller's row holds in them.
        const auto edited = [&node](db::Row row) {
            return row.set(addr.name, node[addr.name])
                .set(addr.areano, node[addr.areano])
                .set(addr.scoop, node[addr.scoop]);
        };
        // A number that is given but not stored also leads to the insert, and is replaced by a
        // free one. Each new node is inserted before the next number is drawn, so two in one save
        // do not get the same.
        if (const auto stored = node[addr.serno].isEmpty() ? std::nullopt : database.find(addr.serno, node[addr.serno]))
            transaction.update(*stored, edited(*stored));
        else
            transaction.insert(edited(db::Row(addr)
                                          .set(addr.serno, freeNumber(database, level))
                                          .set(addr.fatherno, parent)
                                          .set(addr.type, type)));
    }
    transaction.commit();
}

void importPlaces(db::Database& database, const QString& file) {
    const DbfTable source = files::readDbf(file);
    std::vector<size_t> places;
    for (const db::Column& field : addr.columns()) {
        const auto place = source.find(field.name());
        if (!place || source.fields[*place].type != DbfField::Type::Text)
            throw Error(wrongFormat);
        // Positions are kept in the order of the table's columns; the check below relies on the
        // number and the parent's number being the first two.
        places.push_back(*place);
    }
    checkNumbers(source, places[0], places[1]);

    db::Transaction transaction(database);
    // The removal belongs to the same transaction as the inserts, so if one of them throws, the
    // old dictionary stays.
    transaction.removeAll(addr);
    for (const std::vector<Value>& values : source.rows) {
        db::Row node(addr);
        for (size_t i = 0; i < places.size(); ++i)
            node.setValue(addr.columns()[i], values[places[i]]);
        transaction.insert(node);
    }
    transaction.commit();
}

bool convertPostalList(const QString& postalList, const QString& file) {
    const std::vector<Section> roads = readSections(postalList);
    std::vector<Section> cities = firstOfEach(roads, [](const Section& s) { return big5::sortKey(s.city); });
    // Cities are numbered by the postal code of their first section; those with equal codes stay
    // in the order of their names.
    std::ranges::stable_sort(cities, {}, &Section::zipcode);
    const std::vector<Section> districts =
        firstOfEach(roads, [](const Section& s) { return std::pair(big5::sortKey(s.city), big5::sortKey(s.area)); });

    Tree tree;
    const auto addAll = [&tree](Level level, const std::vector<Section>& sections) {
        return std::ranges::all_of(sections, [&](const Section& section) { return tree.add(level, section); });
    };
    // The order matters: a level looks up its parents among the numbers given to the level before.
    // The first failure ends the work before anything is written.
    if (!addAll(City, cities) || !addAll(District, districts) || !addAll(Road, roads))
        return false;
    files::writeDbf(file, tree.file);
    return true;
}

} // namespace masterdata
