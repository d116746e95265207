/*
** The Windows comparators: the code-page API, msvcrt and the C++ library.
*/
#include "bench/win32_comparators.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_text.h"

// Builds the timed contenders that do the benchmark's work by Windows and C++ library means:
// searches, counts, substrings, find-all loops and replaces, plus a read pass as a yardstick.
// PrepareWin32Comparators must run first, since it fills the table of msvcrt functions that the
// "decode" and "mbcs" contenders call through. Each builder makes its buffers or terminated copies
// once, outside the timed work, and hands them to a lambda that shares their ownership. The lambda
// does the work for one text and returns a number, such as a one-based position, a count or a
// length, and the builder passes on the expected answer beside it.
typedef const unsigned char *MbcsText;

/* ---- msvcrt, by name ------------------------------------------------------ */

struct MsvcrtFunctions {
  // The pointers lead into msvcrt.dll itself, whichever C runtime the benchmark is linked with, so
  // the timings are those of that library.
  void *(__cdecl *memchr)(const void *bytes, int byte, size_t count);
  wchar_t *(__cdecl *wcsstr)(const wchar_t *text, const wchar_t *find);
  // Returns 0 when the code page is accepted.
  int(__cdecl *setmbcp)(int codePage);
  unsigned char *(__cdecl *mbsstr)(MbcsText text, MbcsText find);
  // Takes a number of bytes and returns the number of characters in them, which turns a hit's byte
  // offset into a character position.
  size_t(__cdecl *mbsnccnt)(MbcsText text, size_t byteCount);
  // Steps over that many characters but stops at the terminating NUL, so a count past the end
  // yields an empty rest.
  unsigned char *(__cdecl *mbsninc)(MbcsText text, size_t charCount);
  unsigned char *(__cdecl *mbsinc)(MbcsText text);
  size_t(__cdecl *mbslen)(MbcsText text);
};

// All pointers are null until PrepareWin32Comparators has run, so no contender that uses them may
// be run before it.
static MsvcrtFunctions gMsvcrt;

// Function is deduced from the field passed in, so the exported address takes that field's
// signature. Nothing checks the two against each other: a new field must be declared exactly as
// msvcrt defines the function.
template <class Function>
static void FetchMsvcrt(HMODULE msvcrt, const char *name, Function *function) {
  *function = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(msvcrt, name)));
  // A missing export ends the program here, so after PrepareWin32Comparators returns the
  // contenders can call the pointers without testing them.
  if (*function != nullptr) return;
  fprintf(stderr, "bench: msvcrt.dll has no %s\n", name);
  exit(1);
}

void PrepareWin32Comparators() {
  // This finds a module already in the process; it neither loads one nor adds a reference, so
  // there is nothing to free.
  const HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
  if (msvcrt == nullptr) {
    fprintf(stderr, "bench: msvcrt.dll is not loaded\n");
    exit(1);
  }
  FetchMsvcrt(msvcrt, "memchr", &gMsvcrt.memchr);
  FetchMsvcrt(msvcrt, "wcsstr", &gMsvcrt.wcsstr);
  FetchMsvcrt(msvcrt, "_setmbcp", &gMsvcrt.setmbcp);
  FetchMsvcrt(msvcrt, "_mbsstr", &gMsvcrt.mbsstr);
  FetchMsvcrt(msvcrt, "_mbsnccnt", &gMsvcrt.mbsnccnt);
  FetchMsvcrt(msvcrt, "_mbsninc", &gMsvcrt.mbsninc);
  FetchMsvcrt(msvcrt, "_mbsinc", &gMsvcrt.mbsinc);
  FetchMsvcrt(msvcrt, "_mbslen", &gMsvcrt.mbslen);
  // The _mbs functions split bytes into characters by the current multibyte code page. With 932
  // set, 0x88 0x9F counts as one character whatever the system's locale is. The call goes through
  // the table, so it has to follow the fetches.
  if (gMsvcrt.setmbcp(932) != 0) {
    fprintf(stderr, "bench: _setmbcp(932) failed\n");
    exit(1);
  }
}

/* ---- Helpers -------------------------------------------------------------- */

/* Room for a decoded text and its terminating NUL: never more UTF-16 units
** than bytes. */
typedef std::shared_ptr<std::vector<wchar_t>> WideBuffer;

