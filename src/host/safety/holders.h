// Who has a file or a device open, as fuser finds out: from the kernel's own list of
// each process's descriptors in /proc, not from a file anyone could write. Only the
// processes this user may look at are seen (all of them for root).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// The processes (this one too) with a descriptor open on the file (device and
// inode), or on the device (rdev) when isDevice.
std::vector<pid_t> ProcessesWithOpen(dev_t dev, ino_t ino, bool isDevice);

// The processes holding an flock on the file (device and inode), from /proc/locks;
// listed says whether that list could be read.
std::vector<pid_t> FlockHolders(dev_t dev, ino_t ino, bool& listed);

// "zq5270 (pid 1234)": the command name the kernel holds for the process, printable.
std::string DescribeProcess(pid_t pid);

}  // namespace host
