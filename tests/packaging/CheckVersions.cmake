# The project's VERSION is the newest entry of the Debian changelog, the newest release of the
# metainfo, and the version every manual page names in its title line.
set(Faults)

file(STRINGS ${PACKAGING_DIR}/changelog First LIMIT_COUNT 1)
if(NOT First MATCHES "^wimmelfeld \\(${VERSION}\\) ")
    list(APPEND Faults "changelog starts with '${First}', not version ${VERSION}")
endif()

file(READ ${PACKAGING_DIR}/${APP_ID}.metainfo.xml Metainfo)
if(NOT Metainfo MATCHES "<release version=\"([^\"]*)\"")
    list(APPEND Faults "metainfo has no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    list(APPEND Faults "metainfo's newest release is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()

foreach(Page wimmelfeld wimmelfeld-run wimmelfeld-plot)
    file(STRINGS ${PACKAGING_DIR}/man/${Page}.1 Title REGEX "^\\.TH ")
    if(NOT Title MATCHES "\"Wimmelfeld ${VERSION}\"")
        list(APPEND Faults "${Page}.1: title line '${Title}' does not name version ${VERSION}")
    endif()
endforeach()

if(Faults)
    list(JOIN Faults "\n  " Text)
    message(FATAL_ERROR "versions differ from ${VERSION}:\n  ${Text}")
endif()
