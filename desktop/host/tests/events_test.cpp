/*
 * Checks the listener list through the scripts it yields: who is reached, what the script text
 * looks like, how removal works and how awkward payload text is escaped.
 */
#include "host/events.hpp"

#include <gtest/gtest.h>

namespace zelvo::host {
namespace {

TEST(EventListeners, DeliverToTheListenersOfTheEventAndTarget) {
    EventListeners all;
    const uint64_t drop = add_listener(all, "drag-drop", "main", 7);
    const uint64_t other = add_listener(all, "drag-drop", "other", 8);
    add_listener(all, "drag-over", "main", 9);
    EXPECT_EQ(drop, 1u);
    EXPECT_EQ(other, 2u);

    // Only the first listener fits: the second has another target, the third another event.
    const auto to_main = delivery_scripts(all, "drag-drop", "main", {{"paths", {"/a"}}});
    ASSERT_EQ(to_main.size(), 1u);
    EXPECT_EQ(to_main[0],
              R"(window.__ZELVO_HOST__.deliver(7, {"event":"drag-drop","id":1,"payload":{"paths":["/a"]}});)");
    EXPECT_EQ(delivery_scripts(all, "drag-drop", "", nullptr).size(), 2u);  // emit reaches all

    remove_listener(all, "drag-over", drop);  // the wrong event removes nothing
    remove_listener(all, "drag-drop", drop);
    EXPECT_TRUE(delivery_scripts(all, "drag-drop", "main", nullptr).empty());
    // The third listener took 3, so the next id is 4 although the first listener is gone.
    EXPECT_EQ(add_listener(all, "drag-leave", "main", 10), 4u);  // ids are never reused
}

TEST(EventListeners, KeepTheScriptValidForAnyPayloadText) {
    EventListeners all;
    add_listener(all, "x", "main", 1);
    const auto scripts = delivery_scripts(all, "x", "main", std::string("</script>\u2028\"\\ \xff"));
    ASSERT_EQ(scripts.size(), 1u);
    // The tag may stay unescaped because emit_event evaluates the script directly and does not
    // place it in HTML.
    EXPECT_NE(scripts[0].find(R"("payload":"</script>)"), std::string::npos);
    // The quote and the backslash each gain a backslash, and the byte 0xFF becomes U+FFFD, which
    // is EF BF BD in UTF-8.
    EXPECT_NE(scripts[0].find("\\\"\\\\ \xEF\xBF\xBD"), std::string::npos);  // bad byte replaced
}

}  // namespace
}  // namespace zelvo::host
