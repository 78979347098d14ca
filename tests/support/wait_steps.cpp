/*
 * Runs the planned steps in order, one for each call of idle_hook, which at_next_wait sets and a
 * call that finds the queue empty clears.
 */
#include "support/wait_steps.h"

#include <deque>
#include <utility>

#include "window/window.h"

namespace {

std::deque<std::function<void()>> wait_steps;

void run_wait_step() {
    if (wait_steps.empty()) {
        // Nothing more planned: the read fails as an exhausted script.
        idle_hook = nullptr;
        return;
    }
    // Taken off the queue before it runs, so a step may plan another.
    std::function<void()> step = std::move(wait_steps.front());
    wait_steps.pop_front();
    step();
}

}  // namespace

void at_next_wait(std::function<void()> step) {
    wait_steps.push_back(std::move(step));
    idle_hook = run_wait_step;
}

void drop_wait_steps() {
    wait_steps.clear();
}
