// The compiled-in window icon is the page's logo drawing, rendered at 32 px by
// the same SVG renderer that made it, so the two cannot drift apart.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_context.hpp"

namespace {

// Width and height, for the rendering as well as for the compiled-in icon.
constexpr int side = 32;

// The logo rendered by rsvg-convert, as straight RGBA rows; empty on failure.
std::string rendered_logo(std::string& failure) {
    const std::string logo = (std::filesystem::path(ZELVO_TEST_DIR) / "../../../ui/src/art/logo.svg").string();
    gchar* png = nullptr;
    GError* error = nullptr;
    // Creates the file and replaces the X's by a unique part. Only the name is needed, since
    // rsvg-convert opens the path itself, so the descriptor is closed at once.
    const int fd = g_file_open_tmp("zelvo-logo-XXXXXX.png", &png, &error);
    if (fd < 0) {
        failure = error->message;
        g_error_free(error);
        return {};
    }
    g_close(fd, nullptr);
    const std::string size = std::to_string(side);
    // Holds pointers into size, png and logo, which must stay alive until the process has been
    // run. The null ends the list.
    const char* argv[] = {"rsvg-convert", "--width",  size.c_str(), "--height",   size.c_str(), "--format",
                          "png",          "--output", png,          logo.c_str(), nullptr};
    int status = 0;
    gchar* errors = nullptr;
    std::string rgba;
    // False means that the program could not be started, with the reason in error. A program that
    // ran and failed shows in status instead, with its own words in errors.
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                      &errors, &status, &error)) {
        failure = std::string(error->message) + " (rsvg-convert: Debian package librsvg2-bin)";
        g_error_free(error);
    } else if (!g_spawn_check_wait_status(status, nullptr)) {
        failure = std::string("rsvg-convert failed: ") + errors;
    } else if (GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(png, &error)) {
        // A pixbuf row may be padded at its end, so the rows are copied one by one, 128 bytes
        // each, to get the gapless layout of the icon.
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        if (gdk_pixbuf_get_width(pixbuf) == side && gdk_pixbuf_get_height(pixbuf) == side &&
            gdk_pixbuf_get_n_channels(pixbuf) == 4)
            for (int y = 0; y < side; ++y)
                rgba.append(reinterpret_cast<const char*>(pixels + std::ptrdiff_t(y) * stride), side * 4);
        else failure = "rsvg-convert gave no 32x32 RGBA picture";
        g_object_unref(pixbuf);
    } else {
        failure = error->message;
        g_error_free(error);
    }
    // Every path after the file was created comes through here. errors is still null if nothing
    // was started, which g_free accepts.
    g_free(errors);
    g_unlink(png);
    g_free(png);
    return rgba;
}

// Colour weighted by coverage: the colour of a fully transparent pixel does not count.
int premultiplied(std::string_view pixel, int channel) {
    // For example, colour 200 at alpha 128 gives 200 * 128 / 255 = 100, and at alpha 0 any colour
    // gives 0. The casts keep bytes above 127 from turning negative where char is signed.
    return int(static_cast<unsigned char>(pixel[channel])) * static_cast<unsigned char>(pixel[3]) / 255;
}

TEST(WindowIcon, IsTheLogoRenderedAt32Pixels) {
    std::string failure;
    const std::string expected = rendered_logo(failure);
    // An empty string is the sign of a failed rendering, and failure then says why.
    ASSERT_EQ(expected.size(), std::size_t(side * side * 4)) << failure;
    const std::string_view icon = zelvo::window_icon_rgba();
    ASSERT_EQ(icon.size(), expected.size());

    // Renderer versions may differ a little in anti-aliasing, never by a shape.
    constexpr int tolerance = 16;
    int worst = 0, differing = 0;
    for (int i = 0; i < side * side; ++i) {
        const std::string_view a = icon.substr(std::size_t(i) * 4, 4);
        const std::string_view b = std::string_view(expected).substr(std::size_t(i) * 4, 4);
        // Alpha is compared by itself as well: an opaque black pixel and a transparent one both
        // have premultiplied colours of 0.
        int difference = std::abs(int(static_cast<unsigned char>(a[3])) - static_cast<unsigned char>(b[3]));
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(premultiplied(a, c) - premultiplied(b, c)));
        worst = std::max(worst, difference);
        // A difference of 16 still passes, 17 counts. worst is kept for the message only.
        if (difference > tolerance) ++differing;
    }
    EXPECT_EQ(differing, 0) << "pixels off by more than " << tolerance << " (worst " << worst
                            << "): run desktop/icons/make_icons.py after changing ui/src/art/logo.svg";
}

}  // namespace
