/*
 * Makes the runtime's functions callable from site scripts. defineOperations hands a Binder to one
 * bind function for each subject, and the Binder derives from a function's C++ signature how to
 * read the script's arguments and return the result. Lambdas stand in where the script's argument
 * order, types or answers differ from the C++ ones. Functions that work on tables share the
 * caller's Workspace by reference or pointer, so it must outlive the engine's use of them. Rows
 * travel back through scriptRows, as lists of maps.
 */
#include "runtime/script_operations.h"

#include "runtime/log.h"
#include "runtime/lookups.h"
#include "runtime/mail.h"
#include "runtime/masks.h"
#include "runtime/messages.h"
#include "runtime/numbering.h"
#include "runtime/reports/printer.h"
#include "runtime/reports/runner.h"
#include "runtime/server.h"
#include "runtime/services.h"
#include "runtime/setting_changes.h"
#include "runtime/temporary.h"
#include "runtime/texts.h"
#include "runtime/windows.h"
#include "runtime/workstation.h"

#include <QWidget>

namespace rt {
namespace {

using Args = const script::Arguments&;

// An enum reaches the script as its plain number, and a Value through the engine's own conversion.
// Other types must be ones that QVariant can hold.
template <class Result>
QVariant resultOf(const Result& result) {
    if constexpr (std::is_enum_v<Result>)
        return static_cast<int>(result);
    else if constexpr (std::is_same_v<Result, Value>)
        return script::toVariant(result);
    else
        return QVariant::fromValue(result);
}

// The parameter's type picks the reader, at compile time. What has no reader of its own, such as
// QVariantMap, QStringList or QObject*, is taken from the raw QVariant, which gives an empty or
// null value when it cannot be converted.
template <class Parameter>
Parameter argumentAs(Args given, int index) {
    if constexpr (std::is_same_v<Parameter, int>)
        return given.integer(index);
    else if constexpr (std::is_same_v<Parameter, bool>)
        return given.logical(index);
    else if constexpr (std::is_same_v<Parameter, Decimal>)
        return given.number(index);
    else if constexpr (std::is_same_v<Parameter, QDate>)
        return given.date(index);
    else if constexpr (std::is_same_v<Parameter, Value>)
        return given.value(index);
    else if constexpr (std::is_same_v<Parameter, QString>)
        return given.text(index);
    else if constexpr (std::is_same_v<Parameter, script::Arguments>)
        return given;
    else
        return given.raw(index).value<Parameter>();
}

/// Defines functions by their C++ signatures. One that takes `Args` reads its arguments itself.
class Binder {
public:
    explicit Binder(script::Engine& engine) : m_engine(engine) {}

    /// For the functions that send the script's own statements to a server, which its time limit bounds.
    Binder sendingStatements() const {
        // The mark is set on a copy, so functions bound through the original stay unmarked.
        Binder sending(m_engine);
        sending.m_sendsStatements = true;
        return sending;
    }

    template <class Callable>
    void operator()(const QString& name, Callable callable) const {
        // std::function deduces the result and parameter types here. That works for a plain
        // function or a lambda with fixed parameter types, but not for an overloaded name or a
        // generic lambda.
        define(name, std::function(callable));
    }

private:
    template <class Result, class... Parameters>
    void define(const QString& name, std::function<Result(Parameters...)> function) const {
        // The definition captures copies of the function and the mark, not the Binder, so a
        // temporary Binder will do.
        m_engine.define(name, [function, sends = m_sendsStatements](Args given) {
            // Lives until the call and the conversion of its result are over, and ends with them
            // also when the function throws.
            std::optional<ScriptsStatements> scripts;
            if (sends)
                scripts.emplace();
            return call(function, given, std::index_sequence_for<Parameters...>());
        });
    }

    // The index sequence pairs each parameter with the argument at its position. Decaying turns a
    // parameter `const QString&` into QString, the type that argumentAs knows. A parameter of type
    // Args gets the whole argument list instead.
    template <class Result, class... Parameters, size_t... index>
    static QVariant call(const std::function<Result(Parameters...)>& function, [[maybe_unused]] Args given,
                         std::index_sequence<index...>) {
        if constexpr (std::is_void_v<Result>) {
            function(argumentAs<std::decay_t<Parameters>>(given, index)...);
            return {};
        } else {
            return resultOf(function(argumentAs<std::decay_t<Parameters>>(given, index)...));
        }
    }

