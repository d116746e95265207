/*
** The processor check. SSE2 is a bit of CPUID leaf 1. AVX2 also needs the
** system to save the upper halves of the vector registers, which XGETBV
** reports; the AVX2 path is compiled with POPCNT and BMI1 as well, which
** every processor with AVX2 has, but they are checked all the same.
*/
#include "common/code_paths.h"

#include "common/hooks.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define KEL_X86 1
#endif

int gChosenPathPlusOne;

#if KEL_X86
static uint64_t ExtendedControl(void) {
  uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return static_cast<uint64_t>(high) << 32 | low;
}
#endif

bool ProcessorRuns(CodePath path) {
  if (path == kPortablePath) return true;
#if KEL_X86
  uint32_t eax, ebx, ecx, edx;
  /* __get_cpuid checks first that the processor has CPUID at all. */
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool sse2 = (edx >> 26) & 1;
  if (path == kSse2Path) return sse2;
  const bool popcnt = (ecx >> 23) & 1, osxsave = (ecx >> 27) & 1, avx = (ecx >> 28) & 1;
  if (!sse2 || !popcnt || !osxsave || !avx || (ExtendedControl() & 6) != 6) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool bmi1 = (ebx >> 3) & 1, avx2 = (ebx >> 5) & 1;
  return path == kAvx2Path && avx2 && bmi1;
#else
  return false;
#endif
}

CodePath ChooseCodePath(void) {
  const CodePath path = ForcedCodePath() != kCodePaths ? ForcedCodePath()
                        : ProcessorRuns(kAvx2Path)     ? kAvx2Path
                        : ProcessorRuns(kSse2Path)     ? kSse2Path
                                                       : kPortablePath;
  __atomic_store_n(&gChosenPathPlusOne, path + 1, __ATOMIC_RELAXED);
  return path;
}
