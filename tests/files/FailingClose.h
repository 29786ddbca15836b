// A close() that fails on request, for the tests that show a writer checks its close: on some
// file systems (NFS, a quota counted late) the close is where a write fails. Linked into a test
// executable (as the object library failing_close), its close() stands in for the C library's
// everywhere in the process; an executable whose libraries are loaded by dlopen (libavformat)
// must export it (ENABLE_EXPORTS) for them to find it.
#pragma once

#include <string>

namespace wimmelfeld::test {

// While set, closing a temporary file of the writers (IsTemporary) that is open for writing
// closes it and then reports EIO. A descriptor that only reads (the MP4 muxer's own, as it
// moves the index to the front, or the fsync before a rename) closes as usual, so that the
// close that fails is the writer's own.
extern bool FailTemporaryClose;
// The closes that were made to fail; the tests reset it.
extern int TemporaryCloses;

// The path an open descriptor stands for ("" when none).
std::string PathOf(int Descriptor);

// Whether Path names a temporary file of the writers: ".wimmelfeld-..." beside the target.
bool IsTemporary(const std::string& Path);

} // namespace wimmelfeld::test