// Shared ownership lets every copy of a contender's lambda use the same buffer, so no allocation
// falls into the timed work.
static WideBuffer NewWideBuffer(uint32_t byteCount) { return std::make_shared<std::vector<wchar_t>>(byteCount + 1); }

// One buffer of this size serves all the texts in turn. An empty list gives 0, which still leaves
// room for the NUL.
static uint32_t LongestOf(const std::vector<BenchString> &texts) {
  uint32_t longest = 0;
  for (const BenchString &text : texts) longest = std::max(longest, text.length);
  return longest;
}

/* The UTF-16 units written, NUL behind them. */
static int DecodeInto(const BenchString &text, wchar_t *wide) {
  // MultiByteToWideChar treats a length of 0 as an error, so an empty text is answered without
  // calling it. The capacity passed is text.length, one less than the buffer holds, which keeps a
  // place for the NUL: the three bytes 88 9F 41 give 2 units and the NUL goes to index 2 of 4.
  const int units = text.length == 0
                        ? 0
                        : MultiByteToWideChar(932, 0, reinterpret_cast<const char *>(text.bytes),
                                              static_cast<int>(text.length), wide, static_cast<int>(text.length));
  // Given an explicit length, the API adds no NUL of its own, and wcsstr needs one to stop at. If
  // the call fails it returns 0, and the text then reads as empty.
  wide[units] = L'\0';
  return units;
}

/* The C runtime's functions want a terminating NUL, which host strings do
** not have: a copy with one, kept as long as the contender. */
typedef std::shared_ptr<std::string> TerminatedCopy;

// The length is passed explicitly because the source bytes have no terminator to find; c_str()
// later supplies the NUL.
static TerminatedCopy NewTerminatedCopy(const BenchString &text) {
  return std::make_shared<std::string>(reinterpret_cast<const char *>(text.bytes), text.length);
}

// The pointer is good only while the copy lives, so a lambda that uses it must also capture the
// copy, even where it never names it.
static MbcsText MbcsBytes(const TerminatedCopy &copy) { return reinterpret_cast<MbcsText>(copy->c_str()); }

/* A new string holding length bytes, as a result handed to a program: made,
** kept from the optimiser, freed. */
static int64_t NewCopyLength(const void *bytes, size_t length) {
  // The extra byte holds the NUL and also keeps the request above zero for an empty result, so a
  // null return here means only that memory ran out.
  char *copy = static_cast<char *>(malloc(length + 1));
  if (copy == nullptr) abort();
  memcpy(copy, bytes, length);
  copy[length] = '\0';
  // Without this the compiler could see that the copy is never read and drop the allocation and
  // the memcpy, leaving nothing to time.
  Opaque(copy);
  free(copy);
  return static_cast<int64_t>(length);
}

// Turns the result of std::search, which returns the end for no match, into a one-based byte
// position or 0. A hit on the first byte gives 1, so 0 stays free to mean absent.
static int64_t BytePosition(const BenchString &text, const uint8_t *hit) {
  return hit == text.bytes + text.length ? 0 : hit - text.bytes + 1;
}

/* ---- Searches ------------------------------------------------------------- */

Contender DecodeSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected) {
  // The text buffer is sized for the longest text, since the lambda decodes each of them into it.
  const WideBuffer wideText = NewWideBuffer(LongestOf(texts)), wideFind = NewWideBuffer(find.length);
  return SummingContender("decode", false, expected, texts, [find, wideText, wideFind](const BenchString &text) {
    DecodeInto(text, wideText->data());
    // The find is decoded again for every text, so its conversion is part of what is timed.
    DecodeInto(find, wideFind->data());
    const wchar_t *hit = gMsvcrt.wcsstr(wideText->data(), wideFind->data());
    // One unit stands for one character, so the pointer difference is already a character
    // position: a hit behind two double-byte characters is at index 2 and answers 3.
    return hit == nullptr ? int64_t(0) : hit - wideText->data() + 1;
  });
}

