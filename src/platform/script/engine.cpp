/*
 * Runs JavaScript in a QJSEngine and lets it use C++ functions and QObjects. The Bridge keeps both
 * in lists and gives the script closures and proxies that know only a position in them. Each use
 * of one comes back to the Bridge, which converts the arguments, does the work under guarded() and
 * converts the result. Engine::run() puts a Watchdog over each script and turns an error or an
 * interruption into a Failure. OwnWork and UsersTurn let C++ code called by a script reach the
 * Watchdog of the innermost run on their thread.
 */
#include "platform/script/engine.h"

#include "platform/script/members.h"
#include "platform/script/watchdog.h"

#include <QJSEngine>
#include <QScopedValueRollback>

#include <deque>

namespace script {
namespace {

/// The watchdog of the innermost script that runs on this thread.
thread_local Watchdog* running = nullptr;

// The engine makes URLs of file names; these two come through that unchanged.
const QString hostFile = "host";
// lineIn() knows the script's frames by this ending, so the name of the prelude's file must not
// end the same way.
const QString scriptFile = "script";

// Only these closures hold the bridge, so a script never sees a QObject itself, with its signals and its destroy().
const QString prelude = R"((function (bridge) {
    return {
        callable: index => (...given) => bridge.call(index, given),
        method: (handle, name) => (...given) => bridge.invoke(handle, name, given),
        proxy: handle => new Proxy({}, {
            get: (_, name) => typeof name === "string" ? bridge.read(handle, name) : undefined,
            has: (_, name) => bridge.read(handle, String(name)) !== undefined,
            set: (_, name, value) => { bridge.write(handle, String(name), value); return true; },
        }),
    };
}))";

/// The one QObject that the engine knows. Functions and objects cross it as numbers.
class Bridge : public QObject {
    Q_OBJECT

public:
    explicit Bridge(QJSEngine& engine) : m_engine(engine) {
        // The engine would otherwise own an object without a parent, and its garbage collector
        // could delete this one, which is a member of Engine::Parts.
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
        m_makers = engine.evaluate(prelude, hostFile).call({engine.newQObject(this)});
    }

    // Set by Engine::run() while it lasts and put back afterwards. While it is null, guarded()
    // pauses nothing.
    Watchdog* watchdog = nullptr;

    // The function's position is its number, so the first one gets 0. Functions are never removed,
    // which keeps the numbers held by closures valid.
    QJSValue callable(Function function) {
        m_functions.push_back(std::move(function));
        return make("callable", {static_cast<int>(m_functions.size()) - 1});
    }

    QJSValue toScript(const QVariant& value) {
        // Each QObject class and each enum has a type id of its own, so these two are recognized
        // by their flags before the switch on known ids.
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
            return proxyOf(value.value<QObject*>());
        if (value.metaType().flags().testFlag(QMetaType::IsEnumeration))
            return value.toInt();
        switch (value.typeId()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return arrayOf(value.toList());
        case QMetaType::QVariantMap:
            return objectOf(value.toMap());
        case QMetaType::QDate:
            return m_engine.toScriptValue(toVariant(value.toDate()));
        default:
            return m_engine.toScriptValue(value);
        }
    }

    // A proxy is recognized by identity and gives back its object, or a null pointer if that is
    // gone. A function becomes an invalid QVariant.
    QVariant fromScript(const QJSValue& value) const {
        for (const Exposed& exposed : m_objects)
            if (exposed.proxy.strictlyEquals(value))
                return QVariant::fromValue(exposed.object.data());
        return value.isCallable() ? QVariant() : value.toVariant();
    }

    Q_INVOKABLE QJSValue call(int index, const QJSValue& given) {
        return guarded([&] { return toScript(m_functions.at(index)(Arguments(listOf(given)))); });
    }

    Q_INVOKABLE QJSValue invoke(int handle, const QString& name, const QJSValue& given) {
        return guarded([&] { return toScript(callMethod(objectAt(handle), name, listOf(given))); });
    }

