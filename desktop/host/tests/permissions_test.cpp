/*
 * Checks the permission decision over a small grant list, row by row, together with the refusal
 * text. A call passes when command, window and page address all fit.
 */
#include "host/permissions.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

// All three grants are limited to the application's own pages, so the address counts in each row
// below. The last one has a glob as its window pattern.
PermissionList permissions() {
    PermissionList list;
    list.emplace("host:dialog.open", Grant{{"main"}, true});
    list.emplace("host:window.set_title", Grant{{"main"}, true});
    list.emplace("host:event.listen", Grant{{"ma*"}, true});
    return list;
}

TEST(Permissions, GrantOnlyTheOwnPageInAMatchingWindow) {
    struct Case {
        std::string_view command;
        std::string_view window;
        std::string_view uri;
        bool allowed;
    };
    // Each refused row changes one field of the first row, so it shows that this field alone is
    // enough to refuse. Command and window label are case-sensitive, and the bare origin without a
    // slash is not a page.
    const Case cases[] = {
        {"host:dialog.open", "main", "zelvo://localhost/index.html", true},
        {"host:window.set_title", "main", "zelvo://localhost/", true},
        {"host:event.listen", "mainly", "zelvo://localhost/index.html", true},   // glob
        {"host:dialog.message", "main", "zelvo://localhost/index.html", false},  // no grant
        {"host:dialog.open", "other", "zelvo://localhost/index.html", false},    // wrong window
        {"host:dialog.open", "Main", "zelvo://localhost/index.html", false},
        {"host:dialog.open", "main", "https://example.com/index.html", false},  // remote page
        {"host:dialog.open", "main", "file:///tmp/index.html", false},
        {"host:dialog.open", "main", "zelvo://localhost.example.com/index.html", false},
        {"host:dialog.open", "main", "zelvo://localhost", false},
        {"host:dialog.open", "main", "", false},
        {"host:Dialog.open", "main", "zelvo://localhost/index.html", false},
    };
    const PermissionList list = permissions();
    for (const Case& c : cases) {
        const auto result = check_permission(list, c.command, {c.window, c.uri});
        EXPECT_EQ(result.has_value(), c.allowed) << c.command << " " << c.window << " " << c.uri;
        if (!result) {
            // The text is the same for every reason of refusal: it names the command and the
            // window, but not the address or the rule that failed.
            EXPECT_EQ(result.error(),
                      "host command " + std::string(c.command) + " is not allowed in window " + std::string(c.window));
        }
    }
}

}  // namespace
}  // namespace zelvo::host
