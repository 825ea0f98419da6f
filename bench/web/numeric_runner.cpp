// The numeric operations timed by themselves, for builds where Google Benchmark is not at hand
// (WebAssembly under Node) and natively, so that the figures of both come from the same loop.
// Each case runs in batches long enough for the clock; the median of the repetitions is printed
// as nanoseconds per operation: the case, a tab, the nanoseconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "numeric/mask.h"
#include "numeric/numeric.h"

namespace {

using mirvane::numeric::Extended;
using Clock = std::chrono::steady_clock;

// What the cases compute goes here, so that the compiler cannot drop the work.
volatile std::uint64_t sink = 0;

void Keep(const std::string& text) { sink = sink + text.size() + static_cast<unsigned char>(text.back()); }
void Keep(Extended value) { sink = sink + static_cast<std::uint64_t>(mirvane::numeric::ToDouble(value) != 0); }

double SecondsFor(const std::function<void()>& operation, long iterations) {
  const auto start = Clock::now();
  for (long i = 0; i < iterations; ++i) operation();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Nanoseconds per operation: batches grown until one takes 50 ms, then the median of seven.
double Time(const std::function<void()>& operation) {
  long iterations = 16;
  while (SecondsFor(operation, iterations) < 0.05) iterations *= 2;
  std::vector<double> perOperation;
  for (int repetition = 0; repetition < 7; ++repetition) {
    perOperation.push_back(SecondsFor(operation, iterations) * 1e9 / static_cast<double>(iterations));
  }
  std::sort(perOperation.begin(), perOperation.end());
  return perOperation[perOperation.size() / 2];
}

struct Case {
  const char* name;
  std::function<void()> operation;
};

}  // namespace

int main() {
  using namespace mirvane::numeric;
  // The values the dialogue meets: typed distances, a delay, a root of a sum of squares.
  const Extended delay = ParseNumber("8.7209302325581395");
  const Extended distance = ParseNumber("3.5");
  const Extended sum = ParseNumber("13");
  const detail::MaskLayout twoDecimals = detail::ParseMaskSection("0.00");
  const std::vector<Case> cases = {
      {"ParseNumber(\"3.5\")", [] { Keep(ParseNumber("3.5")); }},
      {"ParseNumber(\"12345.678e-2\")", [] { Keep(ParseNumber("12345.678e-2")); }},
      {"FormatNumber(delay, \"0.00\")", [&] { Keep(FormatNumber(delay, "0.00")); }},
      {"FormatNumber(delay, compiled \"0.00\")", [&] { Keep(detail::FormatNumber(delay, twoDecimals)); }},
      {"NumberToText(delay)", [&] { Keep(NumberToText(delay)); }},
      {"NumberToText(3.5)", [&] { Keep(NumberToText(distance)); }},
      {"SquareRoot(13)", [&] { Keep(SquareRoot(sum)); }},
  };
  std::printf("# extended type: %s\n", kHardwareExtended ? "x87 long double" : "software");
  for (const Case& c : cases) std::printf("%s\t%.1f\n", c.name, Time(c.operation));
  return sink == 42 ? 1 : 0;  // never: it only keeps the sink alive
}
