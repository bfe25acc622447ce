// Standard output and standard error, to a console or as bytes, and the
// first failure of standard output, kept for the end of the run. Bytes go
// out with WriteFile, a buffer at a time, each line feed as a carriage
// return and line feed, as the C runtime's text mode writes it: so a write
// that fails is known as the system says it, and said in its words.
#include "output.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "utf16.h"

// What is written to a console goes out in pieces of at most so many UTF-16
// units: older consoles refuse a larger write.
static const DWORD cchConsoleWriteMax = 8192;

struct STREAM {
    HANDLE hConsole;  // null when the stream is not a console
    UINT cp;          // how text for the console is to be read
};

static STREAM streamOutput, streamErrors;
static BOOL fOutputIsPipe;

// Standard output to a console: the text so far, in UTF-16, in a buffer that
// starts static and grows on the heap.
static WCHAR rgwchStatic[1 << 15];
static WCHAR *rgwchOutput = rgwchStatic;
static size_t cwchOutput, cwchOutputRoom = sizeof rgwchStatic / sizeof(WCHAR);

// Standard output as bytes: what is formed and not yet written, in a
// buffer that the report of some 700 windows (of --tsv, say) does not
// fill, so that it goes out in one write.
static char rgbOutput[1 << 17];
static size_t cbOutput;

static DWORD dwErrorOutput;  // why the first write to standard output failed, as the system said

static HANDLE HConsoleOf(DWORD nStdHandle)
{
    HANDLE h = GetStdHandle(nStdHandle);
    DWORD dwMode;
    return h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &dwMode) ? h : NULL;
}

void BeginOutput(UINT cpErrors)
{
    streamOutput = STREAM{HConsoleOf(STD_OUTPUT_HANDLE), CP_ACP};
    streamErrors = STREAM{HConsoleOf(STD_ERROR_HANDLE), cpErrors};
    fOutputIsPipe = !streamOutput.hConsole && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE;
    cwchOutput = 0;
    cbOutput = 0;
    dwErrorOutput = 0;
}

BOOL FOutputIsConsole(void)
{
    return streamOutput.hConsole != NULL;
}

BOOL FErrorsIsConsole(void)
{
    return streamErrors.hConsole != NULL;
}

BOOL FOutputIsPipe(void)
{
    return fOutputIsPipe;
}

void SetOutputCodePage(UINT cp)
{
    streamOutput.cp = cp;
}

UINT OutputCodePage(void)
{
    return streamOutput.cp;
}

// Notes the first failure of standard output, as the system said it.
static void NoteFailure(DWORD dwError)
{
    if (dwErrorOutput == 0)
        dwErrorOutput = dwError ? dwError : ERROR_WRITE_FAULT;
}

BOOL FOutputFailed(void)
{
    return dwErrorOutput != 0;
}

// Writes the bytes to standard output, all of them, with as few writes as
// the system takes; a write that fails, or takes none of them, is noted as
// the system says it, at once.
static void WriteBytes(const char *pb, size_t cb)
{
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    while (cb > 0 && !FOutputFailed()) {
        DWORD cbWritten = 0;
        DWORD cbPiece = cb > 0x7FFFFFFF ? 0x7FFFFFFF : (DWORD)cb;
        SetLastError(0);
        if (!WriteFile(h, pb, cbPiece, &cbWritten, NULL) || cbWritten == 0 || cbWritten > cbPiece) {
            NoteFailure(GetLastError());
            return;
        }
        pb += cbWritten;
        cb -= cbWritten;
    }
}

// Puts bytes of text into the buffer of standard output, each line feed as
// a carriage return and line feed, writing the buffer out as it fills.
static void AppendBytes(const char *pch, size_t cch)
{
    for (size_t ich = 0; ich < cch && !FOutputFailed(); ich++) {
        if (cbOutput + 2 > sizeof rgbOutput) {
            WriteBytes(rgbOutput, cbOutput);
            cbOutput = 0;
        }
        if (pch[ich] == '\n')
            rgbOutput[cbOutput++] = '\r';
        rgbOutput[cbOutput++] = pch[ich];
    }
}

// Writes the text to the console, in pieces that split no surrogate pair.
static BOOL FWriteConsole(HANDLE hConsole, const WCHAR *pwch, size_t cwch, DWORD *pdwError)
{
    while (cwch > 0) {
        DWORD cwchPiece = cwch > cchConsoleWriteMax ? (DWORD)CwchWhole(pwch, cchConsoleWriteMax) : (DWORD)cwch;
        DWORD cwchWritten = 0;
        if (!WriteConsoleW(hConsole, pwch, cwchPiece, &cwchWritten, NULL) || cwchWritten == 0) {
            *pdwError = GetLastError();
            return FALSE;
        }
        pwch += cwchWritten;
        cwch -= cwchWritten;
    }
    return TRUE;
}

void FlushOutput(void)
{
    if (!streamOutput.hConsole) {
        if (cbOutput > 0 && !FOutputFailed())
            WriteBytes(rgbOutput, cbOutput);
        cbOutput = 0;
        return;
    }
    DWORD dwError = 0;
    if (cwchOutput > 0 && !FOutputFailed() && !FWriteConsole(streamOutput.hConsole, rgwchOutput, cwchOutput, &dwError))
        NoteFailure(dwError ? dwError : ERROR_INVALID_HANDLE);
    cwchOutput = 0;
}

