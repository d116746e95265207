/*
** Side-by-side timing: every contender of a case, plug-in methods and
** comparators alike, is timed in the same process on the same bytes, in
** interleaved rounds, so that a ratio between two of them compares samples
** taken a moment apart under the same conditions.
**
** A contender is first called once and its answer checked; a wrong answer
** takes it out of the case, with the reason, instead of giving a figure.
** Each then gets a call count that makes one sample last at least the
** sample time. A round takes one sample of every contender, starting one
** further along the list each round. Times are medians over the rounds, and
** a ratio is the median over the rounds of the two samples' ratio, which a
** drift of the machine's speed during the case shifts less than a ratio of
** medians.
*/
#ifndef KEL_BENCH_SIDE_BY_SIDE_H
#define KEL_BENCH_SIDE_BY_SIDE_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

/* The compiler must assume that value was read and changed here: an input
** passed through it is loaded afresh, and a result passed through it is
** kept, so that no call of a comparator is folded away or moved out of its
** loop. */
template <class Value>
inline void Opaque(Value &value) {
  asm volatile("" : "+m"(value) : : "memory");
}

/* Something to time. run makes the given number of calls and gives back
** the answer of the last one, which must be expected. */
struct Contender {
  std::string name;
  bool plugin; /* a plug-in method; the others are comparators */
  int64_t expected;
  std::function<int64_t(uint32_t calls)> run;
};

/* A contender whose one call runs oneText over every text and sums the
** answers. Each text goes through Opaque first, so that no part of a call
** is moved out of the loop of calls. */
template <class Text, class OneText>
Contender SummingContender(const std::string &name, bool plugin, int64_t expected, const std::vector<Text> &texts,
                           OneText oneText) {
  return Contender{name, plugin, expected, [texts, oneText](uint32_t calls) {
                     int64_t sum = 0;
                     for (uint32_t call = 0; call < calls; ++call) {
                       sum = 0;
                       for (Text text : texts) {
                         Opaque(text);
                         sum += oneText(text);
                       }
                     }
                     return sum;
                   }};
}

struct TimingSettings {
  double sampleSeconds = 0.004;
  double caseSeconds = 2.0; /* what the rounds of one case may take, roughly */
  int minimumRounds = 5;    /* unless a single round takes longer than caseSeconds */
  int maximumRounds = 9;
};

struct ContenderResult {
  std::string error;  /* empty when every answer was right */
  double seconds = 0; /* per call, the median of the rounds */
};

struct CaseResult {
  std::vector<ContenderResult> contenders; /* in the order given */
  /* ratios[subject][other]: the median over rounds of other's time over
  ** subject's time; above 1, subject is faster. 0 where either failed. */
  std::vector<std::vector<double>> ratios;
  int rounds = 0;
};

CaseResult TimeSideBySide(const std::vector<Contender> &contenders, const TimingSettings &settings);

#endif
