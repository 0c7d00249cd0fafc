#include "setup/saved_game_file.h"

#include <algorithm>

#include "setup/failure.h"
#include "setup/saved_game_rules.h"

namespace tarnok {

namespace {

constexpr char kEndOfFileByte = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";

std::string flagText(bool flag) {
    return flag ? "-1" : "0";
}

// A name between quotes; a quote inside is doubled so that the reader can tell it from the
// closing one. Names without quotes come out exactly as the plain quoted form.
std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// One value of a line as it stands in the file.
struct Value {
    bool isText = false;
    std::string text;
    long long number = 0;  // clamped far outside every range once it has too many digits
};

enum class Split { Sound, Bad, RanOut };

void skipBlanks(std::string_view line, std::size_t& i) {
    while (i < line.size() && line[i] == ' ')
        ++i;
}

// Reads values separated by single commas, with blanks allowed around each: a quoted value
// is text (a doubled quote stands for one quote), anything else must be an optional "-" and
// decimal digits. RanOut when the line stops where a value or its closing quote was due
// (what a file cut short looks like), Bad for anything else out of form.
Split splitValues(std::string_view line, std::vector<Value>& values) {
    std::size_t i = 0;
    for (;;) {
        skipBlanks(line, i);
        Value v;
        if (i < line.size() && line[i] == '"') {
            v.isText = true;
            for (++i;; ++i) {
                if (i >= line.size()) return Split::RanOut;
                if (line[i] != '"') {
                    v.text += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    v.text += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            const bool negative = i < line.size() && line[i] == '-';
            if (negative) ++i;
            std::size_t digits = 0;
            for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
                if (v.number < 10'000'000'000LL) v.number = v.number * 10 + (line[i] - '0');
            if (digits == 0) return i == line.size() ? Split::RanOut : Split::Bad;
            if (negative) v.number = -v.number;
        }
        values.push_back(std::move(v));
        skipBlanks(line, i);
        if (i == line.size()) return Split::Sound;
        if (line[i] != ',') return Split::Bad;
        ++i;
    }
}

// Walks the lines of the data before the end-of-file byte and records where it gave up.
struct Reader {
    std::string_view data;
    std::size_t pos = 0;
    int line = 0;   // number of the line last taken
    int error = 0;  // failure code once something is wrong
};

bool fail(Reader& r, int code) {
    r.error = code;
    return false;
}

// The next line's text, ended by CR LF or LF as hand-edited files have it; the last line of
// the data may lack its line end. False at the end of the data.
bool nextLine(Reader& r, std::string_view& line, bool& ended) {
    if (r.pos >= r.data.size()) return false;
    const std::size_t end = r.data.find('\n', r.pos);
    ended = end != std::string_view::npos;
    line = r.data.substr(r.pos, ended ? end - r.pos : std::string_view::npos);
    r.pos = ended ? end + 1 : r.data.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

// The next line's values, which must be of the kinds in `kinds` ('n' a number, 't' a
// text), one each. A line missing, or the last one stopping short, is the end of the data;
// a CR alone inside a line, or a line too long, is a bad line.
bool takeLine(Reader& r, std::string_view kinds, std::vector<Value>& values) {
    ++r.line;
    values.clear();
    std::string_view line;
    bool ended = false;
    if (!nextLine(r, line, ended)) return fail(r, kErrPastEnd);
    if (line.size() > kMaxSavedLineLength) return fail(r, kErrBadValue);
    if (line.find('\r') != std::string_view::npos) return fail(r, kErrBadValue);
    const Split split = splitValues(line, values);
    const bool cutShort =
        split == Split::RanOut || (split == Split::Sound && values.size() < kinds.size());
    if (cutShort && !ended) return fail(r, kErrPastEnd);
    if (split != Split::Sound || values.size() != kinds.size()) return fail(r, kErrBadValue);
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (values[i].isText != (kinds[i] == 't')) return fail(r, kErrBadValue);
    return true;
}

// After the last line only empty (or blank) lines may stand.
bool onlyBlankLinesLeft(Reader& r) {
    std::string_view line;
    bool ended = false;
    while (nextLine(r, line, ended)) {
        ++r.line;
        if (line.find_first_not_of(' ') != std::string_view::npos) return false;
    }
    return true;
}

bool inRange(long long value, long long low, long long high) {
    return value >= low && value <= high;
}

bool isFlag(long long value) {
    return value == -1 || value == 0;
}

// A name as the setup can produce it: 1 to 40 printable characters.
bool isName(const std::string& name) {
    return !name.empty() && name.size() <= static_cast<std::size_t>(kMaxNameLength) &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

}  // namespace

std::string savedGameFileName(int gameNumber) {
    if (gameNumber < 1 || gameNumber > 99) return {};
    return "TARNOK" + std::to_string(gameNumber) + ".DTA";
}

SavedGame savedGameOf(const GameState& g) {
    SavedGame out;
    out.playerCount = g.playerCount;
    for (int seat = firstSeat(g); seat <= std::min(g.playerCount, kMaxPlayers); ++seat)
        out.seats.push_back({g.players[seat].name, g.players[seat].total});
    out.targetScore = g.targetScore;
    out.currentSeat = g.currentSeat;
    out.finalRound = g.finalRound;
    out.markBreaker = g.markBreaker;
    out.mayRoll = g.turn.mayRoll;
    out.diceLeft = g.turn.diceLeft;
    out.turnPoints = g.turn.turnPoints;
    out.onesTaken = g.turn.onesTaken;
    out.fivesTaken = g.turn.fivesTaken;
    out.pitch = g.dice.pitch;
    out.rollSize = g.dice.rollSize;
    out.keptFace = g.dice.keptFace;
    out.face = g.dice.face;
    out.rowOffset = g.dice.rowOffset;
    return out;
}

std::string formatSavedGame(const SavedGame& saved) {
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += kLineEnd;
    };
    line(std::to_string(saved.playerCount));
    for (const SavedSeat& seat : saved.seats)
        line(quotedText(seat.name) + "," + std::to_string(seat.total));
    const std::string values[] = {
        std::to_string(saved.targetScore), std::to_string(saved.currentSeat),
        flagText(saved.finalRound),        std::to_string(saved.markBreaker),
        flagText(saved.mayRoll),           std::to_string(saved.diceLeft),
        std::to_string(saved.turnPoints),  std::to_string(saved.onesTaken),
        std::to_string(saved.fivesTaken),  std::to_string(saved.pitch),
        std::to_string(saved.rollSize),
    };
    std::string turn;
    for (const std::string& v : values)
        turn += (turn.empty() ? "" : ",") + v;
    line(turn);
    for (int i = 1; i <= 6; ++i)
        line(std::to_string(saved.keptFace[i]) + "," + std::to_string(saved.face[i]) + "," +
             std::to_string(saved.rowOffset[i]));
    out += kEndOfFileByte;
    return out;
}

// Line by line in the writer's order, every value checked before the next is read; the
// result holds a game only when the whole file was sound, so a bad file changes nothing.
SavedGameRead parseSavedGame(std::string_view bytes) {
    SavedGameRead result;
    Reader r;
    auto bad = [&result, &r](int code) {
        result.error = code;
        result.line = r.line;
        result.game = SavedGame{};
        return result;
    };
    // The end-of-file byte (or the physical end) ends the data; what follows it is never
    // looked at.
    r.data = bytes.substr(0, bytes.find(kEndOfFileByte));
    if (r.data.size() >= kMaxSavedGameBytes) return bad(kErrBadValue);

    SavedGame& g = result.game;
    std::vector<Value> v;
    if (!takeLine(r, "n", v)) return bad(r.error);
    if (!inRange(v[0].number, 1, kMaxPlayers)) return bad(kErrBadValue);
    g.playerCount = static_cast<int>(v[0].number);
    const int first = g.playerCount == 1 ? 0 : 1;

    for (int seat = first; seat <= g.playerCount; ++seat) {
        if (!takeLine(r, "tn", v)) return bad(r.error);
        if (!isName(v[0].text) || !arePoints(v[1].number)) return bad(kErrBadValue);
        g.seats.push_back({v[0].text, static_cast<int>(v[1].number)});
    }

    if (!takeLine(r, "nnnnnnnnnnn", v)) return bad(r.error);
    const bool sound =
        inRange(v[0].number, 1, 999'999) && inRange(v[1].number, first, g.playerCount) &&
        isFlag(v[2].number) && inRange(v[3].number, 0, g.playerCount) && isFlag(v[4].number) &&
        inRange(v[5].number, 0, 6) && arePoints(v[6].number) && inRange(v[7].number, 0, 2) &&
        inRange(v[8].number, 0, 2) && inRange(v[9].number, 0, 70) && inRange(v[10].number, 0, 6);
    if (!sound) return bad(kErrBadValue);
    g.targetScore = static_cast<int>(v[0].number);
    g.currentSeat = static_cast<int>(v[1].number);
    g.finalRound = v[2].number == -1;
    g.markBreaker = static_cast<int>(v[3].number);
    g.mayRoll = v[4].number == -1;
    g.diceLeft = static_cast<int>(v[5].number);
    g.turnPoints = static_cast<int>(v[6].number);
    g.onesTaken = static_cast<int>(v[7].number);
    g.fivesTaken = static_cast<int>(v[8].number);
    g.pitch = static_cast<int>(v[9].number);
    g.rollSize = static_cast<int>(v[10].number);
    if (!seatsFitTheRound(g)) return bad(kErrBadValue);

    for (int i = 1; i <= 6; ++i) {
        if (!takeLine(r, "nnn", v)) return bad(r.error);
        if (!inRange(v[0].number, 0, 6) || !inRange(v[1].number, 0, 6) ||
            !inRange(v[2].number, 0, 5))
            return bad(kErrBadValue);
        g.keptFace[i] = static_cast<int>(v[0].number);
        g.face[i] = static_cast<int>(v[1].number);
        g.rowOffset[i] = static_cast<int>(v[2].number);
    }
    if (!turnFitsTheDice(g)) return bad(kErrBadValue);

    if (!onlyBlankLinesLeft(r)) return bad(kErrBadValue);
    return result;
}

void applySavedGame(const SavedGame& saved, GameState& g) {
    g = GameState{};
    g.playerCount = saved.playerCount;
    g.onePlayerGame = saved.playerCount == 1;
    int seat = firstSeat(g);
    for (const SavedSeat& s : saved.seats) {
        if (seat > kMaxPlayers) break;
        g.players[seat].name = s.name;
        g.players[seat].total = s.total;
        ++seat;
    }
    g.targetScore = saved.targetScore;
    g.currentSeat = saved.currentSeat;
    g.finalRound = saved.finalRound;
    g.markBreaker = saved.markBreaker;
    g.turn.mayRoll = saved.mayRoll;
    g.turn.diceLeft = saved.diceLeft;
    g.turn.turnPoints = saved.turnPoints;
    g.turn.onesTaken = saved.onesTaken;
    g.turn.fivesTaken = saved.fivesTaken;
    g.dice.pitch = saved.pitch;
    g.dice.rollSize = saved.rollSize;
    g.dice.keptFace = saved.keptFace;
    g.dice.face = saved.face;
    g.dice.rowOffset = saved.rowOffset;
    // Not in the file: the set-aside dice are the leading non-empty entries.
    while (g.dice.keptCount < 6 && g.dice.keptFace[g.dice.keptCount + 1] != 0)
        ++g.dice.keptCount;
}

}  // namespace tarnok
