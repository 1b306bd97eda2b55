/*
 * Turns a text script into input for a running app and checks on what the app did. Run() takes the
 * script a line at a time: ParseScriptLine() splits and validates a line against the rule tables
 * without touching the app, then Execute() acts on it or hands it to Expect(). The `start` command
 * creates the host, so commands that prepare it must come earlier and those that use it later.
 * Most expectations about sounds, logs and toasts read the runtime's trace from the last `mark`
 * on, while the others query the live scene, settings or device. Failures are printed where they
 * are found but counted only by Run(), which derives the exit code from that count.
 */
#include "app/Driver.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "drawing/Drawable.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Model.h"
#include "platform/ModelView.h"
#include "platform/OrientationLayout.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Sound.h"
#include "platform/Video.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Arrangement.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using rt::SceneObject;
using json = nlohmann::json;

// Splits at the first "x", so "1280x800" gives 1280 and 800, while "1280x800x2" fails because
// "800x2" is not all digits. The side lambda uses 0 for a bad number, which the check on w and h
// turns into nullopt.
std::optional<rt::Vector2> ParseScreenSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const std::string& digits) {
        // The length limit comes before std::stoi, so the number can't overflow an int and throw.
        // It counts leading zeros too: "01280" passes, "001280" does not.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        const int v = std::stoi(digits);
        return v <= 16384 ? v : 0;
    };
    const int w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (w <= 0 || h <= 0) return std::nullopt;
    return rt::Vector2{float(w), float(h)};
}

