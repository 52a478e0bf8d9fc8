// Content types of served assets, by the key's extension.
#pragma once

#include <string_view>

namespace zelvo::host {

std::string_view content_type_for(std::string_view key);

}  // namespace zelvo::host
