/* Writes SIZE pseudo-random bytes to PATH: make_random PATH SIZE */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* file = fopen(argv[1], "wb");
    if (file == NULL)
        return 1;
    /* The fixed nonzero start makes runs of one SIZE write the same bytes; from zero, the shifts
       and XORs would give nothing but zeros. */
    unsigned long long state = 88172645463325252ULL;
    for (long i = atol(argv[2]); i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        putc((int)(state >> 24) & 0xff, file);
    }
    return fclose(file) == 0 ? 0 : 1;
}
