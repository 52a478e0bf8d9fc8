/* webkit-baseline: the least a WebKitGTK program does to show a page of its
 * own: a 900 by 680 window whose web view loads an empty page from a custom
 * scheme. The window bench times it beside ours with the same observer. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "first_frame.h"

static const char page[] = "<!doctype html>\n<html><head><meta charset=\"UTF-8\"><title>baseline</title></head><body></body></html>\n";

static void on_request(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    GInputStream* stream = g_memory_input_stream_new_from_data(page, sizeof page - 1, NULL);
    webkit_uri_scheme_request_finish(request, stream, sizeof page - 1, "text/html");
    g_object_unref(stream);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "baseline", on_request, NULL, NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 680);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
    watch_first_frame(content, window, "body");
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "baseline://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
