# GL windows, offscreen frame buffers and read-back, on Qt's OpenGL classes.
# The tests draw with the GL library directly and need the X server.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)

file(GLOB gl_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
if(gl_tests)
  korvan_add_test(NAME platform_gl_tests SOURCES ${gl_tests}
                  LIBS platform korvan_testsupport OpenGL::GL Qt6::Gui Qt6::Widgets
                  LABELS gl XSCREEN)
endif()
