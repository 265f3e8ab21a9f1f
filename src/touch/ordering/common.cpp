/*
 * Turns settings and stored table shapes into the looks, pages, texts and sums that the ordering
 * buttons show. A shape function picks the declaration to query with, a paging function runs the
 * query and leaves the page count in the grid, and a look function dresses a button from a row's
 * colour, font and back colour. `clearGrid` wipes those looks, so it has to come before a refill,
 * not after. The order buffer at the end holds the lines that `writeTotals` sums and draws line
 * and group numbers from its header.
 */
#include "touch/ordering/common.h"

#include "platform/core/big5.h"
#include "runtime/messages.h"

namespace touch {

bool englishMode() {
    return setting('0', 97, '!');
}

Places places() {
    const rt::Decimals d = rt::decimals();
    return {.quantity = d.quantity, .price = d.price, .amount = d.amount};
}

void channelFailed(const QString& message) {
    rt::msgbox(message);
}

// The lookup goes by the name of the declared table; a table that is not stored at all counts as
// lacking the field.
bool storedHas(db::Database& data, const db::Column& field) {
    const db::Table* stored = data.storedTable(field.table().name());
    return stored && stored->findColumn(field.name());
}

const Tsmenu& tsmenuShape(db::Database& data, bool serverMode) {
    const TsmenuLook& look = menu::tsmenu(serverMode);
    // The font field alone decides for the whole look. The result is a reference to one of two
    // declarations, so a row read through it can later be told apart by that address, as
    // `declarationOf` does.
    if (storedHas(data, look.tsmfont))
        return look;
    return menu::plainTsmenu(serverMode);
}

const Tsmenui& tsmenuiShape(db::Database& data, bool serverMode) {
    const TsmenuiLook& look = menu::tsmenuiLook(serverMode);
    if (storedHas(data, look.tsgfont))
        return look;
    return menu::plainTsmenui(serverMode);
}

Value optionalValue(db::Database& data, const db::Column& field, const std::vector<std::pair<QString, Value>>& keys) {
    const db::Table* stored = data.storedTable(field.table().name());
    const db::Column* held = stored ? stored->findColumn(field.name()) : nullptr;
    const auto numeric = [](db::Type type) { return type == db::Type::Number || type == db::Type::Integer; };
    // Number and Integer pass for each other; any other difference of kind gives the declared
    // blank before a query runs.
    if (!held || (held->type() != field.type() && !(numeric(held->type()) && numeric(field.type()))))
        return field.blank();
    // Read through the declared kinds of the keys and the field, as every other read of the table does.
    const auto defined = [](const db::Column& column) {
        return db::ColumnDefinition{column.name(), column.type(), column.width(), column.scale()};
    };
    // The query names just the wanted field and the keys, so another declared field that the
    // stored table lacks cannot make it fail. Each key name must be declared in the same table,
    // because the result of the lookup is used directly.
    std::vector<db::ColumnDefinition> columns{defined(field)};
    for (const auto& [name, value] : keys)
        columns.push_back(defined(*field.table().findColumn(name)));
    const db::Table& shape = db::Table::adHoc(field.table().name(), columns);
    db::Condition found;
    for (const auto& [name, value] : keys)
        found &= *shape.findColumn(name) == value;
    const auto row = data.first(db::from(shape).where(found));
    return row ? row->value(*shape.findColumn(field.name())) : field.blank();
}

const Taste& tasteShape(db::Database& data, bool serverMode) {
    const TasteLook& look = menu::taste(serverMode);
    if (storedHas(data, look.tstfont))
        return look;
    return menu::plainTaste(serverMode);
}

QString key(const QString& text, int width) {
    return big5::padRight(text, width);
}

QString choiceKey(const QString& group, int pkno) {
    return key(group, 20) + QString::number(pkno).rightJustified(10);
}

void applyFontString(ButtonState& button, const QString& fontString) {
    // "Arial,12," splits into "Arial", "12" and an empty part. A string without a comma changes
    // nothing, and a size that is no number reads as 0 and keeps the button's size.
    const QStringList parts = fontString.trimmed().split(u',');
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        return;
    button.fontName = parts[0].trimmed();
    const int size = parts[1].trimmed().toInt();
    if (size > 0)
        button.fontSize = size;
}

void defaultFont(ButtonState& button, const DisplayDefaults& defaults) {
    button.fontName = defaults.lcFont_Default_name;
    button.fontSize = defaults.lnFont_Default_size;
}

void rowMarkLook(ButtonState& button, const DisplayDefaults& defaults, const RowLook& look, int gridBack, bool goods) {
    // With the mark off only the font is reset; the button's colours stay as the caller left them.
    if (defaults.lcFont_Default_mark != "1") {
        defaultFont(button, defaults);
        return;
    }
    if (look.color != 0) {
        button.foreColor = look.color;
        if (goods)
            button.noteColor = look.color;
    }
    // A row without a font takes the default string. If that is blank too, the button keeps the
    // font it has.
    applyFontString(button, look.font.trimmed().isEmpty() ? defaults.lcFont_Default_String : look.font);
    button.backColor = look.back != 0 ? look.back : gridBack;
}

void settingsLook(ButtonState& button, const DisplayDefaults& defaults, RowLook look, int gridBack, bool hasFont,
                  bool colourNotes) {
    // Without a font field the row's colours are dropped as well, so the button gets the default
    // font and the grid's back colour.
    if (!hasFont)
        look = {};
    // Position 136 switches off the whole look, 138 the text colour and font, 137 the back colour.
    // `look` is a copy, so blanking it here leaves the caller's row look alone.
    if (setting('8', 136, '0') || setting('8', 138, '0'))
        look.color = 0, look.font.clear();
    if (setting('8', 136, '0') || setting('8', 137, '0'))
        look.back = 0;
    if (look.color != 0) {
        button.foreColor = look.color;
        if (colourNotes)
            button.noteColor = look.color;
    }
    applyFontString(button, look.font.trimmed().isEmpty() ? defaults.lcFont_Default_String : look.font);
    button.backColor = look.back != 0 ? look.back : gridBack;
}

void choiceLook(ButtonState& button, const DisplayDefaults& defaults, const RowLook& look) {
    if (!setting('6', 55, '1')) {
        defaultFont(button, defaults);
        button.foreColor = 0;
        button.backColor = defaults.lnTsmbtn_default_color;
        return;
    }
    button.backColor = look.back != 0 ? look.back : defaults.lnTsmbtn_default_color;
    // A blank font leaves the button's font as it is; this switch does not fall back on the
    // default string as the other two do.
    applyFontString(button, look.font);
    if (look.color != 0)
        button.foreColor = look.color;
}

void settingsLookOf(ButtonState& button, const DisplayDefaults& defaults, const db::Row& row, const LookFields& fields,
                    int gridBack, bool colourNotes) {
    // The look fields may be read from the row only when its declaration has them, so the font
    // field is tested before the three are touched.
    const bool hasLook = row.table().has(fields.font);
    settingsLook(button, defaults, hasLook ? RowLook{row[fields.color], row[fields.font], row[fields.back]} : RowLook{},
                 gridBack, hasLook, colourNotes);
}

void clearGrid(Grid& grid, const DisplayDefaults& defaults, int back) {
    grid.point1.visible = false;
    for (ButtonState& button : grid.buttons) {
        // Assigning a fresh state resets every field not listed here, including one added to
        // `ButtonState` later. The font and back colour must follow the assignment, or it would
        // wipe them.
        button = ButtonState{.pmode = button.pmode,
                             .pimgmk = button.pimgmk,
                             .pselmk = button.pselmk,
                             .image1 = button.image1,
                             .image1Shown = button.image1Shown,
                             .selimgShown = button.selimgShown};
        defaultFont(button, defaults);
        button.backColor = back;
    }
}

namespace {

int perPage(const Grid& grid) {
    // The last slot belongs to the pager. The floor of 1 keeps a grid with one button or none from
    // having pages of no rows.
    return std::max(1, grid.count() - 1);
}

/// How many rows count for the pages, as far as `most`: the rows read, or those of the query that `counted` narrows.
qint64 countedRows(db::Database& data, const db::Rows& read, const db::Query& query, const db::Condition& counted,
                   int most) {
    // Without a narrowing condition the rows already read answer the question and no second query
    // is needed. Callers pass one more than the page limit as `most`, which is enough to tell
    // whether something lies beyond it.
    if (!counted.node())
        return std::min<qint64>(std::ssize(read), most);
    return data.count(query.where(counted).limit(most));
}

void keepFirst(db::Rows& rows, int kept) {
    rows.erase(rows.begin() + std::min<std::ptrdiff_t>(std::ssize(rows), kept), rows.end());
}

} // namespace

db::Rows fetchFirstPage(db::Database& data, Grid& grid, const db::Query& query, const db::Condition& counted) {
    const int per = perPage(grid);
    db::Rows rows = data.rows(query.limit(counted.node() ? grid.count() : per + 1));
    const qint64 rowsCounted = countedRows(data, rows, query, counted, per + 1);
    grid.pages = rowsCounted > per ? 2 : rowsCounted > 0 ? 1 : 0;
    grid.page = 1;
    // With 10 buttons a page holds 9 rows. Ten counted rows give 2 pages and 9 rows are kept; ten
    // rows of which only 9 count give 1 page, and all ten stay, the last on the slot the pager
    // does not need.
    keepFirst(rows, grid.pages > 1 ? grid.count() - 1 : grid.count());
    return rows;
}

db::Rows fetchPage(db::Database& data, Grid& grid, const db::Query& query, const db::Condition& counted) {
    const int per = perPage(grid);
    const int page = std::max(1, grid.page);
    // Page 3 of a grid with 10 buttons reaches through row 27. Up to 28 rows are read, row 28
    // raises the page count to at least 4, rows 28 and on are cut, and the first 18 are dropped.
    const int through = per * page;
    db::Rows rows = data.rows(query.limit(counted.node() ? through : through + 1));
    if (countedRows(data, rows, query, counted, through + 1) > through)
        grid.pages = std::max(grid.pages, page + 1);
    keepFirst(rows, through);
    // When the table has shrunk since the last step there may be fewer rows than the earlier pages
    // held; the minimum then leaves an empty page.
    const auto dropped = std::min<size_t>(rows.size(), size_t(per * (page - 1)));
    rows.erase(rows.begin(), rows.begin() + qsizetype(dropped));
    return rows;
}

QString priceText(Decimal price) {
    if (price.isZero())
        return {};
    const QString prefix = setting('0', 95, '!') ? settingText('0', 92, 3).trimmed() : QString("NT");
    return prefix + "$" + price.rounded(places().price).toString(places().price);
}

QString addOnText(Decimal price) {
    if (price.isZero())
        return {};
    const QString shown = price.rounded(places().price).toString(places().price);
    // A negative number brings its own sign, so only the plus is added.
    return price > 0 ? "+" + shown : shown;
}

KindWords kindWords(const OrderingHost& host) {
    if (!englishMode())
        return {};
    return {.attached = host._xAttachname, .service = host._xService, .discount = host._xDiscountname};
}

void writeTotals(OrderingHost& host, Decimal taxRate, const QString& discountWord, const QString& plusTax) {
    const int amounts = places().amount;
    Decimal amount;
    Decimal discounts;
    for (const db::Row& line : host.order.lines()) {
        // Each line is rounded before it is added, so the sum agrees with line amounts rounded the
        // same way.
        const Decimal each = (line[opitem_v.tradeqty] * line[opitem_v.saleprice]).rounded(amounts);
        amount += each;
        // A discount line counts in both sums: `stextbox4` tells how much of the amount is
        // discount and is not taken off again.
        if (line[opitem_v.okind].trimmed() == discountWord)
            discounts += each;
    }
    host.boxes.getkey6 = amount;
    host.boxes.stextbox4 = discounts;
    Decimal tax = host.boxes.getkey7;
    // The rate is a percentage: an amount of 200 at rate 5 gives a tax of 10 and a total of 210.
    if (host.boxes.getkey11.trimmed() == plusTax)
        tax = (amount * taxRate * Decimal::fromUnits(1, 2)).rounded(amounts);
    host.boxes.stextbox3 = tax + amount;
}

bool OrderBuffer::goToKey(int pkno) {
    // The first line with the key becomes the current one; on a miss the current line does not
    // move.
    for (int i = 0; i < size(); ++i)
        if (m_lines[size_t(i)][opitem_v.pkno] == pkno) {
            m_current = i;
            return true;
        }
    return false;
}

void OrderBuffer::append(db::Row line) {
    m_lines.push_back(std::move(line));
    m_current = size() - 1;
}

void OrderBuffer::removeCurrent() {
    if (pastEnd())
        return;
    m_lines.erase(m_lines.begin() + m_current);
    // The line after the removed one slides into its place and becomes current. Removing the last
    // of 3 lines leaves the index at 2, equal to the new size, which is past the end.
    m_current = std::min(m_current, size());
}

int OrderBuffer::drawKey() {
    // The counter lives in the header and removing a line does not lower it, so a removed line's
    // number is not drawn again. `drawGroup` does the same with its own counter.
    const int next = header[outp_v.imaxno] + 1;
    header.set(outp_v.imaxno, next);
    return next;
}

int OrderBuffer::drawGroup() {
    const int next = header[outp_v.bmaxno] + 1;
    header.set(outp_v.bmaxno, next);
    return next;
}

Decimal QueuedScale::readweight(int port) {
    // The port is noted even when no reading is left. Readings are handed out in the order they
    // were queued, then 0.
    ports.push_back(port);
    if (readings.empty())
        return 0;
    const Decimal weight = readings.front();
    readings.erase(readings.begin());
    return weight;
}

} // namespace touch
