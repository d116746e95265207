/*
** The reference model. Each answer is worked out as one would by hand: cut
** the text into characters, then look at every character (or byte) in turn.
** Nothing here is meant to be fast.
*/
#include "tests/support/reference_model.h"

bool ModelIsLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool ModelIsTrailByte(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

static uint8_t ByteAt(const std::string &text, size_t index) { return static_cast<uint8_t>(text[index]); }

/* A lead byte followed by a trail byte inside the text makes one character
** of two bytes; every other byte is a character of its own, so a lead byte
** in the last position stands alone. */
size_t ModelCharSize(const std::string &text, size_t at) {
  const bool pair = ModelIsLeadByte(ByteAt(text, at)) && at + 1 < text.size() && ModelIsTrailByte(ByteAt(text, at + 1));
  return pair ? 2 : 1;
}

std::vector<ModelChar> ModelSplit(const std::string &text) {
  std::vector<ModelChar> chars;
  for (size_t at = 0; at < text.size(); at += ModelCharSize(text, at))
    chars.push_back(ModelChar{at, ModelCharSize(text, at)});
  return chars;
}

ModelSearchState ModelSearchStateAtLoad() { return ModelSearchState{0}; }

/* ---- Search ---------------------------------------------------------------- */

static bool IsAsciiLetter(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

static uint8_t UpperAscii(uint8_t byte) { return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 32) : byte; }

void ModelInStrCheckType(ModelSearchState *state, int32_t type) {
  const uint32_t low = static_cast<uint32_t>(type) & 0xFFFFu;
  state->checkType = static_cast<int16_t>(low >= 0x8000u ? static_cast<int32_t>(low) - 0x10000 : low);
}

bool ModelSearchLocks(int32_t start, const std::string *source, const std::string *find) {
  return source != nullptr && find != nullptr && start >= 1 && !source->empty() && !find->empty();
}

/* Whether the find folds case: only with check type 0, and only when one of
** its own characters is a one-byte ASCII letter. The second byte of a
** double-byte character is never a letter, even where it looks like one. */
static bool FindFolds(int16_t checkType, const std::string &find) {
  if (checkType != 0) return false;
  for (size_t at = 0; at < find.size(); at += ModelCharSize(find, at))
    if (ModelCharSize(find, at) == 1 && IsAsciiLetter(ByteAt(find, at))) return true;
  return false;
}

/*
** Whether find lies in source from the byte at. Each character of the find,
** as the find itself splits, must be met: a one-byte letter in either case
** when folding, every other byte exactly. So a double-byte character only
** ever matches itself: the folded searches may fold the second bytes of
** double-byte characters, but whenever such a second byte is a letter every
** folded candidate is confirmed on copies that keep double-byte characters
** as they are, and without such a second byte folding changes no character.
**
** A letter is never a lead byte and its other case is a trail byte as it
** is, so from a character start the source splits the matched bytes just as
** the find splits itself, up to the find's last byte: a find that ends on a
** lead byte standing alone also matches where the source pairs that byte
** with the one behind the match ('a' 0x82 is found at the start of
** 'A' 0x82 0xA0).
*/
static bool FindsAt(const std::string &source, size_t at, const std::string &find, bool folds) {
  if (at + find.size() > source.size()) return false;
  for (size_t offset = 0; offset < find.size(); offset += ModelCharSize(find, offset)) {
    const uint8_t wanted = ByteAt(find, offset);
    const uint8_t seen = ByteAt(source, at + offset);
    if (ModelCharSize(find, offset) == 2) {
      if (seen != wanted || ByteAt(source, at + offset + 1) != ByteAt(find, offset + 1)) return false;
    } else if (seen != wanted) {
      if (!folds || !IsAsciiLetter(wanted) || UpperAscii(seen) != UpperAscii(wanted)) return false;
    }
  }
  return true;
}

/*
** The number of the first character, from the start-th on, at which the
** find begins. Only character starts are tried: no match that begins on the
** second byte of a double-byte character is ever taken. The plug-in takes
** raw matches anywhere for a find whose first byte is no trail byte; such a
** byte is never the second byte of a double-byte character, so those
** matches are character starts all the same.
*/
static int32_t CharSearch(int32_t start, const std::string &source, const std::string &find, int16_t checkType) {
  const bool folds = FindFolds(checkType, find);
  int32_t number = 1;
  for (size_t at = 0; at < source.size(); at += ModelCharSize(source, at), ++number)
    if (number >= start && FindsAt(source, at, find, folds)) return number;
  return 0;
}

/* A null handle ends the call before anything else, the check type untouched;
** every other call, found or not, ends a one-call check type 1. */
int32_t ModelStartInStr(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find) {
  if (source == nullptr || find == nullptr) return 0;
  const int32_t answer =
      ModelSearchLocks(start, source, find) ? CharSearch(start, *source, *find, state->checkType) : 0;
  if (state->checkType == 1) state->checkType = 0;
  return answer;
}

int32_t ModelInStr(ModelSearchState *state, const std::string *source, const std::string *find) {
  return ModelStartInStr(state, 1, source, find);
}

/* Bytes alone: no characters, no case, no check type. */
int32_t ModelStartInStrB(int32_t start, const std::string *source, const std::string *find) {
  if (source == nullptr || find == nullptr || find->empty() || start < 1) return 0;
  for (size_t at = static_cast<size_t>(start) - 1; at + find->size() <= source->size(); ++at)
    if (source->compare(at, find->size(), *find) == 0) return static_cast<int32_t>(at + 1);
  return 0;
}

int32_t ModelInStrB(const std::string *source, const std::string *find) { return ModelStartInStrB(1, source, find); }

/* ---- Substrings ---------------------------------------------------------------- */

/* Characters from the start-th on, at most count of them (all when count
** is the largest value), as one stretch of bytes. */
static std::string CharRange(const std::string *source, int32_t start, int64_t count) {
  if (source == nullptr || start < 1 || count < 1) return std::string();
  const std::vector<ModelChar> chars = ModelSplit(*source);
  std::string result;
  for (size_t index = static_cast<size_t>(start) - 1; index < chars.size() && count > 0; ++index, --count)
    result.append(*source, chars[index].start, chars[index].size);
  return result;
}

static std::string ByteRange(const std::string *source, int32_t start, int64_t count) {
  if (source == nullptr || start < 1 || count < 1) return std::string();
  const size_t from = static_cast<size_t>(start) - 1;
  if (from >= source->size()) return std::string();
  return source->substr(from, static_cast<size_t>(count));
}

std::string ModelMid(const std::string *source, int32_t start) { return CharRange(source, start, INT64_MAX); }

std::string ModelLenMid(const std::string *source, int32_t start, int32_t length) {
  return CharRange(source, start, length);
}

std::string ModelMidB(const std::string *source, int32_t start) { return ByteRange(source, start, INT64_MAX); }

std::string ModelLenMidB(const std::string *source, int32_t start, int32_t length) {
  return ByteRange(source, start, length);
}

/* ---- The text plug-in ------------------------------------------------------------ */

int32_t ModelLen(const std::string *source) {
  return source == nullptr ? 0 : static_cast<int32_t>(ModelSplit(*source).size());
}

/* The number of the last character up to the start-th (of any, when the
** text has fewer) at which the find begins; a match may run on past it. */
static int32_t LastCharSearch(int32_t start, const std::string &source, const std::string &find, int16_t checkType) {
  const bool folds = FindFolds(checkType, find);
  int32_t number = 1, last = 0;
  for (size_t at = 0; at < source.size() && number <= start; at += ModelCharSize(source, at), ++number)
    if (FindsAt(source, at, find, folds)) last = number;
  return last;
}

int32_t ModelStartInStrRev(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find) {
  if (source == nullptr || find == nullptr) return 0;
  const int32_t answer =
      ModelSearchLocks(start, source, find) ? LastCharSearch(start, *source, *find, state->checkType) : 0;
  if (state->checkType == 1) state->checkType = 0;
  return answer;
}

int32_t ModelInStrRev(ModelSearchState *state, const std::string *source, const std::string *find) {
  return ModelStartInStrRev(state, INT32_MAX, source, find);
}

bool ModelNextInStrBLocks(int32_t start, const std::string *source, const std::string *find) {
  return source != nullptr && find != nullptr && start >= 1 && static_cast<size_t>(start) <= source->size() &&
         !find->empty();
}

/* The byte position of the first character that begins at or after byte
** start at which the find begins. */
int32_t ModelNextInStrB(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find) {
  if (source == nullptr || find == nullptr) return 0;
  int32_t answer = 0;
  if (ModelNextInStrBLocks(start, source, find)) {
    const bool folds = FindFolds(state->checkType, *find);
    for (size_t at = 0; at < source->size() && answer == 0; at += ModelCharSize(*source, at))
      if (at + 1 >= static_cast<size_t>(start) && FindsAt(*source, at, *find, folds))
        answer = static_cast<int32_t>(at + 1);
  }
  if (state->checkType == 1) state->checkType = 0;
  return answer;
}

/* Every character that lies whole inside bytes start .. start + length - 1,
** counted in 64 bits so that no Length wraps. */
std::string ModelCutB(const std::string *source, int32_t start, int32_t length) {
  if (source == nullptr || start < 1 || length < 1) return std::string();
  const int64_t first = static_cast<int64_t>(start) - 1, end = first + length;
  std::string result;
  for (const ModelChar &character : ModelSplit(*source))
    if (static_cast<int64_t>(character.start) >= first && static_cast<int64_t>(character.start + character.size) <= end)
      result.append(*source, character.start, character.size);
  return result;
}

/*
** Every match taken left to right, as a loop of kel_NextInStrB would find
** them stepping past each: from each character start on, but never one
** that an earlier replaced match covers. A match whose last byte is the
** first byte of a double-byte character of the source is left as it is;
** the characters after its start are tried next.
*/
ModelReplaced ModelReplaceAll(ModelSearchState *state, const std::string *source, const std::string *find,
                              const std::string *replacement) {
  ModelReplaced replaced = {std::string(), false, false};
  if (source == nullptr) return replaced;
  replaced.bytes = *source;
  if (find == nullptr) return replaced;
  replaced.locks = true;
  const int16_t checkType = state->checkType;
  if (state->checkType == 1) state->checkType = 0;
  if (find->empty()) return replaced;
  const bool folds = FindFolds(checkType, *find);
  const std::vector<ModelChar> chars = ModelSplit(*source);
  std::vector<bool> beginsPair(source->size(), false);
  for (const ModelChar &character : chars) beginsPair[character.start] = character.size == 2;
  std::string result;
  size_t copied = 0;
  for (const ModelChar &character : chars) {
    const size_t at = character.start;
    if (at < copied || !FindsAt(*source, at, *find, folds)) continue;
    if (beginsPair[at + find->size() - 1]) continue;
    result.append(*source, copied, at - copied);
    if (replacement != nullptr) result += *replacement;
    copied = at + find->size();
    replaced.replaced = true;
  }
  result.append(*source, copied, std::string::npos);
  replaced.bytes = result;
  return replaced;
}
