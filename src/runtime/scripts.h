// Site scripts and typed commands: JavaScript with the runtime's operations. See docs/scripting.md.
#pragma once

#include "platform/script/engine.h"

namespace rt {

class Workspace;

inline const QString scriptExtension = ".js";

/// What a script finds under a name: an object such as a screen's form, or a value, list or map.
struct ScriptVariable {
    ScriptVariable(QString as, QObject* object) : name(std::move(as)), value(QVariant::fromValue(object)) {}
    ScriptVariable(QString as, QVariant given) : name(std::move(as)), value(std::move(given)) {}
    QString name;
    QVariant value;
};
using ScriptVariables = std::vector<ScriptVariable>;

/// An engine that knows every operation, for a caller that adds functions of its own or runs several commands that
/// share their variables. Its runs throw script::Failure, an Error that names file and line.
class Interpreter {
public:
    explicit Interpreter(const ScriptVariables& variables = {});
    ~Interpreter();

    script::Engine& engine() { return m_engine; }
    /// `path` is resolved as every path is. A file that cannot be read throws Error.
    void runFile(const QString& path);
    /// Gives the value of the last statement.
    QVariant run(const QString& source, const QString& origin = "指令");

private:
    std::unique_ptr<Workspace> m_workspace;
    script::Engine m_engine;
};

/// A script of nothing but comments starts no engine.
void runScript(const QString& path, const ScriptVariables& variables = {});
/// The same for a script that `findFile` has already found at `found`, so that it is not looked for again.
void runFoundScript(const QString& path, const QString& found, const ScriptVariables& variables = {});
QVariant runCommand(const QString& text, const ScriptVariables& variables = {});

/// Gives every later script one more operation, or replaces one.
void addScriptOperation(const QString& name, script::Function operation);

/// "prg\scr_quot.js" for "scr_quot", as messages name it. `findFile` tells whether it exists.
QString scriptPath(const QString& name);
/// The text of a script in UTF-8 or Big5. Throws Error.
QString readScript(const QString& path);
/// The same from the file where it lies; `path` names it in messages.
QString textOfScript(const QString& file, const QString& path);

/// Opens the modal editor on the script and waits until it is closed.
void editScript(const QString& path);
/// Checks the script's syntax without running it, and tells the user of the first error.
bool compileScript(const QString& path);

} // namespace rt
