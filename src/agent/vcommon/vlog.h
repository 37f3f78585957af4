#pragma once

#include <cstdint>
#include <pthread.h>
#include <string>

// The agent's shared log.
//
// One line per message:
//   [2018-06-18.14:02:07][VUserAlert:-[VuaAPI setupConfig]] message
// The tag between the second pair of brackets is "<name>:<function>" cut or
// padded with blanks to exactly 32 characters, so the text before the
// message is always 56 characters. Credentials are masked before a line
// leaves the module (ScrubSMBPasswords).
//
// Rotation by size: before a line is appended, a live file larger than
// LOG_MAX_SIZE is rolled over. With the default LOG_MAX_FILES of 5:
//   VAgent4.log -> deleted
//   VAgent3.log -> VAgent4.log
//   VAgent2.log -> VAgent3.log
//   VAgent1.log -> VAgent2.log
//   VAgent.log  -> VAgent1.log      (the next line creates a new VAgent.log)
// Numbered files lie beside the live one, named "<stem><n>.log" after the
// file's own name up to its first "." ("/a/b.d/VAgent.log" rolls to
// "/a/b.d/VAgent1.log"). A dialog leaves rollover of root's log to root,
// and stops appending to it once it is more than twice LOG_MAX_SIZE. The
// file side keeps its state in one VLogFile per path (VLogFile.h).
//
// The log is shared with every local user (mode 0622 in a sticky directory
// open to all). Nothing a user plants at "VAgent.log" or "VAgent<n>.log"
// stops a root writer: such an entry is moved aside to a hidden name, and a
// fresh log is made under a random name and swapped into place. Any user
// can still append lines, truncate the live log or write over its lines,
// since all of them may open it for writing; so a root writer whose log
// directory is open to others also appends each line to a root-only copy,
// mode 0600, in the directory above it (".../data/user/VAgent.log" ->
// ".../data/VAgent-root.log"), rolled over by the same rules.

inline constexpr int LOG_FILE = 0x01;
inline constexpr int LOG_CONSOLE = 0x02;
inline constexpr int LOG_DEBUG = 0x04;
inline constexpr int LOG_DETAIL = 0x10;
inline constexpr int LOG_EVENTS = 0x20;
inline constexpr int LOG_PAYLOAD = 0x40;
inline constexpr uint32_t LOG_CATEGORIES = 0x70;
inline constexpr uint32_t LOG_NO_CONSOLE = 0x200;

inline constexpr const char* kLogFileName = "VAgent.log";

// Read at every line and rollover; tests and tools may change them.
extern int32_t LOG_MAX_SIZE;
extern int32_t LOG_MAX_FILES;

struct LogStruct
{
    char name[1024];
    char path[1024];
    bool debug;
    uint32_t debugFlags;
    bool ready;
    pthread_mutex_t* lock;
};

void LogInitEx(LogStruct* log, const char* path, const char* name, bool debug, uint32_t debugFlags);

void LogMsgEx(LogStruct* log, int flags, uint32_t reserved, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

void LogFileRollover(LogStruct* log, bool force);
void LogMsgWrite(LogStruct* log, const std::string& line);
// What LogMsgEx does with a line for the file: LogFileRollover(log, false)
// and then LogMsgWrite(log, line), with the rollover decided on the file
// opened for the line (a line costs one open, fstat, write and close).
void LogRolloverAndWrite(LogStruct* log, const std::string& line);

// Masks credentials in a log line (details in scrub.cpp):
//   "smb://user:secret@host/share" -> "smb://user:xxxxxx@host/share"
//   "password=secret, next"        -> "password=xxxxxx, next"
std::string ScrubSMBPasswords(std::string text);

// Process-local mutex around one line's file write. The name is not used.
pthread_mutex_t* CreateLock(const char* name);
bool AcquireLock(pthread_mutex_t* lock);
bool ReleaseLock(pthread_mutex_t* lock);
// Frees a lock from CreateLock; for the handle's owner when it goes away.
void DestroyLock(pthread_mutex_t* lock);
