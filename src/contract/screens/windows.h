// What the files of this folder offer one another.
#pragma once

namespace contract {

void registerFinders();

} // namespace contract
