// quentrel.ini as a site writes it by hand: what a start takes, it seals into a file that the next start takes and
// leaves as it is, and a value that is no password stays what it was.
#include "harness.h"
#include "platform/os/files.h"
#include "runtime/configuration.h"
#include "runtime/workstation.h"

#include <QCoreApplication>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static const auto* const application = new QCoreApplication(*argc, *argv);
    static const QTemporaryDir folder;
    rt::init(rt::Load::StartUp, {.folder = folder.path()});
    std::atexit([] { rt::init(rt::Load::Shutdown); });
    return application == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        const QString file = rt::programPath("quentrel.ini");
        os::writeFile(file, bytes.toByteArray());
        const QString host = rt::configuration("mail/host");
        rt::sealSecrets();
        const QByteArray sealed = os::readFile(file);
        rt::sealSecrets();
        if (os::readFile(file) != sealed || rt::configuration("mail/host") != host)
            std::abort();
    });
}
