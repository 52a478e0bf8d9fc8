// The answer records as the compact JSON text the page receives.
#pragma once

#include <string>

#include "ipc/command_records.hpp"

namespace zelvo::ipc {

std::string serialize_save_result(const SaveResult& result);
std::string serialize_analyze_response(const AnalyzeResponse& response);
std::string serialize_inspect_response(const InspectResponse& response);

}  // namespace zelvo::ipc
