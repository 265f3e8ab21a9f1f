// A driver library for a caller-ID box on whose second line a call waits.
#include <cstring>

namespace {
bool ready = false;
bool ringing = true;
} // namespace

extern "C" {

int AD101_InitDevice(int) {
    return ready = true;
}

int AD101_GetCallerID(int line, char* number, char*, char*) {
    if (!ready || !ringing || line != 1)
        return 0;
    std::strcpy(number, "0223456789");
    return 1;
}

int AD101_ClearCallerID(int line) {
    return ringing = ringing && line != 1;
}
}
