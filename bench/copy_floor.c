/* The floor for writing a file: copies IN to OUT (created or emptied) with
 * plain reads and writes of up to 1 MiB, in binary mode, and nothing else.
 * Built statically, it also shows the least a process's start costs. */
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#define open _open
#define read _read
#define write _write
#define close _close
#define COPY_FLAGS (_O_BINARY)
#else
#include <unistd.h>
#define COPY_FLAGS 0
#endif

static char buffer[1 << 20];

int main(int argc, char** argv)
{
    if (argc != 3)
        return 1;
    const int in = open(argv[1], O_RDONLY | COPY_FLAGS);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | COPY_FLAGS, 0666);
    if (in < 0 || out < 0)
        return 2;
    int got;
    while ((got = (int)read(in, buffer, sizeof buffer)) > 0) {
        if (write(out, buffer, (unsigned)got) != got)
            return 2;
    }
    return got < 0 || close(out) != 0 ? 2 : 0;
}
