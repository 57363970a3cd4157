# The component layer: variants, late binding, events, the class registry
# and the buffer table.
file(GLOB component_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
if(component_tests)
  korvan_add_test(NAME platform_component_tests SOURCES ${component_tests} LIBS platform
                  LABELS unit)
endif()
