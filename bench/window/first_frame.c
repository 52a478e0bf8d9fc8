#include "first_frame.h"

#include <stdio.h>
#include <unistd.h>

/* A frame's rAF callbacks run before it is rendered: the element seen in one
 * callback is on screen in that frame, so the callback of the next one says
 * the frame has been rendered. */
static const char script_template[] =
    "(() => {\n"
    "  const tick = () => requestAnimationFrame(document.querySelector(%s)\n"
    "    ? () => window.webkit.messageHandlers.first_frame.postMessage('')\n"
    "    : tick);\n"
    "  tick();\n"
    "})();\n";

static void on_after_paint(GdkFrameClock* clock, gpointer data) {
    (void)clock;
    (void)data;
    printf("first_frame %lld\n", (long long)g_get_monotonic_time());
    fflush(stdout);
    _exit(0);
}

static void on_rendered(WebKitUserContentManager* content, WebKitJavascriptResult* result, gpointer data) {
    (void)content;
    (void)result;
    GtkWidget* window = GTK_WIDGET(data);
    /* The content may be on screen already: ask for one more frame. */
    g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(on_after_paint), NULL);
    gtk_widget_queue_draw(window);
}

void watch_first_frame(WebKitUserContentManager* content, GtkWidget* window, const char* selector) {
    gchar* quoted = g_strescape(selector, NULL);
    gchar* literal = g_strdup_printf("\"%s\"", quoted);
    gchar* source = g_strdup_printf(script_template, literal);
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    g_free(source);
    g_free(literal);
    g_free(quoted);
    g_signal_connect(content, "script-message-received::first_frame", G_CALLBACK(on_rendered), window);
    webkit_user_content_manager_register_script_message_handler(content, "first_frame");
}
