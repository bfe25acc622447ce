// Runs programs for the tests with fork and exec, reading their output
// through pipes until both close.
#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "inprocess.h"

// Reads both until they close; with fOutOnce, standard output only until
// its first read.
static void ReadBoth(int fdOut, int fdErr, bool fOutOnce, std::string *psOut, std::string *psErr)
{
    struct pollfd rgpfd[2] = {{fdOut, POLLIN, 0}, {fdErr, POLLIN, 0}};
    std::string *rgps[2] = {psOut, psErr};
    int cOpen = 2;
    if (fdOut < 0) {
        // poll passes over an entry whose descriptor is negative, so -1 stands both for a pipe
        // never made and for one closed below; cOpen counts those left.
        rgpfd[0].fd = -1;
        cOpen = 1;
    }
    while (cOpen > 0) {
        if (poll(rgpfd, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; i++) {
            // A hang-up is reported in revents without being asked for, so the read that follows
            // returns 0 and closes that end.
            if (rgpfd[i].fd < 0 || !rgpfd[i].revents)
                continue;
            char rgch[65536];
            ssize_t cb = read(rgpfd[i].fd, rgch, sizeof rgch);
            if (cb > 0)
                rgps[i]->append(rgch, (size_t)cb);
            if (cb <= 0 || (i == 0 && fOutOnce)) {
                close(rgpfd[i].fd);
                rgpfd[i].fd = -1;
                cOpen--;
            }
        }
    }
}

RunResult RunProgram(const std::vector<std::string> &rgsArgv, const std::vector<std::string> &rgsEnv,
                     StdoutKind stdoutKind)
{
    RunResult result = {"", "", -1};
    int rgfdOut[2] = {-1, -1}, rgfdErr[2];
    if ((stdoutKind == stdoutPipe || stdoutKind == stdoutBrokenPipe || stdoutKind == stdoutReadOnce) &&
        pipe(rgfdOut) != 0)
        return result;
    if (pipe(rgfdErr) != 0)
        return result;
    if (stdoutKind == stdoutBrokenPipe) {
        // Closed before the fork, so the child inherits no reading end and its first write finds
        // the pipe broken.
        close(rgfdOut[0]);
        rgfdOut[0] = -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        for (const std::string &s : rgsEnv) {
            size_t iEq = s.find('=');
            if (iEq == std::string::npos)
                unsetenv(s.c_str());
            else
                setenv(s.substr(0, iEq).c_str(), s.substr(iEq + 1).c_str(), 1);
        }
        if (stdoutKind == stdoutFull) {
            int fd = open("/dev/full", O_WRONLY);
            dup2(fd, 1);
        } else if (stdoutKind == stdoutClosed) {
            close(1);
        } else {
            dup2(rgfdOut[1], 1);
        }
        dup2(rgfdErr[1], 2);
        // Drops the child's copies of the pipe ends; a reading end kept here would hold the pipe
        // whole after the parent closes its own.
        closefrom(3);
        std::vector<char *> rgszArgv;
        for (const std::string &s : rgsArgv)
            rgszArgv.push_back(const_cast<char *>(s.c_str()));
        rgszArgv.push_back(nullptr);
        execv(rgszArgv[0], rgszArgv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // copied from the test process.
        _exit(127);
    }
    if (rgfdOut[1] >= 0)
        close(rgfdOut[1]);
    // While the parent holds a writing end, read would never see the end of the output.
    close(rgfdErr[1]);
    ReadBoth(rgfdOut[0], rgfdErr[0], stdoutKind == stdoutReadOnce, &result.sOut, &result.sErr);
    result.sOut = LinesOfOutput(result.sOut);
    int wstatus;
    // A child ended by SIGPIPE, signal 13, gives 128 + 13 = 141; if fork failed, the status stays
    // -1.
    if (pid > 0 && waitpid(pid, &wstatus, 0) == pid)
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

std::string WriteTempFile(const std::string &sText)
{
    std::string sPath = testing::TempDir() + "switchlist-XXXXXX";
    // mkstemp replaces the X's in place, so sPath then names the file made.
    int fd = mkstemp(&sPath[0]);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, sText.data(), sText.size()), (ssize_t)sText.size());
    close(fd);
    return sPath;
}
