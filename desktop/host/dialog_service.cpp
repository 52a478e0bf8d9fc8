#include "host/dialog_service.hpp"

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "host/arguments.hpp"
#include "host/json_text.hpp"

namespace zelvo::host {

namespace {

constexpr std::string_view page_script = R"js((() => {
  const host = window.__ZELVO_HOST__;
  if (!host) return;
  window.alert = (message) => {
    host.invoke('host:dialog.message', { message: String(message ?? '') }).catch(() => {});
  };
  window.confirm = (message) =>
    host.invoke('host:dialog.message', { message: String(message ?? ''), kind: 'confirm' })
      .then((ok) => ok === true, () => false);
})();
)js";

// Filters match their extensions in any letter case: "*.[cC][sS][vV]".
void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
    const nlohmann::json* filters = find_argument(options, "filters");
    if (filters == nullptr || !filters->is_array()) return;
    for (const nlohmann::json& f : *filters) {
        const nlohmann::json* name = find_argument(f, "name");
        const nlohmann::json* extensions = find_argument(f, "extensions");
        if (extensions == nullptr || !extensions->is_array()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        if (name && name->is_string()) gtk_file_filter_set_name(filter, name->get<std::string>().c_str());
        for (const nlohmann::json& e : *extensions) {
            if (!e.is_string()) continue;
            std::string pattern = "*.";
            for (char c : e.get<std::string>()) {
                const char low = g_ascii_tolower(c);
                const char up = g_ascii_toupper(c);
                if (low == up) pattern += c;
                else (((pattern += '[') += low) += up) += ']';
            }
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);  // takes the filter
    }
}

#ifdef ZELVO_AUTOMATION
// Test build only: the test names the answers in a file, "open PATH" or
// "save PATH" a line; a kind with no line is a cancelled dialog.
std::optional<std::optional<std::string>> test_answer(std::string_view kind) {
    const char* file = g_getenv("ZELVO_TEST_DIALOGS");
    if (file == nullptr) return std::nullopt;
    std::ifstream in(file);
    std::optional<std::string> answer;
    for (std::string line; std::getline(in, line);)
        if (line.size() > kind.size() && line.starts_with(kind) && line[kind.size()] == ' ')
            answer = line.substr(kind.size() + 1);
    return answer;
}
#endif

struct Chooser {
    ipc::Responder respond;
    bool multiple = false;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Chooser> chooser(static_cast<Chooser*>(data));
    nlohmann::json answer;  // null: cancelled
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        nlohmann::json paths = nlohmann::json::array();
        for (GSList* f = files; f != nullptr; f = f->next) paths.push_back(static_cast<char*>(f->data));
        g_slist_free_full(files, g_free);
        if (chooser->multiple) answer = paths;
        else if (!paths.empty()) answer = paths[0];
    }
    chooser->respond.resolve(json_text(answer));
    g_object_unref(dialog);
}

void choose(ServiceCall call, GtkFileChooserAction action) {
    // By reference: copying a deep body would take stack in proportion.
    const nlohmann::json no_options = nlohmann::json::object();
    const nlohmann::json* options_found = find_argument(call.args, "options");
    const nlohmann::json& options = options_found ? *options_found : no_options;
    auto multiple = optional_flag_argument(options, call.command, "multiple", "options.multiple");
    if (!multiple) return call.respond.reject(multiple.error());
    auto directory = optional_flag_argument(options, call.command, "directory", "options.directory");
    if (!directory) return call.respond.reject(directory.error());
    const bool save = action == GTK_FILE_CHOOSER_ACTION_SAVE;
#ifdef ZELVO_AUTOMATION
    if (auto answer = test_answer(save ? "save" : "open")) {
        const nlohmann::json value = *answer ? nlohmann::json(**answer) : nlohmann::json();
        return call.respond.resolve(json_text(*multiple && *answer ? nlohmann::json::array({value}) : value));
    }
#endif
    if (*directory && !save) action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;

    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(nullptr, call.window, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, !save && *multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    add_filters(chooser, options);
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        const nlohmann::json* path = find_argument(options, "defaultPath");
        if (path && path->is_string() && !path->get<std::string>().empty()) {
            const std::string text = path->get<std::string>();
            gchar* folder = g_path_get_dirname(text.c_str());
            gchar* name = g_path_get_basename(text.c_str());
            if (text.find('/') != std::string::npos && g_file_test(folder, G_FILE_TEST_IS_DIR))
                gtk_file_chooser_set_current_folder(chooser, folder);
            gtk_file_chooser_set_current_name(chooser, name);
            g_free(folder);
            g_free(name);
        }
    }
    auto* waiting = new Chooser{std::move(call.respond), !save && *multiple};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), waiting);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void on_message_response(GtkDialog* dialog, gint, gpointer data) {
    std::unique_ptr<ipc::Responder> respond(static_cast<ipc::Responder*>(data));
    respond->resolve("true");
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void message(ServiceCall call) {
    auto text = text_argument(call.args, call.command, "message");
    if (!text) return call.respond.reject(text.error());
    const nlohmann::json* title = find_argument(call.args, "title");
    GtkWidget* dialog = gtk_message_dialog_new(call.window, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s",
                                               text->c_str());
    if (title && title->is_string()) gtk_window_set_title(GTK_WINDOW(dialog), title->get<std::string>().c_str());
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), new ipc::Responder(std::move(call.respond)));
    gtk_widget_show(dialog);
}

void handle(ServiceCall call) {
    if (call.command == "host:dialog.open") return choose(std::move(call), GTK_FILE_CHOOSER_ACTION_OPEN);
    if (call.command == "host:dialog.save") return choose(std::move(call), GTK_FILE_CHOOSER_ACTION_SAVE);
    if (call.command == "host:dialog.message") return message(std::move(call));
    call.respond.reject("unknown command " + call.command);
}

}  // namespace

Service dialog_service() {
    return {
        "dialog",
        {"host:dialog.open", "host:dialog.save", "host:dialog.message"},
        handle,
        nullptr,
        std::string(page_script),
    };
}

}  // namespace zelvo::host
