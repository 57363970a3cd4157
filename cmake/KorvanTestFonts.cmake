# Text measured in a test must not depend on the fonts the machine happens to
# have: every test that ctest runs (and the programs it starts) sees only the
# faces of the DejaVu core package (tools/install-deps.sh installs it), through
# a fontconfig file that ctest puts into its own environment.
function(korvan_pin_test_fonts)
  set(faces DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf
            DejaVuSerif.ttf DejaVuSerif-Bold.ttf)
  find_path(KORVAN_TEST_FONT_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
            NO_DEFAULT_PATH)
  if(NOT KORVAN_TEST_FONT_DIR)
    message(FATAL_ERROR "The tests need the DejaVu core fonts (tools/install-deps.sh)")
  endif()
  set(KORVAN_TEST_FONTS "")
  foreach(face ${faces})
    string(APPEND KORVAN_TEST_FONTS "      <pattern><patelt name=\"file\"><string>"
           "${KORVAN_TEST_FONT_DIR}/${face}</string></patelt></pattern>\n")
  endforeach()
  set(conf ${CMAKE_BINARY_DIR}/test-fonts/fonts.conf)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TestFonts.conf.in ${conf} @ONLY)
  file(WRITE ${CMAKE_BINARY_DIR}/test-fonts/environment.cmake "set(ENV{FONTCONFIG_FILE} \"${conf}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_BINARY_DIR}/test-fonts/environment.cmake)
endfunction()