void ProbeOutput(void)
{
    if (!fOutputIsPipe || FOutputFailed())
        return;
    DWORD cbWritten;
    if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "", 0, &cbWritten, NULL))
        return;
    DWORD dwError = GetLastError();
    if (dwError == ERROR_NO_DATA || dwError == ERROR_BROKEN_PIPE || dwError == ERROR_PIPE_NOT_CONNECTED)
        NoteFailure(dwError);
}

// Room for cwch more units of console output: the buffer grows, or what it
// holds is written first; FALSE when neither makes room.
static BOOL FConsoleRoom(size_t cwch)
{
    if (cwchOutput + cwch <= cwchOutputRoom)
        return TRUE;
    size_t cwchRoom = 2 * cwchOutputRoom;
    while (cwchRoom < cwchOutput + cwch)
        cwchRoom *= 2;
    WCHAR *rgwchNew = (WCHAR *)malloc(cwchRoom * sizeof(WCHAR));
    if (rgwchNew) {
        memcpy(rgwchNew, rgwchOutput, cwchOutput * sizeof(WCHAR));
        if (rgwchOutput != rgwchStatic)
            free(rgwchOutput);
        rgwchOutput = rgwchNew;
        cwchOutputRoom = cwchRoom;
        return TRUE;
    }
    FlushOutput();
    return cwch <= cwchOutputRoom;
}

// Converts text of the code page to the console's buffer.
static void AppendConsoleText(const char *pch, int cch)
{
    int cwch = cch > 0 ? MultiByteToWideChar(streamOutput.cp, 0, pch, cch, NULL, 0) : 0;
    if (cwch <= 0)
        return;
    if (!FConsoleRoom((size_t)cwch)) {
        NoteFailure(ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    cwchOutput += (size_t)MultiByteToWideChar(streamOutput.cp, 0, pch, cch, rgwchOutput + cwchOutput, cwch);
}

// Formats into the buffer of cch bytes, or into one of the heap when the
// text is longer; the text, which the caller frees when it is not sz, or
// null when no memory could be had.
static char *SzFormat(char *sz, size_t cch, int *pcch, const char *szFormat, va_list args)
{
    va_list argsAgain;
    va_copy(argsAgain, args);
    int cchText = vsnprintf(sz, cch, szFormat, args);
    char *szText = sz;
    if (cchText >= 0 && (size_t)cchText >= cch) {
        szText = (char *)malloc((size_t)cchText + 1);
        if (szText)
            vsnprintf(szText, (size_t)cchText + 1, szFormat, argsAgain);
    }
    va_end(argsAgain);
    *pcch = cchText;
    return cchText < 0 ? NULL : szText;
}

void OutPrintf(const char *szFormat, ...)
{
    if (FOutputFailed())
        return;
    va_list args;
    va_start(args, szFormat);
    char sz[4096];
    int cch;
    char *szText = SzFormat(sz, sizeof sz, &cch, szFormat, args);
    if (!szText)
        NoteFailure(ERROR_NOT_ENOUGH_MEMORY);
    else if (streamOutput.hConsole)
        AppendConsoleText(szText, cch);
    else
        AppendBytes(szText, (size_t)cch);
    if (szText != sz)
        free(szText);
    va_end(args);
}

void ErrPrintf(const char *szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    if (!streamErrors.hConsole) {
        vfprintf(stderr, szFormat, args);
    } else {
        char sz[4096];
        WCHAR rgwch[4096];
        int cch;
        char *szText = SzFormat(sz, sizeof sz, &cch, szFormat, args);
        int cwch = szText ? MultiByteToWideChar(streamErrors.cp, 0, szText, cch, rgwch, sizeof rgwch / sizeof(WCHAR)) : 0;
        DWORD dwError;
        if (cwch > 0)
            FWriteConsole(streamErrors.hConsole, rgwch, (size_t)cwch, &dwError);
        if (szText != sz)
            free(szText);
    }
    va_end(args);
}

// Why the write failed, in words, in the code page of standard error's
// text: the system's error for that write, in the system's words (in the
// user's language) with its number, or by its number alone where the
// system has no words for it.
static void FormatWriteFailure(char *sz, size_t cch)
{
    WCHAR wzWords[256];
    DWORD cwch = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwErrorOutput, 0,
                                wzWords, sizeof wzWords / sizeof(WCHAR), NULL);
    // The words end in a full stop and a line end, and a long message may
    // hold line ends of its own.
    while (cwch > 0 && (wzWords[cwch - 1] <= ' ' || wzWords[cwch - 1] == '.'))
        cwch--;
    for (DWORD iwch = 0; iwch < cwch; iwch++)
        wzWords[iwch] = wzWords[iwch] < ' ' ? ' ' : wzWords[iwch];
    char szWords[4 * sizeof wzWords / sizeof(WCHAR)];
    UINT cp = streamErrors.hConsole ? streamErrors.cp : CP_ACP;
    int cchWords = cwch > 0 ? WideCharToMultiByte(cp, 0, wzWords, (int)cwch, szWords, sizeof szWords - 1, NULL, NULL) : 0;
    szWords[cchWords > 0 ? cchWords : 0] = '\0';
    if (cchWords > 0)
        snprintf(sz, cch, "%s (error %lu)", szWords, (unsigned long)dwErrorOutput);
    else
        snprintf(sz, cch, "Windows error %lu", (unsigned long)dwErrorOutput);
}

int FReportOutputFailure(const char *szProgram)
{
    FlushOutput();
    if (!FOutputFailed())
        return 0;
    char szWhy[1100];
    FormatWriteFailure(szWhy, sizeof szWhy);
    ErrPrintf("%s: the report could not be written: %s\n", szProgram, szWhy);
    return 1;
}
