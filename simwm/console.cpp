// simwm's console: standard output and standard error as consoles that
// take UTF-16 text through WriteConsoleW, as Windows' do. A program run as
// itself has a console where its stream is a terminal, which then shows the
// text as UTF-8, or, with SIMWM_CONSOLE=FILE, on both streams, whose text
// goes to FILE; under a test, no stream is a console until it attaches one,
// whose text is kept.
#include "served.h"
#include "simwm.h"

#include <errno.h>
#include <stdio.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "codepage.h"

namespace {

enum { streamOutput, streamErrors, streamMax };

// The handles GetStdHandle gives: values of simwm's, never dereferenced.
HANDLE const rghStream[streamMax] = {(HANDLE)(uintptr_t)0xC0750001u, (HANDLE)(uintptr_t)0xC0750002u};

enum { showNone, showTerminal, showFile, showKept };

struct Console {
    bool fDecided = false;  // whether the streams are known for this desktop
    int rgshow[streamMax] = {showNone, showNone};
    std::string sFile;
    DWORD dwErrorWrite = 0;  // the error every write fails with, or 0
    uint32_t msFailFrom = 0;  // from when
    bool fPipe = false;       // under a test: standard output is a pipe
    uint32_t msReaderGone = 0;  // whose reader goes then
    DWORD dwErrorPipe = 0;      // and whose writes then fail so
    bool fFull = false;       // standard output is a disk that fills
    size_t cbRoom = 0;        // with so many bytes left
    DWORD dwErrorFull = 0;    // and then fails every write so
    std::vector<size_t> rgcbWrite;  // the bytes each WriteFile to standard output asked to write
    std::vector<SimWmConsoleWrite> rgwrite;
};

Console console;

// A program run as itself decides its streams once, as its console would;
// under a test, they stay as the test set them.
void Decide()
{
    EnsureProcessStarted();
    if (console.fDecided || FSetByTest())
        return;
    console.fDecided = true;
    const char *szFile = getenv("SIMWM_CONSOLE");
    for (int stream = 0; stream < streamMax; stream++)
        console.rgshow[stream] = szFile ? showFile : isatty(stream == streamOutput ? 1 : 2) ? showTerminal : showNone;
    console.sFile = szFile ? szFile : "";
}

// The stream of a handle that is a console, or -1.
int StreamOfConsole(HANDLE h)
{
    Decide();
    for (int stream = 0; stream < streamMax; stream++) {
        if (h == rghStream[stream] && console.rgshow[stream] != showNone)
            return stream;
    }
    return -1;
}

bool FWriteAll(int fd, const std::string &s)
{
    for (size_t ib = 0; ib < s.size();) {
        ssize_t cb = write(fd, s.data() + ib, s.size() - ib);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0)
            return false;
        ib += (size_t)cb;
    }
    return true;
}

// Shows the text on the console of the stream.
bool FShow(int stream, const std::string &sUtf8, size_t cch)
{
    switch (console.rgshow[stream]) {
    case showTerminal: return FWriteAll(stream == streamOutput ? 1 : 2, sUtf8);
    case showFile: {
        int fd = open(console.sFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        bool fOk = fd >= 0 && FWriteAll(fd, sUtf8);
        if (fd >= 0)
            close(fd);
        return fOk;
    }
    default:
        // Nothing a process writes after its end reaches its console.
        if (!FProcessEnded())
            console.rgwrite.push_back(SimWmConsoleWrite{stream == streamErrors, sUtf8, cch, SimWm_CallCount()});
        return true;
    }
}

// Whether standard output is a pipe whose reader has gone: as the test set
// it, or, for a program run as itself, as its descriptor says.
bool FReaderGone()
{
    if (FSetByTest())
        return console.fPipe && SimWm_Milliseconds() >= console.msReaderGone;
    struct pollfd pfd = {1, POLLOUT, 0};
    return poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLERR);
}

// The system's error for a write that the C library's write failed with.
DWORD DwErrorOfErrno(int errnoWrite)
{
    switch (errnoWrite) {
    case ENOSPC: return ERROR_DISK_FULL;
    case EPIPE: return ERROR_NO_DATA;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_WRITE_FAULT;
    }
}

}  // namespace

void ResetConsole()
{
    console = Console();
}

void SimWm_AttachConsole(bool fOutput, bool fErrors)
{
    Decide();
    console.rgshow[streamOutput] = fOutput ? showKept : showNone;
    console.rgshow[streamErrors] = fErrors ? showKept : showNone;
}

