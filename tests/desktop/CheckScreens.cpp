// Checks the screenshots of menus.script, with --model the one of
// model.script, or with --screens those of screens.script. The screen's design space takes the
// window's shape and fills it: a 1280x800 window shows 1920x1200 design units, the menu turned to
// an 800x1280 window 1200x1920; a 1280x720 window 1920x1080. Every window is 2/3 of a pixel to a
// unit.
//
//   check-screens DIR
//   check-screens --model DIR
//   check-screens --drawing DIR SHARED_PICTURE
//   check-screens --screens DIR
//
// Prints each failed check and exits 1 when any failed.

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // The design space's height in units.
    double designHeight() const { return height * 1.5; }
    Rgb At(int x, int y) const {
        const unsigned char* p =
            &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return {double(p[0]), double(p[1]), double(p[2])};
    }
};

bool Load(const std::string& file, Shot& shot) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    if (!data) return false;
    shot.pixels.assign(data, data + std::size_t(shot.width) * std::size_t(shot.height) * 3);
    stbi_image_free(data);
    return true;
}

// A design point (y up from the bottom) in the window's pixels.
constexpr double kScale = 2.0 / 3.0;
int WindowX(double x) {
    return int(std::lround(x * kScale));
}
int WindowY(const Shot& shot, double y) {
    return int(std::lround((shot.designHeight() - y) * kScale));
}

