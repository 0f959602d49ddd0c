# The embedding round trip, through an installed package and through
# add_subdirectory, each check a test of its own: with the default
# compilers, and with clang 19 where it is installed, whose C #embed AUTO
# must take, and whose C++ AUTO must not (it refuses #embed in a
# std::initializer_list or std::vector). gcc 12 has no #embed: paired with
# clang 19, AUTO must list for gcc's language.
find_program(HEXINIT_CLANG_19 clang-19)
find_program(HEXINIT_CLANGXX_19 clang++-19)
find_program(HEXINIT_GCC_12 gcc-12)
find_program(HEXINIT_GXX_12 g++-12)
set(roundtrip_runs default)
if(HEXINIT_CLANG_19 AND HEXINIT_CLANGXX_19)
  list(APPEND roundtrip_runs clang19)
endif()
set(roundtrip_default_options "")
set(roundtrip_clang19_options -DC_COMPILER=${HEXINIT_CLANG_19} -DCXX_COMPILER=${HEXINIT_CLANGXX_19}
                              -DEXPECTED_C_ROUTE=EMBED -DEXPECTED_CXX_ROUTE=LIST)
set(roundtrip_clang19_steps "")
if(HEXINIT_GCC_12 AND HEXINIT_GXX_12)
  list(APPEND roundtrip_clang19_options -DNO_EMBED_C_COMPILER=${HEXINIT_GCC_12}
       -DNO_EMBED_CXX_COMPILER=${HEXINIT_GXX_12})
  list(APPEND roundtrip_clang19_steps mixed_compilers reconfigured_without_embed)
endif()
# The steps after build work in its folder, one at a time, in this order;
# mixed_compilers configures projects of its own, beside that chain.
set(roundtrip_installed_steps build changed_input)
set(roundtrip_subdirectory_steps build changed_input rebuilt_hexinit)
set(roundtrip_own_projects mixed_compilers)
foreach(run ${roundtrip_runs})
  # The calls that must be refused, each configured alone; with other
  # compilers, those that probe them.
  set(name roundtrip.refused_calls)
  set(cases "")
  if(NOT run STREQUAL "default")
    string(APPEND name .${run})
    set(cases -DREFUSED_CASES=^embed_)
  endif()
  add_test(
    NAME ${name}
    COMMAND
      ${CMAKE_COMMAND} -DSTEP=refused_calls -DMODE=installed -DSOURCE=${PROJECT_SOURCE_DIR}
      -DBUILD=${PROJECT_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name} ${roundtrip_${run}_options} ${cases} -P
      ${CMAKE_CURRENT_SOURCE_DIR}/roundtrip/run_roundtrip.cmake)
  set_tests_properties(${name} PROPERTIES LABELS roundtrip TIMEOUT 600 ${test_properties})
  foreach(mode installed subdirectory)
    set(scenario roundtrip.${mode})
    if(NOT run STREQUAL "default")
      string(APPEND scenario .${run})
    endif()
    set(after "")
    foreach(step ${roundtrip_${mode}_steps} ${roundtrip_${run}_steps})
      set(name ${scenario}.${step})
      set(own_project OFF)
      set(work ${CMAKE_CURRENT_BINARY_DIR}/${scenario})
      if(step IN_LIST roundtrip_own_projects)
        set(own_project ON)
        set(work ${CMAKE_CURRENT_BINARY_DIR}/${name})
      endif()
      add_test(
        NAME ${name}
        COMMAND
          ${CMAKE_COMMAND} -DSTEP=${step} -DMODE=${mode} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${PROJECT_BINARY_DIR}
          -DWORK=${work} ${roundtrip_${run}_options} -P ${CMAKE_CURRENT_SOURCE_DIR}/roundtrip/run_roundtrip.cmake)
      set_tests_properties(${name} PROPERTIES LABELS roundtrip TIMEOUT 600 ${test_properties})
      if(own_project)
        hexinit_chain_cost(${name} 1)
      elseif(step STREQUAL "build")
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${scenario} FIXTURES_SETUP ${scenario})
        set(chain ${roundtrip_${mode}_steps} ${roundtrip_${run}_steps})
        list(REMOVE_ITEM chain ${roundtrip_own_projects})
        list(LENGTH chain length)
        hexinit_chain_cost(${name} ${length})
        set(after ${name})
      else()
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${scenario} DEPENDS ${after} FIXTURES_REQUIRED
                                                "temporary_folder;${scenario}")
        set(after ${name})
      endif()
    endforeach()
  endforeach()
endforeach()
