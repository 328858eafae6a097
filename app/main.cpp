/*
 * Parses the command line into options, runs the app with them and returns its result as the exit
 * code.
 */
#include <iostream>
#include "app/App.h"

int main(int argc, char** argv) {
    lk::Options o;
    std::string err;
    if (!lk::parseArgs(argc, argv, o, err)) {
        std::cerr << "latchkey: " << err << "\n";
        // A rejected command line exits with 2, an exception from the run with 1.
        return 2;
    }
    try {
        return lk::runApp(o);
    } catch (const std::exception& e) {
        std::cerr << "latchkey: " << e.what() << "\n";
        return 1;
    }
}
