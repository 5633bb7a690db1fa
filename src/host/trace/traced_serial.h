// The line trace: a serial device that appends every link it carries to a trace file,
// for a user to send when a real radio gives trouble. The bytes are only noted on
// their way; the file is written from the foreground, a batch at a time, so a traced
// link runs as fast as an untraced one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

using TraceReport = std::function<void(const std::string& message)>;

// device, traced into tracePath; port ("COM1") and devicePath name it in the header.
// A trace file that cannot be written is reported once and the link goes on untraced.
std::unique_ptr<pc::SerialDevice> TraceSerial(std::unique_ptr<pc::SerialDevice> device,
                                              const std::string& port,
                                              const std::string& devicePath,
                                              const std::string& tracePath, TraceReport report);

// The device traced into $ZQ5270_TRACE when that is set, else the device itself. Reports
// go to the program's standard error.
std::unique_ptr<pc::SerialDevice> TracedFromEnvironment(std::unique_ptr<pc::SerialDevice> device,
                                                        const std::string& port,
                                                        const std::string& devicePath);

// Appends "outcome: TEXT" to the trace of the last link this process traced (nothing
// when none was traced), for the companion to say what its transfer made of the link.
void TraceOutcome(const std::string& outcome);

}  // namespace host
