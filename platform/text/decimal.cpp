#include "platform/text/decimal.h"

namespace formatting {

int writeDecimal(char* to, int value) {
    char reversed[longestDecimal];
    int count = 0;
    unsigned magnitude = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = 0; i < count; ++i) to[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace formatting
