/*
 * Replaces libjpeg's fatal exit with one that writes the message into the trap and jumps back.
 */
#include "JpegErrorTrap.h"

namespace {

void ErrorExit(j_common_ptr Info) {
    // This cast is valid because Manager is the trap's first member.
    auto* Trap = reinterpret_cast<TJpegErrorTrap*>(Info->err);
    (*Info->err->format_message)(Info, Trap->Message);
    std::longjmp(Trap->Jump, 1);
}

} // namespace

jpeg_error_mgr* ArmJpegErrorTrap(TJpegErrorTrap& Trap) {
    jpeg_error_mgr* Manager = jpeg_std_error(&Trap.Manager);
    Manager->error_exit = ErrorExit;
    Trap.Message[0] = '\0';
    return Manager;
}
