/*
 * Runs a program inside a detached tmux server and turns what its pane shows into a grid of styled
 * cells that tests can search. Commands to tmux go through one shell helper; a capture comes back
 * as text with escape sequences, which parseCapture walks while applySgr keeps the current style.
 * The waits poll such captures and leave the newest one in last_, so a caller can look at the very
 * screen that was judged. The free functions near the end read files and /proc to find a process
 * and measure its wake-ups and processor time.
 */
#include "tests/terminal/tmux_pane.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace tarnok::testing {

namespace {

// Lookups outside the grid return a reference to this cell, so it has to live as long as the
// program.
const PaneCell kBlank;

// The VT100 line-drawing set, which tmux writes between SO and SI.
std::string lineDrawing(char c) {
    static const std::map<char, std::string> glyphs = {
        {'j', "\u2518"}, {'k', "\u2510"}, {'l', "\u250c"}, {'m', "\u2514"}, {'n', "\u253c"},
        {'q', "\u2500"}, {'t', "\u251c"}, {'u', "\u2524"}, {'v', "\u2534"}, {'w', "\u252c"},
        {'x', "\u2502"}, {'a', "\u2592"}, {'o', "\u23ba"}, {'s', "\u23bd"}};
    const auto found = glyphs.find(c);
    // A character without a picture stays itself, so blanks and digits survive while the line set
    // is on.
    return found != glyphs.end() ? found->second : std::string(1, c);
}

// By PC colour, its ANSI colour (the PC's order has red and blue, brown and cyan swapped),
// its nearest in the 256-colour cube and its exact RGB.
struct PcColor {
    // 0 to 7, or 8 to 15 for the bright half: the numbering applySgr also derives from codes 30 to
    // 37 and 90 to 97, so colours compare equal however they were sent.
    int ansi;
    int cube;
    int rgb;
};
// clang-format off
constexpr PcColor kPcColors[16] = {
    {0, 16, 0x000000},  {4, 19, 0x0000AA},  {2, 34, 0x00AA00},  {6, 37, 0x00AAAA},
    {1, 124, 0xAA0000}, {5, 127, 0xAA00AA}, {3, 130, 0xAA5500}, {7, 145, 0xAAAAAA},
    {8, 59, 0x555555},  {12, 63, 0x5555FF}, {10, 83, 0x55FF55}, {14, 87, 0x55FFFF},
    {9, 203, 0xFF5555}, {13, 207, 0xFF55FF}, {11, 227, 0xFFFF55}, {15, 231, 0xFFFFFF},
};
// clang-format on

int ansiOfCube(int index) {
    for (const PcColor& c : kPcColors)
        if (c.cube == index) return c.ansi;
    // An index outside the table is kept: 4 stays ANSI 4, and cube index 19 becomes 4 as well.
    return index;
}

// Only an exact match counts: 0xAA5500 gives 3, 0xAA5501 gives 1000, which no 256-colour index can
// equal.
int ansiOfRgb(int rgb) {
    for (const PcColor& c : kPcColors)
        if (c.rgb == rgb) return c.ansi;
    return 1000;  // a true colour: not one of ours
}

// Applies the parameters of one SGR sequence ("38;5;3", "1", "") to the current style.
void applySgr(const std::string& parameters, PaneCell& style) {
    std::vector<int> values;
    std::string number;
    // The added semicolon flushes the last number. Empty parameters thus become a single 0, which
    // is a reset, as the terminal standard has it.
    for (char c : parameters + ";") {
        if (c == ';' || c == ':') {
            values.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    // Stores the colour twice: as a number for comparing, and as the SGR text, which still tells
    // 34 from 38;5;19 though both give colour 4.
    auto setColor = [&style](bool background, int color, std::string sgr) {
        (background ? style.bg : style.fg) = color;
        (background ? style.bgSgr : style.fgSgr) = std::move(sgr);
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        const std::string number = std::to_string(v);
        if (v == 0) {
            style = PaneCell{};
        } else if (v == 1) {
            style.bold = true;
        } else if (v == 22) {
            style.bold = false;
        } else if (v == 7) {
            style.reverse = true;
        } else if (v == 27) {
            style.reverse = false;
        } else if (v >= 30 && v <= 37) {
            setColor(false, v - 30, number);
        } else if (v >= 90 && v <= 97) {
            // The bright codes land on 8 to 15: 94 becomes 12.
            setColor(false, v - 90 + 8, number);
        } else if (v == 39) {
            setColor(false, -1, "");
        } else if (v >= 40 && v <= 47) {
            setColor(true, v - 40, number);
        } else if (v >= 100 && v <= 107) {
            setColor(true, v - 100 + 8, number);
        } else if (v == 49) {
            setColor(true, -1, "");
        } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            setColor(v == 48, ansiOfCube(values[i + 2]),
                     number + ";5;" + std::to_string(values[i + 2]));
            // Steps over the colour's own parameters, which would otherwise be read as codes: the
            // 1 in 38;5;1 would turn bold on.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
            const int r = values[i + 2];
            const int g = values[i + 3];
            const int b = values[i + 4];
            setColor(v == 48, ansiOfRgb((r << 16) | (g << 8) | b),
                     number + ";2;" + std::to_string(r) + ";" + std::to_string(g) + ";" +
                         std::to_string(b));
            i += 4;
        }
    }
}

// A file that cannot be opened reads as empty text, which the callers treat as not there yet or
// already gone.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Rows and columns count from 1. A place outside the grid reads as a blank cell, so callers may
// scan past the edge.
const PaneCell& PaneCapture::at(int row, int column) const {
    if (row < 1 || row > static_cast<int>(cells.size())) return kBlank;
    const auto& line = cells[row - 1];
    if (column < 1 || column > static_cast<int>(line.size())) return kBlank;
    return line[column - 1];
}

std::string PaneCapture::rowText(int row) const {
    std::string text;
    if (row < 1 || row > static_cast<int>(cells.size())) return text;
    for (const PaneCell& cell : cells[row - 1])
        text += cell.glyph;
    return text;
}

bool PaneCapture::contains(std::string_view text) const {
    return find(text).first != 0;
}

// Matches whole cells within one row, so text that wraps is not found. The result is a cell
// position, not a byte offset: a box-drawing glyph takes three bytes but one column. {0, 0} means
// no match, which is unambiguous since rows start at 1.
std::pair<int, int> PaneCapture::find(std::string_view text) const {
    for (int row = 1; row <= static_cast<int>(cells.size()); ++row) {
        const auto& line = cells[row - 1];
        for (std::size_t start = 0; start < line.size(); ++start) {
            std::string joined;
            for (std::size_t c = start; c < line.size() && joined.size() < text.size(); ++c)
                joined += line[c].glyph;
            if (joined.compare(0, text.size(), text) == 0 && joined.size() >= text.size())
                return {row, static_cast<int>(start) + 1};
        }
    }
    return {0, 0};
}

std::string PaneCapture::dump() const {
    std::string text;
    for (int row = 1; row <= static_cast<int>(cells.size()); ++row)
        text += rowText(row) + "|\n";
    return text;
}

PaneCapture parseCapture(const std::string& escaped, int width, int height) {
    PaneCapture capture;
    capture.raw = escaped;
    // The full grid exists before parsing, so rows that are short or absent in the capture keep
    // default cells. The style and the line set are declared outside the loop because they carry
    // over from one row to the next.
    capture.cells.assign(height, std::vector<PaneCell>(width));
    PaneCell style;
    bool lineSet = false;
    int row = 0;
    int column = 0;
    for (std::size_t i = 0; i < escaped.size();) {
        const unsigned char c = escaped[i];
        if (c == '\x1b') {
            if (i + 1 < escaped.size() && escaped[i + 1] == '[') {
                std::size_t end = i + 2;
                // A control sequence ends at its first byte from 0x40 to 0x7e. In ESC [ 3 1 m the
                // parameters are "31"; sequences ending in another letter are skipped without
                // touching the style. An unfinished one runs to the end of the text and stops the
                // loop.
                while (end < escaped.size() && !(escaped[end] >= 0x40 && escaped[end] <= 0x7e))
                    ++end;
                if (end < escaped.size() && escaped[end] == 'm')
                    applySgr(escaped.substr(i + 2, end - i - 2), style);
                i = end + 1;
            } else {
                i += 2;  // a character-set switch or the like: not a cell
            }
            continue;
        }
        if (c == 0x0e || c == 0x0f) {
            lineSet = c == 0x0e;
            ++i;
            continue;
        }
        if (c == '\n') {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        // The first byte of a UTF-8 character gives its length, so that the whole character
        // becomes one cell.
        std::size_t length = 1;
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        if (row < height && column < width) {
            PaneCell cell = style;
            cell.glyph =
                lineSet && length == 1 ? lineDrawing(escaped[i]) : escaped.substr(i, length);
            // A blank shows only its background, whatever foreground it was written in.
            if (cell.glyph == " " && !cell.reverse) {
                // Reversed blanks are left out of this because their foreground is what shows;
                // showsRoll relies on them where full blocks are missing.
                cell.fg = -1;
                cell.fgSgr.clear();
                cell.bold = false;
            }
            capture.cells[row][column] = cell;
        }
        // Advances even when the cell fell outside the grid, so overlong lines are cut off rather
        // than wrapped.
        ++column;
        i += length;
    }
    return capture;
}

// Inside single quotes the shell changes nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again. it's becomes 'it'\''s'. The result can be
// quoted again for a nested command.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TmuxPane::TmuxPane(const std::string& command, const Options& options)
    : width_(options.width), height_(options.height) {
    // Process id and counter together give each pane its own socket, so tests running side by side
    // do not share a server and kill-server ends only this one.
    static std::atomic<int> counter{0};
    socket_ = "tarnok-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    // The pane's TERM comes from default-terminal, which must be set before the pane exists.
    std::string arguments = "start-server \\; set-option -g default-terminal " +
                            shellQuote(options.term) + " \\; new-session -d -s game -x " +
                            std::to_string(width_) + " -y " + std::to_string(height_) + " -e " +
                            shellQuote("LANG=" + options.lang) + " -e " +
                            shellQuote("LC_ALL=" + options.lang);
    if (!options.directory.empty()) arguments += " -c " + shellQuote(options.directory);
    arguments += " " + shellQuote(command);
    // Quoted three times because it is unpacked three times: by the shell that starts tmux, by
    // tmux when the hook runs, and by the shell that run-shell starts.
    if (!options.bellLog.empty())
        arguments +=
            " \\; set-hook -g alert-bell " +
            shellQuote("run-shell " + shellQuote("echo bell >> " + shellQuote(options.bellLog)));
    tmux(arguments);
    // Errors of tmux are discarded, so success is judged by whether the pane can name its process.
    started_ = !tmux("display-message -p -t game '#{pane_pid}'").empty();
}

TmuxPane::~TmuxPane() {
    tmux("kill-server");
}

std::string TmuxPane::tmux(const std::string& arguments) {
    // The empty configuration keeps the user's own tmux settings from changing what the tests see.
    const std::string command =
        "tmux -L " + shellQuote(socket_) + " -f /dev/null " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Names such as Enter or Escape are sent as those keys; type() sends the same words letter by
// letter.
void TmuxPane::sendKeys(const std::vector<std::string>& keys) {
    std::string arguments = "send-keys -t game";
    for (const std::string& key : keys)
        arguments += " " + shellQuote(key);
    tmux(arguments);
}

void TmuxPane::type(const std::string& text) {
    tmux("send-keys -t game -l " + shellQuote(text));
}

PaneCapture TmuxPane::capture() {
    // -e keeps the colours as escape sequences and -N the trailing blanks, whose background
    // boardLook compares.
    return parseCapture(tmux("capture-pane -p -e -N -t game"), width_, height_);
}

bool TmuxPane::waitUntil(const std::function<bool(const PaneCapture&)>& done,
                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Stored before it is judged, so last_ is current on success and on timeout. Even a
        // timeout of zero gets one look.
        last_ = capture();
        if (done(last_)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool TmuxPane::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return waitUntil([&](const PaneCapture& c) { return c.contains(text); }, timeout);
}

// The quiet time counts from the last difference seen, colours included: with 400 ms asked for and
// a change at 300 ms, it returns at about 700 ms at the earliest. A change undone between two
// captures goes unnoticed.
bool TmuxPane::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    last_ = capture();
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PaneCapture now = capture();
        const auto at = std::chrono::steady_clock::now();
        if (now.raw != last_.raw) {
            last_ = std::move(now);
            since = at;
        } else if (at - since >= quiet) {
            return true;
        }
        if (at >= deadline) return false;
    }
}

void TmuxPane::resize(int width, int height) {
    // Later captures are parsed at this size, so it must follow the window.
    width_ = width;
    height_ = height;
    tmux("resize-window -t game -x " + std::to_string(width) + " -y " + std::to_string(height));
}

std::string TmuxPane::format(const std::string& text) {
    std::string value = tmux("display-message -p -t game " + shellQuote(text));
    while (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

pid_t TmuxPane::panePid() {
    return static_cast<pid_t>(std::atoi(tmux("display-message -p -t game '#{pane_pid}'").c_str()));
}

std::string waitForFile(const std::string& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string text = readFile(path);
        // An empty file counts as not ready, because a shell redirection creates the file before
        // the command has written to it.
        if (!text.empty()) return text;
        if (std::chrono::steady_clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

pid_t findChild(pid_t parent, const std::string& name) {
    // Parent and name of every process, then the one named so below parent.
    std::map<pid_t, std::pair<pid_t, std::string>> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pidText = entry.path().filename();
        if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readFile(entry.path() / "stat");
        const auto open = stat.find('(');
        // The name stands in parentheses and may itself contain one, so the last closing one ends
        // it: "42 (a) b) S 7" gives the name "a) b" and parent 7.
        const auto close = stat.rfind(')');
        // A process that ended since the folder was listed leaves no text and is passed over.
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        processes[std::atoi(pidText.c_str())] = {ppid, stat.substr(open + 1, close - open - 1)};
    }
    for (const auto& [pid, info] : processes) {
        if (info.second != name) continue;
        // Climbs from parent to parent, so grandchildren are found too. An unknown process gives 0
        // and ends the climb.
        for (pid_t up = info.first; up > 1; up = processes.count(up) ? processes[up].first : 0)
            if (up == parent) return pid;
    }
    return 0;
}

// Sums over the threads alive now, so a caller compares two readings; a thread that ends in
// between takes its count with it. A process that is gone gives 0.
long wakeUpsOf(pid_t pid) {
    long wakeUps = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string status = readFile(task.path() / "status");
        const std::string field = "\nvoluntary_ctxt_switches:";  // not nonvoluntary_
        const auto at = status.find(field);
        if (at != std::string::npos) wakeUps += std::atol(status.c_str() + at + field.size());
    }
    return wakeUps;
}

double cpuSecondsOf(pid_t pid) {
    double seconds = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        // schedstat: nanoseconds on a processor, nanoseconds waiting for one, time slices.
        std::istringstream schedstat(readFile(task.path() / "schedstat"));
        double onCpu = 0;
        // Only the first number is read; if the thread has just ended, nothing is and it adds 0.
        schedstat >> onCpu;
        seconds += onCpu / 1e9;
    }
    return seconds;
}

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnok-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name into pattern. On failure path_ stays empty, and the
    // destructor then removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarnok::testing
