// Start-up: builds the host application and runs it until its window closes.
#pragma once

#include <source_location>
#include <string_view>

namespace zelvo {

// Never returns: the process ends in the event loop (0) or at a failed start (101).
[[noreturn]] void run();

// Ends the process with 101 after the report: the thread and the position,
// then "MESSAGE: DESCRIPTION".
[[noreturn]] void stop_process(std::string_view message, std::string_view description,
                               std::source_location where = std::source_location::current());

}  // namespace zelvo