Contender MbcsSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected) {
  std::vector<MbcsText> copies;
  // The copies are held by shared pointers, so when this vector grows only the pointers move and
  // the addresses already stored in copies stay valid.
  auto keep = std::make_shared<std::vector<TerminatedCopy>>();
  for (const BenchString &text : texts) {
    keep->push_back(NewTerminatedCopy(text));
    copies.push_back(MbcsBytes(keep->back()));
  }
  const TerminatedCopy findCopy = NewTerminatedCopy(find);
  return SummingContender("mbcs", false, expected, copies, [keep, findCopy](MbcsText text) {
    const unsigned char *hit = gMsvcrt.mbsstr(text, MbcsBytes(findCopy));
    // The hit is a byte address, so the characters before it have to be counted in a second pass.
    // A hit at byte offset 4 behind two double-byte characters gives 2 + 1 = 3.
    return hit == nullptr ? int64_t(0) : static_cast<int64_t>(gMsvcrt.mbsnccnt(text, hit - text)) + 1;
  });
}

/* The C runtime wants a terminating NUL after each source and each find. */
struct TerminatedPair {
  TerminatedCopy source;
  TerminatedCopy find;
};

Contender MbcsPairSearch(const std::vector<BenchPair> &pairs, int64_t expected) {
  std::vector<TerminatedPair> copies;
  for (const BenchPair &pair : pairs)
    copies.push_back(TerminatedPair{NewTerminatedCopy(pair.source), NewTerminatedCopy(pair.find)});
  // Nothing needs capturing here: each TerminatedPair owns its two copies and travels with the
  // list of inputs.
  return SummingContender("mbcs", false, expected, copies, [](const TerminatedPair &pair) {
    const MbcsText text = MbcsBytes(pair.source);
    const unsigned char *hit = gMsvcrt.mbsstr(text, MbcsBytes(pair.find));
    return hit == nullptr ? int64_t(0) : static_cast<int64_t>(gMsvcrt.mbsnccnt(text, hit - text)) + 1;
  });
}

// Compares bytes without regard to characters, so a hit may begin on a second byte: 9F 88 in 88 9F
// 88 9F answers 2. The expected value must therefore be a byte position counted the same way.
Contender StdSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected) {
  return SummingContender("std::search", false, expected, texts, [find](const BenchString &text) {
    return BytePosition(text, std::search(text.bytes, text.bytes + text.length, find.bytes, find.bytes + find.length));
  });
}

Contender BoyerMooreSearch(const std::vector<BenchString> &texts, const BenchString &find, int64_t expected) {
  return SummingContender("std::boyer_moore_searcher", false, expected, texts, [find](const BenchString &text) {
    // The searcher is built inside the lambda, so preparing its tables is paid for on each text,
    // as a program with a new find would pay for it.
    const std::boyer_moore_searcher<const uint8_t *> searcher(find.bytes, find.bytes + find.length);
    return BytePosition(text, std::search(text.bytes, text.bytes + text.length, searcher));
  });
}

Contender MemchrSearch(const std::vector<BenchString> &texts, uint8_t byte, int64_t expected) {
  return SummingContender("memchr", false, expected, texts, [byte](const BenchString &text) {
    const void *hit = gMsvcrt.memchr(text.bytes, byte, text.length);
    return hit == nullptr ? int64_t(0) : static_cast<const uint8_t *>(hit) - text.bytes + 1;
  });
}

/* ---- Counts ---------------------------------------------------------------- */

/* The UTF-16 units the code-page API would write, with no buffer to write
** them to: one a character of code page 932. */
Contender DecodeCount(const BenchString &text, int64_t expected) {
  return SummingContender("decode count", false, expected, std::vector<BenchString>{text},
                          [](const BenchString &source) {
                            // A null buffer with size 0 asks for the number of units needed. As
                            // the length is given explicitly, no terminating NUL is included in
                            // the count.
                            return int64_t(MultiByteToWideChar(932, 0, reinterpret_cast<const char *>(source.bytes),
                                                               static_cast<int>(source.length), nullptr, 0));
                          });
}

Contender MbsLenCount(const BenchString &text, int64_t expected) {
  // _mbslen takes no length and counts up to the first NUL, so it has to run on a terminated copy.
  const TerminatedCopy copy = NewTerminatedCopy(text);
  return SummingContender("mbcs _mbslen", false, expected, std::vector<MbcsText>{MbcsBytes(copy)},
                          [copy](MbcsText source) { return int64_t(gMsvcrt.mbslen(source)); });
}

