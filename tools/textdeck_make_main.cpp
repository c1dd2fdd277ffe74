#include <iostream>

#include "tools/textdeck_make.h"

int main(int argc, char** argv) {
    return tools::textdeck_make(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
