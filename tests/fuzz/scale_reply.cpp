// What a scale answers on its port: a weight, or the catty-and-tael form "<weight>,<catty>.<tael>.<rest>". Any answer,
// however malformed, gives a weight (0 for what cannot be read) and never a crash or a stray exception.
#include "harness.h"
#include "touch/tiles/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        const QString answer = QString::fromLatin1(bytes);
        (void)touch::tiles::numberAnswer(answer);
        (void)touch::tiles::cattyTaelAnswer(answer);
    });
}
