# Media, without Qt (also in the ThreadSanitizer build): MP3 decoding over
# libmpg123 (platform_media).
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET GLOBAL libmpg123)
add_library(platform_media STATIC ${CMAKE_CURRENT_LIST_DIR}/Mp3Decoder.cpp)
korvan_warnings(platform_media)
target_include_directories(platform_media PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(platform_media PUBLIC platform_base zvac PRIVATE PkgConfig::MPG123)

# The players: the multimedia command strings (sound files under an alias,
# the CD drive) and the media player control, playing WAV files through the
# engine's WaveFile and MP3 files through the decoder, on the sound output.
# AVI videos ("mpegVideo", "AVIVideo") are read with FFmpeg's libraries.
pkg_check_modules(VIDEO_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale
                  libswresample)
add_library(media_players STATIC ${CMAKE_CURRENT_LIST_DIR}/MediaPlayback.cpp
            ${CMAKE_CURRENT_LIST_DIR}/MediaCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaPlayerControl.cpp
            ${CMAKE_CURRENT_LIST_DIR}/VideoFile.cpp ${CMAKE_CURRENT_LIST_DIR}/VideoPlayback.cpp)
korvan_warnings(media_players)
target_link_libraries(media_players PUBLIC platform_media vandrel_sound Threads::Threads
                      PRIVATE PkgConfig::VIDEO_FFMPEG)

# Text to speech over espeak-ng.
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET GLOBAL espeak-ng)
add_library(platform_speech STATIC ${CMAKE_CURRENT_LIST_DIR}/DirectSS.cpp)
korvan_warnings(platform_speech)
target_link_libraries(platform_speech PUBLIC platform_media platform_base Threads::Threads
                      PRIVATE PkgConfig::ESPEAK)

# MP3 files made at run time for tests and benchmarks (FFmpeg's encoder), so
# that no MP3 needs to be kept or fetched.
pkg_check_modules(MEDIA_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
add_library(mp3_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/fixture/Mp3Fixture.cpp)
korvan_warnings(mp3_fixture)
target_include_directories(mp3_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(mp3_fixture PRIVATE PkgConfig::MEDIA_FFMPEG)

# AVI files made for tests, benchmarks and the bundled intro videos.
add_library(avi_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/fixture/AviFixture.cpp)
korvan_warnings(avi_fixture)
target_include_directories(avi_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(avi_fixture PRIVATE PkgConfig::VIDEO_FFMPEG)

file(GLOB media_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*.cpp)
if(media_tests)
  korvan_add_test(NAME platform_media_tests SOURCES ${media_tests}
                  LIBS media_players platform_speech mp3_fixture avi_fixture korvan_testsupport LABELS unit)
endif()
