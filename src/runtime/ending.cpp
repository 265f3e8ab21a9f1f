/*
 * Keeps one handler for the whole program; registering another replaces it, and ending calls it.
 */
#include "runtime/ending.h"

namespace rt {
namespace {

std::function<void()> endHandler;

} // namespace

void endProgram() {
    if (endHandler)
        endHandler();
}

void onEndProgram(std::function<void()> handler) {
    endHandler = std::move(handler);
}

} // namespace rt
