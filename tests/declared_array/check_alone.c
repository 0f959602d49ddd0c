/* Compares the one array of a program that links nothing else and is built
   with options of its own (a 32-bit program, a firmware) with its file in
   the folder named by the argument: check_alone <folder> */
#include "alone.h"
#include "compare_arrays.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const struct declared_array array = {"every_byte.bin", alone, alone_size, 0, 1};
    return compare_arrays(argv[1], &array, 1);
}
