// Random command names and bodies through the dispatcher: every call is
// answered exactly once or declined, and nothing reaches a file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ipc/dispatch.hpp"
#include "ipc/json_reading.hpp"

using namespace zelvo::ipc;

namespace {

CommandOps fake_ops() {
    CommandOps ops;
    ops.inspect_file = [](std::string, vcf_core::TableOptions) -> CommandResult<InspectResponse> {
        return std::unexpected(CommandError{"io", "fake"});
    };
    ops.analyze_file = [](std::string, vcf_core::ColumnMapping,
                          vcf_core::TableOptions) -> CommandResult<AnalyzeResponse> { return AnalyzeResponse{}; };
    ops.convert_and_save = [](std::string path, std::string, std::optional<vcf_core::ColumnMapping>, bool,
                              vcf_core::TableOptions) -> CommandResult<SaveResult> {
        return SaveResult{path, 1};
    };
    ops.save_template = [](std::string save_path) -> CommandResult<SaveResult> { return SaveResult{save_path, 0}; };
    // This operation gets the responder itself and must answer before it returns, because the
    // count is compared right after the dispatch.
    ops.open_project_site = [](Responder respond) { respond.resolve("null"); };
    return ops;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CommandOps ops = fake_ops();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    // Without a newline, find gives npos, so the whole input becomes the name and the body stays
    // empty.
    std::string name = input.substr(0, newline);
    std::string body_text = newline == std::string::npos ? std::string() : input.substr(newline + 1);

    // Text that does not parse stays a raw body, so commands meet both forms.
    InvokeBody body = RawBody{body_text};
    if (auto parsed = parse_json_text(body_text)) body = std::move(*parsed);

    int answers = 0;
    Responder respond{[&](std::string text) {
                          ++answers;
                          if (nlohmann::json::parse(text, nullptr, false).is_discarded()) std::abort();
                      },
                      [&](nlohmann::json value) {
                          // The replace handler keeps invalid UTF-8 in a string from making dump
                          // throw.
                          ++answers;
                          (void)value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                      }};
    InvokeCall call{std::move(name), std::move(body), std::move(respond)};
    const bool handled = dispatch_command(std::move(call), ops);
    // A declined call answered twice passes the first test, since false equals (2 == 1); the
    // second test catches it.
    if (handled != (answers == 1) || answers > 1) std::abort();
    return 0;
}
