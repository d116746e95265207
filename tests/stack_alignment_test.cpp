/*
** Every method called with the stack pointer 0, 4, 8 and 12 bytes past a
** 16-byte boundary, as a Windows host may call, since its convention keeps
** only 4-byte alignment. Code that keeps a vector register on the stack
** without realigning it faults at an offset it did not expect; so the texts
** are long enough for every search and walk to go a block at a time, and
** the finds take every way of matching. Each shifted call must answer what
** the plain call answers.
*/
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>

#include "tests/support/host_fixture.h"
#include "tests/support/plugin_calls.h"
#include "tests/support/test_bytes.h"

namespace {

const uint32_t kShifts[] = {0, 4, 8, 12};

uintptr_t Word(HostString string) { return reinterpret_cast<uintptr_t>(string); }
uintptr_t Word(int32_t number) { return static_cast<uintptr_t>(static_cast<intptr_t>(number)); }

template <typename Function>
uintptr_t CallShifted(Function function, uint32_t shift, uintptr_t first, uintptr_t second, uintptr_t third,
                      uint32_t count) {
  const uintptr_t arguments[3] = {first, second, third};
  return HostShiftedCall(reinterpret_cast<const void *>(function), arguments, count, shift);
}

/* Japanese text with ASCII between, some thousands of bytes, with the
** finds near its end. */
std::string LongSource() {
  std::string source;
  for (int round = 0; round < 300; ++round) source += "\x93\xfa\x96\x7b\x8c\xea Text \x83\x65\x83\x4c";
  return source + "\x83\x58\x83\x67 aB\x82\x61 @@ end";
}

class ShiftedCalls : public StandInHostTest {};

TEST_F(ShiftedCalls, SearchesAnswerAsCalledPlainly) {
  const SearchPluginMethods &plugin = SearchPlugin();
  HostString source = HostNewString(LongSource());
  /* One character, a word, a letter that folds, a confirmed find, a find
  ** that matches only in second bytes, one that is not there. */
  const char *const finds[] = {"\x83\x58", "\x83\x58\x83\x67", "e", "Ab\x82\x61", "@@", "\x40", "nowhere"};
  for (const char *findText : finds) {
    HostString find = HostNewString(findText);
    const int32_t inStr = plugin.inStr(source, find), inStrB = plugin.inStrB(source, find);
    const int32_t startInStr = plugin.startInStr(100, source, find);
    const int32_t startInStrB = plugin.startInStrB(100, source, find);
    plugin.checkType(1);
    const int32_t exact = plugin.inStr(source, find);
    for (uint32_t shift : kShifts) {
      const std::string label = Hex(findText) + " shifted by " + std::to_string(shift);
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.inStr, shift, Word(source), Word(find), 0, 2)), inStr) << label;
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.inStrB, shift, Word(source), Word(find), 0, 2)), inStrB)
          << label;
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.startInStr, shift, Word(100), Word(source), Word(find), 3)),
                startInStr)
          << label;
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.startInStrB, shift, Word(100), Word(source), Word(find), 3)),
                startInStrB)
          << label;
      /* Exact for one call, then either case again. */
      CallShifted(plugin.checkType, shift, Word(1), 0, 0, 1);
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.inStr, shift, Word(source), Word(find), 0, 2)), exact)
          << label << ", exact";
    }
  }
}

TEST_F(ShiftedCalls, SubstringsAnswerAsCalledPlainly) {
  const SubstringPluginMethods &plugin = SubstringPlugin();
  HostString source = HostNewString(LongSource());
  for (int32_t start : {1, 2, 1500, 3000}) {
    const std::string mid = HostStringBytes(plugin.mid(source, start));
    const std::string midB = HostStringBytes(plugin.midB(source, start));
    const std::string lenMid = HostStringBytes(plugin.lenMid(source, start, 700));
    const std::string lenMidB = HostStringBytes(plugin.lenMidB(source, start, 700));
    for (uint32_t shift : kShifts) {
      const std::string label = "from " + std::to_string(start) + " shifted by " + std::to_string(shift);
      auto Text = [](uintptr_t result) { return HostStringBytes(reinterpret_cast<HostString>(result)); };
      EXPECT_EQ(Text(CallShifted(plugin.mid, shift, Word(source), Word(start), 0, 2)), mid) << label;
      EXPECT_EQ(Text(CallShifted(plugin.midB, shift, Word(source), Word(start), 0, 2)), midB) << label;
      EXPECT_EQ(Text(CallShifted(plugin.lenMid, shift, Word(source), Word(start), Word(700), 3)), lenMid) << label;
      EXPECT_EQ(Text(CallShifted(plugin.lenMidB, shift, Word(source), Word(start), Word(700), 3)), lenMidB) << label;
    }
  }
}

} /* namespace */
