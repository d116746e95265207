/*
** The rounds of side-by-side timing.
*/
#include "bench/side_by_side.h"

#include <algorithm>
#include <chrono>

// Takes a copy, so that sorting leaves the caller's samples in round order, which the ratios rely
// on. There must be at least one value.
static double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  // An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/* Seconds per call over one sample of calls. The answer goes through
** Opaque, so the calls count as used. */
static double TimeSample(const Contender &contender, uint32_t calls, int64_t *answer) {
  const auto begin = std::chrono::steady_clock::now();
  *answer = contender.run(calls);
  Opaque(*answer);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - begin).count() / calls;
}

/* The call count for samples of at least the sample time, grown from one
** call, whose answer is checked first; empty when it is wrong. The samples
** taken on the way warm the caches and the branch predictors, and are not
** kept. */
static uint32_t CalibrateCalls(const Contender &contender, const TimingSettings &settings, double *perCall,
                               std::string *error) {
  uint32_t calls = 1;
  int64_t answer;
  *perCall = TimeSample(contender, calls, &answer);
  // Only the first answer is checked here; the rounds check the answers at the final count. The 0
  // returned marks the contender as out for the rest of the case.
  if (answer != contender.expected) {
    *error = "wrong answer " + std::to_string(answer) + ", expected " + std::to_string(contender.expected);
    return 0;
  }
  while (*perCall * calls < settings.sampleSeconds && calls < (1u << 30)) {
    // Aims 20% past the sample time, but grows at least twofold and at most a hundredfold a step,
    // because a short sample is a rough guide. At 1 microsecond a call and 4 ms a sample, the
    // count goes 1, 100, 4800.
    const double wanted = *perCall > 0 ? 1.2 * settings.sampleSeconds / *perCall : 1e9;
    calls = static_cast<uint32_t>(
        std::min<double>(1u << 30, std::max<double>(calls * 2.0, std::min(wanted, calls * 100.0))));
    *perCall = TimeSample(contender, calls, &answer);
  }
  return calls;
}

// With the default settings, a round of 0.05 s gives 9 rounds (40, capped), 0.3 s gives 6, 0.5 s
// gives 5 (4, raised to the minimum), and 3 s gives 1.
static int RoundCount(double roundSeconds, const TimingSettings &settings) {
  int rounds = roundSeconds > 0 ? static_cast<int>(settings.caseSeconds / roundSeconds) : settings.maximumRounds;
  if (roundSeconds <= settings.caseSeconds) rounds = std::max(rounds, settings.minimumRounds);
  return std::max(1, std::min(rounds, settings.maximumRounds));
}

CaseResult TimeSideBySide(const std::vector<Contender> &contenders, const TimingSettings &settings) {
  const size_t count = contenders.size();
  CaseResult result;
  result.contenders.resize(count);
  std::vector<uint32_t> calls(count, 0);
  double roundSeconds = 0;
  for (size_t index = 0; index < count; ++index) {
    double perCall = 0;
    calls[index] = CalibrateCalls(contenders[index], settings, &perCall, &result.contenders[index].error);
    // A contender that failed has a count of 0 and adds nothing to the round's length.
    roundSeconds += perCall * calls[index];
  }

  result.rounds = RoundCount(roundSeconds, settings);
  std::vector<std::vector<double>> samples(count);
  for (int round = 0; round < result.rounds; ++round) {
    for (size_t step = 0; step < count; ++step) {
      // With three contenders, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
      const size_t index = (step + static_cast<size_t>(round)) % count;
      if (calls[index] == 0) continue;
      int64_t answer;
      samples[index].push_back(TimeSample(contenders[index], calls[index], &answer));
      // The first wrong answer is the one kept. Sampling goes on, but the error bars the contender
      // from the medians and ratios below.
      if (answer != contenders[index].expected && result.contenders[index].error.empty())
        result.contenders[index].error = "answer changed to " + std::to_string(answer);
    }
  }

  result.ratios.assign(count, std::vector<double>(count, 0.0));
  for (size_t subject = 0; subject < count; ++subject) {
    if (calls[subject] == 0 || !result.contenders[subject].error.empty()) continue;
    result.contenders[subject].seconds = Median(samples[subject]);
    for (size_t other = 0; other < count; ++other) {
      if (calls[other] == 0 || !result.contenders[other].error.empty()) continue;
      std::vector<double> ratios;
      // Every contender that gets here has one sample per round, so equal indexes belong to the
      // same round. If other took 6 ms and subject 2 ms, that round's ratio is 3.
      for (int round = 0; round < result.rounds; ++round)
        ratios.push_back(samples[other][static_cast<size_t>(round)] / samples[subject][static_cast<size_t>(round)]);
      result.ratios[subject][other] = Median(ratios);
    }
  }
  return result;
}
