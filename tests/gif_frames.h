// An exported animation read back with giflib, as a viewer would show it.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace workbench::testing {

// The offsets place the frame on the whole picture, which it may cover only in part. The delay is
// in hundredths of a second. Delay and disposal stay -1 when the frame has no control block, so a
// test can tell that from a delay of 0.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int delay_cs = -1;  // -1: no graphics control block
    int disposal = -1;
    bool transparent = false;
    std::vector<std::uint8_t> pixels;  // width x height colour numbers
};

// When read is false, only error is filled and everything else keeps its default, so check read
// before looking at pixels.
struct DecodedGif {
    bool read = false;     // giflib took the whole file
    std::string error;
    int width = 0, height = 0;
    std::vector<GifColorType> palette;  // the global colour table
    bool application_extension = false;  // a looping block
    bool local_palettes = false;
    std::vector<GifFrame> frames;
    // The picture after every frame, each drawn over the last, as colour numbers.
    std::vector<std::uint8_t> final_picture;
    // Rows are stored one after another: in a picture 10 wide, (3, 2) is index 23. Nothing checks
    // the bounds, and without frames final_picture is empty.
    int pixel(int x, int y) const { return final_picture[static_cast<std::size_t>(y) * width + x]; }
    // What a viewer shows after frame `last`.
    std::vector<std::uint8_t> picture_after(std::size_t last) const {
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height, 0);
        // A last beyond the final frame gives the picture after all of them. Pixels reaching past
        // the right or bottom edge are dropped, and spots no frame covers stay colour number 0.
        for (std::size_t i = 0; i <= last && i < frames.size(); ++i) {
            const GifFrame& f = frames[i];
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    if (f.left + x < width && f.top + y < height)
                        picture[static_cast<std::size_t>(f.top + y) * width + f.left + x] =
                            f.pixels[static_cast<std::size_t>(y) * f.width + x];
        }
        return picture;
    }
    // Means something only when each frame has a control block, since a missing one counts as -1.
    long total_delay_cs() const {
        long total = 0;
        for (const GifFrame& f : frames) total += f.delay_cs;
        return total;
    }
};

inline DecodedGif decode_gif(const std::string& path) {
    DecodedGif out;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    // Without a handle the reason is only in code; after a failed slurp it is in the handle, and
    // must be read before closing frees it.
    if (!gif) {
        out.error = GifErrorString(code);
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return out;
    }
    out.read = true;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    if (gif->SColorMap)
        out.palette.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
    // giflib keeps extensions with the image that follows them and those after the last image with
    // the file, so both places are searched.
    const auto note_extensions = [&](const ExtensionBlock* blocks, int count) {
        for (int k = 0; k < count; ++k)
            if (blocks[k].Function == APPLICATION_EXT_FUNC_CODE) out.application_extension = true;
    };
    note_extensions(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        note_extensions(image.ExtensionBlocks, image.ExtensionBlockCount);
        if (image.ImageDesc.ColorMap) out.local_palettes = true;
        GifFrame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay_cs = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
        }
        // Copied because closing the file frees giflib's rasters.
        frame.pixels.assign(image.RasterBits,
                            image.RasterBits + static_cast<std::size_t>(frame.width) * frame.height);
        out.frames.push_back(std::move(frame));
    }
    // With no frames, size() - 1 would wrap around.
    if (!out.frames.empty()) out.final_picture = out.picture_after(out.frames.size() - 1);
    DGifCloseFile(gif, &code);
    return out;
}

}  // namespace workbench::testing
