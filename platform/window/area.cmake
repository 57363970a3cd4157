# Windows and input. The display's own answers (mouse buttons held now) come
# from xcb where Qt runs on X11. Tests that need a real X server live in
# tests/xcb/ and run on xcb under the Xvfb that test.sh starts.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
endif()
if(XCB_FOUND)
  target_link_libraries(platform PRIVATE PkgConfig::XCB)
  target_compile_definitions(platform PRIVATE KORVAN_HAVE_XCB)
endif()
# Caps Lock is read from X's keyboard extension through Qt's X11 display.
if(PkgConfig_FOUND)
  pkg_check_modules(X11 QUIET IMPORTED_TARGET x11)
endif()
if(X11_FOUND)
  target_link_libraries(platform PRIVATE PkgConfig::X11)
  target_compile_definitions(platform PRIVATE KORVAN_HAVE_X11)
endif()

file(GLOB window_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
if(window_tests)
  korvan_add_test(NAME window_tests SOURCES ${window_tests}
                  LIBS platform korvan_testsupport Qt6::Gui Qt6::Widgets LABELS gui)
  if(TARGET window_tests)
    # A free font file of the system for the program-font tests (the one the
    # default skin bundles).
    target_compile_definitions(window_tests PRIVATE
      KORVAN_TEST_FONT="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  endif()
endif()
file(GLOB window_xcb_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/xcb/*.cpp)
if(window_xcb_tests)
  korvan_add_test(NAME window_xcb_tests SOURCES ${window_xcb_tests}
                  LIBS platform Qt6::Gui Qt6::Widgets LABELS gui XSCREEN)
endif()
