#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VideoTool {

// Videos described in a text source and written as Ogg files with a Theora
// 4:2:0 picture stream and, when asked, an alpha stream of 8-bit gray PNGs,
// plus the size file the video texture is made from. One command a line ('#'
// starts a comment line):
//
//   video NAME              begins a video; it ends at "end"
//   size W H                frame size, multiples of 16 (the picture is the whole frame)
//   rate N                  pictures per second
//   frames N                number of pictures
//   alpha yes|no            the pictures' alpha channel as the alpha stream
//   alphasize W H           alpha images of another size (damaged data)
//   texturesize W H         the size file's lines (default: the frame size)
//   texture NAME            the video plays into the texture NAME, which it
//                           shares with the other videos naming it (a
//                           character's clips): OUTDIR/NAME/NAME is written
//                           too, sized for the largest of them
//   truncate BYTES          cuts the written video (damaged data)
//   draw COMMAND            a drawing command of the texture tool (fill,
//                           gradient, rect, circle, outline), drawn every
//                           picture in order; a number written A+Bt is A plus
//                           B times the picture's index, so shapes move
//   end
//
// Writes OUTDIR/NAME/NAME.ogv and OUTDIR/NAME/NAME (width and height lines).
class VideoSource {
public:
    struct Frame {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;  // B, G, R, A, top row first
    };

    static bool Run(const std::string& sourceText, const std::string& outDir, std::string& error);
    // The pictures of the first video as drawn, before encoding.
    static bool DrawFrames(const std::string& sourceText, std::vector<Frame>& frames, std::string& error);
};

} // namespace VideoTool
