// The GIF exporter on a page drawn by the test: which frames it writes, what
// each covers, how long each lasts, and how it fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gif_frames.h"
#include "platform/framebuffer.h"
#include "platform/front_end_options.h"
#include "shell/animation_export.h"
#include "test_folder.h"

namespace workbench {
namespace {

using testing::decode_gif;
using testing::DecodedGif;
using testing::fresh_test_folder;

// One byte per pixel, row after row, the same layout as a decoded GIF's final_picture, so the two
// compare directly. It is a copy, so later drawing on the page does not alter it.
std::vector<std::uint8_t> copy_of(const Framebuffer& page) {
    return {page.data(), page.data() + SCREEN_WIDTH * SCREEN_HEIGHT};
}

// The sides count both end pixels: changes at x = 20 and x = 600 give the width 600 - 20 + 1 =
// 581, and y = 10 and y = 300 give the height 291. Two equal pages give the empty rectangle.
TEST(ChangedRectangle, HoldsEveryChangedPixelAndNoMore) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;
        PageRectangle expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{100, 50}}, {100, 50, 1, 1}},
        {"two far apart", {{600, 10}, {20, 300}}, {20, 10, 581, 291}},
        {"the corners", {{0, 0}, {639, 349}}, {0, 0, 640, 350}},
        {"one row", {{5, 349}, {9, 349}}, {5, 349, 5, 1}},
    };
    // Both pages start in colour 1 and the listed pixels turn to 14, so they are exactly the
    // difference between the two copies.
    for (const Case& c : cases) {
        Framebuffer before, after;
        before.clear(1);
        after.clear(1);
        for (auto [x, y] : c.changed) after.set_pixel(x, y, 14);
        EXPECT_EQ(changed_rectangle(copy_of(before), copy_of(after)), c.expected) << c.name;
    }
}

// The exporter fed a page that the test draws at chosen moments.
struct Export {
    // Each Export writes into a fresh folder, so no file from another test can be decoded by
    // mistake.
    std::string path;
    std::unique_ptr<AnimationExport> animation;
    Framebuffer page;

    // Scale 0 keeps the page's own 640 by 350 pixels; 1 to 4 stretch it to 640·scale by 480·scale.
    explicit Export(int scale = 0) : path((fresh_test_folder() / "out.gif").string()) {
        std::string error;
        animation = AnimationExport::create(path, scale, error);
        EXPECT_TRUE(animation) << error;
    }
    // The test supplies the time itself, so the frame delays depend on no real clock. Change the
    // page first, then call this with the moment at which the change is seen.
    void at(std::uint32_t ms) { animation->observe(page, ms); }
    // Ends the last frame at ms and reads the file back from disk, so the checks see what a GIF
    // reader would see. The page is handed over once more, which is how a page never passed to
    // at() still gets its frame.
    DecodedGif finish(std::uint32_t ms) {
        std::string error;
        EXPECT_TRUE(animation->finish(page, ms, error)) << error;
        DecodedGif gif = decode_gif(path);
        EXPECT_TRUE(gif.read) << gif.error;
        return gif;
    }
};

// In hundredths of a second, the unit of a GIF delay; the times given to at() and finish() are
// milliseconds.
std::vector<int> delays(const DecodedGif& gif) {
    std::vector<int> out;
    for (const auto& f : gif.frames) out.push_back(f.delay_cs);
    return out;
}

