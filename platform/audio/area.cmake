# Sound output: PortAudio for real devices, a clocked null device otherwise.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
target_link_libraries(platform PRIVATE PkgConfig::PORTAUDIO)

file(GLOB PLATFORM_AUDIO_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
if(PLATFORM_AUDIO_TESTS)
  korvan_add_test(NAME platform_audio_tests SOURCES ${PLATFORM_AUDIO_TESTS} LIBS platform LABELS unit)
endif()
