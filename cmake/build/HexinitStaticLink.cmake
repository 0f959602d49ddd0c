# _hexinit_link_statically(<target>)
#
# Links <target> fully statically where the toolchain can (its C library and
# C++ runtime have static archives), and otherwise links at least the C++
# runtime and libgcc statically.
include(CheckCXXSourceCompiles)

function(_hexinit_link_statically target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  set(CMAKE_REQUIRED_LINK_OPTIONS -static)
  check_cxx_source_compiles(
    "#include <string>\nint main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }"
    HEXINIT_TOOLCHAIN_LINKS_STATICALLY)
  if(HEXINIT_TOOLCHAIN_LINKS_STATICALLY)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
