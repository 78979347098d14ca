// The layer's only fatal error: a message on the bottom row and exit status 1.
#include "window/started.h"
#include "window/window_internal.h"

void started::window_fatal(const char* message, const char* second) {
    // The fault can strike inside a batch that has switched announcements
    // off; a host with a shadow buffer would then never show the message.
    // The process ends below, so there is no batch to give the switch back to.
    if (video_segment != MONO_SEGMENT && video_segment != COLOUR_SEGMENT) shadow_update = 1;
    place_cursor(full_window.bottom, 0, &full_window);
    started::write_string(message, &full_window);
    started::write_string(second, &full_window);
    // No line feeds after the texts: on the bottom row they would scroll the
    // message up off it.
    place_cursor(full_window.bottom, 0, &full_window);
    machine_exit(1);
}
