/*
** The plug-in side of the host boundary: reading host strings, and the host
** entries a plug-in calls, each fetched by name through the resolver on first
** use and kept. A slot is read and written as a relaxed atomic: two calls
** that fetch at once store the same answer.
**
** A missing entry is skipped, never called: with no "PluginRegisterMethod"
** nothing registers, lock and unlock do nothing, and a build gives the null
** handle, which the host reads as the empty string. A null answer is not
** kept, so a later call asks the resolver again.
*/
#ifndef KEL_COMMON_HOST_BOUNDARY_H
#define KEL_COMMON_HOST_BOUNDARY_H

#include "common/host_interface.h"

extern const uint8_t kEmptyHostText[1];

/* Byte length of the text; 0 for a null handle. Inline, as every call of
** a method reads its strings through these and nothing else. */
static inline uint32_t HostStringLength(HostString string) {
  if (string == nullptr) return 0;
  return static_cast<uint32_t>(string->length);
}

/* Address of the first text byte; for a null handle, a static empty text. */
static inline const uint8_t *HostStringData(HostString string) {
  if (string == nullptr) return kEmptyHostText;
  return string->storage + 1;
}

/*
** The 0-based offset of a 1-based Start, false for a Start below 1, which
** selects nothing in every method (it is not taken as 1). The subtraction
** is made unsigned, so that every Start from 1 to the largest 32-bit value
** gives an offset, with no signed overflow in any later sum.
*/
static inline bool OffsetOfStart(int32_t start, uint32_t *offset) {
  if (start < 1) return false;
  *offset = static_cast<uint32_t>(start) - 1;
  return true;
}

/* What every search reads first: the texts of Source and find. A null
** handle for either rules a search out before anything else happens; an
** empty text does not, so that each method can tell the two apart. */
struct SearchTexts {
  const uint8_t *source;
  uint32_t sourceLength;
  const uint8_t *find;
  uint32_t findLength;
};

/* False, with nothing read, when either handle is null. */
static inline bool ReadSearchTexts(HostString source, HostString find, SearchTexts *texts) {
  if (source == nullptr || find == nullptr) return false;
  texts->source = HostStringData(source);
  texts->sourceLength = HostStringLength(source);
  texts->find = HostStringData(find);
  texts->findLength = HostStringLength(find);
  return true;
}

/* The entry in *slot, asking the resolver for entryName while the slot is
** empty. A null answer leaves the slot empty, so the next call asks again. */
void *FetchHostEntry(void **slot, const char *entryName);

void PluginRegisterMethod(const MethodDefinition *definition);

/* The slots of the two entries every character-wise call makes twice; the
** wrappers are inline, so that a call on a short line pays for the host's
** entries and not for ours around them. */
extern void *gLockStringSlot;
extern void *gUnlockStringSlot;

static inline void *CachedHostEntry(void **slot, const char *entryName) {
  void *entry = __atomic_load_n(slot, __ATOMIC_RELAXED);
  return entry != nullptr ? entry : FetchHostEntry(slot, entryName);
}

static inline void REALLockString(HostString string) {
  void *entry = CachedHostEntry(&gLockStringSlot, "REALLockString");
  if (entry != nullptr) reinterpret_cast<LockStringEntry>(entry)(string);
}

static inline void REALUnlockString(HostString string) {
  void *entry = CachedHostEntry(&gUnlockStringSlot, "REALUnlockString");
  if (entry != nullptr) reinterpret_cast<UnlockStringEntry>(entry)(string);
}

/* A new host string holding a copy of byteCount bytes; the null handle (the
** empty string) when the host has no such entry. An empty result is always
** asked for with a null address and 0. Only the plug-ins that return
** strings call it; the others' links drop it. */
HostString REALBuildString(const uint8_t *bytes, int32_t byteCount);

/* Each plug-in's registration routine, run once by REALPluginMain after the
** version call. */
void PluginEntry(void);

KEL_EXPORT void KEL_CDECL REALPluginMain(EntryResolver resolver);

#endif
