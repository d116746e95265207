/*
** The host's plug-in interface, as both plug-ins and our stand-in host see it.
**
** The host loads a plug-in, calls its one export REALPluginMain with an
** EntryResolver, and from then on calls the registered method functions.
** Everything that crosses this boundary is a plain C-calling-convention
** function taking and returning 32-bit values (pointer-sized on a 64-bit
** native build, where the host records widen with the pointers).
**
** The records below are the host's published layout. On Win32 they must be
** exactly that layout, which the static asserts at the end pin down.
*/
#ifndef KEL_COMMON_HOST_INTERFACE_H
#define KEL_COMMON_HOST_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define KEL_CDECL __cdecl
#define KEL_EXPORT extern "C" __declspec(dllexport)
#else
#define KEL_CDECL
#define KEL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

/*
** A host string. The host owns it; a plug-in only reads the text through
** HostStringData / HostStringLength and never writes it. The second field
** points at the string's storage, whose first byte is the host's own and
** whose text begins one byte in; the fourth holds the text's byte length.
** The other two fields belong to the host.
*/
struct HostStringRecord {
  uintptr_t hostField0;
  const uint8_t *storage;
  uintptr_t hostField2;
  uintptr_t length;
};
typedef HostStringRecord *HostString;

/* Any function crossing the boundary, stored untyped in a record. */
typedef void(KEL_CDECL *MethodFunction)(void);

/* Registers one global method: its function, a setter (always null for a
** method) and the NUL-terminated declaration text the host parses. */
struct MethodDefinition {
  MethodFunction function;
  MethodFunction setter;
  const char *declaration;
};

/* Maps an entry name to the host's function for it, or null. */
typedef void *(KEL_CDECL *EntryResolver)(const char *entryName);

/* The host entries a plug-in fetches by name. */
typedef void(KEL_CDECL *RegisterPluginVersionEntry)(int32_t version);
typedef void(KEL_CDECL *PluginRegisterMethodEntry)(const MethodDefinition *definition);
typedef void(KEL_CDECL *LockStringEntry)(HostString string);
typedef void(KEL_CDECL *UnlockStringEntry)(HostString string);
typedef HostString(KEL_CDECL *BuildStringEntry)(const char *bytes, int32_t byteCount);

typedef void(KEL_CDECL *PluginMainFunction)(EntryResolver resolver);

#define KEL_PLUGIN_VERSION 5

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(HostStringRecord) == 16, "host string record is four 32-bit fields");
static_assert(offsetof(HostStringRecord, storage) == 4, "storage address is the second field");
static_assert(offsetof(HostStringRecord, length) == 12, "byte length is the fourth field");
static_assert(sizeof(MethodDefinition) == 12, "method record is three 32-bit fields");
#endif

#endif
