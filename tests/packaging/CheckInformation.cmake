# Runs PROGRAM (installed as NAME) with no display at all, DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unset, and checks its answer to REQUEST:
#   help        --help: status 0, stdout "Usage: NAME ...", nothing on stderr
#   version     --version: status 0, the shared version text for NAME and VERSION on stdout
#   no-display  no arguments: status 1, nothing on stdout, one line on stderr that names the
#               program as it was started (PROGRAM, the full path) and what to do
if(REQUEST STREQUAL "no-display")
    set(Args)
else()
    set(Args --${REQUEST})
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=QT_QPA_PLATFORM ${PROGRAM} ${Args}
    RESULT_VARIABLE Status OUTPUT_VARIABLE Out ERROR_VARIABLE Err TIMEOUT 20)

# Each check adds a fault; all of them are reported together.
set(Faults)
set(Nothing "")
function(expect Fault)
    if(NOT ${ARGN})
        set(Faults ${Faults} "${Fault}" PARENT_SCOPE)
    endif()
endfunction()

if(REQUEST STREQUAL "help")
    expect("exit status ${Status}, not 0" Status EQUAL 0)
    string(FIND "${Out}" "Usage: ${NAME} " At)
    expect("stdout does not start with 'Usage: ${NAME} '" At EQUAL 0)
    string(FIND "${Out}" "Exit status: " At)
    expect("stdout does not tell the exit status" At GREATER -1)
    expect("stderr is not empty" Err STREQUAL Nothing)
elseif(REQUEST STREQUAL "version")
    set(Expected "${NAME} ${VERSION}
Copyright (C) 2026 Wimmelfeld-Team
License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
")
    expect("exit status ${Status}, not 0" Status EQUAL 0)
    expect("stdout is not the version text in GNU form" Out STREQUAL Expected)
    expect("stderr is not empty" Err STREQUAL Nothing)
elseif(REQUEST STREQUAL "no-display")
    set(Expected "${PROGRAM}: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are \
not set); run it on a virtual one: xvfb-run ${PROGRAM}\n")
    expect("exit status ${Status}, not 1" Status EQUAL 1)
    expect("stdout is not empty" Out STREQUAL Nothing)
    expect("stderr is not the one line that names the program" Err STREQUAL Expected)
else()
    message(FATAL_ERROR "unknown REQUEST '${REQUEST}'")
endif()

if(Faults)
    list(JOIN Faults "\n  " Text)
    message(FATAL_ERROR "${NAME} (${REQUEST}):\n  ${Text}\nstdout:\n${Out}\nstderr:\n${Err}")
endif()
message(STATUS "${NAME} (${REQUEST}): as expected")