// One pass over the characters with two flags: quoted is set between double quotes, inWord once a
// word has begun. Quotes can open in the middle of a word, so a"b c"d is the single word ab cd. A
// quote left open takes the rest of the line. There is no escape character, so a word can't
// contain a double quote.
std::vector<std::string> SplitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char ch : line) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
        } else if (ch == '"') {
            // Setting inWord here is what lets "" count as an empty argument; without it the pair
            // of quotes would vanish from the line.
            quoted = inWord = true;
        } else if (ch == '#' && !inWord) {
            break;  // inside a word ("ChooseAnimal/#2") it is part of the word
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            // Runs of blanks produce no empty words because inWord is false between them. The
            // carriage return counts as a blank, so scripts with Windows line ends work too.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

namespace {

// A script may run the app for at most an hour of its time in one command.
constexpr double kMaxSeconds = 3600;
// This is 108000 frames, an hour at the default frame time of 1/30 s, and small enough for
// Execute() to cast to int.
constexpr double kMaxFrames = 30 * kMaxSeconds;

// A word of a command that is a number, and the range it must lie in.
struct NumberRule {
    // Counted from 1 after the command's name, so in `drag PATH DX DY SECONDS` DX is word 2. It
    // must not exceed the rule's `least`, because Check() reads the word without testing that it
    // exists.
    std::size_t word;
    double low, high;
    bool whole;
    const char* what;
};

// What a command (or an `expect` kind) takes after its name.
struct CommandRule {
    const char* name;
    // The fewest and most arguments, both inclusive; kAny as `most` means no upper limit.
    std::size_t least, most;
    std::vector<NumberRule> numbers = {};
};

constexpr std::size_t kAny = std::size_t(-1);

// The table is the only gate for command names and argument counts: Execute() indexes words and
// values without checking them again. A new command needs a row here and a branch there. The
// ranges also protect later casts, such as the seed to 32 bits and a float setting to float.
const std::vector<CommandRule>& Commands() {
    static const std::vector<CommandRule> rules = {
        {"seed", 1, 1, {{1, 0, 4294967295.0, true, "the seed"}}},
        {"dt", 1, 1, {{1, 0.001, 1, false, "the frame time"}}},
        {"load-time", 1, 1, {{1, 0, kMaxSeconds, false, "the load time"}}},
        {"setting", 2, 2},
        {"setting-float", 2, 2, {{2, -FLT_MAX, FLT_MAX, false, "a float setting"}}},
        {"start", 0, 1},
        {"wait", 1, 1, {{1, 0, kMaxSeconds, false, "a wait"}}},
        {"frames", 1, 1, {{1, 0, kMaxFrames, true, "a frame count"}}},
        {"release", 0, 0},
        {"back", 0, 0},
        {"mark", 0, 0},
        {"screenshot", 1, 1},
        {"resize", 1, 1},
        {"tap", 1, 1},
        {"press", 1, 1},
        {"dump", 1, 1},
        {"hold", 2, 2, {{2, 0, kMaxSeconds, false, "a hold"}}},
        {"drag",
         4,
         4,
         {{2, -1e5, 1e5, false, "DX"},
          {3, -1e5, 1e5, false, "DY"},
          {4, 0, kMaxSeconds, false, "a drag"}}},
        {"drop", 3, 3, {{3, 0, kMaxSeconds, false, "a drop"}}},
        {"expect", 1, kAny},
    };
    // Being a function-local static, the table is built on first use and lives until the program
    // ends, so pointers into it from FindRule() stay valid.
    return rules;
}

// The kinds of `expect`; their words are counted after the kind.
const std::vector<CommandRule>& Expectations() {
    // Expect() relies on these counts in the same way. In `expect text PATH some words` the path
    // and one word are the least of 2, and kAny lets the wanted text run on unquoted.
    static const std::vector<CommandRule> rules = {
        {"scene", 1, 1},
        {"sound", 1, 2},
        {"sounds", 0, kAny},
        {"no-sound", 0, 0},
        {"vibration", 0, 0},
        {"visible", 1, 1},
        {"invisible", 1, 1},
        {"log", 1, 1},
        {"toast", 1, kAny},
        {"setting", 2, 2},
        {"quit", 0, 0},
        {"active", 1, 1},
        {"inactive", 1, 1},
        {"first", 1, 1},
        {"last", 1, 1},
        {"interactable", 1, 1},
        {"not-interactable", 1, 1},
        {"text", 2, kAny},
        {"picture", 2, 2},
        {"dump", 3, 3},
    };
    return rules;
}

// Names match exactly, including case. Null means the name is unknown, which ParseScriptLine()
// reports as an error.
const CommandRule* FindRule(const std::vector<CommandRule>& rules, const std::string& name) {
    for (const CommandRule& rule : rules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// Words the count for an error message: 1 and 1 give "1 argument", 0 and 1 "at most 1 argument", 1
// and 2 "1 to 2 arguments". The open-ended case must come first, or kAny would be printed as a
// huge number.
std::string CountText(const CommandRule& rule) {
    auto arguments = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " argument" : " arguments");
    };
    if (rule.most == kAny) return "at least " + arguments(rule.least);
    if (rule.least == rule.most) return arguments(rule.least);
    return rule.least == 0 ? "at most " + arguments(rule.most)
                           : std::to_string(rule.least) + " to " + arguments(rule.most);
}

std::string NumberText(double v) {
    std::ostringstream out;
    // Ten digits are enough to show the largest seed as 4294967295; the default precision of six
    // would print it as 4.29497e+09.
    out << std::setprecision(10) << v;
    return out.str();
}

// `text` read as a finite number, the whole of it.
std::optional<double> ReadNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod stops at the first character it can't use, so the end must be the end of the text:
    // "3s" is refused. It also skips leading blanks and accepts "inf" and "nan", hence the other
    // tests. Empty text needs its own test because there the end matches the beginning.
    if (text.empty() || end != begin + text.size() || !std::isfinite(v) ||
        std::isspace(static_cast<unsigned char>(*begin)))
        return std::nullopt;
    return v;
}

// Checks `words` (from `from` on) against `rule`; the first problem, or "".
std::string Check(const CommandRule& rule, const std::string& name, ScriptLine& line,
                  std::size_t from) {
    // `from` is the index after the name, 1 for a command and 2 for an expectation, and the name
    // before it has been read already, so the subtraction can't wrap.
    const std::size_t count = line.words.size() - from;
    if (count < rule.least || (rule.most != kAny && count > rule.most))
        return "`" + name + "` takes " + CountText(rule);
    for (const NumberRule& number : rule.numbers) {
        // Turns the rule's count from 1 into an index of the line: DX of `drag` is word 2, so 1 +
        // 2 - 1 = 2. The value is stored under that same index, which is why Execute() can use one
        // index for words and values.
        const std::size_t at = from + number.word - 1;
        const std::string& word = line.words[at];
        const std::optional<double> v = ReadNumber(word);
        if (!v) return "\"" + word + "\" is not a number";
        if (*v < number.low || *v > number.high || (number.whole && *v != std::floor(*v)))
            return std::string(number.what) + " must be " +
                   (number.whole ? "a whole number " : "") + "from " + NumberText(number.low) +
                   " to " + NumberText(number.high);
        line.values[at] = *v;
    }
    return "";
}

}  // namespace

// Never throws for a bad command; the problem goes into `error`, and Run() reports it when the
// line's turn comes. Lines before a faulty one have therefore already run.
ScriptLine ParseScriptLine(const std::string& text, int number) {
    ScriptLine line;
    line.number = number;
    line.text = text;
    line.words = SplitScriptLine(text);
    // Keeps values as long as words, so that either can be indexed with the same number.
    line.values.assign(line.words.size(), 0.0);
    if (line.words.empty()) return line;
    const std::string& command = line.words[0];
    const CommandRule* rule = FindRule(Commands(), command);
    if (!rule) {
        line.error = "unknown command `" + command + "`";
        return line;
    }
    line.error = Check(*rule, command, line, 1);
    // `expect` is checked twice. The first check guarantees that words[1] exists, so it must have
    // passed before the kind is looked up.
    if (!line.error.empty() || command != "expect") return line;
    const std::string& what = line.words[1];
    const CommandRule* expectation = FindRule(Expectations(), what);
    line.error = expectation ? Check(*expectation, "expect " + what, line, 2)
                             : "unknown expectation `" + what + "`";
    return line;
}

