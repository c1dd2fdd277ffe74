// Writes record's test presentation (testing/record_deck.h) to the file its argument names.

#include <cstdio>

#include "testing/presentation_fixture.h"
#include "testing/record_deck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: record_deck FILE\n", stderr);
        return 2;
    }
    testing_support::write_file(argv[1], testing_support::record_deck());
    return 0;
}