/* ---- The read pass --------------------------------------------------------- */

/* Every byte loaded once, in the widest loads the processor has, and folded
** together by OR, four blocks at a time so that the loads, not the folding,
** set the pace. No search or walk that looks at every byte can go faster on
** this machine; a skip search, which looks at some bytes only, can. */
template <class Block>
static inline uint8_t FoldBlocks(const uint8_t *bytes, size_t length) {
  // With 32-byte blocks a turn takes 128 bytes: a text of 300 gets two turns, and the last 44
  // bytes go through the single-byte loop. Anything shorter than one turn, including an empty
  // text, is left to that loop alone.
  Block fold[4] = {};
  size_t position = 0;
  for (; position + 4 * sizeof(Block) <= length; position += 4 * sizeof(Block)) {
    for (int lane = 0; lane < 4; ++lane) {
      Block block;
      // memcpy makes this an unaligned load, as the text may start at any address.
      memcpy(&block, bytes + position + lane * sizeof(Block), sizeof(Block));
      fold[lane] |= block;
    }
  }
  fold[0] |= fold[1] | fold[2] | fold[3];
  uint8_t folded = 0;
  for (size_t index = 0; index < sizeof(Block); ++index) folded |= reinterpret_cast<const uint8_t *>(&fold[0])[index];
  for (; position < length; ++position) folded |= bytes[position];
  return folded;
}

typedef uint8_t Block32 __attribute__((vector_size(32)));
typedef uint8_t Block16 __attribute__((vector_size(16)));

// The attribute allows AVX2 instructions in this function whatever the rest of the file is built
// for, so it may be called only after the processor check in ReadPass.
__attribute__((target("avx2"))) static uint8_t FoldAvx2(const uint8_t *bytes, size_t length) {
  return FoldBlocks<Block32>(bytes, length);
}

__attribute__((target("sse2"))) static uint8_t FoldSse2(const uint8_t *bytes, size_t length) {
  return FoldBlocks<Block16>(bytes, length);
}

static uint8_t FoldWords(const uint8_t *bytes, size_t length) {
  uint32_t fold = 0;
  size_t position = 0;
  for (; position + 4 <= length; position += 4) {
    uint32_t word;
    memcpy(&word, bytes + position, 4);
    fold |= word;
  }
  for (; position < length; ++position) fold |= bytes[position];
  // Brings the four byte lanes together in the lowest one: 0x01020408 becomes 0x0F. The tail bytes
  // were folded into that lane already.
  return static_cast<uint8_t>(fold | fold >> 8 | fold >> 16 | fold >> 24);
}

Contender ReadPass(const std::vector<BenchString> &texts, int64_t expected) {
  // The widest version the processor supports is picked once, when the contender is built, so the
  // check costs nothing in the timed work.
  uint8_t (*fold)(const uint8_t *, size_t) = __builtin_cpu_supports("avx2")   ? FoldAvx2
                                             : __builtin_cpu_supports("sse2") ? FoldSse2
                                                                              : FoldWords;
  return SummingContender("read pass", false, expected, texts, [fold](const BenchString &text) {
    uint8_t folded = fold(text.bytes, text.length);
    // The folded byte is not part of the answer, so it must be made opaque or the compiler could
    // remove the loads. The answer is the length, which ReadPassAnswer can add up without reading
    // the texts.
    Opaque(folded);
    return static_cast<int64_t>(text.length);
  });
}

int64_t ReadPassAnswer(const std::vector<BenchString> &texts) {
  int64_t bytes = 0;
  for (const BenchString &text : texts) bytes += text.length;
  return bytes;
}

/* ---- Substrings ----------------------------------------------------------- */

Contender PlainWalkMid(const BenchString &text, int32_t start, int64_t expected) {
  return SummingContender("plain walk", false, expected, std::vector<BenchString>{text},
                          [start](const BenchString &source) {
                            // start is one-based, so start 1 passes nothing and start 3 steps over
                            // two characters. A start beyond the end stops the loop at the text's
                            // length and the copy is empty.
                            size_t position = 0;
                            for (int32_t passed = 1; passed < start && position < source.length; ++passed)
                              position += PlainCharSize(source.bytes, source.length, position);
                            return NewCopyLength(source.bytes + position, source.length - position);
                          });
}

