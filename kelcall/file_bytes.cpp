/*
 * Reads files and standard input as raw bytes, with the platform differences kept in a few static
 * helpers. A named path goes through Open, which turns away input aliases and folders first, and
 * each reader closes the handle it got. For "-", the size, append and piecewise readers go through
 * TakeInput instead, which drains standard input once into gInputBytes; later calls are served
 * from there. ReadFileBytes has no such branch and takes "-" as an ordinary file name.
 */
#include "kelcall/file_bytes.h"

#include "kelcall/wide_text.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

// Shared by every "-" read. gInputTaken turns true only after a complete read, and gInputBytes
// stays unchanged from then on.
static bool gInputHoldsCalls;
static bool gInputIsConsole;
static bool gInputTaken;
static std::string gInputBytes;

void SetInputHoldsCalls(bool holdsCalls) { gInputHoldsCalls = holdsCalls; }

void SetInputIsConsole(bool isConsole) { gInputIsConsole = isConsole; }

/* Wine opens these as a file of its own, which holds nothing, and a
** silent 0 is the worst answer there is; natively they work, but one
** spelling on both platforms keeps calls portable. */
static const char *const kInputAliases[] = {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"};

#if defined(_WIN32)

/* The narrow fopen of Win32 takes the ANSI code page, which cannot name
** every file a UTF-8 path can; the wide one can. */
static FILE *OpenForReading(const std::string &path) {
  std::wstring wide = WideFromUtf8(path, true);
  return wide.empty() ? nullptr : _wfopen(wide.c_str(), L"rb");
}

/* A folder cannot be opened at all on Windows, which says only "Permission
** denied"; asking first gives the real reason. */
static bool IsFolder(const std::string &path) {
  std::wstring wide = WideFromUtf8(path, true);
  if (wide.empty()) return false;
  DWORD attributes = GetFileAttributesW(wide.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
  // test a path that does not exist would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

static bool SizeOf(FILE *file, uint64_t *size) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0) return false;
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

/* ReadFile, not the C runtime's stdin: that is in text mode, which would
** turn CR LF into LF and end at the first 0x1A. */
static bool ReadAllInput(std::string *bytes) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // A process may have no standard input at all; that counts as empty input, not as a failure.
  if (input == INVALID_HANDLE_VALUE || input == nullptr) return true;
  static char buffer[65536];
  for (;;) {
    DWORD got = 0;
    // On a pipe, ReadFile fails with ERROR_BROKEN_PIPE once the writer has closed its end, which
    // is the normal end of piped input.
    if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE;
    if (got == 0) return true;
    bytes->append(buffer, got);
  }
}

#else

static FILE *OpenForReading(const std::string &path) { return fopen(path.c_str(), "rb"); }

static bool IsFolder(const std::string &path) {
  struct stat status;
  // A failed stat answers false, so Open goes on to fopen and reports its errno as the reason.
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

static bool SizeOf(FILE *file, uint64_t *size) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return false;
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

static bool ReadAllInput(std::string *bytes) {
  static char buffer[65536];
  for (;;) {
    ssize_t got = read(0, buffer, sizeof buffer);
    // A signal can interrupt read before any byte arrives; nothing is lost, so the read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

#endif

static bool NamesInput(const std::string &path) { return path == "-"; }

static bool TakeInput(std::string *problem) {
  if (gInputHoldsCalls) {
    *problem = "File(\"-\") cannot be read here: the calls themselves come from standard input";
    return false;
  }
  // Tested before the console flag, so bytes already held are served without looking at the input
  // again.
  if (gInputTaken) return true;
  if (gInputIsConsole) {
    *problem =
        "File(\"-\") reads what is piped or redirected into kelcall, and nothing is: "
        "add < notes.txt to the command, or name the file, File(\"notes.txt\")";
    return false;
  }
  try {
    if (!ReadAllInput(&gInputBytes)) {
      *problem = "cannot read standard input";
      return false;
    }
  } catch (const std::bad_alloc &) {
    *problem = "standard input is larger than this process can hold";
    return false;
  }
  gInputTaken = true;
  return true;
}

static FILE *Open(const std::string &path, std::string *problem) {
  for (const char *alias : kInputAliases) {
    if (path != alias) continue;
    *problem = "kelcall reads standard input as File(\"-\"), not File(\"" + path + "\")";
    return nullptr;
  }
  // Has to come before opening: on POSIX systems fopen can open a folder for reading, and only the
  // later read would fail.
  if (IsFolder(path)) {
    *problem = path + " is a folder, not a file";
    return nullptr;
  }
  FILE *file = OpenForReading(path);
  if (file == nullptr) *problem = "cannot open " + path + ": " + strerror(errno);
  return file;
}

/* Reads into (*bytes)[offset, offset + count) and leaves *bytes ending
** where the file did, if that was sooner. */
static bool ReadInto(FILE *file, const std::string &path, size_t offset, size_t count, std::string *bytes,
                     std::string *problem) {
  size_t done = 0;
  while (done < count) {
    // At most 16 MiB per fread: a count of 40,000,000 is read as 16,777,216 twice and then
    // 6,445,568.
    size_t wanted = count - done < (1u << 24) ? count - done : (1u << 24);
    size_t got = fread(&(*bytes)[offset + done], 1, wanted, file);
    done += got;
    if (got < wanted) break;
  }
  // Drops the filler past what was read. This runs before the error test, so bytes that arrived
  // ahead of a read error stay in the string.
  bytes->resize(offset + done);
  if (ferror(file) != 0) {
    *problem = "cannot read " + path;
    return false;
  }
  return true;
}

bool ReadFileBytes(const std::string &path, size_t limit, std::string *bytes, std::string *problem) {
  FILE *file = Open(path, problem);
  if (file == nullptr) return false;
  uint64_t size = 0;
  // With a limit of 512, a 100-byte file gives 100 and a 5,000-byte file 512; an unknown size
  // falls back to the limit, and ReadInto trims the excess.
  size_t count = SizeOf(file, &size) && size < limit ? static_cast<size_t>(size) : limit;
  std::string content(count, '\0');
  bool read = ReadInto(file, path, 0, count, &content, problem);
  fclose(file);
  // The swap happens only on success, so a failed read leaves the caller's string as it was.
  if (read) bytes->swap(content);
  return read;
}

bool FileByteCount(const std::string &path, uint64_t *count, std::string *problem) {
  if (NamesInput(path)) {
    if (!TakeInput(problem)) return false;
    *count = gInputBytes.size();
    return true;
  }
  FILE *file = Open(path, problem);
  if (file == nullptr) return false;
  bool known = SizeOf(file, count);
  fclose(file);
  if (!known) *problem = "cannot read " + path;
  return known;
}

bool AppendFileBytes(const std::string &path, uint64_t count, std::string *bytes, std::string *problem) {
  if (NamesInput(path)) {
    if (!TakeInput(problem)) return false;
    bytes->append(gInputBytes, 0, count < gInputBytes.size() ? static_cast<size_t>(count) : gInputBytes.size());
    return true;
  }
  FILE *file = Open(path, problem);
  if (file == nullptr) return false;
  size_t offset = bytes->size();
  // Existing content before offset is kept; the new room is filled in place, without a second
  // buffer, and shrinks if the file has become shorter than count.
  bytes->resize(offset + static_cast<size_t>(count));
  bool read = ReadInto(file, path, offset, static_cast<size_t>(count), bytes, problem);
  fclose(file);
  return read;
}

bool ReadFileInPieces(const std::string &path, size_t pieceSize, FilePieceSink sink, void *context,
                      std::string *problem) {
  if (NamesInput(path)) {
    if (!TakeInput(problem)) return false;
    // Ten bytes with a pieceSize of 4 go out as 4, 4 and 2. pieceSize must be above zero, or
    // offset would never advance.
    for (size_t offset = 0; offset < gInputBytes.size(); offset += pieceSize) {
      size_t length = gInputBytes.size() - offset < pieceSize ? gInputBytes.size() - offset : pieceSize;
      if (!sink(gInputBytes.data() + offset, length, context)) return false;
    }
    return true;
  }
  FILE *file = Open(path, problem);
  if (file == nullptr) return false;
  std::string piece(pieceSize, '\0');
  bool going = true;
  for (;;) {
    size_t got = fread(&piece[0], 1, pieceSize, file);
    // The sink never gets an empty piece, even when the file's length is an exact multiple of
    // pieceSize and the last fread returns 0.
    if (got > 0 && !sink(piece.data(), got, context)) {
      going = false;
      break;
    }
    if (got < pieceSize) break;
  }
  // The error flag belongs to the stream, so it is taken before fclose. Pieces read before an
  // error have already reached the sink by then.
  bool failed = ferror(file) != 0;
  fclose(file);
  if (failed) *problem = "cannot read " + path;
  return going && !failed;
}
