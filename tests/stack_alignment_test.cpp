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
#include <vector>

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

TEST_F(ShiftedCalls, TextMethodsAnswerAsCalledPlainly) {
  const TextPluginMethods &plugin = TextPlugin();
  HostString source = HostNewString(LongSource());
  auto Text = [](uintptr_t result) { return HostStringBytes(reinterpret_cast<HostString>(result)); };
  const int32_t len = plugin.len(source);
  for (uint32_t shift : kShifts)
    EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.len, shift, Word(source), 0, 0, 1)), len)
        << "shifted by " << shift;
  /* The finds of the searches above, and 汕 in a run of 亜, where the search
  ** from the end settles a block's candidates by the run's parity. */
  std::string leads;
  for (int round = 0; round < 400; ++round) leads += "\x88\x9F";
  HostString leadSource = HostNewString(leads);
  const char *const finds[] = {"\x83\x58", "\x83\x58\x83\x67", "e", "Ab\x82\x61", "@@", "\x40", "nowhere"};
  struct Search {
    HostString source;
    const char *find;
  };
  HostString replacement = HostNewString("\x82\xA0r");
  std::vector<Search> searches;
  for (const char *findText : finds) searches.push_back(Search{source, findText});
  searches.push_back(Search{leadSource, "\x9F\x88"});
  searches.push_back(Search{leadSource, "\x88\x9F"});
  for (const Search &search : searches) {
    HostString find = HostNewString(search.find);
    const int32_t inStrRev = plugin.inStrRev(search.source, find);
    const int32_t startInStrRev = plugin.startInStrRev(1500, search.source, find);
    const int32_t nextInStrB = plugin.nextInStrB(101, search.source, find);
    const std::string replaced = Text(reinterpret_cast<uintptr_t>(plugin.replaceAll(search.source, find, replacement)));
    plugin.checkType(1);
    const int32_t exact = plugin.inStrRev(search.source, find);
    for (uint32_t shift : kShifts) {
      const std::string label = Hex(search.find) + " shifted by " + std::to_string(shift);
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.inStrRev, shift, Word(search.source), Word(find), 0, 2)),
                inStrRev)
          << label;
      EXPECT_EQ(static_cast<int32_t>(
                    CallShifted(plugin.startInStrRev, shift, Word(1500), Word(search.source), Word(find), 3)),
                startInStrRev)
          << label;
      EXPECT_EQ(
          static_cast<int32_t>(CallShifted(plugin.nextInStrB, shift, Word(101), Word(search.source), Word(find), 3)),
          nextInStrB)
          << label;
      EXPECT_EQ(Hex(Text(CallShifted(plugin.replaceAll, shift, Word(search.source), Word(find), Word(replacement), 3))),
                Hex(replaced))
          << label;
      CallShifted(plugin.checkType, shift, Word(1), 0, 0, 1);
      EXPECT_EQ(static_cast<int32_t>(CallShifted(plugin.inStrRev, shift, Word(search.source), Word(find), 0, 2)), exact)
          << label << ", exact";
    }
  }
  for (int32_t start : {1, 2, 1500, 3000}) {
    const std::string cut = HostStringBytes(plugin.cutB(source, start, 700));
    for (uint32_t shift : kShifts)
      EXPECT_EQ(Text(CallShifted(plugin.cutB, shift, Word(source), Word(start), Word(700), 3)), cut)
          << "from " << start << " shifted by " << shift;
  }
}

} /* namespace */
