# The tests of hexinit-embed (label embed): the one-home check, which
# compares what the CMake functions write with what the program writes for
# the same calls, by each route; its refusals, a table; and parent projects
# of other build systems that embed with it. The compilers that the
# file table's tests find are found there.
set(embed_program $<TARGET_FILE:hexinit-embed>)
foreach(route INCBIN EMBED LIST OBJECT)
  string(TOLOWER ${route} name)
  # EMBED needs a C compiler that takes #embed.
  set(compiler ${HEXINIT_GCC_12})
  if(route STREQUAL "EMBED")
    set(compiler ${HEXINIT_CLANG_19})
  endif()
  add_test(NAME embed.one_home.${name}
    COMMAND ${CMAKE_COMMAND} -DROUTE=${route} -DEMBED=${embed_program} -DHEXINIT=$<TARGET_FILE:hexinit>
            -DCOFF=$<TARGET_FILE:hexinit_coff> -DSOURCE=${PROJECT_SOURCE_DIR}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.one_home.${name} "-DC_COMPILER=${compiler}"
            -P ${CMAKE_CURRENT_LIST_DIR}/run_one_home.cmake)
  set_tests_properties(embed.one_home.${name} PROPERTIES LABELS embed
    SKIP_REGULAR_EXPRESSION "hexinit test skipped: ")
endforeach()
add_test(NAME embed.refusals
  COMMAND ${CMAKE_COMMAND} -DEMBED=${embed_program} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embed.refusals
          -P ${CMAKE_CURRENT_LIST_DIR}/refusals.cmake)
set_tests_properties(embed.refusals PROPERTIES LABELS embed)
