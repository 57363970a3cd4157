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
  # In a batch every file but the batch's own is taken for a header, so GCC
  # would warn of each class with a member from an anonymous namespace.
  if(KORVAN_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# korvan_add_test(NAME n SOURCES ... [LIBS ...] [LABELS unit|gui|gl|e2e] [ENV k=v ...]
#                 [DEPENDS target ...] [XSCREEN [SPLIT]])
# One test executable, registered with CTest under the given labels.
# gui tests default to Qt's offscreen platform unless ENV says otherwise.
# DEPENDS: targets the test loads at run time (module and picture libraries).
# XSCREEN: the test needs the real X server that test.sh starts (xcb platform).
# Such tests share one screen, so they run one at a time; with SPLIT each
# source file's suites become a test of their own on an X server of their own
# (tools/testsupport/own-xscreen.sh), free to run side by side. libxkbcommon (loaded
# by Qt's xcb plugin) hands strndup strings without a terminator, which strict
# string checks take for an overflow, so those checks are off for them.
# The sanitizer's record of dynamic TLS blocks (taken by intercepting
# __tls_get_addr) can hold a bogus range for the GL driver's TLS with this
# glibc; the leak check at exit then crashes now and then scanning it. The
# interception is off for these tests: objects reachable only from dynamic TLS
# would show as leaks, never hide one.
function(korvan_add_test)
  cmake_parse_arguments(T "XSCREEN;SPLIT" "NAME" "SOURCES;LIBS;LABELS;ENV;DEPENDS" ${ARGN})
  if(NOT KORVAN_TESTS)
    # Still defined (folders add definitions to their tests), never built or run.
    add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  korvan_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(env "KORVAN_AUDIO=null" "KORVAN_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
          "KORVAN_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots" ${T_ENV})
  if(T_XSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=xcb"
                    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0:intercept_tls_get_addr=0")
  elseif("gui" IN_LIST T_LABELS AND NOT T_ENV MATCHES "QT_QPA_PLATFORM")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # Libraries loaded and closed at run time leave dynamic thread-local entries
  # that the leak checker's tracer cannot walk on this C library (it crashes
  # at exit); without the interception it scans the static blocks only.
  if("gui" IN_LIST T_LABELS AND NOT T_XSCREEN)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0")
  endif()
  foreach(dep ${T_DEPENDS})
    if(TARGET ${dep})
      add_dependencies(${T_NAME} ${dep})
    endif()
  endforeach()
  # SPLIT (with XSCREEN): one test per source file, running that file's test
  # suites on an X server of its own, so the groups run side by side and each
  # has its own time limit. Otherwise one test, on the shared X screen.
  set(tests ${T_NAME})
  if(T_SPLIT AND T_XSCREEN)
    set(tests "")
    foreach(source ${T_SOURCES})
      file(STRINGS ${source} lines REGEX "^TEST(_F)?\\([A-Za-z0-9_]+,")
      set(suites "")
      foreach(line ${lines})
        string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+),.*" "\\2.*" suite "${line}")
        list(APPEND suites ${suite})
      endforeach()
      list(REMOVE_DUPLICATES suites)
      if(NOT suites)
        continue()
      endif()
      get_filename_component(stem ${source} NAME_WE)
      list(JOIN suites ":" filter)
      add_test(NAME ${T_NAME}.${stem}
               COMMAND ${PROJECT_SOURCE_DIR}/tools/testsupport/own-xscreen.sh
                       $<TARGET_FILE:${T_NAME}> --gtest_brief=1 --gtest_filter=${filter})
      # A started program and its X server keep about two cores busy. A
      # file's tests start the program one after another (each start and end
      # takes a minute and more on a loaded machine): the file's limit grows
      # with its number of tests.
      list(LENGTH lines count)
      math(EXPR limit "600 + 300 * ${count}")
      set_tests_properties(${T_NAME}.${stem} PROPERTIES PROCESSORS 2 TIMEOUT ${limit})
      list(APPEND tests ${T_NAME}.${stem})
    endforeach()
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
    if(T_XSCREEN)
      set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK x_screen)
    endif()
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT (T_SPLIT AND T_XSCREEN))
    set_tests_properties(${tests} PROPERTIES TIMEOUT 600)
  endif()
  set(${T_NAME}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# korvan_add_bench(NAME n SOURCES ... [LIBS ...])
# Benchmarks stay out of the default build (the program's run command builds
# only what the program needs); the target "benchmarks" builds them all.
function(korvan_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT KORVAN_BENCH)
    return()
  endif()
  add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
  add_dependencies(benchmarks ${B_NAME})
  korvan_warnings(${B_NAME})
  # Helpers shared by the benchmarks: "common/..."; temporary folders through
  # the test-support helper.
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} korvan_testsupport benchmark::benchmark
                        benchmark::benchmark_main)
