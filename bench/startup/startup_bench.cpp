// Start-up against the programs it is weighed with, in one run on one machine: the first
// byte of the first frame against the plain ncurses program drawing the same screens, and
// `--version` against recfield's. Pairs alternate which runs first so that drift falls on
// both; printed are the medians and the median of the pairs' ratios.
//   zorbix_startup_bench ZORBIX PLAIN_NCURSES RECFIELD [PAIRS]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Reads what is left until the program has gone (EIO on the master), SIGKILL after 2 s.
void EndOnPty(pid_t pid, int master)
{
    kill(pid, SIGTERM);
    char buffer[4096];
    const auto give_up = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0 && read(master, buffer, sizeof buffer) <= 0)
            break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        if (Clock::now() > give_up) {
            kill(pid, SIGKILL);
            break;
        }
    }
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    close(master);
}

// From fork to the first byte the program writes to its terminal (80 x 25, xterm-256color).
double FirstByteMs(const std::string& program, const std::string& folder)
{
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("ESCDELAY", "25", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    pollfd fd{master, POLLIN, 0};
    double ms = -1;
    if (poll(&fd, 1, 5000) > 0)
        ms = Ms(Clock::now() - start);
    EndOnPty(pid, master);
    return ms;
}

// From spawn to exit of `program --version`, its output thrown away.
double VersionMs(const std::string& program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string name = program, option = "--version";
    char* argv[] = {name.data(), option.data(), nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = Ms(Clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --version failed\n", program.c_str());
        std::exit(1);
    }
    return ms;
}

struct Pairs {
    std::vector<double> first, second, ratio;
};

template <typename First, typename Second>
Pairs Measure(int pairs, const First& first, const Second& second)
{
    Pairs p;
    first(), second(); // warm the page cache for both
    for (int i = 0; i < pairs; ++i) {
        double a, b;
        if (i % 2 == 0) {
            a = first();
            b = second();
        } else {
            b = second();
            a = first();
        }
        if (a <= 0 || b <= 0) {
            std::fprintf(stderr, "a program wrote nothing to its terminal\n");
            std::exit(1);
        }
        p.first.push_back(a);
        p.second.push_back(b);
        p.ratio.push_back(a / b);
    }
    return p;
}

void Print(const char* what, const char* a, const char* b, const Pairs& p)
{
    std::printf("%-34s %s %.2f ms, %s %.2f ms (medians), ratio %.2f (median of %zu pairs; "
                "%.2f to %.2f)\n",
                what, a, Median(p.first), b, Median(p.second), Median(p.ratio), p.ratio.size(),
                *std::min_element(p.ratio.begin(), p.ratio.end()),
                *std::max_element(p.ratio.begin(), p.ratio.end()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ZORBIX PLAIN_NCURSES RECFIELD [PAIRS]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem; // the programs run in a scratch folder
    const std::string zorbix = fs::absolute(argv[1]), plain = fs::absolute(argv[2]),
                      recfield = fs::absolute(argv[3]);
    const int pairs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    // A scratch folder with the sample database, as the editing sessions have; unsaved work
    // of the runs goes to a state folder of its own.
    char name[] = "/tmp/zorbix-startup-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = name;
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    const std::string create = "cd '" + folder + "' && '" + recfield + "' create SAMPLE '" +
                               ZORBIX_SAMPLE_DEF + "' >/dev/null";
    if (std::system(create.c_str()) != 0) {
        std::fprintf(stderr, "cannot create the sample database\n");
        return 1;
    }
    const Pairs frame = Measure(
        pairs, [&] { return FirstByteMs(zorbix, folder); },
        [&] { return FirstByteMs(plain, folder); });
    const Pairs version = Measure(
        pairs * 2, [&] { return VersionMs(zorbix); }, [&] { return VersionMs(recfield); });
    fs::remove_all(folder);
    Print("first byte of the first frame:", "zorbix", "plain ncurses", frame);
    Print("--version:", "zorbix", "recfield", version);
    // The last line per goal, for the script that prints whether each is met.
    std::printf("ratios %.3f %.3f\n", Median(frame.ratio), Median(version.ratio));
    return 0;
}
