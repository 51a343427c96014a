// Start-up against a curses program users know, in one run on one machine: the first byte
// and the first complete frame (the last byte before the output goes quiet) of zorbix's
// title screen against `dialog --form` drawing its form, and `--version` against recfield's.
// Pairs alternate which runs first so that drift falls on both; printed are the medians and
// the median of the pairs' ratios.
//   zorbix_startup_bench ZORBIX DIALOG RECFIELD [PAIRS]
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

struct Start {
    double first_byte = -1, frame = -1;
};

// From fork to the first byte the program writes to its terminal (80 x 25, xterm-256color),
// and to the last byte before 100 ms without output: its first frame is complete.
Start StartOnPty(const std::vector<std::string>& argv, const std::string& folder)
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
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    Start got;
    char buffer[4096];
    for (int wait_ms = 5000;; wait_ms = 100) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, wait_ms) <= 0 || read(master, buffer, sizeof buffer) <= 0)
            break;
        got.frame = Ms(Clock::now() - start);
        if (got.first_byte < 0)
            got.first_byte = got.frame;
    }
    EndOnPty(pid, master);
    return got;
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
        std::fprintf(stderr, "usage: %s ZORBIX DIALOG RECFIELD [PAIRS]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem; // the programs run in a scratch folder
    const std::string zorbix = fs::absolute(argv[1]), dialog = argv[2],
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
    // A form of the sample's first fields, as a dialog user would write one.
    const std::vector<std::string> form = {
        dialog, "--title", "Customer", "--form", "Enter the customer", "14", "60", "6",
        "Customer number:", "1", "1", "", "1", "20", "6", "0",
        "Name:", "2", "1", "", "2", "20", "24", "0",
        "Address:", "3", "1", "", "3", "20", "30", "0",
        "City:", "4", "1", "", "4", "20", "20", "0",
        "State:", "5", "1", "", "5", "20", "2", "0",
        "Zip code:", "6", "1", "", "6", "20", "5", "0"};
    Pairs first_byte, frame;
    const Pairs starts = Measure(
        pairs,
        [&] {
            const Start s = StartOnPty({zorbix}, folder);
            first_byte.first.push_back(s.first_byte);
            frame.first.push_back(s.frame);
            return s.first_byte;
        },
        [&] {
            const Start s = StartOnPty(form, folder);
            first_byte.second.push_back(s.first_byte);
            frame.second.push_back(s.frame);
            return s.first_byte;
        });
    // The warm-up runs of Measure are not counted.
    for (Pairs* p : {&first_byte, &frame}) {
        p->first.erase(p->first.begin());
        p->second.erase(p->second.begin());
        for (size_t i = 0; i < p->first.size(); ++i)
            p->ratio.push_back(p->first[i] / p->second[i]);
    }
    (void)starts;
    const Pairs version = Measure(
        pairs * 2, [&] { return VersionMs(zorbix); }, [&] { return VersionMs(recfield); });
    fs::remove_all(folder);
    Print("first byte:", "zorbix", "dialog --form", first_byte);
    Print("first complete frame:", "zorbix", "dialog --form", frame);
    Print("--version:", "zorbix", "recfield", version);
    // The last line per goal, for the script that prints whether each is met.
    std::printf("ratios %.3f %.3f %.3f\n", Median(first_byte.ratio), Median(frame.ratio),
                Median(version.ratio));
    return 0;
}
