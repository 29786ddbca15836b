# libpng and zlib for the browser edition, compiled from Debian 12's sources with Debian's
# patches applied (scripts/build-web fetches, checks and unpacks them), the same versions as
# the desktop's libraries, so that the page writes the same PNG and world-file bytes. The
# find_package calls of files/ are redirected to these targets, and nlohmann-json's header
# comes from the build machine (header-only).
enable_language(C)

set(WIMMELFELD_WEB_ZLIB_SOURCE "" CACHE PATH "zlib's unpacked Debian source (scripts/build-web)")
set(WIMMELFELD_WEB_PNG_SOURCE "" CACHE PATH "libpng's unpacked Debian source (scripts/build-web)")
set(WIMMELFELD_WEB_JSON_INCLUDE "/usr/include" CACHE PATH "The folder that holds nlohmann/json.hpp")
foreach(Folder IN ITEMS "${WIMMELFELD_WEB_ZLIB_SOURCE}/zlib.h" "${WIMMELFELD_WEB_PNG_SOURCE}/png.h"
                        "${WIMMELFELD_WEB_JSON_INCLUDE}/nlohmann/json.hpp")
    if(NOT EXISTS "${Folder}")
        message(FATAL_ERROR "${Folder} not found: run bash scripts/build-web, which fetches "
                            "the sources and sets WIMMELFELD_WEB_ZLIB_SOURCE and WIMMELFELD_WEB_PNG_SOURCE")
    endif()
endforeach()

# Third-party C: their own warnings are not this project's.
add_library(webzlib STATIC
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/adler32.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/compress.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/crc32.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/deflate.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/infback.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/inffast.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/inflate.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/inftrees.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/trees.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/uncompr.c
    ${WIMMELFELD_WEB_ZLIB_SOURCE}/zutil.c
)
target_include_directories(webzlib SYSTEM PUBLIC ${WIMMELFELD_WEB_ZLIB_SOURCE})
target_compile_options(webzlib PRIVATE -w)
target_compile_definitions(webzlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)

# libpng's configuration as its release ships it (the one its own build makes by default).
set(WebPngConfigured ${CMAKE_CURRENT_BINARY_DIR}/webpng)
configure_file(${WIMMELFELD_WEB_PNG_SOURCE}/scripts/pnglibconf.h.prebuilt
               ${WebPngConfigured}/pnglibconf.h COPYONLY)
add_library(webpng STATIC
    ${WIMMELFELD_WEB_PNG_SOURCE}/png.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngerror.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngget.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngmem.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngpread.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngread.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngrio.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngrtran.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngrutil.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngset.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngtrans.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngwio.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngwrite.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngwtran.c
    ${WIMMELFELD_WEB_PNG_SOURCE}/pngwutil.c
)
target_include_directories(webpng SYSTEM PUBLIC ${WIMMELFELD_WEB_PNG_SOURCE} ${WebPngConfigured})
target_compile_options(webpng PRIVATE -w)
target_link_libraries(webpng PUBLIC webzlib)

add_library(webjson INTERFACE)
# Only nlohmann's folder, never the build machine's whole /usr/include (its C library's
# headers are not emscripten's).
set(WebJsonInclude ${CMAKE_CURRENT_BINARY_DIR}/webjson)
file(MAKE_DIRECTORY ${WebJsonInclude})
file(CREATE_LINK ${WIMMELFELD_WEB_JSON_INCLUDE}/nlohmann ${WebJsonInclude}/nlohmann SYMBOLIC)
target_include_directories(webjson SYSTEM INTERFACE ${WebJsonInclude})

add_library(ZLIB::ZLIB ALIAS webzlib)
add_library(PNG::PNG ALIAS webpng)
add_library(nlohmann_json::nlohmann_json ALIAS webjson)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/zlib-config.cmake "set(ZLIB_FOUND TRUE)\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/png-config.cmake "set(PNG_FOUND TRUE)\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "set(nlohmann_json_FOUND TRUE)\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")

# GoogleTest from Debian's sources (/usr/src/googletest), for the world's tests under node.
if(WIMMELFELD_TESTS)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    # It names its targets GTest::gtest and GTest::gtest_main itself.
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
