# Registers the GoogleTest tests of a test program with CTest. A native build
# asks the program for its list; a cross build cannot run it at build time
# (under Wine, a fresh prefix alone takes longer than any sane discovery
# timeout) and reads the test names from the sources instead.
#
#   register_gtests(target [SOURCES extra sources with tests] [ENVIRONMENT VAR=value...])
function(register_gtests target)
  cmake_parse_arguments(arg "" "" "SOURCES;ENVIRONMENT" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    get_target_property(sources ${target} SOURCES)
    gtest_add_tests(TARGET ${target} SOURCES ${sources} ${arg_SOURCES} TEST_LIST added)
    if(arg_ENVIRONMENT)
      set_tests_properties(${added} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
  else()
    # NO_PRETTY_VALUES: parameters such as surface factories print as raw
    # bytes, which would make unstable test names.
    gtest_discover_tests(${target} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()
