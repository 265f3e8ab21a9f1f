// Quentrel's entry point. The current folder is the program folder.
#include "shell/screens/application.h"

int main(int argc, char** argv) {
    const shell::Application application(argc, argv);
    return shell::run();
}
