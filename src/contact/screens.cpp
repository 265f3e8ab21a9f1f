#include "contact/screens.h"

namespace contact {

void registerPopUps();
void registerBoards();
void registerEntries();
void registerFinders();
void registerCallWindows();
void registerLetterWindows();
void registerPrints();
void registerBulkWindows();

void registerScreens() {
    registerPopUps();
    registerBoards();
    registerEntries();
    registerFinders();
    registerCallWindows();
    registerLetterWindows();
    registerPrints();
    registerBulkWindows();
}

} // namespace contact
