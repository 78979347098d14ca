// Terminal bytes read, decoded and queued as events.
#include "terminal/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A first-in, first-out queue in a vector: events before `head` are already consumed, those from
// `head` on still wait. The decoder appends at the back.
struct KeyInput {
    int fd = -1;
    KeyDecoder decoder;
    std::vector<Event> queue;
    std::size_t head = 0;
    Clock::time_point last_byte;
};

KeyInput input;

// Milliseconds left of the delay the pending bytes wait; 0 when it has passed.
int delay_left() {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - input.last_byte);
    // A paste also satisfies decoder_quiet_wait, so it has to be tested first or it would get the
    // shorter delay.
    const int delay = decoder_in_paste(input.decoder)     ? PASTE_QUIET_MS
                      : decoder_quiet_wait(input.decoder) ? QUIET_DELAY_MS
                                                          : ESC_DELAY_MS;
    const auto left = delay - waited.count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Storage is reclaimed only once every event is consumed, so popping moves nothing. Clearing ends
// the life of any reference event_front gave out.
void compact() {
    if (input.head == input.queue.size()) {
        input.queue.clear();
        input.head = 0;
    }
}

// Pre: poll said the terminal is readable.
bool read_bytes() {
    uint8_t buf[4096];
    ssize_t n;
    do {
        n = read(input.fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    // Nothing to read just now is not an error; a read of 0 bytes below is end of file and counts
    // as the terminal being gone.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    compact();
    for (ssize_t i = 0; i < n; ++i) decode_byte(input.decoder, buf[i], input.queue);
    input.last_byte = Clock::now();
    return true;
}

void finish_escape_if_due() {
    if (decoder_waiting(input.decoder) && delay_left() == 0) {
        compact();
        decode_timeout(input.decoder, input.queue);
    }
}

}  // namespace

void key_input_start(int fd, DecoderConfig config) {
    input.fd = fd;
    // Must run before the config is moved into the decoder, which keeps its own high-byte table.
    decoder_use_locale(config);
    input.decoder = make_decoder(std::move(config));
    input.queue.clear();
    input.head = 0;
}

bool event_available() { return input.head < input.queue.size(); }

const Event& event_front() { return input.queue[input.head]; }

void event_pop() {
    ++input.head;
    compact();
}

bool key_available() {
    while (event_available() && event_front().kind != InputKind::key) event_pop();
    return event_available();
}

uint16_t key_front() { return event_front().word; }

void key_pop() { event_pop(); }

bool key_read_ready() {
    pollfd p{input.fd, POLLIN, 0};
    // Stops after the first block that yields an event; later bytes stay with the terminal for the
    // next call.
    while (poll(&p, 1, 0) > 0) {
        if ((p.revents & POLLIN) == 0) return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
        if (!read_bytes()) return false;
        if (event_available()) break;
    }
    // Comes after reading so that a late caller still joins bytes already waiting to the pending
    // ESC: "[A" then gives Up, not Esc.
    finish_escape_if_due();
    return true;
}

bool key_wait(int wakeup_fd) {
    pollfd p[2] = {{input.fd, POLLIN, 0}, {wakeup_fd, POLLIN, 0}};
    const int timeout = decoder_waiting(input.decoder) ? delay_left() : -1;
    const int n = poll(p, wakeup_fd >= 0 ? 2 : 1, timeout);
    // A signal counts as a normal wakeup, so the caller gets control back.
    if (n < 0) return errno == EINTR;
    if (n == 0) {
        finish_escape_if_due();
        return true;
    }
    if (p[0].revents & POLLIN) return read_bytes();
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    return true;
}
