// For a harness that measures text: the application that fonts need. Include it in one source only.
#pragma once

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const auto* const application = new QGuiApplication(*argc, *argv);
    return application == nullptr;
}

/// Fontconfig keeps its tables behind offsets, which the leak checker takes for lost memory.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig";
}
