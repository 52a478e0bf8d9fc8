// Native drags of files over the web view become the page's four drag events.
// The web view itself never sees them, so it never opens a dropped file.
#include <string>

#include "host/drop.hpp"
#include "host/runtime.hpp"

namespace zelvo::host {

namespace {

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

bool carries_files(GdkDragContext* context) {
    for (GList* t = gdk_drag_context_list_targets(context); t != nullptr; t = t->next)
        if (GDK_POINTER_TO_ATOM(t->data) == uri_list()) return true;
    return false;
}

void emit_to_view(Runtime& runtime, std::string_view event, const nlohmann::json& payload) {
    emit_event(runtime, event, runtime.window_label, payload);
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    if (!carries_files(context)) return FALSE;  // text and the like: the page's own business
    auto& runtime = *static_cast<Runtime*>(data);
    DragState& drag = runtime.drag;
    if (drag.leave_source != 0) {  // left and came back before the leave went out
        g_source_remove(drag.leave_source);
        drag.leave_source = 0;
    }
    drag.x = x;
    drag.y = y;
    if (!drag.inside) {
        drag.inside = true;
        drag.enter_pending = true;
        gtk_drag_get_data(widget, context, uri_list(), time);
    } else if (!drag.enter_pending) {
        emit_to_view(runtime, "drag-over", {{"position", position_json(x, y)}});
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

gboolean send_leave(gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    runtime.drag = {};
    emit_to_view(runtime, "drag-leave", nullptr);
    return G_SOURCE_REMOVE;
}

// GTK sends a leave right before every drop: it goes out only when no drop follows.
void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    if (!runtime.drag.inside || !carries_files(context)) return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    if (runtime.drag.leave_source == 0) runtime.drag.leave_source = g_idle_add(send_leave, &runtime);
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    if (!carries_files(context)) return FALSE;
    auto& runtime = *static_cast<Runtime*>(data);
    DragState& drag = runtime.drag;
    if (drag.leave_source != 0) {
        g_source_remove(drag.leave_source);
        drag.leave_source = 0;
    }
    drag.x = x;
    drag.y = y;
    drag.drop_pending = true;
    gtk_drag_get_data(widget, context, uri_list(), time);
    return TRUE;
}

void on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint, guint time,
             gpointer data) {
    auto& runtime = *static_cast<Runtime*>(data);
    DragState& drag = runtime.drag;
    if (!drag.enter_pending && !drag.drop_pending) return;  // not ours
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    gchar** uris = gtk_selection_data_get_uris(selection);
    const std::vector<std::string> paths = paths_from_uris(uris);
    g_strfreev(uris);
    if (drag.enter_pending) {
        drag.enter_pending = false;
        emit_to_view(runtime, "drag-enter", paths_payload(paths, drag.x, drag.y));
    }
    if (drag.drop_pending) {
        const double x = drag.x;
        const double y = drag.y;
        drag = {};
        emit_to_view(runtime, "drag-drop", paths_payload(paths, x, y));
        gtk_drag_finish(context, TRUE, FALSE, time);
    }
}

}  // namespace

void watch_file_drops(Runtime& runtime) {
    GtkWidget* view = GTK_WIDGET(runtime.web_view);
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), &runtime);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), &runtime);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), &runtime);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), &runtime);
}

}  // namespace zelvo::host