endfunction()

# korvan_loadable_library(<Name> SOURCES ... [LIBS ...] [MODULE] [OUTPUT_DIRECTORY dir]
#                         [OUTPUT_NAME name])
# A library that is loaded with dlopen (module library, library bound by
# routine name). Its code is the static library <Name>_static, built with
# hidden visibility, which the tests link; <Name> is the loadable library made
# of the whole static library, so it exports only what is marked KORVAN_EXPORT
# (zvac/Export.h). LIBS are the static library's public link libraries.
function(korvan_loadable_library name)
  cmake_parse_arguments(L "MODULE" "OUTPUT_DIRECTORY;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_static STATIC ${L_SOURCES})
  korvan_warnings(${name}_static)
  set_target_properties(${name}_static PROPERTIES CXX_VISIBILITY_PRESET hidden
                        C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name}_static PUBLIC zvac ${L_LIBS})
  # The loadable library is the whole static library plus its version note:
  # an ELF note "Korvan" of type 1 holding four 32-bit numbers (major, minor,
  # unused, build), which the tools library's AGetVersion reads.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_loadable.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// ${name}: made of ${name}_static and its version note.
#include <cstdint>
namespace {
struct VersionNote {
  uint32_t nameSize, descSize, type;
  char name[8];
  uint32_t numbers[4];
};
[[gnu::section(\".note.korvan.version\"), gnu::used, gnu::aligned(4)]] const VersionNote kVersion = {
    7, 16, 1, \"Korvan\", {${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, 0, 0}};
}  // namespace
")
  if(L_MODULE)
    add_library(${name} MODULE ${stub})
  else()
    add_library(${name} SHARED ${stub})
  endif()
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_static>")
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        LINKER_LANGUAGE CXX)
  # Standard-library templates keep default visibility; the map hides them too.
  target_link_options(${name} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/loadable.map)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/loadable.map)
  if(L_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${L_OUTPUT_DIRECTORY})
  endif()
  if(L_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${L_OUTPUT_NAME})
  endif()
  if(L_MODULE)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
endfunction()

# korvan_install_program(<target> DESTINATION dir [BOUND_BY_NAME lib...])
# Installs a program into dir (relative to the application folder) together
# with the project's shared libraries it links, directly or through other
# libraries, the libraries it binds by name at run time (with what they
# link), and those its libraries load from their own folder (a library's
# KORVAN_LOADED_LIBRARIES), so that it runs from there through the run path's
# $ORIGIN. The
# libraries are gathered once every folder has defined its targets, so a
# library of a folder added later is installed as well.
function(korvan_install_program target)
  cmake_parse_arguments(P "" "DESTINATION" "BOUND_BY_NAME" ${ARGN})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} RUNTIME DESTINATION ./${P_DESTINATION})
  # A deferred call reads its arguments when it runs: they are written in now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
    CALL korvan_install_program_libraries [[${target}]] [[${P_DESTINATION}]] ${P_BOUND_BY_NAME})")
endfunction()

function(korvan_install_program_libraries target destination)
  set(seen "")
  set(shared "")
  set(queue ${target} ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    if(t MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(t ${CMAKE_MATCH_1})
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND shared ${t})
    endif()
    # KORVAN_LOADED_LIBRARIES: libraries a library loads itself (dlopen) from
    # its own folder.
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES KORVAN_LOADED_LIBRARIES)
      get_target_property(libs ${t} ${property})
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endforeach()
  endwhile()
  # The libraries are copied as built and given the run path $ORIGIN (a run
  # path change from the build's would insist on the build's exact text).
  foreach(lib ${shared})
    install(FILES $<TARGET_FILE:${lib}> DESTINATION ./${destination})
    install(CODE "file(RPATH_SET FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${lib}>\" NEW_RPATH \"\$ORIGIN\")")
  endforeach()
endfunction()

# korvan_install_module(<target>)
# Installs a module library into the program's module folder; it finds the
# project's shared libraries in the program folder above it.
function(korvan_install_module target)
  file(RELATIVE_PATH install_dir ${KORVAN_APP_DIR} ${KORVAN_MODULES_DIR})
  file(RELATIVE_PATH to_program ${KORVAN_MODULES_DIR} ${KORVAN_PROGRAM_DIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_program}")
  install(TARGETS ${target} LIBRARY DESTINATION ${install_dir})
endfunction()
