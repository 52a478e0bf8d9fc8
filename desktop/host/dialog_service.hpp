// The host's dialog service: open-file, save-file and message dialogs.
#pragma once

#include "host/builder.hpp"

namespace zelvo::host {

// Named "dialog"; answers host:dialog.open, host:dialog.save and
// host:dialog.message, and hands the page's alert and confirm to the latter.
Service dialog_service();

}  // namespace zelvo::host
