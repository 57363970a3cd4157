# The one download helper (korvan_download, without Qt): URLs to files over
# libcurl, http and https only.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
add_library(korvan_download STATIC ${CMAKE_CURRENT_LIST_DIR}/Download.cpp)
korvan_warnings(korvan_download)
set_target_properties(korvan_download PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(korvan_download PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(korvan_download PRIVATE PkgConfig::CURL)

# Against a server on 127.0.0.1 that the tests start; never the network.
file(GLOB download_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/download/*.cpp)
if(download_tests)
  korvan_add_test(NAME platform_download_tests SOURCES ${download_tests}
                  LIBS korvan_download korvan_testsupport Threads::Threads LABELS unit)
endif()
