#pragma once

#include <string>
#include <vector>

// The .wmdl writer: reads a text model list (FORMAT.md beside this file) and
// writes each model as a ".wmdl" file in the record order the game reads.
namespace Wmdl {

struct ModelSource {
    std::string name;     // the path below "wmdl:", without ".wmdl"
    std::string texture;  // the name the UI renderer loads the texture by
    float points[4][3] = {};  // TL, TR, BR, BL in virtual-screen units
    float uvs[4][2] = {};     // in the same corner order
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float position[2] = {};   // where a UI element drawn from the model sits, in pixels
    bool clickable = false;   // its texture is also its click mask
    int textureWidth = 0;
    int textureHeight = 0;
    int line = 0;  // where the model begins in its list
};

// Parses a whole list. On the first fault: false, and error names the line
// ("<source>:<line>: <what>"); models then holds what came before.
bool ParseModelList(const std::string& text, const std::string& source, std::vector<ModelSource>& models,
                    std::string& error);

// The file's bytes: magic, version, ">WMD" (0, name), "STNM", "WCLR",
// "WPTS" (4), "WUVS" (4), "POSI" (position), "<WMD"; little-endian.
std::string WriteModel(const ModelSource& model);

} // namespace Wmdl
