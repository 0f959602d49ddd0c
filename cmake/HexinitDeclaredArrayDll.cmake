# A declared array of a DLL: exported from it, and imported by the code
# outside it, as Windows' linkers reach a DLL's data only through
# dllimport (MSVC's and lld-link always, MinGW's ld where the header says
# so, which it also takes).
include_guard(GLOBAL)

# Sets, in the caller, what the templates of <target>'s array <name> need
# to know of a DLL: in_dll, 1 for a shared or module library, else 0;
# dll_symbol, the macro that CMake defines when it compiles the library's
# own sources (DEFINE_SYMBOL, <target>_EXPORTS by default); and dll_import,
# the header's definition of HEXINIT_IMPORTED_<name>, dllimport on Windows
# outside the DLL, else nothing.
macro(_hexinit_dll_facts target name)
  get_target_property(_hexinit_type ${target} TYPE)
  set(in_dll 0)
  set(dll_symbol "")
  set(dll_import "#define HEXINIT_IMPORTED_${name}")
  if(_hexinit_type MATCHES "^(SHARED|MODULE)_LIBRARY$")
    set(in_dll 1)
    get_target_property(dll_symbol ${target} DEFINE_SYMBOL)
    if(NOT dll_symbol)
      string(MAKE_C_IDENTIFIER "${target}_EXPORTS" dll_symbol)
    endif()
    set(dll_import "/* The DLL's own code defines ${dll_symbol}; code outside it imports ${name}. */
#if defined(_WIN32) && !defined(${dll_symbol})
#define HEXINIT_IMPORTED_${name} __declspec(dllimport)
#else
#define HEXINIT_IMPORTED_${name}
#endif")
  endif()
endmacro()