ScriptDriver::ScriptDriver(DriverOptions options, rt::ComponentRegistry& registry,
                           std::ostream& out)
    : options_(std::move(options)), registry_(registry), out_(out) {}

// Defined here because the header only forward-declares rt::Host, and destroying the unique_ptr
// needs the complete type.
ScriptDriver::~ScriptDriver() = default;

// An unreadable file gives the same result, 1, as a script with failures. The path becomes the
// script name in front of each message.
int ScriptDriver::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        out_ << file.string() << ": cannot read the script\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Run(text.str(), file.string());
}

// A failed line doesn't stop the script; later lines still run, and each failed line adds one to
// the count. Line numbers include blank and comment lines, so they match what an editor shows.
int ScriptDriver::Run(const std::string& script, const std::string& name) {
    scriptName_ = name;
    std::istringstream in(script);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        const Line line = ParseScriptLine(text, number);
        if (line.words.empty()) continue;
        if (!Execute(line)) {
            ++failures_;
            if (line.words[0] == "start" && !host_) break;  // no window: nothing else can run
        }
        // Called after failed lines too, so what the app did up to the failure is printed before
        // the next line runs.
        if (host_) Narrate(host_->runtime().trace().events().size());
    }
    // Has to precede Shutdown(), as it draws from the running app. A failure here counts like a
    // failed line, also when the script never got as far as `start`.
    if (!options_.finalScreenshot.empty()) {
        std::string error;
        if (!host_)
            error = "the app has not started";
        else
            host_->Screenshot(options_.finalScreenshot, error);
        if (!error.empty()) {
            out_ << scriptName_ << ": no screenshot at the end: " << error << "\n";
            ++failures_;
        }
    }
    // host_ itself is kept, so host() still returns it after the run.
    if (host_) host_->runtime().Shutdown();
    return failures_ == 0 ? 0 : 1;
}

// Returns false so that a check can be written as `return ok || Fail(...)`. It only prints; Run()
// does the counting when the false reaches it, so a helper that has called Fail() needs no second
// report from its caller.
bool ScriptDriver::Fail(const Line& line, const std::string& found) {
    out_ << scriptName_ << ":" << line.number << ": " << line.text << "\n    found: " << found
         << "\n";
    return false;
}

bool ScriptDriver::NeedStarted(const Line& line) {
    if (host_) return true;
    return Fail(line, "the app has not started (use `start` first)");
}

