// build_demo OUTPUT: writes the demo presentation file to OUTPUT.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "demo/demo_presentation.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: build_demo OUTPUT\n"
                     "Writes the demo presentation to OUTPUT; play it under the name "
                  << demo::demo_file_name << ", which its exports are named after.\n";
        return 2;
    }
    const std::vector<std::uint8_t> file = demo::demo_presentation().build();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "build_demo: cannot write " << argv[1] << ": " << std::strerror(errno) << "\n";
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
