# Strict warnings for the project's own code, and nothing else's.
#
# Every target defined under ruler/, ui/, app/, tests/ and bench/ gets the
# flags below. Third-party code built here (GoogleTest's and Google
# Benchmark's sources in the cross builds) keeps its own flags, and the
# headers of installed libraries come in as system headers, whose warnings
# the compilers do not report.
#
# Warnings are errors where the code is worked on (RULER_WARNINGS_AS_ERRORS,
# which the development presets and tools/test turn on), and only warnings
# where it is built to be used (a plain configure, the release presets,
# tools/run, tools/package): a newer compiler's new warning must not stop a
# user's or a distribution's build of a release.
#
# Call ruler_apply_warnings() once, at the end of the top-level
# CMakeLists.txt, when every target exists.

set(RULER_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion)

# Directories of the program itself.
set(RULER_STRICT_DIRS ruler ui app)
# Directories of the project's tests and benchmarks.
set(RULER_WARNED_DIRS tests bench)
option(RULER_WARNINGS_AS_ERRORS "Treat the project's own warnings as errors" OFF)

function(_ruler_top_dir source_dir out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${source_dir}")
  string(REGEX REPLACE "/.*" "" top "${rel}")
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(_ruler_warn_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    _ruler_top_dir("${source_dir}" top)
    if(top IN_LIST RULER_STRICT_DIRS)
      target_compile_options(${target} PRIVATE ${RULER_WARNING_FLAGS})
      if(RULER_WARNINGS_AS_ERRORS)
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
      endif()
    elseif(top IN_LIST RULER_WARNED_DIRS)
      target_compile_options(${target} PRIVATE ${RULER_WARNING_FLAGS})
      # Clang's -Wconversion also covers sign conversions, which GCC's leaves
      # out in C++; the tests index pixel vectors with int coordinates
      # throughout. The program itself is clean of them with either.
      if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wno-sign-conversion)
      endif()
      if(RULER_WARNINGS_AS_ERRORS)
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _ruler_warn_directory("${subdir}")
  endforeach()
endfunction()

function(ruler_apply_warnings)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(WARNING "no warning flags known for ${CMAKE_CXX_COMPILER_ID}")
    return()
  endif()
  _ruler_warn_directory("${PROJECT_SOURCE_DIR}")
endfunction()
