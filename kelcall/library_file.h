/*
** What kind of file a plug-in path names, told from its first bytes, so
** that a file the loader refuses is explained in words ("a 64-bit Windows
** DLL") rather than by the loader's error number.
*/
#ifndef KEL_TOOLS_LIBRARY_FILE_H
#define KEL_TOOLS_LIBRARY_FILE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

/* The first bytes of a file that is looked at; the PE and ELF headers lie
** well inside them. */
const size_t kLibraryHeadSize = 4096;

/* Why a file that begins with head cannot be a plug-in of this build (a
** 32-bit Windows DLL for windows, else an ELF shared library of the
** build's word size), as a phrase that follows its path; empty when it has
** the right form, and what failed lies elsewhere. */
std::string LibraryMismatch(const std::string &head, bool windows, int wordBits);

/* For a PE file that begins with head and is size bytes long, why it is cut
** short (its sections reach past its end, as after a download or a copy
** that did not finish); empty when its sections all lie inside it. */
std::string PeCutShort(const std::string &head, uint64_t size);

#endif