TEST(AnimationExport, WritesTheEgaPaletteAndThePageNoLoopAndNothingTransparent) {
    Export e;
    e.page.clear(1);
    e.page.set_colour(14);
    e.page.fill_rectangle(10, 20, 30, 40);
    e.at(0);
    const DecodedGif gif = e.finish(1000);
    EXPECT_EQ(gif.width, 640);
    EXPECT_EQ(gif.height, 350);
    ASSERT_EQ(gif.palette.size(), 16u);
    // The colour table keeps the page's numbering, so a pixel's byte in the GIF is the page's own
    // colour number and needs no mapping in the comparisons.
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(gif.palette[i].Red, EGA_PALETTE[i].red) << i;
        EXPECT_EQ(gif.palette[i].Green, EGA_PALETTE[i].green) << i;
        EXPECT_EQ(gif.palette[i].Blue, EGA_PALETTE[i].blue) << i;
    }
    // Played once: no looping block, and each frame left standing under the next.
    EXPECT_FALSE(gif.application_extension);
    EXPECT_FALSE(gif.local_palettes);
    ASSERT_EQ(gif.frames.size(), 1u);
    // Later frames cover only what changed, so the picture before them has to remain in place
    // around their rectangle.
    EXPECT_EQ(gif.frames[0].disposal, DISPOSE_DO_NOT);
    EXPECT_FALSE(gif.frames[0].transparent);
    EXPECT_EQ(gif.final_picture, copy_of(e.page));
}

TEST(AnimationExport, OneFrameForEachChangeLastingUntilTheNextEachOnlyItsRectangle) {
    Export e;
    e.page.clear(1);
    e.at(0);
    e.at(1);  // nothing new: no frame
    e.page.set_colour(14);
    e.page.fill_rectangle(100, 100, 109, 113);
    e.at(250);
    e.page.set_pixel(5, 6, 4);
    e.page.set_pixel(7, 9, 4);
    e.at(1234);
    // Drawn again the same: the revision moves, the picture does not.
    e.page.set_pixel(7, 9, 4);
    e.at(1500);
    // Moments are cut down to whole centiseconds and the delays are the differences between them:
    // 1234 ms becomes 123, so the last frame lasts 200 - 123 = 77. Cutting its own 766 ms would
    // give 76, and such losses would add up over a long recording.
    const DecodedGif gif = e.finish(2000);
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_EQ(delays(gif), (std::vector<int>{25, 98, 77}));  // boundaries at 0, 25, 123, 200 cs
    EXPECT_EQ(gif.frames[0].width, 640);
    EXPECT_EQ(gif.frames[0].height, 350);
    // The filled rectangle includes both its corners: 100 to 109 is 10 columns and 100 to 113 is
    // 14 lines. The two single pixels at (5, 6) and (7, 9) share one frame of 3 by 4, since they
    // were drawn before the same at().
    EXPECT_EQ(gif.frames[1].left, 100);
    EXPECT_EQ(gif.frames[1].top, 100);
    EXPECT_EQ(gif.frames[1].width, 10);
    EXPECT_EQ(gif.frames[1].height, 14);
    EXPECT_EQ(gif.frames[2].left, 5);
    EXPECT_EQ(gif.frames[2].top, 6);
    EXPECT_EQ(gif.frames[2].width, 3);
    EXPECT_EQ(gif.frames[2].height, 4);
    EXPECT_EQ(gif.final_picture, copy_of(e.page));
}

TEST(AnimationExport, ChangesCloserThanTwoCentisecondsMakeOneFrameOfTheLaterPicture) {
    Export e;
    e.page.clear(2);
    e.at(0);
    // Typing faster than 20 ms a key: each frame shows the latest of its 20 ms.
    for (std::uint32_t t = 100; t < 200; t += 10) {
        // The key at t ms lands in column t / 10, so a frame's left edge and width tell which keys
        // it holds.
        e.page.set_pixel(static_cast<int>(t / 10), 50, 15);
        e.at(t);
    }
    // Ten keys make five frames, two keys to each. The last one starts at 180 ms and stays until
    // the end at 300 ms, hence 12.
    const DecodedGif gif = e.finish(300);
    // Frames start at 0, 100, 120, 140, 160, 180 ms.
    EXPECT_EQ(delays(gif), (std::vector<int>{10, 2, 2, 2, 2, 12}));
    EXPECT_EQ(gif.frames[1].left, 10);
    EXPECT_EQ(gif.frames[1].width, 2);  // the keys at 100 and 110 ms
    EXPECT_EQ(gif.total_delay_cs(), 30);
    EXPECT_EQ(gif.final_picture, copy_of(e.page));
}

