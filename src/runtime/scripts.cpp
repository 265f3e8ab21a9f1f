/*
 * Turns site scripts and typed commands into runs of a JavaScript engine. readScript and
 * textOfScript settle a file's encoding, runScript and runFoundScript drop a source of mere
 * comments, and what is left goes to a fresh Interpreter, so its variables end with it.
 * Interpreter::run puts guards for the workspace and for the server connections around each run.
 * Operations from addScriptOperation reach only interpreters constructed afterwards.
 */
#include "runtime/scripts.h"

#include "platform/core/big5.h"
#include "platform/os/files.h"
#include "runtime/messages.h"
#include "runtime/script_operations.h"
#include "runtime/server.h"
#include "runtime/workspace.h"
#include "runtime/workstation.h"

#include <QStringDecoder>

namespace rt {
namespace {

std::map<QString, script::Function>& addedOperations() {
    static std::map<QString, script::Function> operations;
    return operations;
}

// Errs towards running: a block comment counts as code. JavaScript also ends a line at a lone
// carriage return, so "// a\rb()" holds a call to b, while the "\r" of a CRLF ending is trimmed
// off first. An empty source gives true.
bool holdsOnlyComments(const QString& source) {
    return std::ranges::all_of(source.split('\n'), [](const QString& line) {
        const QString text = line.trimmed();
        return text.isEmpty() || (text.startsWith("//") && !text.contains('\r'));
    });
}

} // namespace

Interpreter::Interpreter(const ScriptVariables& variables) : m_workspace(std::make_unique<Workspace>()) {
    defineOperations(m_engine, *m_workspace);
    // Comes after defineOperations so that an added operation replaces a built-in one of the same
    // name.
    for (const auto& [name, operation] : addedOperations())
        m_engine.define(name, operation);
    for (const ScriptVariable& variable : variables)
        m_engine.set(variable.name, variable.value);
}

Interpreter::~Interpreter() = default;

void Interpreter::runFile(const QString& path) {
    run(readScript(path), path);
}

QVariant Interpreter::run(const QString& source, const QString& origin) {
    // A script shares the program's memory, and one that uses it up takes the program down, and the save under way.
    if (transactionIsOpen())
        throw std::logic_error("a script cannot run within a transaction");
    // The write lock never outlasts a run: what a script wrote under it stands only when the script ends well.
    const auto undoUnlessEnded = qScopeGuard([this] { m_workspace->abandon(); });
    // Nor does a transaction that it began on a server: the connection is shared with the program.
    const ScriptsTransactions serversTransactions(origin);
    const QVariant result = m_engine.run(source, origin);
    // Reached only when the engine has not thrown. On a throw the guards alone act, in reverse
    // order: first the servers' transactions, then abandon().
    m_workspace->unlockdb();
    return result;
}

void runScript(const QString& path, const ScriptVariables& variables) {
    if (const QString source = readScript(path); !holdsOnlyComments(source))
        Interpreter(variables).run(source, path);
}

void runFoundScript(const QString& path, const QString& found, const ScriptVariables& variables) {
    if (const QString source = textOfScript(found, path); !holdsOnlyComments(source))
        Interpreter(variables).run(source, path);
}

QVariant runCommand(const QString& text, const ScriptVariables& variables) {
    return Interpreter(variables).run(text);
}

void addScriptOperation(const QString& name, script::Function operation) {
    addedOperations()[name] = std::move(operation);
}

QString scriptPath(const QString& name) {
    return "prg\\" + name.trimmed() + scriptExtension;
}

QString readScript(const QString& path) {
    return textOfScript(resolvePath(path), path);
}

QString textOfScript(const QString& file, const QString& path) {
    const QByteArray bytes = os::readOutsideFile(file, os::largestSiteFile);
    // UTF-8 is tried first because its strict byte patterns seldom fit Big5 text, and plain ASCII
    // passes as either. Stateless makes a sequence cut off at the end count as an error instead of
    // being kept for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    if (const auto decoded = big5::decode(bytes))
        return *decoded;
    throw Error(QString("程式檔 %1 不是 UTF-8 或 Big5 文字檔").arg(path));
}

bool compileScript(const QString& path) {
    const auto failure = script::checkSyntax(readScript(path), path);
    if (failure)
        warn(failure->message());
    return !failure;
}

} // namespace rt
