#include "contact/screens.h"

namespace contact {

void registerPopUps();
void registerBoards();
void registerEntries();
void registerFinders();
void registerCallWindows();
void registerLetterWindows();
void registerPrints();

void registerScreens() {
    registerPopUps();
    registerBoards();
    registerEntries();
    registerFinders();
    registerCallWindows();
    registerLetterWindows();
    registerPrints();
}

} // namespace contact