TEST(AnimationExport, AChangeUndoneWithinAFrameLeavesTheFrameBeforeItStanding) {
    Export e;
    e.page.clear(3);
    e.at(0);
    e.page.set_pixel(1, 1, 12);
    e.at(500);
    e.page.set_pixel(1, 1, 3);
    // Only 10 ms after the change, so the frame due at 500 ms ends up with the same picture as the
    // first one and is not written. The first frame then lasts until the next real change at 800
    // ms.
    e.at(510);
    e.page.set_pixel(2, 2, 12);
    e.at(800);
    const DecodedGif gif = e.finish(1000);
    EXPECT_EQ(delays(gif), (std::vector<int>{80, 20}));
    EXPECT_EQ(gif.final_picture, copy_of(e.page));
}

TEST(AnimationExport, AWaitLongerThanOneFrameDelayIsCarriedOnByOnePixelFrames) {
    Export e;
    e.page.clear(5);
    e.at(0);
    e.page.set_pixel(300, 200, 15);
    e.at(1000);
    // 1 400 s, beyond the 655,35 s of one delay.
    const DecodedGif gif = e.finish(1'401'000);
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(delays(gif), (std::vector<int>{100, 65535, 65535, 140000 - 65535 * 2}));
    // The two added frames only carry time. One pixel is enough for that, and the final picture
    // below shows that it alters nothing.
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(gif.frames[i].width, 1);
        EXPECT_EQ(gif.frames[i].height, 1);
    }
    EXPECT_EQ(gif.total_delay_cs(), 140100);
    EXPECT_EQ(gif.final_picture, copy_of(e.page));
}

// Nothing is observed before the end, so finish() itself has to supply the frame. It starts and
// ends at 0 ms, which makes its delay 0.
TEST(AnimationExport, APageNeverDrawnIsOneBlackFrame) {
    Export e;
    const DecodedGif gif = e.finish(0);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].delay_cs, 0);
    EXPECT_EQ(gif.final_picture, std::vector<std::uint8_t>(640 * 350, 0));
}

