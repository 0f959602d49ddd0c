// The stop clean-up on Windows: nothing yet.
#include "stop_cleanup.h"

bool remove_if_stopped(const std::string&)
{
    return true;
}

void empty_if_stopped(int) {}

void disarm_stop_cleanup() {}
