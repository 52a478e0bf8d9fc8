// The script the host puts into its own pages before any page script runs.
#pragma once

#include <string_view>

namespace zelvo::host {

// Defines the frozen window.__ZELVO_HOST__ (invoke, callback, uncallback,
// deliver) over the script-message handler "zelvo".
std::string_view bridge_script();

}  // namespace zelvo::host