void SimWm_FailConsoleWrites(DWORD dwError, uint32_t msFrom)
{
    console.dwErrorWrite = dwError;
    console.msFailFrom = msFrom;
}

void SimWm_PipeOutput(uint32_t msReaderGone, DWORD dwError)
{
    Decide();
    console.fPipe = true;
    console.msReaderGone = msReaderGone;
    console.dwErrorPipe = dwError;
}

void SimWm_FailWrites(DWORD dwError, size_t cbRoom)
{
    Decide();
    console.fFull = true;
    console.cbRoom = cbRoom;
    console.dwErrorFull = dwError;
}

std::vector<size_t> SimWm_OutputWrites()
{
    return console.rgcbWrite;
}

std::vector<SimWmConsoleWrite> SimWm_ConsoleWrites()
{
    return console.rgwrite;
}

extern "C" {

HANDLE GetStdHandle(DWORD nStdHandle)
{
    EnsureProcessStarted();
    return nStdHandle == STD_OUTPUT_HANDLE ? rghStream[streamOutput]
           : nStdHandle == STD_ERROR_HANDLE ? rghStream[streamErrors]
                                            : INVALID_HANDLE_VALUE;
}

BOOL GetConsoleMode(HANDLE hConsoleHandle, LPDWORD lpMode)
{
    if (StreamOfConsole(hConsoleHandle) < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpMode)
        *lpMode = 0x3;  // ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT
    return TRUE;
}

// Standard output's kind: under a test, a file or the pipe it set; for a
// program run as itself, what its descriptor is.
DWORD GetFileType(HANDLE hFile)
{
    if (StreamOfConsole(hFile) >= 0)
        return FILE_TYPE_CHAR;
    if (hFile != rghStream[streamOutput]) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    if (FSetByTest())
        return console.fPipe ? FILE_TYPE_PIPE : FILE_TYPE_DISK;
    struct stat st;
    if (fstat(1, &st) != 0)
        return FILE_TYPE_UNKNOWN;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? FILE_TYPE_PIPE
           : S_ISCHR(st.st_mode)                        ? FILE_TYPE_CHAR
                                                        : FILE_TYPE_DISK;
}

// Writes to standard output as the C library's stdout, and at once, as the
// system writes a file or a pipe: to a pipe whose reader has gone, it
// fails as Windows fails it, whatever the bytes; to a disk that fills, it
// takes what fits and fails when nothing does; where the write fails, with
// the system's error for it.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPVOID lpOverlapped)
{
    (void)lpOverlapped;
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    if (hFile != rghStream[streamOutput] || StreamOfConsole(hFile) >= 0 || (!lpBuffer && nNumberOfBytesToWrite > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    console.rgcbWrite.push_back(nNumberOfBytesToWrite);
    if (GetFileType(hFile) == FILE_TYPE_PIPE && FReaderGone()) {
        SetLastError(FSetByTest() ? console.dwErrorPipe : ERROR_NO_DATA);
        return FALSE;
    }
    size_t cb = nNumberOfBytesToWrite;
    if (console.fFull) {
        cb = std::min(cb, console.cbRoom);
        if (cb == 0 && nNumberOfBytesToWrite > 0) {
            SetLastError(console.dwErrorFull);
            return FALSE;
        }
        console.cbRoom -= cb;
    }
    if (cb > 0 && (fwrite(lpBuffer, 1, cb, stdout) != cb || fflush(stdout) != 0)) {
        SetLastError(DwErrorOfErrno(errno));
        clearerr(stdout);
        return FALSE;
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = (DWORD)cb;
    return TRUE;
}

BOOL WriteConsoleW(HANDLE hConsoleOutput, const void *lpBuffer, DWORD nNumberOfCharsToWrite,
                   LPDWORD lpNumberOfCharsWritten, LPVOID lpReserved)
{
    (void)lpReserved;
    int stream = StreamOfConsole(hConsoleOutput);
    if (lpNumberOfCharsWritten)
        *lpNumberOfCharsWritten = 0;
    if (stream < 0 || !lpBuffer) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (console.dwErrorWrite && SimWm_Milliseconds() >= console.msFailFrom) {
        SetLastError(console.dwErrorWrite);
        return FALSE;
    }
    std::u16string ws((const char16_t *)lpBuffer, nNumberOfCharsToWrite);
    if (!FShow(stream, BytesOfWide(cpUtf8, ws), ws.size())) {
        SetLastError(ERROR_NO_DATA);
        return FALSE;
    }
    if (lpNumberOfCharsWritten)
        *lpNumberOfCharsWritten = nNumberOfCharsToWrite;
    return TRUE;
}

}  // extern "C"
