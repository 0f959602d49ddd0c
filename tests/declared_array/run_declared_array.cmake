# Builds the project of this folder against hexinit and runs one of its checks:
#   cmake -DSTEP=<step> -DKIND=native|aarch64|mingw|bare_metal|msvc|msvc_x86|msvc_arm64|wasi|emscripten
#                       |apple_arm64|apple_x86_64
#         -DMODE=installed|subdirectory
#         -DROUTE=AUTO|OBJECT|INCBIN|EMBED|LIST -DEXPECTED_ROUTE=OBJECT|INCBIN|EMBED|LIST
#         -DSOURCE=<hexinit source> -DBUILD=<hexinit build> -DWORK=<scratch folder>
#         [-DC_COMPILER=<cc>] [-DCXX_COMPILER=<c++>] [-DGENERATOR=<generator>]
#         [-DC_FLAGS=<flags>] [-DCXX_FLAGS=<flags>] [-DEMULATOR=<program>]
#         [-DPROJECT_OPTIONS=<-D options of the project>] -P run_declared_array.cmake
# The steps, each a test of its own:
#   build          configures the project with every array asked for by ROUTE,
#                  checks that each took EXPECTED_ROUTE, builds it, reads the
#                  sections and symbols back with objcopy and objdump, the
#                  module's exports too, and runs the programs where they can
#   changed_input  after build: a changed input compiles its array's object
#                  again, and nothing else; configured again and built after
#                  that, the project does nothing
#   other_formats  after build with clang and INCBIN: the .incbin source
#                  compiled for 32-bit Windows (a DLL's exports for MinGW
#                  and for lld-link too) and for macOS, read back
#   rebuilt_hexinit  after build, as a subdirectory that lists: a newer
#                  hexinit lists each array again
#   rebuilt_coff_writer  after build by OBJECT: a newer hexinit_coff
#                  writes each object again
#   refusals       after build: each mistaken call stops the configuration
#                  with a message that names the function, the target and
#                  the mistake
#   installed_library  after build: the libraries installed and exported,
#                  used through find_package by the project in consumer/,
#                  which a second build leaves alone; an object library's
#                  arrays installed where nothing links it
#   position_independent  after build, natively: with -fno-pic flags, the
#                  definitions compiled as position independent as their
#                  targets are
#   warning_probe  after build, with gcc and AUTO: configured again with C
#                  flags that warn about the .incbin source, with -Werror,
#                  AUTO still takes INCBIN
#   m32            after build, natively: a 32-bit program, by its own -m32,
#                  by one that a library it links passes on, and with clang
#                  by its own --target, gets its array, where a 32-bit C
#                  library is installed; a second build does nothing
# KIND aarch64 (run under EMULATOR), mingw (run under EMULATOR, wine) and
# bare_metal (Thumb, the libraries and a hard-float firmware, which is
# linked, read back with objcopy)
# cross-compile with C_COMPILER, and so do wasi (clang, run under EMULATOR,
# node, by run_wasi.mjs), emscripten (emcc, run under node) and apple_<arch>
# (clang for macOS without an SDK, the libraries linked by ld64.lld against
# a stub, read back with llvm-readobj; nothing runs); msvc (run under
# EMULATOR, wine), msvc_x86 (the DLL and its program linked, not run) and
# msvc_arm64 (a static library only, linked into a DLL by lld-link) with
# clang-cl as C_COMPILER, through the MSVC ABI without an SDK or a C
# runtime, their objects read back with llvm-readobj. A compiler or tool
# that is not installed skips the test. MODE installed uses BUILD installed
# into WORK/prefix, subdirectory hexinit's source folder.
cmake_minimum_required(VERSION 3.25)
foreach(variable STEP KIND MODE ROUTE EXPECTED_ROUTE SOURCE BUILD WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
# The kinds whose programs do not run here.
set(runs_nothing OFF)
if(KIND MATCHES "^(bare_metal|msvc_x86|msvc_arm64|apple_.+|mingw_i686)$")
  set(runs_nothing ON)
endif()
if(NOT KIND STREQUAL "native" AND (NOT C_COMPILER OR (NOT runs_nothing AND NOT EMULATOR)))
  message("hexinit test skipped: the ${KIND} compiler, or its emulator, is not installed")
  return()
endif()
# The MSVC ABI's tools, beside clang-cl.
if(KIND MATCHES "^msvc")
  find_program(MSVC_LINKER NAMES lld-link-19 lld-link)
  find_program(MSVC_LIBRARIAN NAMES llvm-lib-19 llvm-lib)
  find_program(MSVC_RC NAMES llvm-rc-19 llvm-rc)
  find_program(MSVC_MT NAMES llvm-mt-19 llvm-mt)
  find_program(MSVC_DLLTOOL NAMES llvm-dlltool-19 llvm-dlltool)
  find_program(MSVC_READOBJ NAMES llvm-readobj-19 llvm-readobj)
  foreach(tool MSVC_LINKER MSVC_LIBRARIAN MSVC_RC MSVC_MT MSVC_DLLTOOL MSVC_READOBJ)
    if(NOT ${tool})
      message("hexinit test skipped: ${tool} (lld-link, llvm-lib, llvm-rc, llvm-mt, llvm-dlltool or "
              "llvm-readobj, of lld-19 and llvm-19) is not installed")
      return()
    endif()
  endforeach()
  set(msvc_machines "msvc=AMD64,x86_64-pc-windows-msvc,i386:x86-64,x64" "msvc_x86=X86,i686-pc-windows-msvc,i386,x86"
                    "msvc_arm64=ARM64,aarch64-pc-windows-msvc,arm64,arm64")
  foreach(entry IN LISTS msvc_machines)
    if(entry MATCHES "^${KIND}=([^,]+),([^,]+),([^,]+),([^,]+)$")
      set(MSVC_PROCESSOR ${CMAKE_MATCH_1})
      set(MSVC_TRIPLE ${CMAKE_MATCH_2})
      set(MSVC_DLLTOOL_MACHINE ${CMAKE_MATCH_3})
      set(MSVC_LINK_MACHINE ${CMAKE_MATCH_4})
    endif()
  endforeach()
  set(MSVC_KERNEL32 "${WORK}/kernel32.lib")
endif()

# Apple's linker, beside clang.
if(KIND MATCHES "^apple_")
  find_program(MACHO_LINKER NAMES ld64.lld-19 ld64.lld)
  find_program(MACHO_READOBJ NAMES llvm-readobj-19 llvm-readobj)
  if(NOT MACHO_LINKER OR NOT MACHO_READOBJ)
    message("hexinit test skipped: ld64.lld or llvm-readobj (of lld-19 and llvm-19) is not installed")
    return()
  endif()
endif()

# WASI's C library and clang's runtime for wasm32.
if(KIND STREQUAL "wasi")
  file(WRITE ${WORK}/wasi.c "#include <stdio.h>\nint main(void) { return puts(\"\") < 0; }\n")
  execute_process(COMMAND ${C_COMPILER} --target=wasm32-wasi ${WORK}/wasi.c -o ${WORK}/wasi.wasm RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    message("hexinit test skipped: ${C_COMPILER} --target=wasm32-wasi links no program: "
            "wasi-libc or libclang-rt-19-dev-wasm32 is not installed")
    return()
  endif()
endif()

# Debian's Emscripten optimises its JavaScript with node-acorn's module,
# in Debian's folder of node modules, which a node of another source does
# not search by itself.
if(KIND STREQUAL "emscripten" AND IS_DIRECTORY /usr/share/nodejs)
  set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/parent_build.cmake)

set(data "${WORK}/input files")
set(project "${WORK}/project build")

# Writes the toolchain file of KIND to <path>.
function(write_toolchain path)
  if(KIND MATCHES "^msvc")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/msvc_abi_toolchain.cmake.in ${path} @ONLY)
    return()
  endif()
  set(system "set(CMAKE_SYSTEM_NAME Linux)\nset(CMAKE_SYSTEM_PROCESSOR aarch64)\n")
  if(KIND STREQUAL "emscripten")
    # Emscripten's own toolchain file, beside its emcc; its programs read
    # the files of the machine's file system, and load their WebAssembly
    # at once, as an older Emscripten's loader would fetch it from a URL
    # under a newer Node.
    get_filename_component(emcc "${C_COMPILER}" REALPATH)
    get_filename_component(emscripten "${emcc}" DIRECTORY)
    file(WRITE ${path} "include(${emscripten}/cmake/Modules/Platform/Emscripten.cmake)\n"
                       "set(CMAKE_EXE_LINKER_FLAGS_INIT \"-sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0\")\n")
    return()
  elseif(KIND MATCHES "^apple_(.+)$")
    # clang's own target for macOS, without an SDK: no C library, and
    # libraries linked by ld64.lld against a stub of libSystem.
    set(architecture ${CMAKE_MATCH_1})
    find_program(archiver NAMES llvm-ar-19 llvm-ar REQUIRED)
    find_program(indexer NAMES llvm-ranlib-19 llvm-ranlib REQUIRED)
    set(link "-fuse-ld=lld --ld-path=${MACHO_LINKER} -nostdlib ${WORK}/libSystem.tbd")
    file(
      WRITE ${path}
      "set(CMAKE_SYSTEM_NAME Darwin)\nset(CMAKE_SYSTEM_PROCESSOR ${architecture})\n"
      "set(CMAKE_C_COMPILER ${C_COMPILER})\nset(CMAKE_C_COMPILER_TARGET ${architecture}-apple-macos12)\n"
      "set(CMAKE_AR ${archiver})\nset(CMAKE_RANLIB ${indexer})\n" "set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)\n"
      "set(CMAKE_SHARED_LINKER_FLAGS_INIT \"${link}\")\nset(CMAKE_MODULE_LINKER_FLAGS_INIT \"${link}\")\n")
    file(
      WRITE ${WORK}/libSystem.tbd
      "--- !tapi-tbd\ntbd-version: 4\n"
      "targets: [ ${architecture}-macos ]\ninstall-name: '/usr/lib/libSystem.B.dylib'\n"
      "exports:\n  - targets: [ ${architecture}-macos ]\n    symbols: [ dyld_stub_binder ]\n...\n")
    return()
  elseif(KIND STREQUAL "wasi")
    # clang's own target, C library and archiver: GNU ar cannot index
    # WebAssembly objects, which wasm-ld needs.
    find_program(archiver NAMES llvm-ar-19 llvm-ar REQUIRED)
    find_program(indexer NAMES llvm-ranlib-19 llvm-ranlib REQUIRED)
    file(
      WRITE ${path}
      "set(CMAKE_SYSTEM_NAME Generic)\nset(CMAKE_SYSTEM_PROCESSOR wasm32)\n"
      "set(CMAKE_C_COMPILER ${C_COMPILER})\nset(CMAKE_C_COMPILER_TARGET wasm32-wasi)\n"
      "set(CMAKE_AR ${archiver})\nset(CMAKE_RANLIB ${indexer})\n")
    return()
  elseif(KIND STREQUAL "mingw")
    set(system "set(CMAKE_SYSTEM_NAME Windows)\nset(CMAKE_SYSTEM_PROCESSOR x86_64)\n")
  elseif(KIND STREQUAL "mingw_i686")
    set(system "set(CMAKE_SYSTEM_NAME Windows)\nset(CMAKE_SYSTEM_PROCESSOR i686)\n")
  elseif(KIND STREQUAL "bare_metal")
    # Thumb code for a small board; no program links without its startup code.
    set(system
        "set(CMAKE_SYSTEM_NAME Generic)\nset(CMAKE_SYSTEM_PROCESSOR arm)\n"
        "set(CMAKE_C_FLAGS_INIT \"-mthumb -mcpu=cortex-m0\")\n" "set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)\n")
  endif()
  file(WRITE ${path} ${system} "set(CMAKE_C_COMPILER ${C_COMPILER})\n")
  if(CXX_COMPILER)
    file(APPEND ${path} "set(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n")
  endif()
