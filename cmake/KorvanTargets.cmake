# Shared helpers for every target of the project.

# Warnings policy for our own code: strict, and errors.
function(korvan_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wno-unused-parameter -Wno-missing-field-initializers)
  # g++ 12 reports false -Wrestrict overlaps inside std::string at -O2/-O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# korvan_add_test(NAME n SOURCES ... [LIBS ...] [LABELS unit|gui|gl|e2e] [ENV k=v ...]
#                 [DEPENDS target ...] [XSCREEN])
# One test executable, registered with CTest under the given labels.
# gui tests default to Qt's offscreen platform unless ENV says otherwise.
# DEPENDS: targets the test loads at run time (module and picture libraries).
# XSCREEN: the test needs the real X server that test.sh starts (xcb platform).
# Such tests share one screen, so they run one at a time; libxkbcommon (loaded
# by Qt's xcb plugin) hands strndup strings without a terminator, which strict
# string checks take for an overflow, so those checks are off for them.
function(korvan_add_test)
  cmake_parse_arguments(T "XSCREEN" "NAME" "SOURCES;LIBS;LABELS;ENV;DEPENDS" ${ARGN})
  if(NOT KORVAN_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  korvan_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  set(env "KORVAN_AUDIO=null" "KORVAN_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
          "KORVAN_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots" ${T_ENV})
  if(T_XSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=xcb"
                    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0")
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK x_screen)
  elseif("gui" IN_LIST T_LABELS AND NOT T_ENV MATCHES "QT_QPA_PLATFORM")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  foreach(dep ${T_DEPENDS})
    if(TARGET ${dep})
      add_dependencies(${T_NAME} ${dep})
    endif()
  endforeach()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TIMEOUT 600)
endfunction()

# korvan_add_bench(NAME n SOURCES ... [LIBS ...])
function(korvan_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT KORVAN_BENCH)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  korvan_warnings(${B_NAME})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
