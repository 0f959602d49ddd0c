# The names of hexinit_add_declared_array's arrays: each a C identifier
# that the header can declare, one array of a name in a target, and in the
# targets that one program links.
include_guard(GLOBAL)

# Fails unless <name> is a C identifier that is not a keyword of C or C++,
# nor a name that <stddef.h> gives, which the header includes, and neither
# it nor <name>_size is a name that an earlier call gave <target>; records
# both, also for the targets that an installed library's exports make.
function(_hexinit_check_declared_name call target name)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${call}: NAME \"${name}\" is not a C identifier: give a NAME of letters, digits and _ "
                        "that does not begin with a digit")
  endif()
  _hexinit_reserved_names(reserved)
  if(name IN_LIST reserved)
    message(FATAL_ERROR "${call}: NAME \"${name}\" is a keyword of C or C++, or a name that <stddef.h> "
                        "declares, which the header cannot declare an array by: give another NAME")
  endif()
  _hexinit_claim_symbols("${call}" ${target} ${name} array ${name} ${name}_size)
  _hexinit_record_call(${target} "hexinit_add_declared_array(${target} NAME ${name})" ${name} ${name}_size)
endfunction()

# Fails if a symbol after <kind> is one that an earlier call gave <target>,
# naming <call>, the NAME <name> that defines it and the <kind> ("array",
# "table") to rename; records them in the registry of the target's symbols.
function(_hexinit_claim_symbols call target name kind)
  get_target_property(taken ${target} _HEXINIT_DECLARED_SYMBOLS)
  foreach(symbol IN LISTS ARGN)
    if(taken AND symbol IN_LIST taken)
      message(FATAL_ERROR "${call}: NAME \"${name}\" defines ${symbol}, which ${target} already has: "
                          "give the ${kind} a NAME of its own")
    endif()
  endforeach()
  _hexinit_append_exported(${target} _HEXINIT_DECLARED_SYMBOLS ${ARGN})
endfunction()

# Appends the values after <property> to <target>'s <property>, which the
# first call names in EXPORT_PROPERTIES, so that the targets an installed
# library's exports make carry it too.
function(_hexinit_append_exported target property)
  get_target_property(values ${target} ${property})
  if(NOT values)
    set_property(TARGET ${target} APPEND PROPERTY EXPORT_PROPERTIES ${property})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY ${property} ${ARGN})
endfunction()

# Records, for the message of _hexinit_check_linked_names, that <call>, in
# the calling file, defines each of the symbols after it in <target>. A
# function cannot know its caller's line; the file is the next best.
function(_hexinit_record_call target call)
  foreach(symbol IN LISTS ARGN)
    set_target_properties(${target} PROPERTIES _HEXINIT_CALL_OF_${symbol} "${call} in ${CMAKE_CURRENT_LIST_FILE}")
  endforeach()
endfunction()

# Sets <names> to the keywords of C (to C23) and C++ (to C++23), and the
# names of <stddef.h>.
function(_hexinit_reserved_names names)
  set(${names}
      alignas alignof auto bool break case char const constexpr continue default do double else enum extern false float
      for goto if inline int long nullptr register restrict return short signed sizeof static static_assert struct
      switch thread_local true typedef typeof typeof_unqual union unsigned void volatile while _Alignas _Alignof _Atomic
      _BitInt _Bool _Complex _Decimal128 _Decimal32 _Decimal64 _Generic _Imaginary _Noreturn _Static_assert
      _Thread_local and and_eq asm bitand bitor catch char8_t char16_t char32_t class compl concept const_cast consteval
      constinit co_await co_return co_yield decltype delete dynamic_cast explicit export friend mutable namespace new
      noexcept not not_eq operator or or_eq private protected public reinterpret_cast requires static_cast template this
      throw try typeid typename using virtual wchar_t xor xor_eq size_t ptrdiff_t max_align_t nullptr_t NULL offsetof
      PARENT_SCOPE)
endfunction()

# Has the end of the top folder's configuration check that no program or
# library takes two arrays of one name, once every call and link is known.
function(_hexinit_check_names_apart_at_end)
  get_property(checked GLOBAL PROPERTY _HEXINIT_NAMES_CHECKED_AT_END)
  if(NOT checked)
    set_property(GLOBAL PROPERTY _HEXINIT_NAMES_CHECKED_AT_END ON)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _hexinit_check_names_apart)
  endif()
endfunction()

# Fails if a program, shared library or module of the build links two
# targets (itself among them) that define an array, or a size, of one name:
# it would get the bytes of one of them only.
function(_hexinit_check_names_apart)
  _hexinit_targets_in("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      _hexinit_check_linked_names(${target})
    endif()
  endforeach()
endfunction()

# Sets <targets> to the targets made in <folder> and the folders below it.
function(_hexinit_targets_in folder targets)
  get_property(found DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _hexinit_targets_in("${subfolder}" below)
    list(APPEND found ${below})
  endforeach()
  set(${targets} "${found}" PARENT_SCOPE)
endfunction()

# Fails if two of the targets that <program> is linked from, itself and the
# libraries it links (and theirs, installed ones too), define one symbol
# by hexinit_add_declared_array or hexinit_add_file_table, and names the
# function that defined it in each. A link given by a generator expression
# other than $<LINK_ONLY:...> is not followed.
function(_hexinit_check_linked_names program)
  set(pending ${program})
  set(seen "")
  list(LENGTH pending left)
  while(left GREATER 0)
    list(POP_FRONT pending item)
    list(LENGTH pending left)
    if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(symbols ${item} _HEXINIT_DECLARED_SYMBOLS)
    get_target_property(table_symbols ${item} _HEXINIT_TABLE_SYMBOLS)
    if(NOT symbols)
      set(symbols "")
    endif()
    foreach(symbol IN LISTS symbols)
      set(function hexinit_add_declared_array)
      if(table_symbols AND symbol IN_LIST table_symbols)
        set(function hexinit_add_file_table)
      endif()
      if(DEFINED owner_${symbol})
        set(functions ${function_of_${symbol}})
        if(NOT function STREQUAL functions)
          string(APPEND functions " and ${function}")
        endif()
        set(calls "")
        foreach(definer IN ITEMS ${owner_${symbol}} ${item})
          get_target_property(defined_by ${definer} _HEXINIT_CALL_OF_${symbol})
          if(NOT defined_by)
            set(defined_by "the installed ${definer}")
          endif()
          list(APPEND calls "${defined_by}")
        endforeach()
        list(JOIN calls ", and " calls)
        message(
          FATAL_ERROR
            "${functions}: ${owner_${symbol}} and ${item} both define ${symbol}, "
            "and ${program} links both, so it would get the bytes of one of them only: give them NAMEs "
            "of their own, in ${calls}")
      endif()
      set(owner_${symbol} ${item})
      set(function_of_${symbol} ${function})
    endforeach()
    get_target_property(links ${item} LINK_LIBRARIES)
    get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
    list(APPEND pending ${links} ${interface_links})
    list(LENGTH pending left)
  endwhile()
endfunction()
