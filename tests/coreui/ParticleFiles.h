#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/MemoryStream.h"
#include "mpt/MptPacker.h"
#include "support/DataFiles.h"
#include "texture/TextureRecipe.h"

namespace CoreUITest {

using Bytes = std::vector<uint8_t>;

// A demo effect packed as the data build packs it.
inline Bytes PackDemoEffect(const std::string& name) {
    Bytes bytes;
    std::string error;
    MptTool::MptPacker::Pack(name, TestSupport::ReadDemoFile("particles/" + name + ".particles"),
                             TestSupport::ReadDemoFile("particles/" + name + ".frames"), bytes, error);
    return bytes;
}

// Where "particles:" + name + ".mpt" lies below a data root.
inline std::filesystem::path EffectPath(const std::string& root, const std::string& name) {
    return std::filesystem::path(root) / "export_win32/w2dmodels/particles" / (name + ".mpt");
}

inline void PutFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The demo frame pictures below "textures:particles/" of the data root.
inline void PutFramePictures(const std::string& root) {
    const std::string folder = root + "/export_win32/textures/particles";
    std::filesystem::create_directories(folder);
    for (const char* recipe : {"dot", "star", "streak"}) {
        std::string error;
        TextureTool::TextureRecipe::Run(TestSupport::ReadDemoFile(std::string("particles/") + recipe + ".texture"),
                                        folder, error);
    }
}

// A closed memory stream holding the bytes under the URI.
inline Ptr<IO::MemoryStream> StreamOf(const Bytes& bytes, const char* uri = "particles:test.mpt") {
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI(uri));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    if (!bytes.empty()) {
        stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    stream->Close();
    return stream;
}

} // namespace CoreUITest
