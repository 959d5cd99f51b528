/*
 * Turns a sound resource's id into a file path and has the sound manager create the sound in the
 * resource's slot. It all happens within one call, so the resource is either Loaded on return or
 * the failure has gone to Core::Error.
 */
#include "render/coreaudio/SoundLoader.h"

#include "foundation/core/Debug.h"
#include "io/AssignRegistry.h"
#include "io/MissingFile.h"
#include "platform/audio/DirectSound.h"
#include "render/coreaudio/CSoundManager.h"
#include "render/coreaudio/DirectSoundResource.h"
#include "render/coreaudio/DirectSoundServer.h"

CORVANE_IMPLEMENT_CLASS(SoundLoader, "SLDR", Resources::ResourceLoader);

SoundLoader::SoundLoader() = default;

SoundLoader::~SoundLoader() = default;

bool SoundLoader::OnLoadRequested() {
    DirectSoundResource* resource = static_cast<DirectSoundResource*>(GetResource().Get());
    const Util::String& id = resource->GetResourceId();
    DirectSoundServer* server = DirectSoundServer::Instance();
    CSoundManager* manager = server != nullptr ? server->GetSoundManager().Get() : nullptr;
    // DirectSound accepts volume changes only on buffers created with CTRLVOLUME; LOCDEFER leaves
    // the choice of hardware or software mixing until the buffer is played.
    const uint32_t flags = Platform::Audio::DSBCAPS_LOCDEFER | Platform::Audio::DSBCAPS_CTRLVOLUME;
    Util::String path = IO::AssignRegistry::Instance()->ResolveAssignsInString(id);
    path.Append(".ogg");
    Core::Printf("SoundLoader::OnLoadRequested(): ResourceId '%s' resolved to '%s'\n", id.AsCharPtr(),
                 path.AsCharPtr());
    // Without a server or manager nothing is created, and the fixed error code leads into the same
    // failure branch, with "no sound device" as its reason.
    const Platform::Audio::Result result =
        manager != nullptr
            ? manager->Create(resource->GetSoundSlot(), path, flags, Platform::Audio::GUID_NULL,
                              static_cast<uint32_t>(resource->GetVoiceCount()))
            : Platform::Audio::CO_E_NOTINITIALIZED;
    if (Platform::Audio::Failed(result)) {
        // The id alone does not say which file of the install is at fault.
        const Util::String reason = manager != nullptr ? manager->GetLastFailure() : Util::String("no sound device");
        Core::Error("TirrelAudio::SoundLoader::OnLoadRequested('%s') failed! (%s: %s)", id.AsCharPtr(),
                    IO::DescribeFilePlace(IO::URI(path)).AsCharPtr(), reason.AsCharPtr());
    }
    // Reached only when the sound was created, since Core::Error ends the process.
    SetState(Resources::Resource::Loaded);
    return true;
}

void SoundLoader::OnLoadCancelled() {}