namespace {
// A text of a trace event's data; empty when it has none of that name.
std::string TextOf(const rt::TraceEvent& e, const char* key) {
    auto it = e.data.find(key);
    return it != e.data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A value as compact JSON, bytes that are no UTF-8 replaced.
std::string Compact(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Whether a sound start is of `clip`: the clip's name, or the store path it
// came from ("Languages/es/Sounds/Search/L").
bool IsClip(const rt::TraceEvent& e, const std::string& clip) {
    return TextOf(e, "clip") == clip || TextOf(e, "path") == clip;
}

// Joins words with single spaces. Unquoted runs of blanks in the script are therefore lost, and
// text with double spaces has to be quoted.
std::string Describe(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}
}  // namespace

SceneObject* FindScriptObject(const rt::SceneTree& tree, const std::string& path) {
    // Pieces between "#N" segments are names or slash paths: the first is
    // looked for in the whole scene, each later one below the object before.
    SceneObject* object = nullptr;
    // Once this is true, object is not null: each failed lookup returns at once.
    bool anchored = false;  // an object has been reached (by a name or "#N")
    std::string names;
    // Resolves the names gathered so far in a single lookup and clears them. With nothing gathered
    // it succeeds without change, which covers "#N" at the start of a path, two in a row, and one
    // at the end.
    auto findNames = [&] {
        if (names.empty()) return true;
        object = anchored ? object->Find(names) : tree.Find(names);
        names.clear();
        anchored = true;
        return object != nullptr;
    };
    std::size_t begin = 0;
    while (begin <= path.size()) {
        // For the last piece find() gives npos and min() turns that into the path's length; begin
        // then becomes length + 1 and ends the loop. For "ChooseAnimal/#2" the pieces are
        // "ChooseAnimal", looked up in the tree, and "#2", its third child.
        std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string piece = path.substr(begin, end - begin);
        begin = end + 1;
        // A lone "#" or something like "#2b" is not an index and is treated as a name.
        const bool index = piece.size() > 1 && piece[0] == '#' &&
                           piece.find_first_not_of("0123456789", 1) == std::string::npos;
        if (!index) {
            names += (names.empty() ? "" : "/") + piece;
            continue;
        }
        if (!findNames()) return nullptr;
        // Nine digits after the "#" always fit an int. Longer numbers become -1, which the range
        // tests below turn into "not found" instead of an exception from std::stoi.
        int n = piece.size() > 10 ? -1 : std::stoi(piece.substr(1));
        if (anchored) {
            object = n >= 0 && n < object->childCount() ? object->GetChild(n) : nullptr;
        } else {
            const auto& roots = tree.roots();
            object = n >= 0 && n < int(roots.size()) ? roots[std::size_t(n)].get() : nullptr;
            anchored = true;
        }
        if (!object) return nullptr;
    }
    return findNames() ? object : nullptr;
}

// Reports a missing object itself, so callers just return false on null. host_ must exist, which
// Execute() ensures through NeedStarted().
SceneObject* ScriptDriver::Object(const Line& line, const std::string& path) {
    SceneObject* object = FindScriptObject(host_->runtime().tree(), path);
    if (!object)
        Fail(line, "no object \"" + path + "\" in scene \"" +
                       host_->runtime().scenes().activeSceneName() + "\"");
    return object;
}

// The order matters: the host is built from the options, then gets its frame time, trace and
// settings, and Boot() comes last so that the first scene already finds the settings in place.
bool ScriptDriver::Start(const Line& line) {
    if (host_) return Fail(line, "the app has already started");
    rt::RuntimeOptions options;
    options.contentRoot = options_.contentRoot;
    options.settingsDirectory = options_.settingsDirectory;
    options.asyncLoadSeconds = loadTime_;
    options.seed = seed_;
    options.echoLog = options_.echoLog;
    if (options_.screenSize) options.screenSize = *options_.screenSize;
    if (options_.openHost) {
        std::string error;
        host_ = options_.openHost(options, registry_, error);
        // host_ stays null here, and that is how Run() tells that no later line can work and
        // stops.
        if (!host_) return Fail(line, error);
    } else {
        host_ = std::make_unique<rt::HeadlessHost>(options, registry_);
    }
    host_->frameTime = dt_;
    auto& runtime = host_->runtime();
    if (!options_.tracePath.empty() && !runtime.trace().WriteTo(options_.tracePath))
        return Fail(line, "cannot write the trace to " + options_.tracePath);
    // Settings are applied in script order, so for a key given twice the later line is written
    // last. Floats follow all texts, whatever their order in the script.
    for (auto& [key, value] : texts_) runtime.settings().SetString(key, value);
    for (auto& [key, value] : floats_) runtime.settings().SetFloat(key, value);
    // Without an argument the scene name passed is empty.
    runtime.Boot(line.words.size() > 1 ? line.words[1] : "");
    return true;
}

// narrated_ remembers how far the trace has been printed, so each event is handled once however
// often this is called. Kinds without a branch are passed over in silence.
void ScriptDriver::Narrate(std::size_t untilEvent) {
    if (!options_.narrate || !host_) return;
    auto& events = host_->runtime().trace().events();
    for (; narrated_ < untilEvent && narrated_ < events.size(); ++narrated_) {
        const rt::TraceEvent& e = events[narrated_];
        char time[32];
        std::snprintf(time, sizeof time, "%7.2fs  ", e.time);
        if (e.kind == "scene")
            out_ << time << "shows scene " << TextOf(e, "name") << "\n";
        else if (e.kind == "sound-start")
            out_ << time << "plays " << TextOf(e, "clip") << " on " << TextOf(e, "source") << "\n";
        else if (e.kind == "toast")
            out_ << time << "toast: " << TextOf(e, "text") << "\n";
        else if (e.kind == "quit")
            out_ << time << "quits\n";
    }
}

// Presses at the object's centre, moves in equal steps with one frame each, and releases. At 1/30
// s a drag of 0.5 s makes 15 steps, plus one frame after the press and one after the release.
void ScriptDriver::Gesture(SceneObject& object, rt::Vector2 offset, double seconds) {
    // Taken once before the press: if the object follows the pointer, the path must not shift with
    // it.
    rt::Vector2 start = object.ScreenRect().center();
    host_->Press(start);
    host_->RunFrames(1);
    // At least one step, so a drag of 0 seconds still moves the whole offset and the division
    // below is never by zero.
    int steps = std::max(1, int(std::lround(seconds / dt_)));
    for (int i = 1; i <= steps; ++i) {
        host_->MoveTo(start + offset * (float(i) / float(steps)));
        host_->RunFrames(1);
    }
    host_->Release();
    host_->RunFrames(1);
}

// Returns whether the line succeeded; any false has already been reported. The branches go from
// commands that need no host, to those that need one, to those that need an object, and each group
// relies on the checks before it.
bool ScriptDriver::Execute(const Line& line) {
    if (!line.error.empty()) return Fail(line, line.error);
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto value = [&](std::size_t word) { return line.values[word]; };
    if (cmd == "seed" || cmd == "dt" || cmd == "load-time" || cmd == "setting" ||
        cmd == "setting-float") {
        // Start() reads these values once, so a later change would be lost. A later `dt` would
        // also put hold and drag times out of step with the host's frame time.
        if (host_) return Fail(line, "`" + cmd + "` must come before `start`");
        if (cmd == "setting")
            texts_.emplace_back(w[1], w[2]);
        else if (cmd == "setting-float")
            floats_.emplace_back(w[1], float(value(2)));
        else if (cmd == "seed")
            seed_ = std::uint32_t(value(1));
        else if (cmd == "dt")
            dt_ = value(1);
        else
            loadTime_ = value(1);
        return true;
    }
    if (cmd == "start") return Start(line);
    if (!NeedStarted(line)) return false;
    if (cmd == "expect") return Expect(line);
    if (cmd == "wait") {
        host_->RunFor(value(1));
        return true;
    }
    if (cmd == "frames") {
        host_->RunFrames(int(value(1)));
        return true;
    }
    if (cmd == "release") {
        if (!host_->pressed()) return Fail(line, "nothing is pressed");
        // The frame after the release gives the app a chance to react before the next script line
        // looks at it. Other input commands run a frame for the same reason.
        host_->Release();
        host_->RunFrames(1);
        return true;
    }
    if (cmd == "resize") {
        const std::optional<rt::Vector2> size = ParseScreenSize(w[1]);
        if (!size) return Fail(line, "\"" + w[1] + "\" is not a size WxH");
        host_->Resize(*size);
        host_->RunFrames(1);
        return true;
    }
    if (cmd == "back") {
        host_->PressBack();
        host_->RunFrames(1);
        return true;
    }
    if (cmd == "screenshot") {
        std::string error;
        return host_->Screenshot(w[1], error) || Fail(line, error);
    }
    if (cmd == "mark") {
        // Stores the number of events so far, so the next event is the first one the expectations
        // see. Expectations don't move the mark, and before any `mark` they search the whole
        // trace.
        markEvent_ = host_->runtime().trace().events().size();
        return true;
    }
    // The rest act on an object.
    SceneObject* object = Object(line, w[1]);
    if (!object) return false;
    // Comes before the test for being active, so hidden objects can be dumped as well.
    if (cmd == "dump") {
        Dump(*object);
        return true;
    }
    if (!object->activeInHierarchy()) return Fail(line, "\"" + w[1] + "\" is not active");
    rt::Vector2 centre = object->ScreenRect().center();
    if (cmd == "tap" || cmd == "press" || cmd == "hold") {
        host_->Press(centre);
        host_->RunFrames(1);
        // `press` leaves the pointer down until a `release` line, so other commands can run in
        // between.
        if (cmd == "press") return true;
        // The frame after the press already counts towards the time: a hold of 1 s at 1/30 s runs
        // about 0.967 s more. max() keeps a hold shorter than one frame from going negative.
        if (cmd == "hold") host_->RunFor(std::max(0.0, value(2) - dt_));
        host_->Release();
        host_->RunFrames(1);
        return true;
    }
    if (cmd == "drag") {
        Gesture(*object, {float(value(2)), float(value(3))}, value(4));
        return true;
    }
    // Only `drop` is left here, because parsing has refused unknown commands. A new command on
    // objects needs its branch above this line. The target, unlike the dragged object, may be
    // inactive.
    SceneObject* target = Object(line, w[2]);
    if (!target) return false;
    // No frame runs between measuring centre and the start of the gesture, so start plus this
    // offset ends on the target's centre as it is now.
    Gesture(*object, target->ScreenRect().center() - centre, value(3));
    return true;
}

// Expects a line that passed ParseScriptLine(), which guarantees the words each branch reads.
// Checks look at the present state and run no frames, so a script must `wait` before expecting
// something that takes time.
bool ScriptDriver::Expect(const Line& line) {
    const auto& w = line.words;
    const std::string& what = w[1];
    auto& runtime = host_->runtime();
    auto& events = runtime.trace().events();
    if (what == "scene") {
        const std::string& active = runtime.scenes().activeSceneName();
        return active == w[2] || Fail(line, "scene \"" + active + "\"");
    }
    if (what == "sounds") {
        // Exactly these clips started since the last mark, in this order,
        // each named by its name or its store path.
        std::vector<std::string> seen;
        bool same = true;
        for (std::size_t i = markEvent_; i < events.size(); ++i)
            if (events[i].kind == "sound-start") {
                // The next start is compared with the word at the same place: the first with w[2],
                // the second with w[3]. The bounds test in the next line handles more starts than
                // names.
                const std::size_t at = 2 + seen.size();
                same = same && at < w.size() && IsClip(events[i], w[at]);
                seen.push_back(TextOf(events[i], "clip"));
            }
        // `same` alone would accept too few starts, hence the count. With no clips named, `expect
        // sounds` passes when nothing has started.
        if (same && seen.size() == w.size() - 2) return true;
        std::string found;
        for (auto& s : seen) found += (found.empty() ? "" : ", ") + s;
        return Fail(line, found.empty() ? "nothing since the last mark" : found);
    }
    if (what == "sound" || what == "no-sound" || what == "log" || what == "toast") {
        // `expect sound CLIP muted`: a start of CLIP on a muted source.
        const bool muted = what == "sound" && w.size() == 4;
        if (muted && w[3] != "muted")
            return Fail(line, "`expect sound` takes a CLIP and optionally `muted`");
        std::vector<std::string> seen;
        for (std::size_t i = markEvent_; i < events.size(); ++i) {
            const auto& e = events[i];
            if ((what == "log" && e.kind == "log") || (what == "toast" && e.kind == "toast")) {
                std::string text = TextOf(e, "text");
                // A log line only has to contain the wanted text, while a toast must equal it
                // entirely. `log` takes a single word, so a phrase needs quotes.
                if (what == "log" ? text.find(w[2]) != std::string::npos : text == Describe(w, 2))
                    return true;
                seen.push_back(text);
            } else if ((what == "sound" || what == "no-sound") && e.kind == "sound-start") {
                std::string clip = TextOf(e, "clip");
                const bool mute = e.data.value("mute", false);
                // Without `muted` a start passes whether its source was muted or not; what did
                // start is collected for the failure message.
                if (what == "sound" && IsClip(e, w[2]) && (!muted || mute)) return true;
                seen.push_back(clip + (mute ? " (muted)" : ""));
            }
        }
        // A muted start also fills seen, so `no-sound` fails on it.
        if (what == "no-sound" && seen.empty()) return true;
        std::string found;
        for (auto& s : seen) found += (found.empty() ? "" : ", ") + s;
        return Fail(line, found.empty() ? "nothing since the last mark" : found);
    }
    if (what == "setting") {
        auto& settings = runtime.settings();
        if (!settings.HasKey(w[2])) return Fail(line, "no setting \"" + w[2] + "\"");
        // Passed as the default to tell a key that holds no text from one that does; getting it
        // back leads to the comparison as a float.
        const std::string none = "\x01";
        std::string text = settings.GetString(w[2], none);
        if (text == none) {
            // A stored float is compared as the float the text reads as.
            const std::optional<double> want = ReadNumber(w[3]);
            const float have = settings.GetFloat(w[2], 0);
            // The range test comes before the cast, since converting a double too large for a
            // float is undefined. Comparing as floats lets "0.1" match a stored 0.1f, which is not
            // equal to the double 0.1.
            const bool fits = want && std::fabs(*want) <= FLT_MAX;
            return (fits && have == float(*want)) || Fail(line, std::to_string(have));
        }
        return text == w[3] || Fail(line, "\"" + text + "\"");
    }
    if (what == "vibration") {
        for (std::size_t i = markEvent_; i < events.size(); ++i)
            if (events[i].kind == "vibrate") return true;
        return Fail(line, "no vibration since the last mark");
    }
    if (what == "quit") {
        // Asks the device, not the trace, so unlike the event checks it ignores `mark`.
        return runtime.device().quitRequested() || Fail(line, "the app did not ask to quit");
    }
    // The rest look at one object.
    SceneObject* object = Object(line, w[2]);
    if (!object) return false;
    if (what == "active" || what == "inactive") {
        bool active = object->activeInHierarchy();
        return active == (what == "active") || Fail(line, active ? "active" : "inactive");
    }
    if (what == "visible" || what == "invisible") {
        auto* graphic = object->GetComponent<rt::Graphic>();
        // An object without a graphic counts as alpha 0 and so as invisible. Where it lies on the
        // screen and what covers it play no part.
        const float alpha = graphic ? graphic->color().a : 0;
        const bool visible = object->activeInHierarchy() && alpha > 0;
        return visible == (what == "visible") ||
               Fail(line, !object->activeInHierarchy() ? "inactive"
                          : !graphic                   ? "no picture or text"
                                                       : "alpha " + std::to_string(alpha));
    }
    if (what == "first" || what == "last") {
        int index = object->GetSiblingIndex();
        // A root object has no parent, so its siblings are the roots of the tree. With 3 siblings
        // `last` wants index 2, and a failure reads like "sibling 0 of 3".
        int count =
            object->parent() ? object->parent()->childCount() : int(runtime.tree().roots().size());
        bool ok = what == "first" ? index == 0 : index == count - 1;
        return ok ||
               Fail(line, "sibling " + std::to_string(index) + " of " + std::to_string(count));
    }
    if (what == "text") {
        // Searches the children, so a script can name a button rather than the label inside it.
        auto* label = object->GetComponentInChildren<rt::Text>();
        if (!label) return Fail(line, "no text label on \"" + w[2] + "\"");
        std::string want = Describe(w, 3);
        return label->text() == want || Fail(line, "\"" + label->text() + "\"");
    }
    if (what == "picture") {
        auto* image = object->GetComponent<rt::Image>();
        if (!image) return Fail(line, "no image on \"" + w[2] + "\"");
        // A script can expect "(none)" to check that an image has no picture.
        std::string have = image->picture() ? image->picture()->name : "(none)";
        return have == w[3] || Fail(line, "\"" + have + "\"");
    }
    if (what == "dump") {
        // "Type.key.key" looks into the first component of that type, a
        // plain "key" into the object's own state.
        json at = DumpState(*object);
        std::string field = w[3];
        // Any dot makes the first part a component type, so values of the object itself are
        // reached by one plain key and compared whole.
        if (std::size_t dot = field.find('.'); dot != std::string::npos) {
            const std::string type = field.substr(0, dot);
            json found;
            for (auto& c : at["components"])
                if (c["type"] == type) {
                    found = c;
                    break;
                }
            if (found.is_null()) return Fail(line, "no " + type + " on \"" + w[2] + "\"");
            at = found;
            field = field.substr(dot + 1);
        }
        for (std::size_t begin = 0;;) {
            const std::size_t dot = field.find('.', begin);
            // On the last key dot is npos, and substr() cuts the excessive length to what is left.
            // "Arrangement.padding.0" selects the component first, then takes "padding" and entry
            // 0, the left padding.
            const std::string key = field.substr(begin, dot - begin);
            // A number picks an entry of a list.
            const bool index = at.is_array() && !key.empty() && key.size() <= 9 &&
                               key.find_first_not_of("0123456789") == std::string::npos;
            // Checked before each step, because reading a missing key or entry would not give a
            // usable error. The limit of nine digits above keeps std::stoul in range.
            if (index ? std::stoul(key) >= at.size() : !at.is_object() || !at.contains(key))
                return Fail(line, "no \"" + key + "\" in " + Compact(at));
            at = index ? json(at[std::stoul(key)]) : json(at[key]);
            if (dot == std::string::npos) break;
            begin = dot + 1;
        }
        // Text is compared without quotes, anything else as compact JSON: true, null, [0.0,1.0].
        // Floats are widened to double, so 0.1f reads 0.10000000149011612, and the keys of an
        // object come out in alphabetical order.
        const std::string have = at.is_string() ? at.get<std::string>() : Compact(at);
        return have == w[4] || Fail(line, have);
    }
    if (what == "interactable" || what == "not-interactable") {
        auto* control = object->GetComponent<rt::SelectableControl>();
        if (!control) return Fail(line, "no control on \"" + w[2] + "\"");
        bool on = control->IsInteractable();
        return on == (what == "interactable") ||
               Fail(line, on ? "interactable" : "not interactable");
    }
    // Reached only if Expectations() lists a kind that has no branch above.
    return Fail(line, "unknown expectation `" + what + "`");
}

// Shared by `dump` and `expect dump`, so what a dump prints shows which keys can be expected.
// Renaming a key breaks scripts that name it.
json ScriptDriver::DumpState(SceneObject& object) {
    auto vec3 = [](rt::Vector3 v) { return json::array({v.x, v.y, v.z}); };
    auto colour = [](const rt::Color& c) { return json::array({c.r, c.g, c.b, c.a}); };
    rt::Rect r = object.ScreenRect();
    json state = {{"path", object.path()},
                  {"activeSelf", object.activeSelf()},
                  {"activeInHierarchy", object.activeInHierarchy()},
                  {"siblingIndex", object.GetSiblingIndex()},
                  {"siblingCount", object.parent() ? object.parent()->childCount()
                                                   : int(host_->runtime().tree().roots().size())},
                  {"position", vec3(object.position())},
                  {"scale", vec3(object.localScale)},
                  {"rotation", vec3(object.localEulerAngles)},
                  {"rect", json::array({r.x, r.y, r.width, r.height})}};
    const rt::Vector2 screen = host_->runtime().screen().size();
    state["screen"] = {{"size", json::array({screen.x, screen.y})},
                       {"orientation", rt::IsPortrait(screen) ? "portrait" : "landscape"}};
    json components = json::array();
    for (auto& c : object.components()) {
        // A component the registry doesn't know gets the type "?". The casts below are independent
        // tests rather than a chain, so a component collects the keys of every type it matches.
        const rt::ComponentType* type = registry_.TypeOf(*c);
        json entry = {{"type", type ? type->name : "?"}, {"enabled", c->enabled()}};
        if (auto* g = dynamic_cast<rt::Graphic*>(c.get())) entry["color"] = colour(g->color());
        if (auto* image = dynamic_cast<rt::Image*>(c.get())) {
            // A missing picture becomes JSON null, so the key is always there for an image.
            entry["picture"] = image->picture() ? json(image->picture()->name) : json();
            entry["fillAmount"] = image->fillAmount();
            const rt::ImageFit fit = image->drawnFit();
            entry["fit"] = fit == rt::ImageFit::Cover     ? "cover"
                           : fit == rt::ImageFit::Contain ? "contain"
                                                          : "stretch";
        }
        if (auto* button = dynamic_cast<rt::Button*>(c.get()))
            entry["drawnScale"] = button->drawnScale();
        if (auto* arrangement = dynamic_cast<rt::Arrangement*>(c.get())) {
            const rt::ArrangementSettings& s = arrangement->settings();
            auto point = [](rt::Vector2 v) { return json::array({v.x, v.y}); };
            entry["mode"] = s.mode == rt::ArrangementMode::Row      ? "row"
                            : s.mode == rt::ArrangementMode::Column ? "column"
                                                                    : "grid";
            entry["columns"] = s.columns;
            entry["spacing"] = point(s.spacing);
            entry["padding"] =
                json::array({s.padding.left, s.padding.top, s.padding.right, s.padding.bottom});
            entry["cellSize"] = point(s.cellSize);
            entry["childAlignment"] = point(s.childAlignment);
            entry["fitChildren"] = s.fitChildren;
            entry["fitContent"] = s.fitContent;
        }
        if (auto* layout = dynamic_cast<rt::OrientationLayout*>(c.get()))
            entry["orientation"] = layout->applied();
        if (auto* text = dynamic_cast<rt::Text*>(c.get())) {
            entry["text"] = text->text();
            entry["fontSize"] = text->fontSize;
            entry["bestFit"] = text->bestFit;
            entry["drawnFontSize"] = text->drawnFontSize();
        }
        if (auto* control = dynamic_cast<rt::SelectableControl*>(c.get()))
            entry["interactable"] = control->IsInteractable();
        if (auto* slider = dynamic_cast<rt::Slider*>(c.get())) entry["value"] = slider->value();
        if (auto* group = dynamic_cast<rt::ControlGroup*>(c.get())) entry["alpha"] = group->alpha;
        if (auto* anim = dynamic_cast<rt::AnimationController*>(c.get()))
            entry["state"] = anim->currentStateName(0);
        if (auto* dropdown = dynamic_cast<rt::Dropdown*>(c.get()))
            entry["value"] = dropdown->value();
        if (auto* source = dynamic_cast<rt::SoundSource*>(c.get())) {
            entry["volume"] = source->volume();
            entry["mute"] = source->mute();
        }
        if (auto* view = dynamic_cast<rt::ModelView*>(c.get())) {
            entry["model"] = view->model ? json(view->model->name) : json();
            entry["animation"] = view->currentAnimation();
            entry["playing"] = view->isPlaying();
            entry["time"] = view->time();
        }
        if (auto* canvas = dynamic_cast<Drawable*>(c.get())) entry["board"] = canvas->Summary();
        if (auto* video = dynamic_cast<rt::VideoPlayer*>(c.get()))
            entry["video"] = {{"clip", video->clip() ? json(video->clip()->name) : json()},
                              {"prepared", video->isPrepared()},
                              {"playing", video->isPlaying()},
                              {"error", video->hasError()},
                              {"frame", video->frame()},
                              {"frameCount", video->frameCount()},
                              {"time", video->time()},
                              {"length", video->length()},
                              {"speed", video->playbackSpeed()},
                              {"mute", video->GetDirectAudioMute(0)}};
        components.push_back(entry);
    }
    // Components keep the object's order, which is what makes "the first component of that type"
    // in `expect dump` well defined.
    state["components"] = components;
    return state;
}

// Writes the state twice, as a "dump" event in the trace and as one line of output.
void ScriptDriver::Dump(SceneObject& object) {
    json state = DumpState(object);
    host_->runtime().trace().Record("dump", state);
    // Names and texts may hold bytes that are no UTF-8; they are written replaced.
    out_ << state.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
}
