// libjpeg's fatal errors turned into a jump back to the caller: libjpeg reports one by calling
// its error manager's error_exit, whose default ends the process. Shared by the window's
// decoder of the information page and by the tool that writes that page, so that both stop
// the same way on a damaged stream. Plain C++ over libjpeg: no Qt, no part of the window.
#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first

#include <jpeglib.h>

// Use: set Info.err = ArmJpegErrorTrap(Trap), then call setjmp(Trap.Jump) in the function that
// calls libjpeg (setjmp cannot be wrapped: the function that called it must not have returned
// when the jump comes). A nonzero return means libjpeg failed: Message says why, and the caller
// destroys its libjpeg struct. The jump runs no destructors; each caller says how its frame
// copes with that.
struct TJpegErrorTrap {
    jpeg_error_mgr Manager; // first member: libjpeg hands back a pointer to it
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Makes Trap libjpeg's standard error manager with error_exit replaced by the jump, the way
// libjpeg's own example does it; warnings keep libjpeg's own handling. Message starts empty.
// Returns the manager for the err field of a compress or decompress struct.
jpeg_error_mgr* ArmJpegErrorTrap(TJpegErrorTrap& Trap);