Contender DecodeMid(const BenchString &text, int32_t start, int64_t expected) {
  const WideBuffer wide = NewWideBuffer(text.length);
  /* The part encodes back to no more bytes than the text had. */
  const auto part = std::make_shared<std::vector<char>>(text.length + 1);
  return SummingContender(
      "decode", false, expected, std::vector<BenchString>{text}, [start, wide, part](const BenchString &source) {
        const int units = DecodeInto(source, wide->data());
        // start must be at least 1. The minimum holds a start beyond the end to the end: 5 units
        // with start 9 skip 5 and leave 0, for which the encoding call is left out because it
        // rejects a length of 0.
        const int skipped = std::min(units, start - 1);
        const int partUnits = units - skipped;
        const int bytes = partUnits == 0 ? 0
                                         : WideCharToMultiByte(932, 0, wide->data() + skipped, partUnits, part->data(),
                                                               static_cast<int>(part->size()), nullptr, nullptr);
        return NewCopyLength(part->data(), static_cast<size_t>(bytes));
      });
}

Contender MbcsMid(const BenchString &text, int32_t start, int64_t expected) {
  const TerminatedCopy copy = NewTerminatedCopy(text);
  return SummingContender("mbcs", false, expected, std::vector<MbcsText>{MbcsBytes(copy)},
                          [start, copy](MbcsText source) {
                            // start must be at least 1, as the difference is converted to an
                            // unsigned count.
                            const unsigned char *part = gMsvcrt.mbsninc(source, static_cast<size_t>(start - 1));
                            // Only the address of the rest is known, so its length is measured up
                            // to the NUL, which is part of this method's cost.
                            return NewCopyLength(part, strlen(reinterpret_cast<const char *>(part)));
                          });
}

/* ---- Find-all loops ------------------------------------------------------- */

Contender DecodeFindAll(const BenchString &text, const BenchString &find, int64_t expected) {
  const WideBuffer wideText = NewWideBuffer(text.length), wideFind = NewWideBuffer(find.length);
  return SummingContender("decode", false, expected, std::vector<BenchString>{text},
                          [find, wideText, wideFind](const BenchString &source) {
                            DecodeInto(source, wideText->data());
                            DecodeInto(find, wideFind->data());
                            int64_t sum = 0;
                            const wchar_t *from = wideText->data();
                            while (const wchar_t *hit = gMsvcrt.wcsstr(from, wideFind->data())) {
                              sum += hit - wideText->data() + 1;
                              // Moving on by one character rather than by the find's length also
                              // reports overlapping matches: aa in aaa is found at 1 and 2, sum 3.
                              // The find must not be empty, since wcsstr matches an empty one at
                              // once wherever it starts.
                              from = hit + 1;
                            }
                            return sum;
                          });
}

Contender MbcsFindAll(const BenchString &text, const BenchString &find, int64_t expected) {
  const TerminatedCopy copy = NewTerminatedCopy(text), findCopy = NewTerminatedCopy(find);
  return SummingContender("mbcs", false, expected, std::vector<MbcsText>{MbcsBytes(copy)},
                          [copy, findCopy](MbcsText source) {
                            // charsBefore is the number of characters before from, so each turn
                            // counts only the gap to the next hit instead of starting again at the
                            // text's beginning. With hits at characters 3 and 5 it is 2 and then
                            // 4, and the sum is 3 + 5 = 8.
                            int64_t sum = 0, charsBefore = 0;
                            MbcsText from = source;
                            while (MbcsText hit = gMsvcrt.mbsstr(from, MbcsBytes(findCopy))) {
                              charsBefore += static_cast<int64_t>(gMsvcrt.mbsnccnt(from, hit - from));
                              sum += charsBefore + 1;
                              // Steps over the whole character at the hit. Adding one byte could
                              // land on a second byte and split all that follows wrongly; the
                              // increment below keeps charsBefore in step with this move.
                              from = gMsvcrt.mbsinc(hit);
                              ++charsBefore;
                            }
                            return sum;
                          });
}

/* ---- Replacing ------------------------------------------------------------ */