endfunction()

# Sets <options> to those the project is configured with.
function(project_options options)
  set(found -G "${generator}" -DDECLARED_DATA=${data} -DDECLARED_ROUTE=${ROUTE} ${PROJECT_OPTIONS})
  # Flags given replace the toolchain's own (the MSVC ABI's target among them).
  foreach(language C CXX)
    if(${language}_FLAGS)
      list(APPEND found "-DCMAKE_${language}_FLAGS=${${language}_FLAGS}")
    endif()
  endforeach()
  if(KIND STREQUAL "native")
    set(launcher ${SOURCE}/tests/declared_array/no_launcher_for_definitions.sh)
    list(APPEND found -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
         -DCMAKE_C_COMPILER_LAUNCHER=${launcher} -DCMAKE_CXX_COMPILER_LAUNCHER=${launcher})
  else()
    list(APPEND found -DCMAKE_TOOLCHAIN_FILE=${WORK}/toolchain.cmake)
  endif()
  if(KIND STREQUAL "bare_metal")
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_SHARED=OFF -DDECLARED_PROGRAMS=OFF -DDECLARED_FIRMWARE=ON)
  elseif(KIND MATCHES "^(wasi|emscripten)$")
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_SHARED=OFF)
  elseif(KIND MATCHES "^apple_")
    # No C library for the programs: the libraries alone, linked.
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_PROGRAMS=OFF)
  elseif(KIND STREQUAL "msvc_x86")
    # The DLL and its program are linked, not run.
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_NO_C_RUNTIME=ON)
  elseif(KIND STREQUAL "mingw_i686")
    list(APPEND found -DDECLARED_LANGUAGES=C)
  elseif(runs_nothing)
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_SHARED=OFF -DDECLARED_PROGRAMS=OFF)
  elseif(KIND STREQUAL "msvc")
    list(APPEND found -DDECLARED_LANGUAGES=C -DDECLARED_NO_C_RUNTIME=ON)
  elseif(NOT CXX_COMPILER)
    list(APPEND found -DDECLARED_LANGUAGES=C)
  endif()
  if(MODE STREQUAL "installed")
    list(APPEND found -DCMAKE_BUILD_TYPE=Release -Dhexinit_DIR=${WORK}/prefix/lib/cmake/hexinit)
  else()
    list(APPEND found -DHEXINIT_SOURCE_DIR=${SOURCE})
  endif()
  set(${options} "${found}" PARENT_SCOPE)
endfunction()

# Configures the project with the given options more, and sets <log> to
# what it printed and <result> to its status.
function(configure log result)
  project_options(options)
  configure_parent(${SOURCE}/tests/declared_array ${project} output status ${options} ${ARGN})
  set(${log} "${output}" PARENT_SCOPE)
  set(${result} ${status} PARENT_SCOPE)
endfunction()

# Fails unless each array announced EXPECTED_ROUTE, with a reason that fits
# how it was asked for, and every message names hexinit_add_declared_array,
# the function the project calls: that LIST runs a hexinit too.
function(check_announcements log)
  if(log MATCHES "hexinit_add_array: [^\n]+")
    message(FATAL_ERROR "a message names hexinit_add_array, which the project does not call: ${CMAKE_MATCH_0}")
  endif()
  string(REGEX MATCHALL "hexinit_add_declared_array: [^\n]+" announcements "${log}")
  set(programs "${announcements}")
  list(FILTER programs INCLUDE REGEX "^hexinit_add_declared_array: LIST runs ")
  if((EXPECTED_ROUTE STREQUAL "LIST" OR PROJECT_OPTIONS MATCHES "DECLARED_SHARED_LIST=ON") AND NOT programs)
    message(FATAL_ERROR "no message says which hexinit LIST runs:\n${log}")
  endif()
  list(FILTER announcements EXCLUDE REGEX "^hexinit_add_declared_array: (LIST runs|configuring hexinit) ")
  # The one array that is always listed, beside the others.
  list(FILTER announcements EXCLUDE REGEX "^hexinit_add_declared_array: declared_shared: shared_listed: LIST ")
  if(NOT announcements)
    message(FATAL_ERROR "no route was announced:\n${log}")
  endif()
  set(reason "as asked")
  if(ROUTE STREQUAL "AUTO")
    set(reason "AUTO: the C(\\+\\+)? compiler, [^,]+ [0-9.]+, [^)]+")
  endif()
  foreach(line IN LISTS announcements)
    if(NOT line MATCHES "^hexinit_add_declared_array: [a-z_-]+: [a-z_]+: ${EXPECTED_ROUTE} \\(${reason}\\)$")
      message(FATAL_ERROR "not ${EXPECTED_ROUTE} (${reason}): ${line}")
    endif()
  endforeach()
endfunction()

# Sets <path> to the one object file of the build whose name begins with
# <name>, the definition of that array.
function(definition_object name path)
  file(GLOB_RECURSE objects "${project}/CMakeFiles/*.hexinit.dir/${name}.*.o"
       "${project}/CMakeFiles/*.hexinit.dir/${name}.*.obj" "${project}/hexinit_declared/*/${name}.obj")
  list(LENGTH objects count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "not one object defines ${name}: ${objects}")
  endif()
  set(${path} "${objects}" PARENT_SCOPE)
