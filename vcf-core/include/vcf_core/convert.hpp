// The one operation behind saving a result: an input file's name and bytes
// in, the complete output file out.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "vcf_core/decode.hpp"
#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {

// A table input becomes vCard 3.0 text; a vCard input becomes CSV (to_csv)
// or XLSX. `options` and `table_options` serve table inputs only.
Result<ConvertOutput> convert(std::string_view file_name, std::string_view bytes, const ConvertOptions& options,
                              const TableOptions& table_options, bool to_csv);
// The same for a caller that has detected the input: `input` is what
// detect_input gave for these bytes.
Result<ConvertOutput> convert(std::string_view file_name, std::string_view bytes, DetectedInput input,
                              const ConvertOptions& options, const TableOptions& table_options, bool to_csv);
// The same, the output handed to `write` in pieces as it is made rather than
// kept whole; the number of contacts. Nothing is handed on for a failure.
Result<std::uint64_t> convert(std::string_view file_name, std::string_view bytes, DetectedInput input,
                              const ConvertOptions& options, const TableOptions& table_options, bool to_csv,
                              const std::function<void(std::string_view)>& write);

}  // namespace vcf_core
