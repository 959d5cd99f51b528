#pragma once

#include <functional>
#include <memory>

#include "foundation/util/String.h"
#include "io/URI.h"
#include "platform/gfx/GrayImage.h"
#include "platform/gfx/Texture.h"
#include "render/StreamResourceLoader.h"

namespace IO {
class IoServer;
} // namespace IO

namespace Direct3D9 {

class SharedAlphaMask;

// Builds a texture resource from a JPEG, PNG or DDS file: a power-of-two
// A8R8G8B8 texture with the image in its top-left corner and transparent
// black around it. A gray PNG of the same name beside the file (loose or in
// an archive) gives the texture its alpha. A file that is missing, cannot be
// read or cannot be decoded whole (a cut picture included) ends the process,
// naming the file and the reason, and so does a mask that is there but
// cannot be read or decoded; a mask larger than the picture or not gray is
// left out. A cube or volume image fails the load.
// The picture is decoded once, into the memory the texture keeps as its level
// 0, with its mask applied there; a load through the IO thread has that
// thread decode it, and the main thread only hands the texture over. The
// load shares the mask's decode (SharedAlphaMask) with the click masks,
// which would otherwise decode the same file again, from its start until the
// texture is loaded anew or the loader is detached.
class D3D9StreamTextureLoader : public Resources::StreamResourceLoader {
    CORVANE_DECLARE_CLASS(Direct3D9::D3D9StreamTextureLoader);

public:
    D3D9StreamTextureLoader();

    bool SetupResourceFromStream(const Ptr<IO::Stream>& stream) override;
    // A read the IO thread could not make ends the process, naming the file.
    bool OnPending() override;
    // The texture's mask is no longer shared.
    void OnRemoveFromResource() override;

    // The file name with ".png" for its extension, assigns resolved.
    static Util::String GetAlphaFileName(const Util::String& fileName);
    // Writes the mask's samples into the alpha bytes of level 0. The mask is
    // applied only when it decodes to one sample per pixel and fits level 0,
    // which is checked before its samples are decoded. False when not applied.
    static bool LoadAlphaFromPng(Platform::Gfx::Texture* texture, const Util::String& alphaFileName);
    // The gray mask at uri, read through io's engine streams (so that a mask
    // inside an archive is read too): Ok when it fits maxWidth x maxHeight;
    // WrongFormat for one larger or not gray, to be left out (the header
    // fields read are in mask); InvalidData, with the reason in damage, for
    // one that is there but cannot be read or decoded.
    static Platform::Gfx::Result ReadGrayMask(IO::IoServer& io, const IO::URI& uri, uint32_t maxWidth,
                                              uint32_t maxHeight, Platform::Gfx::GrayImage& mask, std::string& damage);
    // Whether the picture a load through the IO thread decodes is still in
    // memory: only while that load is under way, not after it was cancelled.
    bool IsPreparationHeld() const { return !_preparation.expired(); }

protected:
    struct Preparation;

    ~D3D9StreamTextureLoader() override;

    // origin names the loader class in its messages.
    bool SetupTextureFromStream(const Ptr<IO::Stream>& stream, const Util::String& fileName, const char* origin);
    // False while the pending read is under way; fatal when it came back
    // unsuccessful.
    bool RefuseFailedRead(const Util::String& fileName, const char* origin) const;
    [[noreturn]] static void RefuseUnopenedFile(const Util::String& fileName, const char* origin);
    // The IO thread's part of a load of fileName through it: it decodes the
    // picture and its mask as soon as the bytes are read; the set-up takes the
    // result. Null for a load on this thread. Main thread.
    std::function<void(IO::Stream& stream)> PrepareOnReadThread(const Util::String& fileName);

private:
    // The picture of fileName decoded, with its mask applied, through io.
    static void Prepare(const void* data, uint32_t sizeBytes, Preparation& preparation, IO::IoServer& io);
    std::shared_ptr<Preparation> NewPreparation(const Util::String& fileName) const;
    void ForgetAlphaMask();

    // Made for the pending read, which owns it; filled by the IO thread.
    std::weak_ptr<Preparation> _preparation;
    // The mask decoded for the loaded texture.
    std::shared_ptr<SharedAlphaMask> _alphaMask;
};

} // namespace Direct3D9

CORVANE_REGISTER_CLASS(Direct3D9::D3D9StreamTextureLoader);