endfunction()

# Sets <bytes> to the hexadecimal text of section <section> of <object>.
function(read_section object section bytes)
  file(STRINGS ${project}/CMakeCache.txt objcopy REGEX "^CMAKE_OBJCOPY:")
  string(REGEX REPLACE "^[^=]*=" "" objcopy "${objcopy}")
  set(copy "${WORK}/section.bin")
  file(REMOVE "${copy}")
  run(${objcopy} -O binary "--only-section=${section}" "${object}" "${copy}")
  set(found "")
  if(EXISTS "${copy}")
    file(READ "${copy}" found HEX)
  endif()
  set(${bytes} "${found}" PARENT_SCOPE)
endfunction()

# Fails unless section <section> of the object that defines <name> begins
# with the bytes of <file> and then <more> (hexadecimal text).
function(check_section name section file more)
  definition_object(${name} object)
  read_section("${object}" "${section}" bytes)
  file(READ "${data}/${file}" expected HEX)
  string(APPEND expected "${more}")
  string(LENGTH "${expected}" digits)
  string(SUBSTRING "${bytes}" 0 ${digits} start)
  if(NOT start STREQUAL expected)
    message(FATAL_ERROR "${section} of ${object} holds ${bytes}, not ${expected} first")
  endif()
endfunction()

