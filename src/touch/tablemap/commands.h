// What the two table-map buttons share in carrying out their commands.
#pragma once

#include "touch/tablemap/table_button.h"

namespace touch::commands {

/// A read of the table file failed; the touch ends with the channel message.
struct ReadFailed {};

template <class Read>
auto reading(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const db::Failure&) {
        throw ReadFailed{};
    }
}

/// What a command checked before it asked no longer holds as stored. Thrown within its writes, it takes them back,
/// and the clerk is told `message`.
struct Overtaken {
    QString message;
};

/// The writes of one command as one transaction. A refused one shows `failure` and gives false, and nothing of
/// the command stays written; one that `Overtaken` ends shows its message, and sets `overtaken` where given.
bool written(TableMapHost& host, const std::function<void(db::Transaction&)>& writes,
             const QString& failure = "W通道無法建立,請重新進入", bool* overtaken = nullptr);

void border(TableState& state, int colour, int width);
inline constexpr int blue = 0xFF0000; // as red + 256 green + 65536 blue
inline constexpr int green = 0x00FF00;
inline constexpr int red = 0x0000FF;

/// The command is done: the map waits for the next one with its timer running.
void endCommand(TableMapHost& host);
/// A move's first touch: the table's open order becomes the move's source. False, after `noOrder`, without one.
bool takeSource(TableMapHost& host, TableState& state, const QString& noOrder);
/// After a move's question: the source is forgotten and the command ends.
void forgetSource(TableMapHost& host);

} // namespace touch::commands
