/*
** Host boundary shared by both plug-ins: the string accessors, the cached
** host entries and the one export.
**
** The slots are zero at load and written only here. No code runs at load or
** unload: every slot is constant-initialised, so neither library has a static
** constructor.
*/
#include "common/host_boundary.h"

static EntryResolver gResolver;
static void *gRegisterMethodSlot;
static void *gBuildStringSlot;
void *gLockStringSlot;
void *gUnlockStringSlot;

/* One zero byte: what a null handle reads as. */
const uint8_t kEmptyHostText[1] = {0};

void *FetchHostEntry(void **slot, const char *entryName) {
  void *entry = __atomic_load_n(slot, __ATOMIC_RELAXED);
  const EntryResolver resolver = __atomic_load_n(&gResolver, __ATOMIC_RELAXED);
  if (entry == nullptr && resolver != nullptr) {
    entry = resolver(entryName);
    __atomic_store_n(slot, entry, __ATOMIC_RELAXED);
  }
  return entry;
}

void PluginRegisterMethod(const MethodDefinition *definition) {
  void *entry = FetchHostEntry(&gRegisterMethodSlot, "PluginRegisterMethod");
  if (entry != nullptr) reinterpret_cast<PluginRegisterMethodEntry>(entry)(definition);
}

HostString REALBuildString(const uint8_t *bytes, int32_t byteCount) {
  void *entry = FetchHostEntry(&gBuildStringSlot, "REALBuildString");
  if (entry == nullptr) return nullptr;
  return reinterpret_cast<BuildStringEntry>(entry)(reinterpret_cast<const char *>(bytes), byteCount);
}

KEL_EXPORT void KEL_CDECL REALPluginMain(EntryResolver resolver) {
  __atomic_store_n(&gResolver, resolver, __ATOMIC_RELAXED);
  /* The version entry is asked for once and not kept. */
  void *version = resolver != nullptr ? resolver("RegisterPluginVersion") : nullptr;
  if (version != nullptr) reinterpret_cast<RegisterPluginVersionEntry>(version)(KEL_PLUGIN_VERSION);
  PluginEntry();
}
