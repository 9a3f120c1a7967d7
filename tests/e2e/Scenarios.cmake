# The end-to-end scenarios against a program the harness cannot be built
# beside: a cross build's (the Windows builds under Wine, the arm64 build
# under qemu). The harness drives X and so is a program of the build
# machine: it comes from the native build (linux preset).
set(RULER_E2E_HARNESS "${PROJECT_SOURCE_DIR}/build/linux/tests/e2e/ruler_e2e"
    CACHE FILEPATH "The end-to-end harness from the native build")

# register_e2e_scenarios(PREFIX TARGET_NAME TEST_LIST VAR [SHARD INDEX COUNT]
#                        ARGS harness-arguments...)
#
# One CTest test per scenario, PREFIX.Suite.Name, named from the sources
# (the harness cannot be asked at build time: it is not built here); a
# parametrized scenario is one test with all its cases. ARGS are the
# harness's arguments naming the program, after --target-name (see
# harness/Target.h). SHARD registers only every COUNT-th scenario, from the
# INDEX-th (from 0): scenarios that share something one at a time can be
# dealt to COUNT copies of it. The tests' names are left in VAR.
function(register_e2e_scenarios prefix target_name)
  cmake_parse_arguments(arg "" "TEST_LIST" "ARGS;SHARD" ${ARGN})
  set(shard_index 0)
  set(shard_count 1)
  if(arg_SHARD)
    list(GET arg_SHARD 0 shard_index)
    list(GET arg_SHARD 1 shard_count)
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/tests/e2e/RulerE2ETest.cpp scenarios
       REGEX "^TEST_[FP]\\([A-Za-z0-9_]+, [A-Za-z0-9_]+\\)")
  if(NOT scenarios)
    message(FATAL_ERROR "no end-to-end scenarios found in tests/e2e/RulerE2ETest.cpp")
  endif()
  set(position -1)
  foreach(line IN LISTS scenarios)
    math(EXPR position "${position} + 1")
    math(EXPR dealt "${position} % ${shard_count}")
    if(NOT dealt EQUAL shard_index)
      continue()
    endif()
    string(REGEX REPLACE "^TEST_([FP])\\(([A-Za-z0-9_]+), ([A-Za-z0-9_]+)\\).*" "\\1;\\2;\\3" parts "${line}")
    list(GET parts 0 kind)
    list(GET parts 1 suite)
    list(GET parts 2 name)
    if(kind STREQUAL "P")
      set(filter "*/${suite}.${name}/*")
    else()
      set(filter "${suite}.${name}")
    endif()
    add_test(NAME ${prefix}.${suite}.${name}
      COMMAND ${RULER_E2E_HARNESS} --gtest_filter=${filter} --target-name=${target_name} ${arg_ARGS})
    list(APPEND added ${prefix}.${suite}.${name})
  endforeach()
  set(${arg_TEST_LIST} ${added} PARENT_SCOPE)
endfunction()
