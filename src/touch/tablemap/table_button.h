// The table-map button: a touch on a table runs the command that the table-map screen has chosen.
//
// The screen owns a `TableMapHost` with one `TableState` per button (`Tablebtn` + key in `tablectn`); the touch
// reads and writes the table file and redraws the states, and the widgets draw them.
#pragma once

#include "touch/ordering/display.h"
#include "touch/tablemap/tables.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QRectF>

#include <map>

namespace touch {

/// What one `tablebtn` shows.
struct TableState {
    int ppkno = 0;
    int prunmode = 0; ///< 0 service, 1 or more layout editing
    QString pnowtableno;
    int pusetime = 0;
    QString pbtableno;
    int ptablebind = 0;
    QString pnowcond;
    QString pbtrem; ///< the simple button's master table, when merged

    bool visible = true;
    QRectF place;
    QString tbname;
    QString tbintime = "NOSHOW";
    QString tbinpno = "NT$10000";
    QString tbnowcond = "  ";
    int tbnowcondColor = 0; ///< the state text's colour, RGB
    bool compact = false;   ///< only the number and the seating time
    int shapeColor = 0;
    int curvature = 0;
    QString fontName;
    int fontSize = 0;
    int borderColor = 0; ///< of `execbtn`: the selection
    int borderWidth = 0;
    double timebar = 0; ///< width of the time bar
    bool notelight = false;
    bool notelight2 = false;
    bool prnlight = false;
};

/// What the verification form leaves: the staff code, blank to refuse, and an optional code for `_xschno`.
struct Verification {
    QString cUserno;
    QString cSchno;
};

/// The forms that the button opens; they lie outside the library.
class TableMapWindows {
public:
    virtual ~TableMapWindows() = default;
    /// `class2` or `class3`.
    virtual Verification verify(const QString& form) = 0;
    /// `output4` with its seven arguments; waits until it closes.
    virtual void output4(int, int, const QString& table, const QString& time, const QString& area, const QString& staff,
                         bool addMode) = 0;
    /// `sptable`: fills the work rows (shape of the table file) with the tables of the split, the mother's number
    /// among them. False abandons the split (lcWork_mark "0").
    virtual bool sptable(const QString& table, const QString& area, int key, db::Rows& work) = 0;
};

struct StateColours {
    // RGB numbers, red + 256 green + 65536 blue
    int _xemptycolor = 0xE0E0E0;
    int _xsavecolor = 0x9CF0FF;
    int _xusecolor = 0x9CA8FF;
    int _xpaycolor = 0xB0F0B0;
    int _xcombcolor = 0xF0C8B4; ///< a dining table that is merged
};

struct TableMapHost {
    explicit TableMapHost(db::Database& database) : data(database) {}

    db::Database& data;
    int pcmdtype = 0; ///< 0 order, 1 clear, 2 reserve, 3 move, 4 split, 5 merge, 6 merge for checkout
    bool ptablesize = false;
    bool ptablemove = false;
    int pprepkno = 0;
    int poldpkno = 0;
    QString poldtradeno;
    QString poldtableno;
    QString ppklist;
    QString paddtableno;
    int paddtablepk = 0;
    QString pnowareano;
    bool paddmode = false;
    bool paddlock = false;
    bool psqlquery = false;
    bool timer1 = true; ///< running
    QString getkey[12]; ///< the layout fields getkey2 to getkey11
    QString stextbox1;  ///< 鎖定處理 arms the checkout lock
    std::map<int, TableState> tablectn;
    StateColours colours;
    QString _xschno;
    QString _xnowuser;
    QString terminalName; ///< the machine name
    QString accountName;  ///< the account, which tells terminals apart under a remote-desktop server
    bool remoteDesktop = false;
    QString runId; ///< _xsysrunid

    TableMapWindows* windows = nullptr;
    std::optional<SecondScreen> second;
    QString secondProgram;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    std::function<void()> refresh = [] {};
};

/// The Click of `execbtn` on the button of key `key`.
void touchTable(TableMapHost& host, int key);

/// The Click of `execbtn` on the simple table button of slot `slot`, over the per-area table file.
void touchSimpleTable(TableMapHost& host, int slot);
/// A touch on the simple table button outside its `execbtn`: the state text turns green on a paid table, else black.
void touchSimpleTableFrame(TableMapHost& host, int slot);
/// The simple buttons of the area shown, from its row.
void drawSimpleArea(TableMapHost& host);

/// Draws a button from its row as the map first shows it: place, captions, colour and state.
TableState drawnTable(const TableMapHost& host, const db::Row& row);
/// The buttons of the area shown.
void drawArea(TableMapHost& host);

} // namespace touch
