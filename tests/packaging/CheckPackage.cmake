# Builds the Debian package from the build in BUILD_DIR into OUTPUT_DIR (a folder of its own,
# emptied first), checks that it holds what a system needs, and runs lintian on it: no error
# and no warning; informational tags are shown.
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUTPUT_DIR}
                WORKING_DIRECTORY ${OUTPUT_DIR}
                RESULT_VARIABLE Status OUTPUT_VARIABLE Out ERROR_VARIABLE Out)
if(NOT Status EQUAL 0)
    message(FATAL_ERROR "cpack failed (${Status}):\n${Out}")
endif()
file(GLOB Packages ${OUTPUT_DIR}/*.deb)
list(LENGTH Packages Count)
if(NOT Count EQUAL 1)
    message(FATAL_ERROR "cpack made ${Count} packages, not one:\n${Out}")
endif()

set(Faults)
execute_process(COMMAND ${DPKG_DEB} --contents ${Packages} OUTPUT_VARIABLE Contents
                COMMAND_ERROR_IS_FATAL ANY)
set(Required
    usr/bin/wimmelfeld usr/bin/wimmelfeld-run usr/bin/wimmelfeld-plot
    usr/share/man/man1/wimmelfeld.1.gz usr/share/man/man1/wimmelfeld-run.1.gz
    usr/share/man/man1/wimmelfeld-plot.1.gz
    usr/share/bash-completion/completions/wimmelfeld-run
    usr/share/bash-completion/completions/wimmelfeld-plot
    usr/share/applications/${APP_ID}.desktop usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/doc/wimmelfeld/copyright usr/share/doc/wimmelfeld/changelog.gz)
foreach(Size 16 22 24 32 48 64 128 256 512)
    list(APPEND Required usr/share/icons/hicolor/${Size}x${Size}/apps/${APP_ID}.png)
endforeach()
foreach(Path IN LISTS Required)
    string(FIND "${Contents}" " ./${Path}\n" At)
    if(At EQUAL -1)
        list(APPEND Faults "the package lacks /${Path}")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --field ${Packages} Recommends OUTPUT_VARIABLE Recommends)
if(NOT Recommends MATCHES "qt6-wayland")
    list(APPEND Faults "the package does not recommend qt6-wayland")
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${Packages}
                RESULT_VARIABLE Status OUTPUT_VARIABLE Tags ERROR_VARIABLE Tags)
message(STATUS "lintian ${Packages}:\n${Tags}")
if(NOT Status EQUAL 0)
    list(APPEND Faults "lintian found errors or warnings (status ${Status})")
endif()

if(Faults)
    list(JOIN Faults "\n  " Text)
    message(FATAL_ERROR "${Text}")
endif()
