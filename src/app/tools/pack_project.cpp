// moxal-pack PROJECT_DIR OUTPUT.moxalproj: writes a project folder as a
// project package. A developer tool: `make run` and the screenshot script use
// it to turn the bundled example into a package that the start window lists.
#include <exception>
#include <iostream>

#include "core/package/moxalproj_package.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: moxal-pack PROJECT_DIR OUTPUT.moxalproj\n";
        return 2;
    }
    try {
        moxal::package::write_moxalproj_package(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "moxal-pack: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
