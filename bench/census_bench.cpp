// Benchmark: whole runs of the program on generated desktops of 1,000 to
// 1,000,000 windows in families of known kinds. For each size: the queries
// made against the number the algorithms prescribe, time per window, the
// window table's size against the handles kept, and the process's peak
// memory, the simulated desktop included.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <sys/resource.h>

#include <string>

#include "families.h"
#include "simwm.h"

int SwitchlistMain();
extern size_t cbTableLargest;  // the largest table the census asked for

static void BM_Run(benchmark::State &state)
{
    size_t cWindowMin = (size_t)state.range(0);
    FamilyDesktop desktop = MakeFamilyDesktop(cWindowMin, 2026);
    std::string sError;
    if (!SimWm_LoadText(desktop.sText, "families", &sError)) {
        state.SkipWithError(sError.c_str());
        return;
    }
    desktop.sText.clear();
    desktop.sText.shrink_to_fit();
    SimWm_KeepLog(false);

    FILE *pfileStdout = stdout;
    stdout = fopen("/dev/null", "w");
    size_t cQuery = 0;
    int status = 0;
    for (auto _ : state) {
        SimWm_ClearLog();
        status |= SwitchlistMain();
        cQuery = SimWm_CallCount();
    }
    fclose(stdout);
    stdout = pfileStdout;

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["windows"] = (double)desktop.cWindow;
    state.counters["kept"] = (double)desktop.cKept;
    state.counters["queries"] = (double)cQuery;
    state.counters["prescribed"] = (double)desktop.cQuery;
    state.counters["ratio"] = (double)cQuery / (double)desktop.cQuery;
    state.counters["per_window"] =
        benchmark::Counter((double)desktop.cWindow, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["table_B_per_kept"] = (double)cbTableLargest / (double)desktop.cKept;
    state.counters["peak_rss_MiB"] = (double)usage.ru_maxrss / 1024.0;
    if (status != 0)
        state.SkipWithError("the program did not exit 0");
}

// Largest first would hide the table's growth: each size grows it further.
BENCHMARK(BM_Run)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
