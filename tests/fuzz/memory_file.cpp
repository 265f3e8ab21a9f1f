// The memory file: what is accepted must survive being changed, written and read again.
#include "runtime/memory_file.h"
#include "harness.h"
#include "platform/core/big5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return feed(data, size, [](QByteArrayView bytes) {
        rt::Memory memory = rt::Memory::parse(bytes.toByteArray());
        memory.set({'1', 1 + static_cast<int>(bytes.size() % 497), 3}, "一二");
        if (big5::width(rt::Memory::parse(memory.serialized()).strings.front()) != rt::Memory::stringWidth)
            std::abort();
    });
}
