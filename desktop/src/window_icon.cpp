/*
 * Serves the pixel bytes included at compile time, without their closing NUL.
 */
#include "app_context.hpp"

namespace zelvo {

std::string_view window_icon_rgba() {
    static constexpr char rgba[] =
#include "window_icon.inc"
        ;
    return {rgba, sizeof rgba - 1};
}

}  // namespace zelvo