    // A property wins over a method of the same name. A method comes back as a closure, not yet
    // called, so object.name(1) first reads here and then arrives at invoke(). An unknown name
    // gives undefined, on which the proxy's "has" relies.
    Q_INVOKABLE QJSValue read(int handle, const QString& name) {
        return guarded([&] {
            const QObject& object = objectAt(handle);
            if (const auto found = member(object, name))
                return toScript(*found);
            return hasMethod(object, name) ? make("method", {handle, name}) : QJSValue();
        });
    }

    Q_INVOKABLE QJSValue write(int handle, const QString& name, const QJSValue& value) {
        return guarded([&] {
            setMember(objectAt(handle), name, fromScript(value));
            return QJSValue();
        });
    }

private:
    struct Exposed {
        // Turns null when the object is destroyed. The entry stays in the list, because the
        // handles of the others are their positions.
        QPointer<QObject> object;
        QJSValue proxy;
    };

    /// No C++ exception may pass through the engine's frames.
    QJSValue guarded(const std::function<QJSValue()>& work) {
        std::optional<Watchdog::Pause> pause;
        if (watchdog)
            pause.emplace(*watchdog);
        try {
            return work();
        } catch (const std::exception& error) {
            // Raises a JavaScript error at the call, which the script may catch. The value
            // returned after it is not used.
            m_engine.throwError(QString::fromUtf8(error.what()));
            return {};
        }
    }

    QJSValue make(const QString& what, const QJSValueList& arguments) const {
        return m_makers.property(what).call(arguments);
    }

    QObject& objectAt(int handle) const {
        // A script may keep a proxy longer than its object lives. It then gets an error here
        // instead of reaching freed memory.
        QObject* object = m_objects.at(handle).object;
        if (!object)
            throw Error("物件已不存在");
        return *object;
    }

    QJSValue proxyOf(QObject* object) {
        if (!object)
            return QJSValue::NullValue;
        // One object has one proxy, so that two references to it are equal under ===. A new object
        // at the address of a deleted one does not match the old entry, whose pointer is null by
        // then.
        for (const Exposed& exposed : m_objects)
            if (exposed.object == object)
                return exposed.proxy;
        // The size before the entry is added is the position it will take, and so its handle.
        m_objects.push_back({object, make("proxy", {static_cast<int>(m_objects.size())})});
        return m_objects.back().proxy;
    }

    QJSValue arrayOf(const QVariantList& list) {
        QJSValue array = m_engine.newArray(list.size());
        for (quint32 index = 0; index < list.size(); ++index)
            array.setProperty(index, toScript(list[index]));
        return array;
    }

    QJSValue objectOf(const QVariantMap& map) {
        QJSValue object = m_engine.newObject();
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            object.setProperty(entry.key(), toScript(entry.value()));
        return object;
    }

    QVariantList listOf(const QJSValue& array) const {
        QVariantList list;
        for (quint32 index = 0, size = array.property("length").toUInt(); index < size; ++index)
            list << fromScript(array.property(index));
        return list;
    }

    QJSEngine& m_engine;
    QJSValue m_makers;
    std::deque<Function> m_functions; // a running function may define another
    std::vector<Exposed> m_objects;
};

/// Each frame of a trace reads "function:line:column:file", the innermost first.
int lineIn(const QStringList& trace) {
    // The frames of the prelude are passed over, so an error raised by C++ code is placed at the
    // script line that called it: "f:12:5:script" gives 12. Without such a frame the result is 0,
    // for unknown.
    for (const QString& frame : trace)
        if (const int line = frame.section(':', 1, 1).toInt(); line > 0 && frame.endsWith(scriptFile))
            return line;
    return 0;
}

Failure failureOf(const QJSValue& thrown, const QStringList& trace, const QString& file) {
    // A plain Error gives its message alone, while other types, such as TypeError, keep their name
    // in front. Something thrown that is no error at all is shown as text.
    const bool plain = thrown.errorType() == QJSValue::GenericError;
    const int line = lineIn(trace);
    // An error without a script frame in its trace is asked for its own lineNumber.
    return {file, line > 0 || !thrown.isError() ? line : thrown.property("lineNumber").toInt(),
            plain ? thrown.property("message").toString() : thrown.toString()};
}

} // namespace

