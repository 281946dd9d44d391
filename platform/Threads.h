#pragma once
// Thread ids and thread names. Ids are the kernel's thread ids, which also name the threads under
// /proc; a process sees only its own threads usefully, so the snapshot is of this process.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The calling thread's kernel id.
uint32_t CurrentThreadId();

// Names a thread of this process (debuggers, top and /proc show the name). Names longer than the
// system's 15 bytes are cut. 0 on success, else an errno value (for example ESRCH for an id that
// is not a thread of this process).
int SetThreadName(uint32_t threadId, const char* name);

// The name of a thread of this process; empty when there is no such thread.
std::string ThreadName(uint32_t threadId);

// The ids of this process's threads at the moment of the call, in ascending order.
std::vector<uint32_t> ThreadSnapshot();

}  // namespace plat
