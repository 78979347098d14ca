// Steps a test plans for the times the program waits for a key: what another
// program does meanwhile, a look at the screen, the next keys queued.
#pragma once

#include <functional>

// Runs `step` the next time the program waits for a key and none is queued;
// steps run in the order they were given.
void at_next_wait(std::function<void()> step);

// Forgets the steps not run yet: a test's steps end with the test.
void drop_wait_steps();
