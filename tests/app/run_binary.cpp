/*
 * Runs a program to its end, or for at most about thirty seconds, and returns its exit status and
 * what it wrote to standard output and standard error. Both streams go to temporary files and not
 * pipes, so a large output cannot block the child while the parent waits.
 */
#include "run_binary.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zorbix::test {

Ran RunBinary(const std::string& program, const std::vector<std::string>& args)
{
    // Writable arrays, because mkstemp replaces the X's in place.
    char out_name[] = "/tmp/zorbix-run-out-XXXXXX";
    char err_name[] = "/tmp/zorbix-run-err-XXXXXX";
    const int out_fd = mkstemp(out_name);
    const int err_fd = mkstemp(err_name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID); // no controlling terminal
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, which must not grow or go away after this.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ran ran;
    // Passing environ lets a test steer the program through its own variables.
    if (posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ) == 0) {
        // A guard against a hang (a pipe opened for reading), not a measurement.
        int status = 0;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                // Marks a run that was killed, so ran.status keeps its initial value, as after a
                // failed spawn or death by a signal.
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (status != -1 && WIFEXITED(status))
            ran.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(out_fd);
    close(err_fd);
    ran.out = ReadFile(out_name);
    ran.err = ReadFile(err_name);
    unlink(out_name);
    unlink(err_name);
    return ran;
}

} // namespace zorbix::test
