// How a screen ends the whole program.
#pragma once

#include <functional>

namespace rt {

/// Asks for the shutdown, which follows when the handler that is running has returned.
void endProgram();
/// Says what ending means; the main program sets it. With an empty handler `endProgram` does nothing.
void onEndProgram(std::function<void()> handler);

} // namespace rt
