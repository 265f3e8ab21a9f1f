// The restaurant's table map: its tables, open orders, areas and ordering users, each under its local and server
// name. None of them lies in the firm's databases.
#pragma once

#include "touch/ordering/tables.h"

namespace db {
class Database;
}

namespace touch {

/// One table of an area. `nowcond` is its state: blank, 保留中 reserved, 用餐中 dining, 待結帳 waiting for payment,
/// 已結帳 paid. A split group is a mother (`zqmark` 1, `sonmark` 0) and the tables made from it (`sonmark` 1); while
/// split, the mother's place lies in the `act` fields and its layout place stays in the `tb` fields.
struct Tstable : db::Table {
    explicit Tstable(const char* name) : Table(name) {}
    db::Text areano{this, "areano", 10};
    db::Integer pkno{this, "pkno"};
    db::Number line_no{this, "line_no", 5, 1};
    db::Text tableno{this, "tableno", 20};
    db::Text tablename{this, "tablename", 40};
    db::Integer tbtype{this, "tbtype"}; // shape curvature 0 to 99
    db::Number tbpamt{this, "tbpamt", 14, 4};
    db::Integer tbcolor{this, "tbcolor"};
    db::Text tbfont{this, "tbfont", 40};
    db::Number tbtop{this, "tbtop", 14, 4};
    db::Number tbleft{this, "tbleft", 14, 4};
    db::Number tbwidth{this, "tbwidth", 14, 4};
    db::Number tbHeight{this, "tbHeight", 14, 4};
    db::Number acttop{this, "acttop", 14, 4};
    db::Number actleft{this, "actleft", 14, 4};
    db::Number actWidth{this, "actWidth", 14, 4};
    db::Number actheight{this, "actheight", 14, 4};
    db::Integer mpkno{this, "mpkno"};
    db::Text mtableno{this, "mtableno", 20};
    db::Integer sonmark{this, "sonmark"};
    db::Integer zqmark{this, "zqmark"};
    db::Integer tablebind{this, "tablebind"}; // 0 independent, 1 merged, 2 split
    db::Text btableno{this, "btableno", 20};  // the master table of a merge
    db::Integer usetime{this, "usetime"};     // dining time in minutes
    db::Text nowcond{this, "nowcond", 10};
    db::Text intime{this, "intime", 5};
    db::Integer inpeople{this, "inpeople"};
    db::Number Tamount{this, "Tamount", 14, 4};
    db::Integer prncond{this, "prncond"};
    db::Integer savemark{this, "savemark"};
    db::Integer opmark{this, "opmark"}; // 1 while a terminal has the table open for ordering
    db::Text opuser{this, "opuser", 40};
};
/// The table file with the checkout lock, which a site's table may lack (`tablemap::tstableShape`).
struct TstableLock : Tstable {
    using Tstable::Tstable;
    db::Integer paylock{this, "paylock"}; // on the server: no more orders
};

/// The open orders of the tables.
struct Toutp : db::Table {
    explicit Toutp(const char* name) : Table(name) {}
    db::Text tradeno{this, "tradeno", 10};
    db::Text deskno{this, "deskno", 20};
};

/// An area of tables, with the highest table key handed out in it.
struct Tsarea : db::Table {
    explicit Tsarea(const char* name) : Table(name) {}
    db::Text areano{this, "areano", 10};
    db::Integer imaxno{this, "imaxno"};
};

struct Psusermark : db::Table {
    explicit Psusermark(const char* name) : Table(name) {}
    db::Text logno{this, "logno", 10};
    db::Text salesno{this, "salesno", 10};
};

/// The table file of the simple table button: one row per area, whose tables lie in numbered columns of it, slot n
/// from 1 to 25. An area's code is the first character of its tables' numbers.
struct AreaTables : db::Table {
    /// `withMasters` false declares the table without the `btrem` columns, which a site's table may lack.
    explicit AreaTables(const char* name, bool withMasters = true);
    db::Text areano{this, "areano", 10};
    db::Integer usetime{this, "usetime"}; // dining time in minutes, for all its tables
    struct Slot {
        const db::Text& tabno;       // the table number
        const db::Text& ttime;       // seating time HH:MM, blank when nobody sits
        const db::Integer& tmqty;    // guests
        const db::Number& tamo;      // the amount of its order
        const db::Text* btrem;       // the master table when merged; null where the table has no such column
        const db::Integer& tabcolor; // its own colour
        const db::Text& opuser;      // in-use mark on the server: the terminal that opened it
    };
    static constexpr int slotCount = 25;
    Slot slot(int n) const;

private:
    std::vector<std::unique_ptr<db::Column>> m_slotColumns;
    bool m_withMasters;
};

namespace tablemap {
extern const Twin<TstableLock> tstable;
/// The same tables without the checkout lock, to read a table that lacks it.
extern const Twin<Tstable> plainTstable;
/// The table file in the shape its stored table has: with the checkout lock, or without where it lacks it.
const Tstable& tstableShape(db::Database& data, bool serverMode);
extern const Twin<Toutp> toutp;
extern const Twin<Tsarea> tsarea;
extern const Twin<Psusermark> psusermark;

/// Under the same local name as `tstable`, so a host keeps it in data of its own.
extern const Twin<AreaTables> areatables;
/// The same tables without the master-table columns.
extern const Twin<AreaTables> areatablesWithoutMasters;
/// The per-area table file in the shape its stored table has: with the master-table columns where they are text.
const AreaTables& areatablesShape(db::Database& data, bool serverMode);

std::vector<const db::Table*> all();
} // namespace tablemap

} // namespace touch