/* The decoded text, find and replacement, the wide result and its encoding,
** sized once for the largest result the replace can give. */
struct ReplaceBuffers {
  // These belong to one contender and are overwritten on each run, so a run must not rely on what
  // the last one left.
  std::vector<wchar_t> text, find, replacement, result;
  std::vector<char> bytes;
};

Contender DecodeReplace(const BenchString &text, const BenchString &find, const BenchString &replacement,
                        int64_t expected) {
  const auto buffers = std::make_shared<ReplaceBuffers>();
  /* Each unit of the text could become the whole replacement; every unit
  ** encodes to two bytes at most. */
  const size_t growth = std::max<size_t>(replacement.length, 1);
  // Byte lengths serve as upper bounds for unit counts here. For a text of 10 bytes and a
  // replacement of 4, the result gets 41 units and its encoding 82 bytes. An empty replacement
  // still counts as 1, because a text without a match is copied whole.
  buffers->text.resize(text.length + 1);
  buffers->find.resize(find.length + 1);
  buffers->replacement.resize(replacement.length + 1);
  buffers->result.resize(text.length * growth + 1);
  buffers->bytes.resize(2 * buffers->result.size());
  return SummingContender(
      "decode, replace, encode", false, expected, std::vector<BenchString>{text},
      [buffers, find, replacement](const BenchString &source) {
        DecodeInto(source, buffers->text.data());
        const int findUnits = DecodeInto(find, buffers->find.data());
        const int replacementUnits = DecodeInto(replacement, buffers->replacement.data());
        wchar_t *out = buffers->result.data();
        const wchar_t *from = buffers->text.data();
        // Each turn copies the piece before the hit and then the replacement. The search goes on
        // behind the match in the source, so matches do not overlap and replaced text is not
        // searched again.
        while (const wchar_t *hit = gMsvcrt.wcsstr(from, buffers->find.data())) {
          memcpy(out, from, static_cast<size_t>(hit - from) * sizeof(wchar_t));
          out += hit - from;
          memcpy(out, buffers->replacement.data(), static_cast<size_t>(replacementUnits) * sizeof(wchar_t));
          out += replacementUnits;
          from = hit + findUnits;
        }
        while (*from != L'\0') *out++ = *from++;
        // The result has no NUL behind it, so its length comes from the pointers and is passed to
        // the encoder. It is 0 when everything was removed, and the call is then skipped.
        const int units = static_cast<int>(out - buffers->result.data());
        const int bytes = units == 0 ? 0
                                     : WideCharToMultiByte(932, 0, buffers->result.data(), units, buffers->bytes.data(),
                                                           static_cast<int>(buffers->bytes.size()), nullptr, nullptr);
        return NewCopyLength(buffers->bytes.data(), static_cast<size_t>(bytes));
      });
}

Contender BufferAndBuild(const BenchString &text, int64_t resultLength) {
  // The host's entry is looked up once, when the contender is built, so the lookup is not timed.
  const BuildStringEntry buildString = reinterpret_cast<BuildStringEntry>(HostResolver()("REALBuildString"));
  return SummingContender("one buffer and one build", false, resultLength, std::vector<BenchString>{text},
                          [buildString, resultLength](const BenchString &source) {
                            const size_t length = static_cast<size_t>(resultLength);
                            // The buffer is sized by the result, which may be longer or shorter
                            // than the source; the copy below is therefore limited to the smaller
                            // of the two lengths.
                            char *buffer = static_cast<char *>(HeapAlloc(GetProcessHeap(), 0, length + 1));
                            if (buffer == nullptr) abort();
                            /* The source's first bytes stand for the pieces: a
                            ** copy costs the same whatever it copies. */
                            memcpy(buffer, source.bytes, std::min<size_t>(length, source.length));
                            const HostString built = buildString(buffer, static_cast<int32_t>(length));
                            HeapFree(GetProcessHeap(), 0, buffer);
                            // No result has length -1, so a failed build shows up as a wrong
                            // answer rather than as a fast time.
                            if (built == nullptr) return int64_t(-1);
                            // The length is read before the release, after which the string may no
                            // longer exist.
                            const int64_t builtLength = built->length;
                            HostReleaseString(built);
                            return builtLength;
                          });
}
