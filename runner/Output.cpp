/*
 * Records once whether the stream is a regular file, and uses that to write a row that a stopping
 * signal cannot cut in half.
 */
#include "Output.h"

#include <csignal>

#include <pthread.h>
#include <sys/stat.h>

namespace wimmelfeld::runner {

TOutput::TOutput(std::FILE* Stream) : Stream(Stream) {
    struct stat Status;
    // A failed fstat leaves RegularFile false.
    RegularFile = fstat(fileno(Stream), &Status) == 0 && S_ISREG(Status.st_mode);
}

void TOutput::PutWhole(const std::string& Text) {
    if (!RegularFile) {
        Put(Text);
        return;
    }
    sigset_t Set, Old;
    sigemptyset(&Set);
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&Set, Signal);
    pthread_sigmask(SIG_BLOCK, &Set, &Old);
    Put(Text);
    Flush();
    pthread_sigmask(SIG_SETMASK, &Old, nullptr); // a signal that came meanwhile acts now
}

} // namespace wimmelfeld::runner