// The mean colour of a design rectangle given by its centre and size.
Rgb Mean(const Shot& shot, double cx, double cy, double w, double h) {
    Rgb sum;
    int n = 0;
    for (int y = WindowY(shot, cy + h / 2); y <= WindowY(shot, cy - h / 2); ++y)
        for (int x = WindowX(cx - w / 2); x <= WindowX(cx + w / 2); ++x) {
            Rgb c = shot.At(x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The share of the bar's middle row that is filled: the overlay and the bar's
// frame are blue (more blue than green), the fill is yellow and green.
double FilledShare(const Shot& shot) {
    const int y = WindowY(shot, shot.designHeight() / 2 - 40);
    const int left = WindowX(960 - 450), right = WindowX(960 + 450);
    int filled = 0;
    for (int x = left; x <= right; ++x) {
        Rgb c = shot.At(x, y);
        if (c.g > c.b + 30) ++filled;
    }
    return double(filled) / double(right - left + 1);
}

// The model view's orange cube (turned 30 degrees and tipped 20 towards the
// viewer, 400 high at the centre) on #203040, with a green square drawn over
// its lower left corner afterwards.
void CheckModel(const Shot& shot, const std::function<void(bool, const std::string&)>& check) {
    const Rgb background = Mean(shot, 300, 300, 40, 40);
    check(std::abs(background.r - 0x20) < 8 && std::abs(background.g - 0x30) < 8 &&
              std::abs(background.b - 0x40) < 8,
          "model: the background is not #203040");
    const Rgb centre = Mean(shot, 960, 540, 20, 20);
    check(centre.r > centre.b + 60 && centre.r > background.r + 40,
          "model: no orange cube at the centre");
    // Three faces at three angles to the light: three shades.
    auto light = [](const Rgb& c) { return c.r + c.g + c.b; };
    const double top = light(Mean(shot, 1020, 740, 20, 20)), front = light(centre),
                 left = light(Mean(shot, 700, 540, 20, 20));
    check(top > left + 12 && left > front + 12,
          "model: the faces are not lit from the upper left (top " + std::to_string(top) +
              ", left " + std::to_string(left) + ", front " + std::to_string(front) + ")");
    const Rgb badge = Mean(shot, 760, 340, 30, 30);
    check(badge.g > badge.r + 40 && badge.g > badge.b + 40,
          "model: the square drawn after the cube is not over it");
}

// The number of distinct colours (in steps of 16) in a design rectangle
// given by its corners.
int Colours(const Shot& shot, double x0, double y0, double x1, double y1) {
    std::vector<bool> seen(1 << 12);
    int colours = 0;
    for (int y = WindowY(shot, y1); y <= WindowY(shot, y0); y += 3)
        for (int x = WindowX(x0); x <= WindowX(x1); x += 3) {
            const Rgb c = shot.At(x, y);
            const int key = (int(c.r) >> 4) << 8 | (int(c.g) >> 4) << 4 | (int(c.b) >> 4);
            if (!seen[std::size_t(key)]) ++colours;
            seen[std::size_t(key)] = true;
        }
    return colours;
}

// How wide, in design units, the cat's orange fur spreads above the floor.
double CatWidth(const Shot& shot) {
    int left = shot.width, right = -1;
    for (int y = WindowY(shot, 1050); y <= WindowY(shot, 360); y += 2)
        for (int x = WindowX(600); x <= WindowX(1320); x += 2) {
            const Rgb c = shot.At(x, y);
            if (c.r > 180 && c.r > c.g + 40 && c.g > c.b + 30) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return right < left ? 0 : (right - left) / kScale;
}

bool Green(const Rgb& c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool Red(const Rgb& c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}

// screens.script on a 1280x800 window (1920x1200 units): the settings with
// the message box after music was turned off for good, the reset's
// confirmation, the search screen before and after a letter, and the 3D cat
// before and after it was turned to its side.
void CheckScreens(const std::string& dir,
                  const std::function<void(bool, const std::string&)>& check) {
    const char* names[] = {"settings", "settings-dialog", "search", "search-letter",
                           "cat",      "cat-turned"};
    Shot shots[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::string file = dir + "/" + names[i] + ".png";
        if (!Load(file, shots[i]) || shots[i].width != 1280 || shots[i].height != 800) {
            check(false, file + " is missing or not 1280x800");
            return;
        }
    }
    const Shot &settings = shots[0], &dialog = shots[1], &search = shots[2], &letter = shots[3],
               &cat = shots[4], &turned = shots[5];
    const Rgb box = Mean(settings, 600, 540, 30, 30);
    check(box.r > 235 && box.g > 235 && box.b > 220, "settings: no message box in the middle");
    check(Green(Mean(settings, 960, 450, 30, 30)), "settings: the message box's OK is not green");
    check(Red(Mean(dialog, 790, 450, 30, 30)), "settings: the reset's cancel is not red");
    check(Green(Mean(dialog, 1130, 450, 30, 30)), "settings: the reset's confirm is not green");
    // The grid's lower part: many animals, then (filtered to three in one row) only the backdrop.
    const int all = Colours(search, 700, 100, 1700, 600),
              filtered = Colours(letter, 700, 100, 1700, 600);
    check(all > 150 && filtered < 80, "search: the letter does not thin out the grid (" +
                                          std::to_string(all) + " colours, then " +
                                          std::to_string(filtered) + ")");
    const double front = CatWidth(cat), side = CatWidth(turned);
    check(front > 100, "3D: no orange cat in the middle");
    check(side > front * 1.5, "3D: the turned cat is not seen from its side (" +
                                  std::to_string(front) + " wide, then " + std::to_string(side) +
                                  ")");
}

bool Paper(const Rgb& c) {
    return c.r > 245 && c.g > 245 && c.b > 245;
}

// drawing.script: on the 1120-unit board in the middle of the 1920x1200
// screen (its centre at 930, 600), a red line 300 units to the right of the
// centre and one 300 units up; then a drawing video over the board; and the
// shared picture, which is the board's screen.
void CheckDrawing(const Shot& board, const Shot& video, const Shot& shared,
                  const std::function<void(bool, const std::string&)>& check) {
    for (const Shot* shot : {&board, &shared}) {
        const std::string name = shot == &board ? "board" : "shared picture";
        check(Red(Mean(*shot, 1080, 600, 2, 2)), name + ": no red line to the right");
        check(Red(Mean(*shot, 930, 750, 2, 2)), name + ": no red line upwards");
        check(Paper(Mean(*shot, 1080, 640, 6, 6)) && Paper(Mean(*shot, 1080, 560, 6, 6)),
              name + ": the paper beside the line is not white");
        check(Paper(Mean(*shot, 1300, 900, 40, 40)), name + ": the paper is not white");
        check(!Paper(Mean(*shot, 300, 600, 20, 20)), name + ": the screen around is white too");
    }
    // The video lies over the line: a sketch on cream paper, with dark strokes.
    check(!Red(Mean(video, 1080, 600, 2, 2)), "video: the board shows through the video");
    int dark = 0;
    for (int y = WindowY(video, 900); y <= WindowY(video, 300); ++y)
        for (int x = WindowX(630); x <= WindowX(1230); ++x) {
            const Rgb c = video.At(x, y);
            dark += c.r + c.g + c.b < 250;
        }
    check(dark > 100, "video: no outline drawn (" + std::to_string(dark) + " dark pixels)");
    const Rgb sheet = Mean(video, 930, 600, 600, 600);
    check(sheet.r > 180 && sheet.g > 180 && sheet.b > 160, "video: not a sheet of paper");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    const bool model = argc == 3 && mode == "--model", screens = argc == 3 && mode == "--screens",
               drawing = argc == 4 && mode == "--drawing";
    if (argc != 2 && !model && !screens && !drawing) {
        std::fprintf(stderr,
                     "usage: check-screens [--model | --screens] DIR | --drawing DIR SHARED\n");
        return 2;
    }
    const std::string dir = argv[drawing ? 2 : argc - 1];
    int failures = 0;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) {
            std::printf("FAILED: %s\n", what.c_str());
            ++failures;
        }
    };
    if (drawing) {
        Shot board, video, shared;
        for (auto [shot, file] :
             {std::pair{&board, dir + "/board.png"}, std::pair{&video, dir + "/video.png"},
              std::pair{&shared, std::string(argv[3])}})
            if (!Load(file, *shot) || shot->width != 1280 || shot->height != 800) {
                std::printf("FAILED: %s is missing or not 1280x800\n", file.c_str());
                return 1;
            }
        CheckDrawing(board, video, shared, check);
        if (failures == 0) std::printf("the drawing board looks right\n");
        return failures == 0 ? 0 : 1;
    }
    if (screens) {
        CheckScreens(dir, check);
        if (failures == 0) std::printf("the settings, search and 3D screens look right\n");
        return failures == 0 ? 0 : 1;
    }
    if (model) {
        Shot shot;
        if (!Load(dir + "/model.png", shot) || shot.width != 1280 || shot.height != 720) {
            std::printf("FAILED: %s/model.png is missing or not 1280x720\n", dir.c_str());
            return 1;
        }
        CheckModel(shot, check);
        if (failures == 0) std::printf("the model looks right\n");
        return failures == 0 ? 0 : 1;
    }
    const char* names[] = {"menu",    "loading-early", "loading-late",
                           "animals", "portrait",      "dialog"};
    std::vector<Shot> shots(std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::string file = dir + "/" + names[i] + ".png";
        const bool upright = std::string(names[i]) == "portrait";
        const int w = upright ? 800 : 1280, h = upright ? 1280 : 800;
        if (!Load(file, shots[i]) || shots[i].width != w || shots[i].height != h) {
            std::printf("FAILED: %s is missing or not %dx%d\n", file.c_str(), w, h);
            return 1;
        }
    }
    const Shot &menu = shots[0], &early = shots[1], &late = shots[2], &animals = shots[3],
               &portrait = shots[4], &dialog = shots[5];

    // Not blank: many colours, and the frame fills the window: no black bars
    // along any edge.
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        std::vector<bool> seen(1 << 12);
        int colours = 0;
        for (int y = 0; y < shot.height; y += 3)
            for (int x = 0; x < shot.width; x += 3) {
                Rgb c = shot.At(x, y);
                int key = (int(c.r) >> 4) << 8 | (int(c.g) >> 4) << 4 | (int(c.b) >> 4);
                if (!seen[std::size_t(key)]) ++colours;
                seen[std::size_t(key)] = true;
            }
        const bool flat = i == 1 || i == 2;  // the loading overlay is mostly one colour
        check(colours >= (flat ? 3 : 20),
              std::string(names[i]) + " has " + std::to_string(colours) + " colours");
        auto black = [](const Rgb& c) { return c.r + c.g + c.b < 10; };
        const int last = shot.width - 1, bottom = shot.height - 1;
        const Rgb edges[] = {shot.At(shot.width / 2, 0), shot.At(shot.width / 2, bottom),
                             shot.At(0, shot.height / 2), shot.At(last, shot.height / 2)};
        for (const Rgb& edge : edges)
            check(!black(edge), std::string(names[i]) + ": a black bar at an edge");
    }

    // The main menu's exit button (red, top right) and music button (blue),
    // in the wide window and turned upright.
    for (const Shot* shot : {&menu, &portrait}) {
        const std::string name = shot == &menu ? "menu" : "portrait";
        const double right = shot->width * 1.5, top = shot->designHeight();
        Rgb exit = Mean(*shot, right - 115, top - 115, 60, 60);
        check(exit.r > exit.g + 40 && exit.r > exit.b + 40,
              name + ": the exit button is not red at the top right");
        Rgb music = Mean(*shot, right - 495, top - 115, 60, 60);
        check(music.b > music.r + 40, name + ": the music button is not blue");
    }

    // The loading overlay (#2F6E9E) covers the screen, and its bar fills.
    Rgb overlay = Mean(early, 200, 200, 100, 100);
    check(std::abs(overlay.r - 0x2F) < 8 && std::abs(overlay.g - 0x6E) < 8 &&
              std::abs(overlay.b - 0x9E) < 8,
          "loading: the overlay's colour is not #2F6E9E");
    const double earlyShare = FilledShare(early), lateShare = FilledShare(late);
    check(earlyShare > 0.05 && earlyShare < 0.5,
          "loading: the early bar is " + std::to_string(earlyShare) + " filled");
    check(lateShare > earlyShare + 0.2, "loading: the bar does not fill (" +
                                            std::to_string(earlyShare) + " then " +
                                            std::to_string(lateShare) + ")");

    // The animal screen is not the menu.
    Rgb a = Mean(animals, 960, 600, 1900, 1180), m = Mean(menu, 960, 600, 1900, 1180);
    check(std::abs(a.r - m.r) + std::abs(a.g - m.g) + std::abs(a.b - m.b) > 6,
          "animals: looks like the main menu");

    // The exit dialog: yes is green on the left, no is red on the right.
    Rgb yes = Mean(dialog, 960 - 180, 600 - 100, 60, 60);
    Rgb no = Mean(dialog, 960 + 180, 600 - 100, 60, 60);
    check(yes.g > yes.r + 20 && yes.g > yes.b + 20, "dialog: the yes button is not green");
    check(no.r > no.g + 30 && no.r > no.b + 30, "dialog: the no button is not red");

    if (failures == 0) std::printf("all screenshots look right\n");
    return failures == 0 ? 0 : 1;
}
