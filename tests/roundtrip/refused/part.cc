// A C++ source of the object library of the case languages_not_enabled.
int part()
{
    return 0;
}
