#include "host/csp.hpp"

#include <vector>

namespace zelvo::host {

namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string_view directive_name(std::string_view directive) { return directive.substr(0, directive.find(' ')); }

std::string joined(const std::vector<std::string>& directives) {
    std::string out;
    for (const std::string& d : directives) {
        if (!out.empty()) out += "; ";
        out += d;
    }
    return out;
}

}  // namespace

std::string policy_with_hashes(std::string_view policy, std::span<const std::string_view> global_hashes,
                               std::span<const std::string_view> page_hashes) {
    std::vector<std::string> directives;
    for (std::size_t start = 0; start <= policy.size();) {
        std::size_t end = policy.find(';', start);
        if (end == std::string_view::npos) end = policy.size();
        const std::string_view directive = trim(policy.substr(start, end - start));
        if (!directive.empty()) directives.emplace_back(directive);
        start = end + 1;
    }
    if (global_hashes.empty() && page_hashes.empty()) return joined(directives);

    std::string* script_src = nullptr;
    std::string default_src;
    for (std::string& d : directives) {
        if (directive_name(d) == "script-src") script_src = &d;
        if (directive_name(d) == "default-src") default_src = d;
    }
    if (script_src == nullptr) {
        std::string added = "script-src";
        if (!default_src.empty()) added += default_src.substr(std::string_view("default-src").size());
        directives.push_back(std::move(added));
        script_src = &directives.back();
    }
    for (std::string_view hash : global_hashes) (*script_src += ' ') += hash;
    for (std::string_view hash : page_hashes) (*script_src += ' ') += hash;
    return joined(directives);
}

}  // namespace zelvo::host
