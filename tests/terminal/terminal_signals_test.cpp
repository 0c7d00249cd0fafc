// What catchTerminalSignals sets up in the process: every signal whose default would end the
// program is caught (and so ends it only after the game is saved and the terminal given
// back), a signal the parent ignored stays ignored but for Ctrl-C and SIGTERM, and a file
// size limit is left to the file store. Each case runs in a child, whose signals it changes.
#include "frontends/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "frontends/shared/ending_signals.h"
#include "setup/file_store.h"

namespace tarnok {
namespace {

bool caught(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

bool ignored(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// Runs check in a child and gives back its exit status: 0 when every check held, else the
// number of the first that failed.
int inChild(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) _exit(check());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST(TerminalSignals, EverySignalThatWouldEndTheProgramIsCaught) {
    const std::vector<int> ending = endingSignals();
    // Those that end a process by default, as the kernel has them; SIGXFSZ is left out on
    // purpose, and the crash signals have handlers of their own.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                    SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX})
        EXPECT_NE(ending.end(), std::find(ending.begin(), ending.end(), sig)) << strsignal(sig);
    EXPECT_EQ(ending.end(), std::find(ending.begin(), ending.end(), SIGXFSZ));
    EXPECT_EQ(0, inChild([&] {
                  catchTerminalSignals();
                  for (std::size_t i = 0; i < ending.size(); ++i)
                      if (!caught(ending[i])) return static_cast<int>(i) + 1;
                  releaseTerminalSignals();
                  for (std::size_t i = 0; i < ending.size(); ++i)
                      if (caught(ending[i])) return 100 + static_cast<int>(i);
                  return 0;
              }));
}

// nohup and a shell that ignores SIGPIPE or Ctrl-\ keep theirs; Ctrl-C and SIGTERM are
// caught even when ignored, since they are how a player ends the program.
TEST(TerminalSignals, IgnoredSignalsStayIgnoredButForCtrlCAndSigterm) {
    EXPECT_EQ(0, inChild([] {
                  for (int sig : {SIGHUP, SIGPIPE, SIGQUIT, SIGINT, SIGTERM})
                      signal(sig, SIG_IGN);
                  catchTerminalSignals();
                  if (!ignored(SIGHUP)) return 1;
                  if (!ignored(SIGPIPE)) return 2;
                  if (!ignored(SIGQUIT)) return 3;
                  if (!caught(SIGINT)) return 4;
                  if (!caught(SIGTERM)) return 5;
                  return 0;
              }));
}

// The program's own set-up makes a file size limit an error: SIGXFSZ is ignored, whatever
// the terminal's signals are.
TEST(TerminalSignals, AFileSizeLimitIsIgnoredByTheProgramsSetUp) {
    EXPECT_EQ(0, inChild([] {
                  signal(SIGXFSZ, SIG_DFL);
                  makeFileLimitsErrors();
                  catchTerminalSignals();
                  return ignored(SIGXFSZ) ? 0 : 1;
              }));
}

// A caught signal is noted, not obeyed: the process lives on and says which came.
TEST(TerminalSignals, ACaughtSignalIsNotedForTheGame) {
    for (int sig : {SIGHUP, SIGUSR1, SIGQUIT, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(sig));
        EXPECT_EQ(0, inChild([sig] {
                      catchTerminalSignals();
                      if (stopSignal() != 0) return 1;
                      raise(sig);
                      return stopSignal() == sig ? 0 : 2;
                  }));
    }
}

// Several kinds of ending signal at once (a shutdown sends SIGHUP, SIGTERM and SIGINT
// together) are one request to leave: the program goes on to its save. Only signals that come
// a second or more after the first count toward letting a program that does not answer go,
// at the third, by that signal; and none while the hang-up save is being written. (The
// sleeps only ever make the second longer.)
TEST(TerminalSignals, OnlySignalsAfterAFairChanceLetTheProgramGo) {
    EXPECT_EQ(200 + SIGINT, inChild([] {
                  catchTerminalSignals();
                  raise(SIGHUP);
                  raise(SIGTERM);
                  raise(SIGINT);
                  raise(SIGQUIT);
                  if (stopSignal() == 0) return 1;
                  usleep(1'100'000);
                  raise(SIGTERM);  // the second that counts
                  raise(SIGINT);   // the third
                  return 2;
              }));
    EXPECT_EQ(200 + SIGTERM, inChild([] {
                  catchTerminalSignals();
                  raise(SIGHUP);
                  usleep(1'100'000);
                  holdEscapeForSave(true);
                  for (int i = 0; i < 5; ++i)
                      raise(SIGTERM);
                  holdEscapeForSave(false);
                  raise(SIGTERM);  // the save is done: now it goes
                  return 3;
              }));
}

}  // namespace
}  // namespace tarnok