    script::Engine& m_engine;
    bool m_sendsStatements = false;
};

// Gives the variable itself, not a copy, so setGlobal can assign through it. An unknown name
// throws for reading and writing alike.
QString& globalNamed(const QString& name) {
    QString* text = textGlobal(name);
    if (!text)
        throw Error(QString("沒有 %1 這個變數").arg(name));
    return *text;
}

void bindSettings(const Binder& bind) {
    bind("getmark", getmark);
    bind("get2mark", get2mark);
    bind("getnmark", getnmark);
    bind("chksysMark", chksysMark);
    bind("isgetright", isgetright);
    bind("today", today);
    bind("userCode", userCode);
    bind("getGlobal", [](const QString& name) { return QString(globalNamed(name)); });
    bind("setGlobal", [](const QString& name, const QString& value) { globalNamed(name) = value; });
    bind("setmark", [](const QString& group, int position, int length, const QString& value) {
        // The group must be exactly one character; an empty or longer one becomes '?'. The length
        // test also keeps front() from being called on empty text.
        Setting{group.size() == 1 ? group.front().toLatin1() : '?', position, length}.set(value);
    });
    bind("saveSettings", saveSettings);
}

void bindWindows(const Binder& bind) {
    // A site's script may say anything: a text that begins with no kind letter shows nothing and answers 0.
    bind("msgbox", [](const QString& text) {
        if (!hasKind(text))
            return Answer::None;
        // A box would hold every other workstation's saves while it waits for the clerk.
        if (transactionIsOpen() && text.front().toUpper() != u'C')
            throw Error("程式正在寫入資料,不能顯示訊息「" + text.mid(1).trimmed() + "」;請先以 unlockdb() 結束寫入");
        // Goes to the script as a number, through resultOf.
        return msgbox(text);
    });
    bind("clearNotes", clearNotes);
    bind("excelopen", excelopen);
    bind("wordopen", wordopen);
    bind("set92pzno", set92pzno);
    // The rows are read from csResult only after setprinter has returned.
    bind("setprinter", [] {
        setprinter();
        return scriptRows(csResult());
    });
    bind("nothing", [] {});
    bind("isnullobj", isnullobj);
    bind("isSenabled", isSenabled);
    bind("appendkey", appendkey);
    bind("tool_menu_model", tool_menu_model);
    bind("getPrn", getPrn);
    bind("Showinit", [](QObject* form, const QString& key, int top, int left) {
        // The cast gives null for a missing object as well as for one that is not a widget, so
        // both end in the error instead of a null dereference.
        auto* widget = qobject_cast<QWidget*>(form);
        if (!widget)
            throw Error("Showinit 需要一個視窗");
        return scriptRows(Showinit(*widget, key, top, left).rows());
    });
}

void bindTexts(const Binder& bind) {
    bind("getimk", getimk);
    bind("getpiccomma", getpiccomma);
    bind("getcomma", getcomma);
    bind("GetMmaxday", GetMmaxday);
    bind("capdate", capdate);
    bind("showDate", showDate);
    bind("capprice", capprice);
    bind("chkid", chkid);
    bind("ntop", ntop);
    bind("getmemotrim", getmemotrim);
    bind("getMarkStr", getMarkStr);
    bind("M_Carray", M_Carray);
    bind("big2gb", big2gb);
    bind("gb2big", gb2big);
}

// Accepts only a text column of a stored table. A table known to the workspace alone is looked up
// so that its field can be resolved, but ends in the error all the same.
const db::Text& counterNamed(const Workspace& workspace, const QString& table, const QString& field) {
    const db::Table* stored = findTable(table);
    const db::Column& column = fieldOf(stored ? *stored : workspace.table(table), field);
    if (!stored || column.type() != db::Type::Text)
        throw Error(QString("%1.%2 不是單號欄位").arg(table, field));
    return static_cast<const db::Text&>(column); // that is how stored tables declare their texts
}

// 1 takes a number and 2 gives it back; whatever else a script passes, such as 0 or 3, is Peek.
Draw drawOf(int mode) {
    return mode == 1 ? Draw::Take : mode == 2 ? Draw::GiveBack : Draw::Peek;
}

void bindDocuments(const Binder& bind, const Workspace& workspace) {
    bind("getdebtm", getdebtm);
    // The script gives the table, the field, a text, the mode and another text. The mode is the
    // fourth argument for the script but comes third in nothing else here: it is turned into a
    // Draw before the call.
    bind("getbotno", [&workspace](Args a) {
        return getbotno(counterNamed(workspace, a.text(0), a.text(1)), a.text(2), drawOf(a.integer(3)), a.text(4));
    });
    bind("getbotn", [&workspace](Args a) {
        return getbotn(counterNamed(workspace, a.text(0), a.text(1)), a.text(2), drawOf(a.integer(3)),
                       {a.text(5), a.integer(6)}, a.text(4));
    });
    bind("Crtzqlog", Crtzqlog);
    // The order differs from the script's: its eighth argument is placed before its sixth. Only
    // the exact text "SQL" as the seventh chooses the server, and any other value, "sql" included,
    // means local storage.
    bind("insertlog", [](Args a) {
        insertlog({a.text(0), a.text(1), a.text(2), a.text(3), a.text(4), a.text(7), a.text(5),
                   a.text(6) == "SQL" ? LogEntry::Storage::Server : LogEntry::Storage::Local});
    });
}

/// Text is welcome in any field: it is how a script keeps every digit of a number, and the short way to a date.
Value valueFor(const db::Column& field, const QVariant& given) {
    // Wrapped as a one-argument call, so that a field converts its value by the same rules as a
    // function's parameter. The column's type decides, not the type the script happened to pass.
    const script::Arguments argument({given});
    if (field.type() == db::Type::Number || field.type() == db::Type::Integer)
        return argument.number(0);
    if (field.type() == db::Type::Date)
        return argument.date(0);
    return field.type() == db::Type::Text || field.type() == db::Type::Memo ? argument.text(0) : argument.value(0);
}

void bindTables(const Binder& bind, Workspace& workspace) {
    // The lambdas copy what they capture. A pointer keeps them all on the one workspace, whereas
    // capturing the reference by value would copy the workspace itself.
    Workspace* tables = &workspace;
    bind("tempfile", tempfile);
    bind("createdbf", [=](const QString& path, const QStringList& fields) { return tables->createdbf(path, fields); });
    bind("openfile", [=](const QString& name) { return tables->openfile(name); });
    bind("openonly", [=](const QString& name) { return tables->openonly(name); });
    bind("closefile", [=](const QString& name) { tables->close(name); });
    bind("erasetemp", [=](const QString& name) { tables->erasetemp(name); });
    bind("lockfdb", [=](const QString& name) { tables->lockfdb(name); });
    bind("lockrdb", [=](const QString& name) { tables->lockrdb(name); });
    bind("unlockdb", [=] { tables->unlockdb(); });
    bind("appenddb", [=](const QString& name) { return tables->appenddb(name); });
    bind("setdb_code", [=](const QString& name, const QString& mode) { setdb_code(tables->table(name), mode); });
    bind("replace", [=](const QString& name, int id, const QVariantMap& changes) {
        // The changes are applied in the order of the map's keys, not in the order in which the
        // script wrote them.
        tables->replace(name, id, [&](db::Row& row) {
            for (auto change = changes.begin(); change != changes.end(); ++change) {
                const db::Column& field = fieldOf(row.table(), change.key());
                row.setValue(field, valueFor(field, change.value()));
            }
        });
    });
    bind("readrows", [=](const QString& name, const QVariantMap& keys) {
        // Each key narrows the condition, so a row has to match them all.
        db::Condition condition;
        for (auto key = keys.begin(); key != keys.end(); ++key) {
            const db::Column& field = fieldOf(tables->table(name), key.key());
            condition &= field == valueFor(field, key.value());
        }
        return scriptRows(tables->rows(name, condition));
    });
}

/// The look-ups come for one, two and three keys: the values, the table, the keys' fields, and then what is wanted.
void bindLookUps(const Binder& bind, const Workspace& workspace) {
    const Workspace* tables = &workspace;
    // Binds getfldname, get2fldname and get3fldname, and the sqlname functions likewise. With two
    // keys the values are arguments 0 and 1, the table is 2, the key fields are 3 and 4, and the
    // wanted field is 5, which is 2 * count + 1.
    for (const int count : {1, 2, 3}) {
        const QString infix = count == 1 ? QString() : QString::number(count);
        bind("get" + infix + "fldname", [=](Args a) {
            std::vector<Key> keys;
            for (int index = 0; index < count; ++index)
                keys.push_back({a.text(count + 1 + index), a.value(index)});
            return getfldname(a.text(count), keys, a.text(2 * count + 1), *tables);
        });
        bind("get" + infix + "sqlname", [=](Args a) {
            std::vector<ServerKey> keys;
            for (int index = 0; index < count; ++index)
                keys.push_back({a.text(count + 1 + index), a.value(index)});
            // A null first value answers with a single blank and sends nothing to the server. The
            // server look-ups read one argument more, at 2 * count + 2.
            return a.isNull(0) ? " " : getsqlname(a.text(count), keys, a.text(2 * count + 1), a.text(2 * count + 2));
        });
    }
    // Both names do the same. The value comes first for the script, then the table, the key field
    // and what is wanted.
    for (const char* name : {"getname", "getname1"})
        bind(name, [=](Args a) { return getname(a.text(1), {a.text(2), a.value(0)}, a.text(3), *tables); });
    bind("getbfldname", [=](Args a) {
        return getbfldname(a.text(1), {a.text(2), a.value(0)}, a.text(3), a.text(4), a.integer(5), *tables);
    });
    // The series are given in one text, so "qty,amount" asks for two. Each chart comes back as a
    // map with its data sheet and its picture as SVG text.
    bind("Gengraph",
         [=](const QString& table, const QString& caption, const QString& category, const QString& series, int kind) {
             QVariantList charts;
             for (const Chart& chart : Gengraph(tables->rows(table), caption, category, series.split(','), kind))
                 charts << QVariantMap{{"data", chart.dataSheet}, {"svg", QString::fromUtf8(chart.picture)}};
             return charts;
         });
}

void bindServer(const Binder& bind) {
    bind("getcnt", getcnt);
    // Answers with the handle used before, which a script can pass in again to switch back.
    bind("useConnection", [](int handle) { return std::exchange(connectionId(), handle); });
    bind("sqlsetcomi", sqlsetcomi);
    bind("sqlsettrans", [](int handle, int mode) {
        // Only 2 means manual transactions; every other mode is automatic.
        return sqlsettrans(handle, mode == 2 ? Transactions::Manual : Transactions::Automatic);
    });
    // There are three kinds of answer. A statement with a result set gives its rows, an empty list
    // if there are none; one without gives true; and false means that sqlrun returned no result.
    // The values are handed over apart from the statement's text.
    bind("sqlrun", [](const QString& statement, const QVariantList& given) {
        std::vector<Value> values;
        std::ranges::transform(given, std::back_inserter(values), script::toValue);
        const std::optional<odbc::Result> result = sqlrun(statement, values);
        return result && result->shape ? QVariant(scriptRows(result->rows)) : QVariant(result.has_value());
    });
    bind("savesqlmark", savesqlmark);
    bind("getsqlmark", getsqlmark);
    bind("GetSQLServersList", GetSQLServersList);
}

void bindServices(const Binder& bind) {
    bind("bellbox", bellbox);
    bind("ISTS", ISTS);
    bind("GetLoIp", GetLoIp);
    bind("getOS", [] { return getOS(); });
    bind("genlnk", genlnk);
    bind("zqmail", zqmail);
    bind("SendMailByGmail", [](Args a) {
        // The account is the script's own once a sixth argument is given, with the seventh beside
        // it. With five or fewer, none is passed on.
        const auto account = a.size() > 5 ? std::optional(MailAccount{a.text(5), a.text(6)}) : std::nullopt;
        return SendMailByGmail(a.text(0), a.text(1), a.text(2), a.text(3), a.text(4), account);
    });

    // The fax functions must work on one FaxLine, as a script calls them in turn. Each holds a
    // share of it, so it lives as long as any of them, and a new one is made each time the
    // operations are defined.
    const auto fax = std::make_shared<FaxLine>();
    bind("MSFaxon", [fax](const QString& server) { return fax->MSFaxon(server); });
    bind("MSFaxSetdoc", [fax](const QString& file) { return fax->MSFaxSetdoc(file); });
    bind("MSFaxsend", [fax](Args a) { return fax->MSFaxsend(a.text(0), a.text(1), a.text(2), a.text(3)); });
    bind("MSFaxjob", [fax] { return fax->jobNumber(); });
    bind("MSFaxoff", [fax] { fax->MSFaxoff(); });
}

} // namespace

// The Binder may go when this returns, but the engine and the workspace are still used by the
// functions defined here. Only the documents, the look-ups and the server functions run under
// ScriptsStatements.
void defineOperations(script::Engine& engine, Workspace& workspace) {
    const Binder bind(engine);
    bindSettings(bind);
    bindWindows(bind);
    bindTexts(bind);
    bindDocuments(bind.sendingStatements(), workspace); // a log kept on the server
    bindTables(bind, workspace);
    bindLookUps(bind.sendingStatements(), workspace);
    bindServer(bind.sendingStatements());
    bindServices(bind);
}

// The first row's table gives the fields for all, so the rows must share one shape. That is also
// why an empty list has to return early.
QVariantList scriptRows(const db::Rows& rows) {
    if (rows.empty())
        return {};
    // Of two fields with one name, the script sees the one that a look-up finds.
    const db::Table& shape = rows.front().table();
    db::Columns named;
    for (const db::Column& field : shape.columns())
        if (shape.findColumn(field.name()) == &field)
            named.push_back(field);

    QVariantList list;
    for (const db::Row& row : rows) {
        // recno is entered first, so a column of that very name would replace it.
        QVariantMap fields{{"recno", row.id()}};
        for (const db::Column& field : named)
            fields[field.name()] = script::toVariant(row.value(field));
        list << fields;
    }
    return list;
}

} // namespace rt
