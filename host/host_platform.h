/*
** What the stand-in host asks of the platform: pages, files and libraries.
** Each platform has its own file (stand_in_host_win32.cpp, Win32 under
** Wine; stand_in_host_posix.cpp, native Linux), and stand_in_host.cpp is
** written against this alone. Only the host's own files include it.
**
** Every path is UTF-8 on both platforms. On Win32 it is converted to UTF-16
** for the wide functions at each call, so that a folder named in any script
** (山田, Ωmega) is reached whatever the ANSI code page can hold.
*/
#ifndef KEL_HOST_HOST_PLATFORM_H
#define KEL_HOST_HOST_PLATFORM_H

#include <stddef.h>

#include <string>

/* The suffix the loader expects of a plug-in's file: ".dll" or ".so". */
extern const char kHostPluginSuffix[];

/* Ends the process with the message on standard error, for a failure of
** the platform that no test can go on from. */
[[noreturn]] void HostFatal(const char *what);

/* Readable and writable pages, size a multiple of the page size; fatal
** when the system has none. */
void *HostMapPages(size_t size);

/* Makes the pages read-only, or inaccessible. */
void HostProtectPages(void *address, size_t size, bool readable);

void HostUnmapPages(void *block, size_t size);

/* The running executable's folder, with its separator at the end. */
std::string HostExecutableFolder();

/* Copies the file at path to a new name in the temporary folder, with the
** plug-in suffix; false with *error set when it cannot. */
bool HostCopyToFreshName(const std::string &path, std::string *copy, std::string *error);

/* Unloads a fresh copy (library null when it was never loaded) and removes
** its file. */
void HostRemoveCopy(const std::string &path, void *library);

/* The loaded library, or null with *error set. */
void *HostOpenLibrary(const std::string &path, std::string *error);

void *HostFindExport(void *library, const char *name);

#endif
