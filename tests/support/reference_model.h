/*
** The reference model: what each of the sixteen methods answers, written as
** plainly as possible and independently of the plug-ins' code, for the
** tests and the fuzzers to hold the plug-ins against.
**
** A text is cut into characters one at a time from its start (a lead byte
** with a trail byte behind it inside the text is one character, any other
** byte is one), and every answer is a straightforward loop over those
** characters or over bytes. There is no skip table, no fast path and nothing
** shared with common/, search/ or substring/. A null handle is a null pointer; a non-null pointer to an
** empty string is an empty text given by a real handle.
*/
#ifndef KEL_TESTS_REFERENCE_MODEL_H
#define KEL_TESTS_REFERENCE_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

/* One character of a text: where it begins and whether it is one byte or two. */
struct ModelChar {
  size_t start;
  size_t size;
};

bool ModelIsLeadByte(uint8_t byte);
bool ModelIsTrailByte(uint8_t byte);

/* The length of the character that begins at byte at (before the end): 1 or 2. */
size_t ModelCharSize(const std::string &text, size_t at);

/* The text cut into its characters, first to last. */
std::vector<ModelChar> ModelSplit(const std::string &text);

/* The search plug-in's one setting, as a program could tell it apart. */
struct ModelSearchState {
  int16_t checkType;
};

/* As at load: check type 0. */
ModelSearchState ModelSearchStateAtLoad();

void ModelInStrCheckType(ModelSearchState *state, int32_t type);
int32_t ModelInStr(ModelSearchState *state, const std::string *source, const std::string *find);
int32_t ModelStartInStr(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find);
int32_t ModelInStrB(const std::string *source, const std::string *find);
int32_t ModelStartInStrB(int32_t start, const std::string *source, const std::string *find);

/* Whether a character-wise search call locks its two strings (and unlocks
** them again); the byte-wise search never does, a substring call always
** locks its source, null included. */
bool ModelSearchLocks(int32_t start, const std::string *source, const std::string *find);

std::string ModelMid(const std::string *source, int32_t start);
std::string ModelLenMid(const std::string *source, int32_t start, int32_t length);
std::string ModelMidB(const std::string *source, int32_t start);
std::string ModelLenMidB(const std::string *source, int32_t start, int32_t length);

/* The text plug-in. Its check type has the values and life of the search
** plug-in's, in a state of its own (a ModelSearchState set by
** ModelInStrCheckType). Its searches match as ModelStartInStr does; the
** reverse ones lock as ModelSearchLocks says, kel_NextInStrB as
** ModelNextInStrBLocks says; kel_Len and kel_CutB lock their source always,
** null included, and leave the check type alone. */
int32_t ModelLen(const std::string *source);
int32_t ModelInStrRev(ModelSearchState *state, const std::string *source, const std::string *find);
int32_t ModelStartInStrRev(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find);
int32_t ModelNextInStrB(ModelSearchState *state, int32_t start, const std::string *source, const std::string *find);
bool ModelNextInStrBLocks(int32_t start, const std::string *source, const std::string *find);
std::string ModelCutB(const std::string *source, int32_t start, int32_t length);

/* kel_ReplaceAll: the result's bytes (those of the empty string for a null
** Source, of Source for a null find), whether the call locks its three
** strings, and whether any match was replaced. A null replacement is the
** empty one. Its matches are ModelNextInStrB's; it uses up a check type of
** 1 whenever it locks. */
struct ModelReplaced {
  std::string bytes;
  bool locks;
  bool replaced;
};
ModelReplaced ModelReplaceAll(ModelSearchState *state, const std::string *source, const std::string *find,
                              const std::string *replacement);

#endif
