#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"
#include "render/RenderBatch.h"

#include <cstdint>

namespace Resources {
class ManagedTexture;
}

// The branding pictures shown full screen one after another when the program
// starts, until the game's first screen has sent records. The UI renderer
// creates it, advances it and lets it write the picture into its buffer, so
// it lives beside the renderer. Main thread only.
class Startup : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(Startup);
    CORVANE_DECLARE_SINGLETON(Startup)

public:
    static constexpr double kFolderScreenTimeSec = 3.0;

    Startup();

    // The folder "root:branding" when it exists, else the list "export:" +
    // fileName. Without any picture the sequence ends at once.
    void LoadBrandingList(const Util::String& fileName);
    // Advances the sequence to the frame time; it ends after the last picture
    // once the draw list holds records.
    void Update(double timeSec);
    // Appends the current picture's quad and batch to a mapped buffer after
    // numVertices, over the area (left, top, right, bottom in clip space)
    // where the screen shows the 1024 x 768 picture; false when there is no
    // picture yet or no room.
    bool Write(float* vertices, Util::Array<CoreUI::RenderBatch>& batches, uint32_t& numVertices, uint32_t capacity,
               const Math::float4& area);
    // Gives the pictures back to the resource manager.
    void Discard();

    bool IsActive() const { return _active; }
    int GetCurrentIndex() const { return _currentIndex; }
    // By display time, ascending; equal times in the order they were added.
    const Util::Dictionary<double, Ptr<Resources::ManagedTexture>>& GetScreens() const { return _screens; }

protected:
    ~Startup() override;

private:
    void AddScreen(const Util::String& resourceId, double timeSec);
    // False when "root:branding" is no folder.
    bool LoadBrandingFolder();
    void LoadListFile(const Util::String& fileName);

    bool _active = false;
    Util::Dictionary<double, Ptr<Resources::ManagedTexture>> _screens;
    int _currentIndex = -1;
    double _screenStartTime = 0.0;
};

CORVANE_REGISTER_CLASS(Startup);
