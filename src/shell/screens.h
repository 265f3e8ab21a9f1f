// The one list of the folders whose screens the program can open.
#pragma once

namespace shell {

// Fills the registry of screens. Calling it again changes nothing.
void registerScreens();

} // namespace shell
