// A site's layout file as the layout designer opens it: every editor is filled from it, and its pages are drawn.
#include "runtime/reports/designer.h"
#include "harness.h"
#include "platform/os/files.h"
#include "runtime/workstation.h"

#include <QApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const auto* const application = new QApplication(*argc, *argv);
    static const QTemporaryDir folder;
    QDir(folder.path()).mkpath("rpt");
    rt::init(rt::Load::StartUp, {.folder = folder.path()});
    std::atexit([] { rt::init(rt::Load::Shutdown); }); // before the connections' own cleaning up
    return application == nullptr;
}

/// Fontconfig keeps its tables behind offsets, which the leak checker takes for lost memory.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        os::writeFile(rt::programPath("rpt/fuzz.json"), bytes.toByteArray());
        rt::LayoutDesigner designer("fuzz");
        designer.undo();
        designer.redo();
    });
}
