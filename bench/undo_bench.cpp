// What undo and redo cost against the steps they take back, on the headless
// machine: a full-screen step (Ctrl-Break's clear, a row insert at row 0 that
// moves 23 rows) run on its own, run with its recording, undone and redone;
// and the bytes the history holds for typical and for full-screen steps.
//
//   build-bench/bench/undo_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdint>

#include "drawing/drawing.h"
#include "editor/editor.h"
#include "editor/undo.h"
#include "machine/headless.h"

namespace {

// A different character and attribute in every cell of rows 0 to 23, so that
// every step below changes every cell of its area.
void paint(int variant) {
    for (int r = 0; r < PAINTING_ROWS; ++r)
        for (int c = 0; c < PAINTING_COLS; ++c) {
            const auto offset = static_cast<uint16_t>((r * PAINTING_COLS + c) * 2);
            poke(Address{visible_segment(), offset}, static_cast<uint8_t>('!' + (r * 7 + c + variant) % 90));
            poke(Address{visible_segment(), static_cast<uint16_t>(offset + 1)},
                 static_cast<uint8_t>(0x20 + (r * 3 + c + variant) % 0x50));
        }
}

void boot() {
    program_reset();
    headless_boot();
    init_display();
    clear_screen();
    current_window = &main_window;
    main_window.options |= OPT_NO_FILL;
}

void clear_painting() { clear_window(&main_window); }

void insert_at_top() {
    place_cursor(0, 0, &main_window);
    insert_row();
}

template <void (*Step)()>
void BM_Step(benchmark::State& state) {
    boot();
    for (auto _ : state) {
        state.PauseTiming();
        paint(0);
        state.ResumeTiming();
        Step();
    }
}

template <void (*Step)()>
void BM_StepRecorded(benchmark::State& state) {
    boot();
    UndoHistory history;
    for (auto _ : state) {
        state.PauseTiming();
        paint(0);
        clear_history(&history);
        state.ResumeTiming();
        begin_step(&history);
        Step();
        end_step(&history);
    }
}

// A history holding one step of Step over a painted screen.
template <void (*Step)()>
void record_one_step(UndoHistory& history) {
    boot();
    paint(0);
    begin_step(&history);
    Step();
    end_step(&history);
}

template <void (*Step)()>
void BM_Undo(benchmark::State& state) {
    UndoHistory history;
    record_one_step<Step>(history);
    for (auto _ : state) {
        undo_step(&history);
        state.PauseTiming();
        redo_step(&history);
        state.ResumeTiming();
    }
}

template <void (*Step)()>
void BM_Redo(benchmark::State& state) {
    UndoHistory history;
    record_one_step<Step>(history);
    for (auto _ : state) {
        state.PauseTiming();
        undo_step(&history);
        state.ResumeTiming();
        redo_step(&history);
    }
}

BENCHMARK(BM_Step<clear_painting>)->Name("ctrl_break/step");
BENCHMARK(BM_StepRecorded<clear_painting>)->Name("ctrl_break/step_recorded");
BENCHMARK(BM_Undo<clear_painting>)->Name("ctrl_break/undo");
BENCHMARK(BM_Redo<clear_painting>)->Name("ctrl_break/redo");
BENCHMARK(BM_Step<insert_at_top>)->Name("row_insert_at_0/step");
BENCHMARK(BM_StepRecorded<insert_at_top>)->Name("row_insert_at_0/step_recorded");
BENCHMARK(BM_Undo<insert_at_top>)->Name("row_insert_at_0/undo");
BENCHMARK(BM_Redo<insert_at_top>)->Name("row_insert_at_0/redo");

// The history after 1000 steps of one typed word each, and after 1500
// full-screen steps, of which it keeps the newest that fit its bound.
void BM_HistoryMemory(benchmark::State& state) {
    const bool full_screen = state.range(0) == 1;
    const int steps = full_screen ? 1500 : 1000;
    std::size_t memory = 0;
    std::size_t kept = 0;
    for (auto _ : state) {
        boot();
        UndoHistory history;
        for (int i = 0; i < steps; ++i) {
            begin_step(&history);
            if (full_screen) {
                paint(i + 1);
            } else {
                place_cursor(static_cast<int16_t>(i % 23), static_cast<int16_t>(i % 70), &main_window);
                for (char c : {'w', 'o', 'r', 'd', 's'}) put_char(static_cast<uint8_t>(c + i % 3), &main_window);
            }
            end_step(&history);
        }
        memory = history.memory;
        kept = history.steps.size();
    }
    state.counters["history_KiB"] = static_cast<double>(memory) / 1024.0;
    state.counters["steps_kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_HistoryMemory)->Arg(0)->Arg(1)->ArgNames({"full_screen"})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
