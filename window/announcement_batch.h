// Inside the window layer only: a batch of screen writes that a shadow host
// is told of once.
#pragma once

#include "window/window.h"

// While the batch is open shadow_update is 0, so that no single transfer of
// the batch announces itself. announce() closes it: shadow_update gets its
// noted value back and, when that was 1, the covered cells are announced
// with notify_region. A batch closed without announce() (a read, nothing
// written, or the program stopping inside it) only gives the value back.
class AnnouncementBatch {
public:
    AnnouncementBatch() : noted_(shadow_update) { shadow_update = 0; }
    ~AnnouncementBatch() { shadow_update = noted_; }
    AnnouncementBatch(const AnnouncementBatch&) = delete;
    AnnouncementBatch& operator=(const AnnouncementBatch&) = delete;

    // Whether a shadow host waits for the batch's announcement.
    bool host_waits() const { return noted_ == 1; }

    // Closes the batch and announces every cell from (first_row, first_col)
    // to (last_row, last_col) of the window in screen order, when a host
    // waits for it.
    void announce(int16_t first_row, int16_t last_row, int16_t first_col, int16_t last_col,
                  Window* window);

private:
    uint8_t noted_;
};
