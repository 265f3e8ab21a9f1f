#include "contact/screens.h"

namespace contact {

void registerPopUps();
void registerBoards();

void registerScreens() {
    registerPopUps();
    registerBoards();
}

} // namespace contact
