// The SMS gateway's reply to the question for the balance, in Big5 or UTF-8 and with or without markup.
#include "harness.h"
#include "runtime/sms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        const auto said = rt::smsBalance(bytes.toByteArray());
        if (said && (said->size() > 40 || said->contains(u'\n') || said->contains(u'\r')))
            std::abort(); // it goes into one short line of a message
    });
}
