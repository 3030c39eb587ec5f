// An exported animation read back with giflib, as a viewer would show it.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workbench::testing {

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int delay_cs = -1;  // -1: no graphics control block
    int disposal = -1;
    bool transparent = false;
};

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
    int pixel(int x, int y) const { return final_picture[static_cast<std::size_t>(y) * width + x]; }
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
    out.final_picture.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const auto note_extensions = [&](const ExtensionBlock* blocks, int count) {
        for (int k = 0; k < count; ++k)
            if (blocks[k].Function == APPLICATION_EXT_FUNC_CODE) out.application_extension = true;
    };
    note_extensions(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        note_extensions(image.ExtensionBlocks, image.ExtensionBlockCount);
        if (image.ImageDesc.ColorMap) out.local_palettes = true;
        GifFrame frame{image.ImageDesc.Left, image.ImageDesc.Top, image.ImageDesc.Width, image.ImageDesc.Height};
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay_cs = control.DelayTime;
            frame.disposal = control.DisposalMode;
            frame.transparent = control.TransparentColor != NO_TRANSPARENT_COLOR;
        }
        out.frames.push_back(frame);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const int px = frame.left + x, py = frame.top + y;
                if (px < out.width && py < out.height)
                    out.final_picture[static_cast<std::size_t>(py) * out.width + px] =
                        image.RasterBits[static_cast<std::size_t>(y) * frame.width + x];
            }
    }
    DGifCloseFile(gif, &code);
    return out;
}

}  // namespace workbench::testing
