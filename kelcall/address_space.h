/*
** Whether this process has room for the memory a call is about to take.
**
** A 32-bit kelcall.exe has at most 4 GB of addresses, split by the DLLs
** into a few free ranges, and each String it makes (the bytes as read and
** the host's copy, the method's result) needs one unbroken range. The host
** ends the process when it cannot map a string, so the room is asked for
** before anything is read, and a call that would not fit is refused.
*/
#ifndef KEL_TOOLS_ADDRESS_SPACE_H
#define KEL_TOOLS_ADDRESS_SPACE_H

#include <stdint.h>

#include <vector>

/* Whether blocks of all these sizes can be mapped at once; they are given
** back before this returns. */
bool RoomForBlocks(const std::vector<uint64_t> &sizes);

/* The bits of this process's addresses (32 for kelcall.exe). */
int AddressBits();

#endif
