/*
** A benchmark input: a host string made by the stand-in host, with its
** bytes, so that the plug-ins (through the handle) and the comparators
** (through the bytes) read the very same memory.
*/
#ifndef KEL_BENCH_BENCH_STRING_H
#define KEL_BENCH_BENCH_STRING_H

#include <stdint.h>

#include <string>

#include "host/stand_in_host.h"

struct BenchString {
  HostString handle;
  const uint8_t *bytes;
  uint32_t length;
};

/* A source and its own find, as a program passes them to one search. */
struct BenchPair {
  BenchString source;
  BenchString find;
};

/* Lives until the next HostReleaseStrings. */
static inline BenchString NewBenchString(const std::string &bytes) {
  const HostString handle = HostNewString(bytes);
  return BenchString{handle, handle->storage + 1, static_cast<uint32_t>(handle->length)};
}

#endif
