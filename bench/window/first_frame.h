/* Bench builds only: reports when a window first painted a page's content. */
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Once an element matching `selector` is in the page and a frame holding it
 * has been rendered, waits for the window's next painted frame, prints
 * "first_frame MICROSECONDS" (the monotonic clock) and ends the process. */
void watch_first_frame(WebKitUserContentManager* content, GtkWidget* window, const char* selector);

#ifdef __cplusplus
}
#endif