// Each picture pixel shows the page pixel under it, the 350 lines stretched to 480·scale.
TEST(AnimationExport, ScaledPicturesShowThePageStretchedAsTheWindowDoes) {
    for (int scale = 1; scale <= 4; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Export e(scale);
        EXPECT_EQ(e.animation->width(), 640 * scale);
        EXPECT_EQ(e.animation->height(), 480 * scale);
        // Neighbouring lines differ by one colour at every x, so a picture line taken from the
        // wrong page line shows up in the count below.
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                e.page.set_pixel(x, y, static_cast<std::uint8_t>((x / 3 + y) % 16));
        e.at(0);
        // A later change of single lines and columns, out to the page's corner.
        for (auto [x, y] : {std::pair{17, 101}, {18, 101}, {639, 349}})
            e.page.set_pixel(x, y, static_cast<std::uint8_t>(15 - e.page.pixel(x, y)));
        // A colour c was replaced by 15 - c, which never equals c because 15 is odd, so all three
        // pixels have really changed by now.
        e.at(100);
        const DecodedGif gif = e.finish(200);
        ASSERT_EQ(gif.width, 640 * scale);
        ASSERT_EQ(gif.height, 480 * scale);
        ASSERT_EQ(gif.frames.size(), 2u);
        const auto& second = gif.frames[1];
        EXPECT_EQ(second.left, 17 * scale);
        EXPECT_EQ(second.left + second.width, 640 * scale);
        EXPECT_EQ(second.top, (101 * 480 * scale + 349) / 350);  // the first line showing page line 101
        EXPECT_EQ(second.top + second.height, 480 * scale);
        // Mismatches are counted and checked once, so a failure gives a single number instead of a
        // message for each of up to 2560 · 1920 pixels.
        int wrong = 0;
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x)
                wrong += gif.pixel(x, y) != e.page.pixel(x / scale, y * 350 / (480 * scale));
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AnimationExport, AFileThatCannotBeCreatedIsSaidInOneLine) {
    const auto folder = fresh_test_folder();
    // Two ways to fail: a parent folder that does not exist, and a path that is itself a folder.
    for (const std::filesystem::path& path : {folder / "no-such-folder" / "a.gif", folder}) {
        std::string error;
        EXPECT_FALSE(AnimationExport::create(path.string(), 0, error));
        // rfind with position 0 tests for a prefix. The system's reason after the colon is left
        // open, since it differs between the two paths.
        EXPECT_EQ(error.rfind("cannot write " + path.string() + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(AnimationExport, AFullDiskIsReportedAtTheEnd) {
    // The Linux device /dev/full opens normally but refuses every write for lack of space.
    // Creation therefore succeeds, and the error has to come out of finish().
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string error;
    auto animation = AnimationExport::create("/dev/full", 0, error);
    ASSERT_TRUE(animation) << error;
    Framebuffer page;
    page.clear(4);
    animation->observe(page, 0);
    EXPECT_FALSE(animation->finish(page, 100, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

TEST(AnimationExport, TheKeystrokeFileOfTheRunIsNeverWrittenOver) {
    const auto folder = fresh_test_folder();
    const std::string lesson = (folder / "lesson.c").string();
    std::ofstream(lesson) << "the lesson";
    struct Case {
        std::string path;
        std::vector<std::string> arguments;
    };
    // The star before a name marks playback and is not part of the path. The second case spells
    // the same file differently, so comparing the texts would not be enough; in the third the file
    // does not exist yet, so only its path can be compared.
    const Case refused[] = {
        {lesson, {"1", "1", "*" + lesson}},
        {(folder / "." / "lesson.c").string(), {"*" + lesson}},
        // A recording into a new file of the same name.
        {(folder / "new.c").string(), {"0", (folder / "new.c").string()}},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(create_animation_export(c.path, 0, c.arguments, error)) << c.path;
        EXPECT_EQ(error, "cannot write " + c.path + ": it is the keystroke file of this run");
    }
    // The refusal has to come before the file is opened for writing: opening would already empty
    // the lesson, or create new.c.
    std::ifstream in(lesson);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the lesson");
    EXPECT_FALSE(std::filesystem::exists(folder / "new.c"));

    // Another file beside the lesson is accepted, so sharing its folder is no reason to refuse.
    std::string error;
    const std::vector<std::string> playing = {"1", "*" + lesson, "+"};
    EXPECT_TRUE(create_animation_export((folder / "lesson.gif").string(), 0, playing, error)) << error;
}

TEST(FrontEndOptions, AnimationOptionsAndTheirBadValues) {
    std::string error;
    // The scale stands before the option it depends on, so that dependence can be judged only
    // after all options are read.
    const std::vector<std::string> good = {"--headless", "--animation-scale=3", "--export-animation=a.gif", "1"};
    const auto options = parse_front_end_options(good, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->export_animation, "a.gif");
    EXPECT_EQ(options->animation_scale, 3);

    struct Bad {
        std::vector<std::string> arguments;
        const char* error;
    };
    const Bad bad[] = {
        {{"--headless", "--export-animation="}, "--export-animation needs a file name"},
        {{"--export-animation=a.gif"}, "--export-animation needs --headless"},
        {{"--headless", "--animation-scale=2"}, "--animation-scale needs --export-animation"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parse_front_end_options(b.arguments, error)) << b.error;
        EXPECT_EQ(error, b.error);
    }
    // 0 is refused here although create() takes it: the unstretched size comes from leaving the
    // option out. The last value does not fit a 32-bit integer and must give the same message as
    // the others.
    for (const char* scale : {"0", "5", "-1", "x", "2x", "", "99999999999"}) {
        const std::vector<std::string> arguments = {"--headless", "--export-animation=a.gif",
                                                    std::string("--animation-scale=") + scale};
        EXPECT_FALSE(parse_front_end_options(arguments, error)) << scale;
        EXPECT_EQ(error, "--animation-scale needs a whole number from 1 to 4") << scale;
    }
}

}  // namespace
}  // namespace workbench
