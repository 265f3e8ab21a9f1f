// JavaScript that reaches what its host hands it and nothing else: no files, no processes, no network.
#pragma once

#include "platform/core/value.h"

#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace script {

/// A script that is not well formed, that throws or that never ends. The message names the file and the line.
struct Failure : Error {
    Failure(const QString& inFile, int atLine, const QString& why);
    QString file;
    int line; ///< 0 when it is not known
    QString reason;
};

/// A number becomes the shortest decimal that the script would print; null and undefined are empty text.
Value toValue(const QVariant& variant);
/// The empty date becomes null.
QVariant toVariant(const Value& value);

/// What a script passed to a function. An argument that it left out is blank.
class Arguments {
public:
    explicit Arguments(QVariantList values) : m_values(std::move(values)) {}

    int size() const { return static_cast<int>(m_values.size()); }
    QVariant raw(int index) const { return m_values.value(index); }
    bool isNull(int index) const { return raw(index).isNull(); }
    Value value(int index) const { return toValue(raw(index)); }
    QString text(int index) const { return value(index).toString(); }
    /// Also of text, which keeps every digit: "12345678901234.5678".
    Decimal number(int index) const;
    int integer(int index) const { return number(index).toInt(); }
    bool logical(int index) const { return raw(index).toBool(); }
    /// Also of text in the form 2024-06-15.
    QDate date(int index) const;

private:
    QVariantList m_values;
};

/// What it throws becomes an error that the script may catch.
using Function = std::function<QVariant(const Arguments&)>;

/// Lists become arrays and maps objects. A QObject is reached through a proxy (see members.h), which turns into an
/// error once the object is gone; the script never owns it.
class Engine {
public:
    static constexpr std::chrono::seconds defaultTimeLimit{10};

    Engine();
    ~Engine();

    /// Under `name`, and under the same in lower case.
    void define(const QString& name, Function function);
    void set(const QString& name, const QVariant& value);
    QVariant get(const QString& name) const;

    /// For each run. Little of the time that one function takes counts, so a script may wait for the user.
    void setTimeLimit(std::chrono::milliseconds limit);
    /// Gives the value of the last statement. Throws Failure.
    QVariant run(const QString& source, const QString& file);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

/// Within a function that a running script called, work that is the script's own rather than the host's, such as a
/// statement that it sends to a server. Its time counts against the script's limit, which the rest of the call's time
/// does not; when the limit is reached meanwhile, the token is stopped and the script ends as one that ran too long.
/// Outside a script the token can never be stopped.
class OwnWork {
public:
    OwnWork();
    ~OwnWork();
    OwnWork(const OwnWork&) = delete;
    OwnWork& operator=(const OwnWork&) = delete;

    std::stop_token token() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

/// While it lives, a box or a window that a function called by a running script has opened waits for the user: none of
/// that time counts against the script's limit, not even within its own work. Outside a script it does nothing.
class UsersTurn {
public:
    UsersTurn();
    ~UsersTurn();
    UsersTurn(const UsersTurn&) = delete;
    UsersTurn& operator=(const UsersTurn&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

/// The first syntax error, if any. Nothing of the script is run.
std::optional<Failure> checkSyntax(const QString& source, const QString& file);

} // namespace script
