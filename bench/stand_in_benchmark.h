/*
** The part of Google Benchmark's interface that kel_bench uses, for builds
** that have no Google Benchmark (Debian packages none for mingw). Each
** benchmark is run with more and more iterations until one run takes the
** minimum time, as Google Benchmark does; with repetitions, the median run
** is reported. Times are wall-clock.
**
** Flags: --benchmark_filter=REGEX, --benchmark_min_time=SECONDS,
** --benchmark_repetitions=N.
*/
#ifndef KEL_BENCH_STAND_IN_BENCHMARK_H
#define KEL_BENCH_STAND_IN_BENCHMARK_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace benchmark {

struct State {
  /* Marked unused, so that `for (auto iteration : state)` draws no warning. */
  struct __attribute__((unused)) Value {};
  struct Iterator {
    int64_t remaining;
    bool operator!=(const Iterator &other) const { return remaining != other.remaining; }
    void operator++() { --remaining; }
    Value operator*() const { return Value(); }
  };

  int64_t planned = 0;
  int64_t bytesProcessed = 0;
  const char *error = nullptr;

  Iterator begin() const { return Iterator{error != nullptr ? 0 : planned}; }
  Iterator end() const { return Iterator{0}; }
  int64_t iterations() const { return planned; }
  void SetBytesProcessed(int64_t bytes) { bytesProcessed = bytes; }
  void SkipWithError(const char *message) { error = message; }
};

template <class Value>
inline void DoNotOptimize(Value &value) {
  asm volatile("" : "+m"(value) : : "memory");
}

template <class Value>
inline void DoNotOptimize(const Value &value) {
  asm volatile("" : : "m"(value) : "memory");
}

struct Registered {
  std::string name;
  std::function<void(State &)> run;
};

struct Settings {
  std::string filter = ".";
  double minTime = 0.5;
  int repetitions = 1;
};

inline std::vector<Registered> &Registry() {
  static std::vector<Registered> registry;
  return registry;
}

inline Settings &CurrentSettings() {
  static Settings settings;
  return settings;
}

template <class Function, class... Arguments>
inline void RegisterBenchmark(const char *name, Function function, Arguments... arguments) {
  Registry().push_back(Registered{name, [=](State &state) { function(state, arguments...); }});
}

/* Takes the flags it knows out of argv. */
inline void Initialize(int *argc, char **argv) {
  int kept = 1;
  for (int index = 1; index < *argc; ++index) {
    const char *argument = argv[index];
    if (strncmp(argument, "--benchmark_filter=", 19) == 0) {
      CurrentSettings().filter = argument + 19;
    } else if (strncmp(argument, "--benchmark_min_time=", 21) == 0) {
      CurrentSettings().minTime = atof(argument + 21);
    } else if (strncmp(argument, "--benchmark_repetitions=", 24) == 0) {
      CurrentSettings().repetitions = std::max(1, atoi(argument + 24));
    } else {
      argv[kept++] = argv[index];
    }
  }
  *argc = kept;
}

inline bool ReportUnrecognizedArguments(int argc, char **argv) {
  for (int index = 1; index < argc; ++index) fprintf(stderr, "unrecognized argument: %s\n", argv[index]);
  return argc > 1;
}

/* One timed run of a benchmark with a given number of iterations. */
inline double TimedRun(const Registered &benchmark, State *state) {
  const auto begin = std::chrono::steady_clock::now();
  benchmark.run(*state);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

inline void RunSpecifiedBenchmarks() {
  const Settings &settings = CurrentSettings();
  const std::regex filter(settings.filter);
  printf("%-52s %14s %12s %16s\n", "Benchmark", "Time", "Iterations", "bytes_per_second");
  for (const Registered &benchmark : Registry()) {
    if (!std::regex_search(benchmark.name, filter)) continue;
    std::vector<double> rates, times;
    int64_t iterations = 1;
    const char *error = nullptr;
    for (int repetition = 0; repetition < settings.repetitions && error == nullptr; ++repetition) {
      for (;;) {
        State state;
        state.planned = iterations;
        const double seconds = TimedRun(benchmark, &state);
        if (state.error != nullptr) {
          error = state.error;
          break;
        }
        if (seconds >= settings.minTime || iterations >= (int64_t(1) << 40)) {
          rates.push_back(static_cast<double>(state.bytesProcessed) / seconds);
          times.push_back(seconds / static_cast<double>(iterations));
          break;
        }
        /* Aim a little past the minimum time, growing at most tenfold. */
        const double factor = seconds > 0 ? std::min(10.0, 1.4 * settings.minTime / seconds) : 10.0;
        iterations = std::max(iterations + 1, static_cast<int64_t>(static_cast<double>(iterations) * factor));
      }
    }
    if (error != nullptr) {
      printf("%-52s ERROR OCCURRED: '%s'\n", benchmark.name.c_str(), error);
      continue;
    }
    std::sort(rates.begin(), rates.end());
    std::sort(times.begin(), times.end());
    const double rate = rates[rates.size() / 2];
    const char *unit = rate >= 1e9 ? "G" : "M";
    printf("%-52s %11.0f ns %12lld %15.4g%s/s\n", benchmark.name.c_str(), times[times.size() / 2] * 1e9,
           static_cast<long long>(iterations), rate / (rate >= 1e9 ? 1073741824.0 : 1048576.0), unit);
    fflush(stdout);
  }
}

inline void Shutdown() {}

} /* namespace benchmark */

#endif
