// How a save or a delete ended.
#pragma once

#include <QString>

#include <vector>

namespace db {
class Buffer;
}

namespace rt {

/// Its message is shown after the transaction, with the kind letter of `msgbox` first.
struct Outcome {
    enum Kind {
        Done,
        Refused, ///< nothing was written, and the entry stays as it is
        Failed,  ///< nothing was written, and the screen goes back to what is stored
    };
    static Outcome refused(QString message) { return {Refused, std::move(message)}; }
    static Outcome failed(QString message) { return {Failed, std::move(message)}; }
    /// The standard message with one character for each write: '1' succeeded, '0' failed. Ones fill the code up.
    static Outcome failedWrites(const QString& code);
    /// The same, told of each write whether it succeeded.
    static Outcome failedWrites(const std::vector<bool>& written);
    static Outcome failedDelete();

    Kind kind = Done;
    QString message;
    /// Of a save that is done, the buffers that already hold what its transaction stored: they need no second read.
    std::vector<const db::Buffer*> shown;
    explicit operator bool() const { return kind == Done; }
};

} // namespace rt