Failure::Failure(const QString& inFile, int atLine, const QString& why)
    : Error(atLine > 0 ? QString("%1:%2: %3").arg(inFile, QString::number(atLine), why) : inFile + ": " + why),
      file(inFile), line(atLine), reason(why) {}

// The engine comes first because the bridge is built on it. The bridge, with the script values it
// holds, is then also destroyed first.
struct Engine::Parts {
    QJSEngine engine;
    Bridge bridge{engine};
    std::chrono::milliseconds timeLimit = defaultTimeLimit;
};

Engine::Engine() : m_parts(std::make_unique<Parts>()) {}

// Defaulted here, where Parts is complete, as the unique_ptr needs it to be for deleting.
Engine::~Engine() = default;

void Engine::define(const QString& name, Function function) {
    const QJSValue callable = m_parts->bridge.callable(std::move(function));
    m_parts->engine.globalObject().setProperty(name, callable);
    // The same function also answers to its name in lower case: ShowPage can be called as
    // showpage, but not as SHOWPAGE.
    m_parts->engine.globalObject().setProperty(name.toLower(), callable);
}

void Engine::set(const QString& name, const QVariant& value) {
    m_parts->engine.globalObject().setProperty(name, m_parts->bridge.toScript(value));
}

QVariant Engine::get(const QString& name) const {
    return m_parts->bridge.fromScript(m_parts->engine.globalObject().property(name));
}

void Engine::setTimeLimit(std::chrono::milliseconds limit) {
    m_parts->timeLimit = limit;
}

QVariant Engine::run(const QString& source, const QString& file) {
    QJSEngine& engine = m_parts->engine;
    Bridge& bridge = m_parts->bridge;
    // An interruption of an earlier run stays set in the engine and would stop this script at
    // once.
    engine.setInterrupted(false);
    // It also watches while the outcome is read, which can run the script's own getters.
    Watchdog watchdog(m_parts->timeLimit, [&engine] { engine.setInterrupted(true); });
    // A function called by the script may start another run. These two then put the outer watchdog
    // back, and do so before the inner one is destroyed, since they are declared after it.
    const QScopedValueRollback watched(bridge.watchdog, &watchdog);
    const QScopedValueRollback innermost(running, &watchdog);

    QStringList trace;
    const QJSValue outcome = engine.evaluate(source, scriptFile, 1, &trace);
    // Asked first, because an interrupted script would otherwise be reported as an ordinary error.
    if (engine.isInterrupted())
        throw Failure(file, lineIn(trace), "程式執行過久,已被中斷");
    // A script can throw something that is no error, as in "throw 5", and only the trace then
    // shows that it failed.
    if (!trace.isEmpty() || outcome.isError())
        throw failureOf(outcome, trace, file);
    return bridge.fromScript(outcome);
}

struct OwnWork::Parts {
    std::optional<Watchdog::Work> work;
};

// Has to be created on the script's own thread, as running is kept per thread, and must not
// outlive the run that owns the watchdog. Outside a script it holds nothing.
OwnWork::OwnWork() : m_parts(std::make_unique<Parts>()) {
    if (running)
        m_parts->work.emplace(*running);
}

OwnWork::~OwnWork() = default;

std::stop_token OwnWork::token() const {
    // Without a script the token is an empty one, for which a stop is never requested.
    return m_parts->work ? m_parts->work->token() : std::stop_token();
}

struct UsersTurn::Parts {
    std::optional<Watchdog::Wait> wait;
};

// Holds a Wait on the innermost script's watchdog for as long as it lives, and does nothing when
// no script runs on this thread.
UsersTurn::UsersTurn() : m_parts(std::make_unique<Parts>()) {
    if (running)
        m_parts->wait.emplace(*running);
}

UsersTurn::~UsersTurn() = default;

std::optional<Failure> checkSyntax(const QString& source, const QString& file) {
    QJSEngine engine;
    // The whole text is compiled before its first statement runs, and the first one is ours.
    const QJSValue outcome = engine.evaluate("throw null;" + source, scriptFile);
    if (!outcome.isError())
        return std::nullopt;
    return Failure(file, outcome.property("lineNumber").toInt(), outcome.toString());
}

} // namespace script

#include "engine.moc"
