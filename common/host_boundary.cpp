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
void *gLockStringSlot;
void *gUnlockStringSlot;

/* One zero byte: what a null handle reads as. */
const uint8_t kEmptyHostText[1] = {0};

void *FetchHostEntry(void **slot, const char *entryName) {
  if (*slot == nullptr && gResolver != nullptr) *slot = gResolver(entryName);
  return *slot;
}

void PluginRegisterMethod(const MethodDefinition *definition) {
  void *entry = FetchHostEntry(&gRegisterMethodSlot, "PluginRegisterMethod");
  if (entry != nullptr) reinterpret_cast<PluginRegisterMethodEntry>(entry)(definition);
}

KEL_EXPORT void KEL_CDECL REALPluginMain(EntryResolver resolver) {
  gResolver = resolver;
  /* The version entry is asked for once and not kept. */
  void *version = resolver != nullptr ? resolver("RegisterPluginVersion") : nullptr;
  if (version != nullptr) reinterpret_cast<RegisterPluginVersionEntry>(version)(KEL_PLUGIN_VERSION);
  PluginEntry();
}
