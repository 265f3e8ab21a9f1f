// Quentrel's entry point. The current folder is the program folder.
#include "framework/form/look.h"
#include "shell/screens/application.h"

int main(int argc, char** argv) {
    ui::prepareAhead(); // while the application starts
    const shell::Application application(argc, argv);
    return shell::run();
}
