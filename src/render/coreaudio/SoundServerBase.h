#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

#include <cstdint>

class SoundResource;

// What every sound server has: four categories with a volume, a reference
// volume and a muted flag each, the table of loaded sounds by resource id, and
// the frame bracket. Volumes are DirectSound volumes in hundredths of a
// decibel, never clamped here. A per-thread singleton of the audio thread.
class SoundServerBase : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(SoundServerBase);
    CORVANE_DECLARE_SINGLETON(SoundServerBase)

public:
    enum Category : int32_t {
        Effect = 0,
        Music = 1,
        Speech = 2,
        Ambient = 3,
        NumCategories = 4,
    };
    using SoundTable = Util::Dictionary<Util::String, Ptr<SoundResource>>;

    SoundServerBase();

    virtual bool Open();
    virtual void Close();
    // Stops every playing sound; they stay in the table.
    virtual void StopAllPlaying();
    virtual bool BeginFrame(double time);
    virtual bool IsInFrame() const { return _inFrame; }
    virtual void PlaySound(const Ptr<SoundResource>& sound);
    virtual void UpdateSound(const Ptr<SoundResource>& sound);
    virtual void StopSound(const Ptr<SoundResource>& sound);
    virtual void EndFrame();
    virtual void UpdateAllPlaying();
    virtual Ptr<SoundResource> GetSoundByName(const Util::String& name);
    // Stops and forgets every playing sound except music.
    virtual void StopAllSounds();

    bool IsOpen() const { return _isOpen; }
    double GetFrameTime() const { return _frameTime; }
    bool HasNoDevice() const { return _noDevice; }
    float GetCategoryVolume(int32_t category) const { return _categoryVolume[category]; }
    float GetReferenceVolume(int32_t category) const { return _referenceVolume[category]; }
    bool IsCategoryMuted(int32_t category) const { return _categoryMuted[category]; }
    const SoundTable& GetSounds() const { return _sounds; }

protected:
    ~SoundServerBase() override;

    bool _isOpen = false;
    bool _inFrame = false;
    float _categoryVolume[NumCategories] = {0, 0, 0, 0};
    double _frameTime = 0.0;
    bool _noDevice = false;
    float _referenceVolume[NumCategories] = {0, 0, 0, 0};
    bool _categoryMuted[NumCategories] = {false, false, false, false};
    SoundTable _sounds;
};

CORVANE_REGISTER_CLASS(SoundServerBase);
