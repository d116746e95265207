/*
** Printing and recording the figures of a case.
*/
#include "bench/bench_results.h"

// A power of two has a single bit set, so ANDing it with the number below it gives 0 and selects
// the binary units. Zero passes the test too and comes out as "0 B".
std::string SizeText(uint64_t bytes) {
  static const char *const kUnits[] = {"B", "KiB", "MiB", "GiB"};
  char text[32];
  if ((bytes & (bytes - 1)) == 0) {
    size_t unit = 0;
    // Each division is exact, as only powers of two (or 0) get here. The bound on unit stops at
    // the last name, so 2^41 prints as "2048 GiB".
    while (bytes >= 1024 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
      bytes /= 1024;
      ++unit;
    }
    snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(bytes), kUnits[unit]);
  } else {
    snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

// Picks the largest unit that leaves a figure of at least 1, with nanoseconds taking all the rest:
// 0.00025 fails the 1e-3 test and prints as "250.00 us".
static std::string TimeText(double seconds) {
  char text[32];
  if (seconds >= 1) {
    snprintf(text, sizeof text, "%.2f s", seconds);
  } else if (seconds >= 1e-3) {
    snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else if (seconds >= 1e-6) {
    snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  } else {
    snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  }
  return text;
}

/* Tabs and line ends would break the record. */
static std::string Field(const std::string &text) {
  std::string field = text;
  for (char &character : field)
    if (character == '\t' || character == '\n' || character == '\r') character = ' ';
  return field;
}

// The figures and ratios are matched to the contenders by index, so the case must still hold the
// contenders it was timed with, in the same order.
static void PrintCase(const BenchCase &benchCase, const CaseResult &result) {
  printf("\n%s  (%s, %d rounds)\n", benchCase.title.c_str(), benchCase.id.c_str(), result.rounds);
  for (size_t index = 0; index < benchCase.contenders.size(); ++index) {
    const Contender &contender = benchCase.contenders[index];
    const ContenderResult &figures = result.contenders[index];
    // A contender with an error has no time to show, and leaving here also keeps its seconds out
    // of the division below.
    if (!figures.error.empty()) {
      printf("  %-32s %s\n", contender.name.c_str(), figures.error.c_str());
      continue;
    }
    printf("  %-32s %10s %8.3f GB/s", contender.name.c_str(), TimeText(figures.seconds).c_str(),
           static_cast<double>(benchCase.bytes) / figures.seconds / 1e9);
    if (contender.plugin) {
      const char *separator = "   ";
      for (size_t other = 0; other < benchCase.contenders.size(); ++other) {
        // A ratio of 0 stands for no figure, so it is left out rather than printed as a speed.
        if (other == index || result.ratios[index][other] == 0) continue;
        printf("%s%.3gx %s", separator, result.ratios[index][other], benchCase.contenders[other].name.c_str());
        separator = ", ";
      }
    }
    printf("\n");
  }
  fflush(stdout);
}

// The group is written without passing through Field, so it must hold no tab or line end.
// Contenders with an error still get their time record.
static void RecordCase(const BenchCase &benchCase, const CaseResult &result, FILE *results) {
  fprintf(results, "case\t%s\t%s\t%llu\t%u\t%d\t%s\n", Field(benchCase.id).c_str(), benchCase.group.c_str(),
          static_cast<unsigned long long>(benchCase.bytes), benchCase.texts, result.rounds,
          Field(benchCase.title).c_str());
  for (size_t index = 0; index < benchCase.contenders.size(); ++index) {
    const Contender &contender = benchCase.contenders[index];
    fprintf(results, "time\t%s\t%s\t%d\t%.9g\t%s\n", Field(benchCase.id).c_str(), Field(contender.name).c_str(),
            contender.plugin ? 1 : 0, result.contenders[index].seconds, Field(result.contenders[index].error).c_str());
  }
  // Two plug-ins give two ratio records, one with each as the subject; a comparator appears only
  // as the other.
  for (size_t subject = 0; subject < benchCase.contenders.size(); ++subject) {
    if (!benchCase.contenders[subject].plugin) continue;
    for (size_t other = 0; other < benchCase.contenders.size(); ++other) {
      if (other == subject || result.ratios[subject][other] == 0) continue;
      fprintf(results, "ratio\t%s\t%s\t%s\t%.6g\n", Field(benchCase.id).c_str(),
              Field(benchCase.contenders[subject].name).c_str(), Field(benchCase.contenders[other].name).c_str(),
              result.ratios[subject][other]);
    }
  }
  // Keeps the finished cases in the file should a later one end the program.
  fflush(results);
}

void ReportCase(const BenchCase &benchCase, const CaseResult &result, FILE *results) {
  PrintCase(benchCase, result);
  if (results != nullptr) RecordCase(benchCase, result, results);
}
