/*
 * Digits are gathered lowest first, then appended in reverse; the ten places hold any 32-bit
 * value.
 */
#include "transcript/sgr.h"

namespace transcript {

void append_number(std::string& out, unsigned value) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

}  // namespace transcript
