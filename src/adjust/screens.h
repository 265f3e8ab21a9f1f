// The adjustment windows, registered under their names.
#pragma once

namespace adjust {

void registerScreens();

} // namespace adjust