# Reads the arrays back out of their objects: the one with a section of its
# own, the alignment of the aligned one, and an array with its 0 after it
# and its size, which must be exactly as wide as the target's size_t, from
# the sections that each array and size has to itself.
function(check_objects)
  if(KIND MATCHES "^msvc")
    check_coff_objects()
    return()
  elseif(KIND MATCHES "^(wasi|emscripten)$")
    check_wasm_objects()
    return()
  elseif(KIND MATCHES "^apple_")
    check_macho_objects()
    return()
  endif()
  check_section(placed .hexinit_placed one_byte.bin "")
  # The program checks the address, which may be aligned by chance; the
  # object's section must ask for the alignment.
  definition_object(aligned object)
  # GNU objdump shows the alignment, which llvm-objdump, clang's, does not.
  file(STRINGS ${project}/CMakeCache.txt objdump REGEX "^CMAKE_OBJDUMP:")
  string(REGEX REPLACE "^[^=]*=" "" objdump "${objdump}")
  if(KIND STREQUAL "native")
    set(objdump objdump)
  endif()
  execute_process(COMMAND ${objdump} -h "${object}" OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  if(NOT sections MATCHES "2[*][*]6")
    message(FATAL_ERROR "no section of ${object} is aligned to 64:\n${sections}")
  endif()
  set(prefix .rodata.)
  if(KIND MATCHES "^mingw")
    set(prefix .rdata$)
  endif()
  check_section(every_byte ${prefix}every_byte every_byte.bin 00)
  definition_object(every_byte object)
  # Each is read-only data, which no write can change.
  execute_process(COMMAND ${objdump} -h "${object}" OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "$" "[$]" section_prefix "${prefix}")
  foreach(section every_byte every_byte_size)
    if(NOT sections MATCHES "${section_prefix}${section} [^\n]*\n[^\n]*READONLY")
      message(FATAL_ERROR "${prefix}${section} of ${object} is not read-only:\n${sections}")
    endif()
  endforeach()
  read_section("${object}" ${prefix}every_byte_size size)
  set(expected 0001000000000000)
  if(KIND MATCHES "^(bare_metal|mingw_i686)$")
    set(expected 00010000)
  endif()
  # COFF pads sections to 16 bytes in an object.
  string(LENGTH "${expected}" digits)
  if(KIND MATCHES "^mingw")
    string(SUBSTRING "${size}" 0 ${digits} size)
  endif()
  if(NOT size STREQUAL expected)
    message(FATAL_ERROR "every_byte_size is ${size} in ${object}, not ${expected}")
  endif()
  # ELF gives the array and its size the type of data and their sizes, as
  # nm, debuggers and copy relocations need.
  if(NOT KIND MATCHES "^mingw")
    definition_object(every_byte object)
    execute_process(COMMAND ${objdump} -t "${object}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    foreach(symbol every_byte every_byte_size)
      if(NOT symbols MATCHES "[ ]g[ ]+O[ ]+[^ \t]+[ \t]+0*[1-9a-f][0-9a-f]*[ \t]+([.]hidden )?${symbol}\n")
        message(FATAL_ERROR "${symbol} of ${object} is not a global object with its size:\n${symbols}")
      endif()
    endforeach()
  endif()
  # The object library's array asks for an alignment of 2, which a byte
  # array of 4 does not have by itself. (Nothing links it on the board.)
  if(KIND STREQUAL "bare_metal")
    return()
  endif()
  definition_object(two_aligned object)
  execute_process(COMMAND ${objdump} -h "${object}" OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  set(columns "[ ]+[0-9a-f]+[ ]+[0-9a-f]+[ ]+[0-9a-f]+[ ]+[0-9a-f]+[ ]+")
  if(NOT sections MATCHES "${section_prefix}two_aligned${columns}2[*][*]([0-9]+)" OR CMAKE_MATCH_1 LESS 1)
    message(FATAL_ERROR "${prefix}two_aligned of ${object} is not aligned to 2:\n${sections}")
  endif()
endfunction()

# Fails unless the WebAssembly object of the array with its 0 defines it
# and its size as data symbols of their sizes: 257 bytes, and the 4 of
# wasm32's size_t.
function(check_wasm_objects)
  find_program(llvm_nm NAMES llvm-nm-19 llvm-nm REQUIRED)
  definition_object(every_byte object)
  execute_process(COMMAND ${llvm_nm} -S ${object} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  foreach(entry "00000101 D every_byte" "00000004 D every_byte_size")
    if(NOT symbols MATCHES "(^|\n)[0-9a-f]+ ${entry}\n")
      message(FATAL_ERROR "${object} does not define ${entry}:\n${symbols}")
    endif()
  endforeach()
endfunction()

# Sets, in the caller, <prefix>_sections to the sections of the Mach-O
# <object> as llvm-readobj shows them, each "<segment>,<name> <alignment>
# <bytes>" (the bytes in hexadecimal), and <prefix>_symbols to its
# external symbols, each "<name> <segment>,<section> <value>".
function(read_macho object prefix)
  execute_process(COMMAND ${MACHO_READOBJ} --sections --section-data --symbols ${object}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[][;]" "" dump "${dump}")
  readobj_sections("${dump}" "Alignment: ([0-9]+)" sections)
  # (A static library's arrays may be hidden, PrivateExtern, by its
  # visibility: external all the same.)
  string(
    REGEX
      MATCHALL "Name: [^ \n]+ [(][0-9]+[)]\n( *PrivateExtern\n)? *Extern\n *Type: Section [^\n]*\n *Section: [^ \n]+"
      externals "${dump}")
  set(symbols "")
  foreach(external IN LISTS externals)
    string(REGEX MATCH "Name: ([^ \n]+).*Section: ([^ \n]+)" fields "${external}")
    set(name "${CMAKE_MATCH_1}")
    set(section "${CMAKE_MATCH_2}")
    string(REGEX MATCH "Name: ${name} [(][0-9]+[)]\n[^}]*Value: 0x([0-9A-F]+)" value "${dump}")
    list(APPEND symbols "${name} ${section} ${CMAKE_MATCH_1}")
  endforeach()
  set(${prefix}_sections "${sections}" PARENT_SCOPE)
  set(${prefix}_symbols "${symbols}" PARENT_SCOPE)
endfunction()

# Sets <bytes> to the <count> bytes (hexadecimal text) from the external
# <symbol> on, which must be in section <section>, of a read_macho <prefix>.
function(macho_symbol_bytes prefix symbol segment_section count bytes)
  string(REGEX REPLACE "^[^,]+," "" section "${segment_section}")
  foreach(entry IN LISTS ${prefix}_symbols)
    if(entry MATCHES "^${symbol} ([^ ]+) ([0-9A-F]+)$")
      if(NOT CMAKE_MATCH_1 STREQUAL section)
        message(FATAL_ERROR "${symbol} is in ${CMAKE_MATCH_1}, not ${section}")
      endif()
      math(EXPR offset "0x${CMAKE_MATCH_2} * 2")
      readobj_section("${${prefix}_sections}" ${segment_section} alignment data)
      math(EXPR digits "${count} * 2")
      string(SUBSTRING "${data}" ${offset} ${digits} found)
      set(${bytes} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no external symbol ${symbol}: ${${prefix}_symbols}")
endfunction()

# Reads the Mach-O objects back with llvm-readobj: the symbols with their
# _, the array with its 0 and its size (8 bytes) in __TEXT,__const, the
# alignment of the aligned one, the array in a section of its own; and the
# exports of the libraries that ld64.lld linked, a shared library of hidden
# visibility with an object library's array, and a module.
function(check_macho_objects)
  definition_object(every_byte object)
  read_macho(${object} every)
  file(READ "${data}/every_byte.bin" expected HEX)
  macho_symbol_bytes(every _every_byte __TEXT,__const 257 bytes)
  if(NOT bytes STREQUAL "${expected}00")
    message(FATAL_ERROR "_every_byte holds ${bytes} in ${object}, not ${expected}00")
  endif()
  macho_symbol_bytes(every _every_byte_size __TEXT,__const 8 size)
  if(NOT size STREQUAL "0001000000000000")
    message(FATAL_ERROR "_every_byte_size is ${size} in ${object}, not 0001000000000000")
  endif()
  definition_object(aligned object)
  read_macho(${object} aligned)
  readobj_section("${aligned_sections}" __TEXT,__const alignment bytes)
  if(alignment LESS 6)
    message(FATAL_ERROR "the array of ${object} is aligned to 2^${alignment}, not 64")
  endif()
  definition_object(placed object)
  read_macho(${object} placed)
  file(READ "${data}/one_byte.bin" expected HEX)
  macho_symbol_bytes(placed _placed __DATA,__hexinit_placed 1 bytes)
  if(NOT bytes STREQUAL expected)
    message(FATAL_ERROR "_placed holds ${bytes} in ${object}, not ${expected}")
  endif()
  find_program(llvm_nm NAMES llvm-nm-19 llvm-nm REQUIRED)
  foreach(entry "libdeclared_shared.dylib=_shared_jpeg;_shared_jpeg_size;_shared_part;_shared_part_size"
                "libdeclared_plugin.so=_plugin_bytes;_plugin_bytes_size")
    string(REGEX REPLACE "=.*" "" library "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" exported "${entry}")
    execute_process(COMMAND ${llvm_nm} -gU ${project}/${library} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    foreach(symbol IN LISTS exported)
      if(NOT symbols MATCHES " [A-Z] ${symbol}\n")
        message(FATAL_ERROR "${library} does not export ${symbol}:\n${symbols}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Fails unless the definitions of the C++ program's arrays were compiled as
# C++, the language of its sources (EMBED's are C, which #embed needs).
function(check_cxx_definitions)
  if(NOT CXX_COMPILER OR EXPECTED_ROUTE STREQUAL "EMBED" OR KIND STREQUAL "bare_metal")
    return()
  endif()
  file(GLOB_RECURSE objects "${project}/CMakeFiles/declared_check_cpp.*.hexinit.dir/*.o"
       "${project}/CMakeFiles/declared_check_cpp.*.hexinit.dir/*.obj")
  set(others "${objects}")
  list(FILTER others EXCLUDE REGEX "[.]cpp[.]o(bj)?$")
  if(NOT objects OR others)
    message(FATAL_ERROR "the C++ program's arrays are not all defined by C++ sources: ${objects}")
  endif()
endfunction()

# Fails unless each C source that LIST writes is ISO C, as MSVC and
# -pedantic-errors take it: the list of an empty file too.
function(check_iso_lists)
  if(NOT EXPECTED_ROUTE STREQUAL "LIST" OR NOT KIND STREQUAL "native")
    return()
  endif()
  file(GLOB_RECURSE sources "${project}/hexinit_declared/*.list.c")
  if(NOT sources)
    message(FATAL_ERROR "LIST wrote no C source in ${project}/hexinit_declared")
  endif()
  foreach(source IN LISTS sources)
    run(${C_COMPILER} -std=c99 -pedantic-errors -fsyntax-only ${source})
  endforeach()
endfunction()

# Sets <hex> to the hexadecimal text of the 8 bytes of <value>, lowest first.
function(size_bytes value hex)
  set(text "")
  foreach(i RANGE 7)
    math(EXPR byte "(${value} >> (8 * ${i})) & 255" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" byte "${byte}")
    string(LENGTH "${byte}" digits)
    if(digits EQUAL 1)
      set(byte "0${byte}")
    endif()
    string(APPEND text "${byte}")
  endforeach()
  set(${hex} "${text}" PARENT_SCOPE)
endfunction()

# Runs the program without a C runtime under Wine, and fails unless it
# wrote each array's size and bytes, in the order of check_no_runtime.c.
function(run_without_runtime program)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${wine_environment} ${EMULATOR} ${program}
    OUTPUT_FILE ${WORK}/written.bin
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} failed (${result}) under Wine: an array lacks its 0 or its alignment:\n${errors}")
  endif()
  set(files empty every_byte thirteen_bytes one_byte thirteen_bytes thirteen_bytes thirteen_bytes jpeg_start jpeg_start
            jpeg_start jpeg_start)
  if(PROJECT_OPTIONS MATCHES "DECLARED_SHARED_LIST=ON")
    list(APPEND files every_byte)
  endif()
  set(expected "")
  foreach(file IN LISTS files)
    file(SIZE "${data}/${file}.bin" size)
    size_bytes(${size} size_hex)
    file(READ "${data}/${file}.bin" bytes HEX)
    string(APPEND expected "${size_hex}${bytes}")
  endforeach()
  file(READ ${WORK}/written.bin written HEX)
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "${program} wrote\n${written}\nnot the arrays' sizes and bytes\n${expected}")
  endif()
endfunction()

# Fails unless the module, built natively, exports its array and its size,
# which a program that opens it looks up.
function(check_module_exports)
  if(NOT KIND STREQUAL "native")
    return()
  endif()
  file(GLOB_RECURSE module "${project}/libdeclared_plugin.so" "${project}/*/libdeclared_plugin.so")
  if(NOT module)
    message(FATAL_ERROR "libdeclared_plugin.so was not built")
  endif()
  execute_process(COMMAND objdump -T ${module} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  foreach(symbol plugin_bytes plugin_bytes_size)
    if(NOT symbols MATCHES "[ ]g[ ]+DO[ ]+[^\n]* ${symbol}\n")
      message(FATAL_ERROR "${module} does not export ${symbol}:\n${symbols}")
    endif()
  endforeach()
endfunction()

# Fails unless x86's DLL exports its array and its size by their C names,
# as data, and the program that links the DLL imports both from it: read
# back, as no 32-bit Windows runs here. (MinGW's program links the DLL's
# data without auto-import, as MSVC's does.)
function(check_dll_imports)
  if(KIND STREQUAL "msvc_x86")
    set(dll declared_shared.dll)
    execute_process(COMMAND ${MSVC_READOBJ} --coff-exports ${project}/${dll} OUTPUT_VARIABLE exports
                                                                                             COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${MSVC_READOBJ} --coff-imports ${project}/declared_check_c.exe
                    OUTPUT_VARIABLE imports COMMAND_ERROR_IS_FATAL ANY)
    set(exported "Name: @symbol@\n")
    set(imported "Name: ${dll}\n[^}]*Symbol: @symbol@ ")
  elseif(KIND STREQUAL "mingw_i686")
    set(dll libdeclared_shared.dll)
    file(STRINGS ${project}/CMakeCache.txt objdump REGEX "^CMAKE_OBJDUMP:")
    string(REGEX REPLACE "^[^=]*=" "" objdump "${objdump}")
    execute_process(COMMAND ${objdump} -p ${project}/${dll} OUTPUT_VARIABLE exports COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${objdump} -p ${project}/declared_check_c.exe OUTPUT_VARIABLE imports
                                                                                          COMMAND_ERROR_IS_FATAL ANY)
    set(exported "\\[ *[0-9]+\\] @symbol@\n")
    set(imported "DLL Name: ${dll}\n([^\n]+\n)*[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+@symbol@\n")
  else()
    return()
  endif()
  foreach(symbol shared_jpeg shared_jpeg_size)
    string(CONFIGURE "${exported}" exported_pattern @ONLY)
    string(CONFIGURE "${imported}" imported_pattern @ONLY)
    if(NOT exports MATCHES "${exported_pattern}")
      message(FATAL_ERROR "${dll} does not export ${symbol}:\n${exports}")
    endif()
    if(NOT imports MATCHES "${imported_pattern}")
      message(FATAL_ERROR "declared_check_c.exe does not import ${symbol} from ${dll}:\n${imports}")
    endif()
  endforeach()
endfunction()

# Runs the programs where they can run: each compares its arrays with the
# files.
function(run_programs)
  if(runs_nothing)
    return()
  endif()
  foreach(program declared_check_c declared_check_cpp)
    file(GLOB_RECURSE found "${project}/${program}" "${project}/*/${program}" "${project}/${program}.exe")
    # Emscripten's program is its loader, beside its WebAssembly.
    if(NOT found AND EXISTS "${project}/${program}.js")
      set(found "${project}/${program}")
    endif()
    if(NOT found AND CXX_COMPILER)
      message(FATAL_ERROR "${program} was not built")
    elseif(found)
      if(KIND STREQUAL "wasi")
        run(${EMULATOR} --no-warnings ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_wasi.mjs ${found} ${data})
      elseif(KIND STREQUAL "emscripten")
        run(${EMULATOR} ${found}.js ${data})
      elseif(KIND STREQUAL "msvc")
        run_without_runtime(${found})
      else()
        run_built_for_kind(${found} ${data})
      endif()
    endif()
  endforeach()
endfunction()

# Sets <sections> to the sections of <dump>, what llvm-readobj shows with
# --sections --section-data, its brackets and semicolons (which would bind
# CMake's lists) taken out: each "<name> <field> <bytes>", the name after
# its segment and a comma where the format has segments (Mach-O), what the
# group of <field_pattern> matches in the section, and its bytes in
# hexadecimal.
function(readobj_sections dump field_pattern sections)
  string(REPLACE "\n  Section {" ";" blocks "${dump}")
  list(POP_FRONT blocks)
  set(found "")
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "Name: ([^ \n]+)" name "${block}")
    set(name "${CMAKE_MATCH_1}")
    if(block MATCHES "Segment: ([^ \n]+)")
      set(name "${CMAKE_MATCH_1},${name}")
    endif()
    string(REGEX MATCH "${field_pattern}" field "${block}")
    set(field "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "\n *[0-9A-F]+: [0-9A-F ]+\\|" lines "${block}")
    set(bytes "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^\n *[0-9A-F]+: |[ |]" "" line "${line}")
      string(APPEND bytes "${line}")
    endforeach()
    string(TOLOWER "${bytes}" bytes)
    list(APPEND found "${name} ${field} ${bytes}")
  endforeach()
  set(${sections} "${found}" PARENT_SCOPE)
endfunction()

# Sets <field> and <bytes> to those of the section <name> of <sections>,
# of readobj_sections, or fails where there is none.
function(readobj_section sections name field bytes)
  foreach(entry IN LISTS sections)
    string(REPLACE " " ";" fields "${entry}")
    list(GET fields 0 found)
    if(found STREQUAL name)
      list(GET fields 1 found_field)
      list(LENGTH fields count)
      set(data "")
      if(count GREATER 2)
        list(GET fields 2 data)
      endif()
      set(${field} "${found_field}" PARENT_SCOPE)
      set(${bytes} "${data}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no section ${name} among: ${sections}")
endfunction()

# Sets <characteristics> (in hexadecimal, after 0x) and <bytes> to those of
# section <section> of the COFF <object>, and fails where it has none.
function(coff_section object section characteristics bytes)
  execute_process(COMMAND ${MSVC_READOBJ} --sections --section-data ${object}
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[][;]" "" dump "${dump}")
  readobj_sections("${dump}" "Characteristics +\\(0x([0-9A-F]+)\\)" sections)
  readobj_section("${sections}" "${section}" flags data)
  set(${characteristics} "0x${flags}" PARENT_SCOPE)
  set(${bytes} "${data}" PARENT_SCOPE)
endfunction()

# Fails unless the COFF <object> defines <symbol> as an external symbol in
# section <section>.
function(check_coff_symbol object symbol section)
  execute_process(COMMAND ${MSVC_READOBJ} --symbols ${object} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "$" "[$]" pattern_section "${section}")
  if(NOT dump MATCHES
     "Name: ${symbol}\n *Value: 0\n *Section: ${pattern_section} [^\n]*\n[^\n]*\n[^\n]*\n *StorageClass: External")
    message(FATAL_ERROR "${object} does not define ${symbol} in ${section} as external:\n${dump}")
  endif()
endfunction()

# The definitions that clang-cl compiles by EMBED and LIST take MSVC's
# spelling of their placement: the definitions of the aligned array and of
# the array in a section of its own, as clang-cl preprocesses them, hold
# __declspec(align), #pragma section and __declspec(allocate).
function(check_msvc_placement)
  set(folder "${project}/hexinit_declared/declared_static")
  string(TOLOWER ${EXPECTED_ROUTE} route)
  foreach(entry "aligned=__declspec(align(64))" "placed=__declspec(allocate(\".hexinit_placed\"))"
                "placed=#pragma section(\".hexinit_placed\", read)")
    string(REGEX REPLACE "=.*" "" name "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" spelling "${entry}")
    # Paths that start with / would be clang-cl's options, but for -I and after --.
    execute_process(
      COMMAND ${C_COMPILER} --target=${MSVC_TRIPLE} /E "-I${folder}/include" "-I${folder}" --
              "${folder}/${name}.${route}.c" OUTPUT_VARIABLE preprocessed ERROR_VARIABLE errors COMMAND_ERROR_IS_FATAL
                                                                                         ANY)
    string(FIND "${preprocessed}" "${spelling}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "clang-cl's definition of ${name} does not take MSVC's ${spelling}:\n${preprocessed}")
    endif()
  endforeach()
endfunction()

# Reads the arrays of the MSVC ABI's objects back with llvm-readobj, where
# their sections are the route's own (OBJECT and INCBIN): the bytes with
# their 0, the size as wide as size_t, read-only sections, the alignment,
# the section asked for, and the symbols, with the _ of x86; an OBJECT's
# in COMDAT sections. The libraries of the machines that run nothing here
# are linked into a DLL by lld-link.
function(check_coff_objects)
  if(EXPECTED_ROUTE MATCHES "^(EMBED|LIST)$")
    check_msvc_placement()
    return()
  endif()
  set(prefix "")
  set(width 16)
  if(KIND STREQUAL "msvc_x86")
    set(prefix _)
    set(width 8)
  endif()
  definition_object(every_byte object)
  coff_section(${object} ".rdata$every_byte" flags bytes)
  file(READ "${data}/every_byte.bin" expected HEX)
  if(NOT bytes MATCHES "^${expected}00")
    message(FATAL_ERROR "every_byte holds ${bytes} in ${object}, not ${expected}00")
  endif()
  coff_section(${object} ".rdata$every_byte_size" size_flags size)
  string(SUBSTRING "${size}" 0 ${width} size)
  string(SUBSTRING "0001000000000000" 0 ${width} expected_size)
  if(NOT size STREQUAL expected_size)
    message(FATAL_ERROR "every_byte_size is ${size} in ${object}, not ${expected_size}")
  endif()
  # Read, never written; OBJECT's each a COMDAT, which /OPT:REF may drop.
  set(wanted "0x40000000")
  if(EXPECTED_ROUTE STREQUAL "OBJECT")
    set(wanted "0x40001000")
  endif()
  foreach(value ${flags} ${size_flags})
    math(EXPR kept "${value} & (0x80000000 | ${wanted})" OUTPUT_FORMAT HEXADECIMAL)
    if(NOT kept EQUAL wanted)
      message(FATAL_ERROR "a section of every_byte in ${object} has the characteristics ${value}")
    endif()
  endforeach()
  check_coff_symbol(${object} ${prefix}every_byte ".rdata$every_byte")
  check_coff_symbol(${object} ${prefix}every_byte_size ".rdata$every_byte_size")

  definition_object(aligned object)
  coff_section(${object} ".rdata$aligned" flags bytes)
  math(EXPR alignment "${flags} & 0xF00000" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT alignment EQUAL 0x700000)
    message(FATAL_ERROR "the array of ${object} is not aligned to 64: ${flags}")
  endif()
  definition_object(placed object)
  coff_section(${object} ".hexinit_placed" flags bytes)
  file(READ "${data}/one_byte.bin" expected HEX)
  if(NOT bytes MATCHES "^${expected}")
    message(FATAL_ERROR ".hexinit_placed holds ${bytes} in ${object}, not ${expected}")
  endif()

  if(runs_nothing)
    file(GLOB library "${project}/declared_static.lib")
    set(link ${MSVC_LINKER} /dll /noentry /nodefaultlib /machine:${MSVC_LINK_MACHINE} /include:${prefix}every_byte
             /include:${prefix}aligned /include:${prefix}placed_size "/out:${WORK}/linked.dll")
    run(${link} ${library})
    # /OPT:REF, lld-link's default for a DLL, drops the size that nothing uses.
    if(EXPECTED_ROUTE STREQUAL "OBJECT")
      execute_process(
        COMMAND ${MSVC_LINKER} /dll /noentry /nodefaultlib /machine:${MSVC_LINK_MACHINE} /include:${prefix}every_byte
                /verbose "/out:${WORK}/unused_size.dll" ${library} OUTPUT_VARIABLE output
        ERROR_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
      if(NOT output MATCHES "Discarded ${prefix}every_byte_size")
        message(FATAL_ERROR "lld-link kept every_byte_size, which nothing uses:\n${output}")
      endif()
    endif()
    # A second definition of an array is a link error, not a silent pick.
    if(EXPECTED_ROUTE STREQUAL "OBJECT")
      definition_object(every_byte object)
      file(COPY_FILE ${object} ${WORK}/every_byte_again.obj)
      execute_process(
        COMMAND ${link} ${object} ${WORK}/every_byte_again.obj
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output
        RESULT_VARIABLE result)
      if(result EQUAL 0 OR NOT output MATCHES "duplicate symbol: ${prefix}every_byte")
        message(FATAL_ERROR "a second every_byte was linked without a duplicate symbol error:\n${output}")
      endif()
    endif()
  endif()
endfunction()

function(step_build)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SOURCE}/tests/roundtrip/data DESTINATION ${WORK})
  file(RENAME ${WORK}/data ${data})
  # Paths that the assembler's and C's strings must escape: quotation
  # marks, and a trigraph of ISO C (??/ is a backslash under -std=c99).
  file(COPY ${data}/thirteen_bytes.bin DESTINATION "${data}/odd \"name\"??")
  file(COPY ${data}/thirteen_bytes.bin DESTINATION "${data}/odd name")
  if(MODE STREQUAL "installed")
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
  endif()
  if(NOT KIND STREQUAL "native")
    write_toolchain(${WORK}/toolchain.cmake)
  endif()
  if(KIND MATCHES "^msvc")
    # x86's functions of kernel32 are __stdcall, named with their
    # arguments' bytes, which the DLL's own names drop (-k).
    set(functions GetStdHandle WriteFile ExitProcess)
    set(kill "")
    if(KIND STREQUAL "msvc_x86")
      set(functions GetStdHandle@4 WriteFile@20 ExitProcess@4)
      set(kill -k)
    endif()
    list(JOIN functions "\n" functions)
    file(WRITE ${WORK}/kernel32.def "LIBRARY kernel32.dll\nEXPORTS\n${functions}\n")
    run(${MSVC_DLLTOOL} -m ${MSVC_DLLTOOL_MACHINE} ${kill} -d ${WORK}/kernel32.def -l ${MSVC_KERNEL32})
  endif()
  configure(log result)
  message("${log}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured")
  endif()
  check_announcements("${log}")
  build_project(${project} build_log)
  string(REGEX MATCHALL "Making made.bin" made "${build_log}")
  list(LENGTH made count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the rule that makes made.bin ran ${count} times:\n${build_log}")
  endif()
  # Make runs a rule in each target whose build holds it, at once with -j,
  # which a build may not show: one target's build must hold it.
  file(GLOB builds "${project}/CMakeFiles/*/build.make")
  set(holders "")
  foreach(build IN LISTS builds)
    file(STRINGS "${build}" rules REGEX "^made[.]bin:")
    if(rules)
      list(APPEND holders "${build}")
    endif()
  endforeach()
  list(LENGTH holders count)
  if(generator STREQUAL "Unix Makefiles" AND NOT count EQUAL 1)
    message(FATAL_ERROR "the builds of ${count} targets hold the rule that makes made.bin: ${holders}")
  endif()
  check_objects()
  check_installed_written_object()
  check_cxx_definitions()
  check_iso_lists()
  check_module_exports()
  check_dll_imports()
  run_programs()
  # Only a list needs hexinit's program.
  file(GLOB_RECURSE programs "${project}/hexinit/hexinit" "${project}/hexinit/*/hexinit")
  if(MODE STREQUAL "subdirectory" AND NOT EXPECTED_ROUTE STREQUAL "LIST" AND programs)
    message(FATAL_ERROR "hexinit's program was built, which no array needs: ${programs}")
  endif()
endfunction()

# A changed input compiles the object of its array again, and nothing else;
# configured again and built after that, the project does nothing.
function(step_changed_input)
  file(WRITE ${data}/one_byte.bin "Z")
  build_project(${project} rebuild)
  string(REGEX MATCHALL "Building C(XX)? object [^\n]+" compiled "${rebuild}")
  set(changed "declared_static[.]placed[.]hexinit")
  # OBJECT's objects are written, not compiled.
  if(EXPECTED_ROUTE STREQUAL "OBJECT")
    string(REGEX MATCHALL "Writing [^\n]+ as the COFF object [^\n]+" written "${rebuild}")
    list(APPEND compiled ${written})
    set(changed "as the COFF object hexinit_declared/declared_static/placed[.]obj")
  endif()
  if(NOT compiled MATCHES "${changed}" OR compiled MATCHES ";")
    message(FATAL_ERROR "not the changed array's object alone was made again:\n${rebuild}")
  endif()
  check_objects()
  run_programs()
  configure(log result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured again:\n${log}")
  endif()
  build_nothing(${project} "Building|Linking|Listing|Writing")
endfunction()

# The .incbin source of an array with its 0, as written for this build,
# compiled by clang for other object formats: 32-bit Windows (COFF,
# symbols with _ and a 4-byte size, and a DLL's exports for each of its
# linkers) and macOS (Mach-O, symbols with _ and one __TEXT,__const
# section for the array and its size).
function(step_other_formats)
  find_program(llvm_nm NAMES llvm-nm-19 llvm-nm)
  find_program(llvm_objcopy NAMES llvm-objcopy-19 llvm-objcopy)
  find_program(objcopy objcopy)
  if(NOT llvm_nm OR NOT llvm_objcopy OR NOT objcopy)
    message("hexinit test skipped: llvm-nm, llvm-objcopy or objcopy is not installed")
    return()
  endif()
  file(GLOB_RECURSE source "${project}/hexinit_declared/declared_static/every_byte.incbin.c")
  file(READ "${data}/every_byte.bin" bytes HEX)
  set(coff_section ".rdata$every_byte_size")
  set(coff_expected 00010000)
  set(macho_section "__TEXT,__const")
  # The 0, 7 bytes that align the size, and the size.
  set(macho_expected "${bytes}00000000000000000001000000000000")
  foreach(entry i686-w64-mingw32=coff x86_64-apple-darwin=macho arm64-apple-macos=macho)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 triple)
    list(GET entry 1 format)
    set(object "${WORK}/${triple}.o")
    run(${C_COMPILER} --target=${triple} -w -fdata-sections -c ${source} -o ${object})
    execute_process(COMMAND ${llvm_nm} ${object} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    if(NOT symbols MATCHES " _every_byte
" OR NOT symbols MATCHES " _every_byte_size
")
      message(FATAL_ERROR "${triple}: the symbols are not _every_byte and _every_byte_size:
${symbols}")
    endif()
    set(section "${${format}_section}")
    set(dump "${WORK}/${triple}.section")
    if(format STREQUAL "coff")
      run(${objcopy} -O binary "--only-section=${section}" ${object} ${dump})
    else()
      run(${llvm_objcopy} "--dump-section=${section}=${dump}" ${object} ${WORK}/${triple}.copy.o)
    endif()
    file(READ ${dump} found HEX)
    if(NOT found STREQUAL "${${format}_expected}")
      message(FATAL_ERROR "${triple}: ${section} holds ${found}, not ${${format}_expected}")
    endif()
  endforeach()
  # The shared library's exports, for 32-bit Windows: by the symbol's name
  # for link.exe and lld-link, by the C name for MinGW's ld, which puts the
  # _ itself.
  file(GLOB_RECURSE source "${project}/hexinit_declared/declared_shared/shared_jpeg.incbin.c")
  foreach(entry i686-pc-windows-msvc=_shared_jpeg i686-w64-mingw32=shared_jpeg)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 triple)
    list(GET entry 1 exported)
    set(object "${WORK}/${triple}.shared.o")
    run(${C_COMPILER} --target=${triple} -w -c ${source} -o ${object})
    run(${llvm_objcopy} --dump-section=.drectve=${WORK}/${triple}.drectve ${object} ${WORK}/${triple}.copy.o)
    file(READ ${WORK}/${triple}.drectve directives)
    foreach(symbol ${exported} ${exported}_size)
      string(FIND "${directives}" " -export:\"${symbol}\",data" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${triple}: the directives do not export ${symbol}: ${directives}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Makes <program> newer than what it made, builds the project again, and
# fails unless the build shows <made> (a regular expression) once for each
# of the files <made_files> (a glob below hexinit_declared/), of which there
# is one at least.
function(check_each_made_again program made made_files)
  # The file system's times may be coarse: the program is made newer than
  # any file it made by more than their step.
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  file(TOUCH ${program})
  build_project(${project} rebuild)
  string(REGEX MATCHALL "${made}" lines "${rebuild}")
  list(LENGTH lines count)
  file(GLOB_RECURSE files "${project}/hexinit_declared/${made_files}")
  list(LENGTH files expected)
  if(expected EQUAL 0 OR NOT count EQUAL expected)
    message(FATAL_ERROR "${count} of ${expected} ${made_files} were made again by the newer ${program}:\n${rebuild}")
  endif()
endfunction()

# A newer hexinit lists each array again.
function(step_rebuilt_hexinit)
  file(GLOB_RECURSE program "${project}/hexinit/hexinit")
  check_each_made_again("${program}" "Listing [^\n]+" *.inc)
  run_programs()
endfunction()

# A newer hexinit_coff writes each OBJECT's object again: the one built
# for the build machine in a subdirectory's build, or the installed one.
function(step_rebuilt_coff_writer)
  file(GLOB program "${project}/hexinit-build-machine/bin/hexinit_coff" "${WORK}/prefix/libexec/hexinit/hexinit_coff")
  if(NOT program)
    message(FATAL_ERROR "no hexinit_coff was built or installed for ${project}")
  endif()
  check_each_made_again("${program}" "Writing [^\n]+ as the COFF object" *.obj)
endfunction()

# The definitions are compiled as position independent as their targets
# are, with a toolchain whose flags make code that is not (-fno-pic): a
# shared library's and a module's, whose code CMake makes position
# independent, and a static library's of its own -fPIE, which the
# definitions take as they take its ABI options.
function(step_position_independent)
  configure(log result -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "-DCMAKE_C_FLAGS=-fno-pic" "-DCMAKE_CXX_FLAGS=-fno-pic"
            -DDECLARED_PIE=ON)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured with -fno-pic:\n${log}")
  endif()
  file(READ ${project}/compile_commands.json commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(entry "declared_shared=-fPIC" "declared_plugin=-fPIC" "declared_static=-fPIE")
    string(REGEX REPLACE "=.*" "" target "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" option "${entry}")
    set(definitions 0)
    foreach(i RANGE ${last})
      string(JSON file GET "${commands}" ${i} file)
      string(JSON command GET "${commands}" ${i} command)
      if(file MATCHES "/hexinit_declared/${target}/[^/]+[.](incbin|embed|list)[.]c(pp)?$")
        math(EXPR definitions "${definitions} + 1")
        if(NOT command MATCHES " ${option} ")
          message(FATAL_ERROR "a definition of ${target} is compiled without ${option}: ${command}")
        endif()
      endif()
    endforeach()
    if(definitions EQUAL 0)
      message(FATAL_ERROR "no definition of ${target} is compiled:\n${commands}")
    endif()
  endforeach()
  configure(log result -DCMAKE_EXPORT_COMPILE_COMMANDS=OFF -DDECLARED_PIE=OFF)
endfunction()

# The COFF object that ROUTE OBJECT writes for the object library's array
# is installed as written, for the library's exported consumers to link.
function(check_installed_written_object)
  if(NOT EXPECTED_ROUTE STREQUAL "OBJECT")
    return()
  endif()
  set(prefix "${WORK}/object prefix")
  file(REMOVE_RECURSE "${prefix}")
  run(${CMAKE_COMMAND} --install ${project} --prefix "${prefix}")
  set(written "${project}/hexinit_declared/declared_object/two_aligned.obj")
  file(GLOB_RECURSE installed "${prefix}/*/hexinit_arrays/declared_object/two_aligned.obj")
  if(NOT installed)
    message(FATAL_ERROR "the object written for declared_object's array was not installed in ${prefix}")
  endif()
  file(SHA256 "${written}" written_hash)
  file(SHA256 "${installed}" installed_hash)
  if(NOT installed_hash STREQUAL written_hash)
    message(FATAL_ERROR "${installed} is not the object written as ${written}")
  endif()
  file(REMOVE_RECURSE "${prefix}")
endfunction()

# The static and shared libraries and the object library, installed and
# exported with their headers, used by another project through
# find_package: its program compares their arrays with the files. An array of that project that has
# the NAME of an installed library's is refused.
function(step_installed_library)
  set(prefix "${WORK}/library prefix")
  set(consumer "${WORK}/consumer build")
  file(REMOVE_RECURSE "${prefix}" "${consumer}")
  install_with_headers(${project} "${prefix}" every_byte.h aligned.h static_library.h shared_jpeg.h shared_library.h
                       two_aligned.h)
  set(options -G "${generator}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${C_COMPILER}
              "-DCMAKE_PREFIX_PATH=${prefix}" -Dhexinit_DIR=${WORK}/prefix/lib/cmake/hexinit)
  run(${CMAKE_COMMAND} -S ${SOURCE}/tests/declared_array/consumer -B ${consumer} ${options})
  build_project(${consumer} log)
  run(${consumer}/declared_consumer ${data})
  build_nothing(${consumer} "Building|Linking")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/declared_array/consumer -B ${consumer} -DCONSUMER_SAME_NAME=ON
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log
    RESULT_VARIABLE result)
  string(REGEX REPLACE "\n *" " " message "${log}")
  set(expected "hexinit_add_declared_array: declared_consumer and declared::declared_static both define every_byte")
  if(result EQUAL 0 OR NOT message MATCHES "${expected}")
    message(FATAL_ERROR "an array named as an installed library's was not refused:\n${log}")
  endif()
  # An object library that no target of the project links installs its
  # array's object all the same: the build makes it.
  configure(log result -DDECLARED_PROGRAMS=OFF)
  run(${CMAKE_COMMAND} --build ${project} --target clean)
  build_project(${project} log)
  file(REMOVE_RECURSE "${prefix}")
  run(${CMAKE_COMMAND} --install ${project} --prefix ${prefix})
  file(GLOB_RECURSE installed "${prefix}/*/hexinit_arrays/declared_object/two_aligned.*.o")
  if(NOT installed)
    message(FATAL_ERROR "the object of declared_object's array was not installed")
  endif()
  configure(log result -DDECLARED_PROGRAMS=ON)
endfunction()

# gcc's -Wtraditional warns about the .incbin source, which a parent's
# -Werror must not turn into LIST: the probe is made again with such flags.
# (The compiler's own checks, which are cached, would fail with them.)
function(step_warning_probe)
  configure(log result "-DCMAKE_C_FLAGS=-Wtraditional -Werror" -UHEXINIT_C_COMPILER_INCBINS)
  if(NOT result EQUAL 0 OR NOT log MATCHES "hexinit_add_declared_array: declared_static: every_byte: INCBIN [(]AUTO:")
    message(FATAL_ERROR "C flags that warn about the .incbin source stopped INCBIN:\n${log}")
  endif()
  configure(log result -UHEXINIT_C_COMPILER_INCBINS)
endfunction()

# A program built for 32-bit x86 by its own -m32, and one by the -m32 of a
# library it links, get their arrays, which must be built 32-bit too;
# skipped without a 32-bit C library.
function(step_m32)
  file(WRITE ${WORK}/m32.c "int main(void) { return 0; }\n")
  execute_process(COMMAND ${C_COMPILER} -m32 ${WORK}/m32.c -o ${WORK}/m32 RESULT_VARIABLE result OUTPUT_QUIET
                                                                                                 ERROR_QUIET)
  if(NOT result EQUAL 0)
    message("hexinit test skipped: ${C_COMPILER} -m32 links no program: no 32-bit C library is installed")
    return()
  endif()
  configure(log result -DDECLARED_M32=ON)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the project could not be configured with the 32-bit program:\n${log}")
  endif()
  build_project(${project} log)
  set(programs declared_check_m32 declared_check_m32_passed)
  if(C_COMPILER MATCHES "clang")
    list(APPEND programs declared_check_m32_target)
  endif()
  foreach(name IN LISTS programs)
    file(GLOB_RECURSE program "${project}/${name}" "${project}/*/${name}")
    if(NOT program)
      message(FATAL_ERROR "${name} was not built")
    endif()
    run(${program} ${data})
  endforeach()
  build_nothing(${project} "Building|Linking|Listing")
  configure(log result -DDECLARED_M32=OFF)
endfunction()

# Each mistaken call, as refusals.cmake makes it, and the message it must
# stop the configuration with (a . for a semicolon, which lists split).
set(call "hexinit_add_declared_array\\(declared_static\\): ")
set(
  refusals
  "not_identifier=${call}NAME \"2fast\" is not a C identifier: give a NAME of letters, digits and _"
  "name_taken=${call}NAME \"every_byte\" defines every_byte, which declared_static already has: give the array a NAME of its own"
  "size_taken=${call}NAME \"every_byte_size\" defines every_byte_size, which declared_static already has"
  "alignment_three=${call}ALIGNMENT \"3\" is not a power of two"
  "alignment_zero=${call}ALIGNMENT \"0\" is not a power of two"
  "alignment_word=${call}ALIGNMENT \"page\" is not a power of two"
  "alignment_too_large=${call}ALIGNMENT \"536870912\" is not a power of two \\(1 to 268435456\\)"
  "element_type=${call}ELEMENT_TYPE is unsigned char or char, not \"int\""
  "element_type_signed=${call}ELEMENT_TYPE is unsigned char or char, not \"signed char\""
  "element_type_char16=${call}ELEMENT_TYPE is unsigned char or char, not \"char16_t\""
  "keyword_c=${call}NAME \"int\" is a keyword of C or C\\+\\+"
  "keyword_cxx=${call}NAME \"class\" is a keyword of C or C\\+\\+"
  "keyword_new=${call}NAME \"new\" is a keyword of C or C\\+\\+"
  "stddef_name=${call}NAME \"size_t\" is a keyword of C or C\\+\\+, or a name that <stddef.h> declares"
  "input_generator_expression=${call}INPUT [$]<TARGET_FILE:declared_static> is a generator expression"
  "input_semicolon=${call}INPUT \".+/one.byte.bin\" has a semicolon"
  "name_through_interface=hexinit_add_declared_array: declared_static and declared_other both define every_byte, and declared_check_c links both"
  "name_through_link_only=hexinit_add_declared_array: declared_linker and declared_static both define every_byte, and declared_linker links both"
  "name_in_module=hexinit_add_declared_array: declared_module and declared_static both define every_byte, and declared_module links both"
  "route=${call}ROUTE is AUTO, OBJECT, INCBIN, EMBED or LIST, not \"SIDEWAYS\""
  "object_alignment=${call}ALIGNMENT 16384 is more than a COFF object's section can ask for \\(ROUTE OBJECT writes COFF objects, which align to 8192 at most\\): give ALIGNMENT 8192 or less"
  "incbin_not_built=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: ROUTE INCBIN, but the C compiler, GNU [0-9.]+, does not build the .incbin source for Linux \\(HEXINIT_C_COMPILER_INCBINS is off\\): use ROUTE AUTO"
  "object_not_windows=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: ROUTE OBJECT writes COFF objects, for Windows targets only, not for Linux"
  "object_largest_alignment=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: ROUTE OBJECT writes COFF objects, for Windows targets only, not for Linux"
  "embed_not_taken=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: ROUTE EMBED, but the C compiler, GNU [0-9.]+, does not take #embed"
  "embed_quoted=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: ROUTE EMBED, but the INPUT .+/quote\".bin has a quotation mark"
  "unknown_option=${call}\"NUL\" is not one of its arguments: check the spelling against its usage: hexinit_add_declared_array\\(<target> NAME"
  "unknown_options=${call}\"NUL\", \"TERMINATED\" and \"SECTOR\" are not among its arguments: check the spelling"
  "input_backslash=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: the INPUT .+/back/slash.bin does not exist, and no rule of the build makes it \\(CMake reads each backslash of .+ as a folder's separator"
  "no_input=${call}NAME and INPUT are both needed. usage: hexinit_add_declared_array\\(<target> NAME"
  "input_twice=${call}INPUT is given 2 times. give it once"
  "header_without_value=${call}HEADER is given without a value. usage: hexinit_add_declared_array"
  "name_in_two_libraries=hexinit_add_declared_array: declared_static and declared_shared both define every_byte, and declared_check_c links both.+: give them NAMEs of their own, in hexinit_add_declared_array\\(declared_static NAME every_byte\\) in .+/CMakeLists.txt, and hexinit_add_declared_array\\(declared_shared NAME every_byte\\) in .+/refusals.cmake"
  "size_named_before=${call}NAME \"b\" defines b_size, which declared_static already has"
  "header_taken=${call}HEADER \"every_byte.h\" is already written for another array of declared_static: give each array and table of a target a HEADER of its own"
  "header_outside=${call}HEADER \"../a.h\" is not a relative path inside the include folder: give one without [.][.]"
  "header_climbs_out=${call}HEADER \"sub/../../a.h\" is not a relative path inside the include folder"
  "header_absolute=${call}HEADER \".+/a.h\" is not a relative path inside the include folder"
  "section=${call}SECTION \"my section\" is not a section name"
  "missing_input=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: the INPUT .+/one_bite.bin does not exist"
  "input_folder=hexinit_add_declared_array\\(declared_static\\), called in [^:]+: the INPUT .+/input files is a folder: give a file"
  "no_target=hexinit_add_declared_array\\(declared_nothing\\): there is no target \"declared_nothing\""
  "interface_target=hexinit_add_declared_array\\(declared_interface\\): declared_interface is a target of type INTERFACE_LIBRARY, which compiles nothing"
)

# The mistakes of a target's object format, and the calls like them that
# are taken: COFF's (every route of the MSVC ABI) and Mach-O's.
set(coff_refusals "")
set(coff_taken "")
foreach(route auto object incbin embed list)
  list(
    APPEND
    coff_refusals
    "coff_alignment_${route}=${call}ALIGNMENT 16384 is more than a COFF object's section can ask for \\(the objects for Windows are COFF by every route, which align to 8192 at most\\): give ALIGNMENT 8192 or less"
  )
  list(APPEND coff_taken coff_largest_alignment_${route})
endforeach()
set(
  macho_refusals
  "macho_section=${call}SECTION \"__hexinit\" is not a Mach-O section name: give it with its segment, as \"__DATA,__hexinit\""
)
set(macho_taken macho_segment_section)

function(step_refusals)
  file(WRITE "${data}/quote\".bin" "\"")
  set(taken_calls alignment_largest keyword_in_path alias_and_name headers_set_holds_build headers_set_private)
  if(KIND MATCHES "^msvc")
    set(refusals "${coff_refusals}")
    set(taken_calls ${coff_taken})
  elseif(KIND MATCHES "^apple")
    set(refusals "${macho_refusals}")
    set(taken_calls ${macho_taken})
  endif()
  foreach(entry IN LISTS refusals)
    string(REGEX REPLACE "=.*" "" refusal "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" pattern "${entry}")
    configure(log result -DDECLARED_REFUSAL=${refusal})
    string(REGEX REPLACE "\n *" " " message "${log}")
    if(result EQUAL 0 OR NOT message MATCHES "${pattern}")
      message(FATAL_ERROR "the mistake ${refusal} was not refused as \"${pattern}\":\n${log}")
    endif()
  endforeach()
  # Calls like the refused ones that are no mistakes are taken: the largest
  # alignment, an INPUT whose path holds a keyword, a library linked by its
  # name and by an alias, and libraries whose HEADERS file set cannot take
  # the arrays' headers.
  file(WRITE "${data}/NAME.bin" "N")
  foreach(taken IN LISTS taken_calls)
    configure(log result -DDECLARED_REFUSAL=${taken})
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the call ${taken}, which is no mistake, was refused:\n${log}")
    endif()
  endforeach()
endfunction()

set(generator "Unix Makefiles")
if(GENERATOR)
  set(generator "${GENERATOR}")
endif()
# The target's root, for a cross compiler: the folder named after the
# compiler's prefix beside the compiler's own folder, as Debian installs them.
if(C_COMPILER)
  get_filename_component(compiler_name ${C_COMPILER} NAME)
  get_filename_component(compiler_folder ${C_COMPILER} DIRECTORY)
  string(REGEX REPLACE "-gcc$" "" triple ${compiler_name})
  get_filename_component(root ${compiler_folder}/../${triple} ABSOLUTE)
endif()
cmake_language(CALL step_${STEP})
