#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/core/RefCounted.h"
#include "foundation/core/Singleton.h"
#include "foundation/util/Array.h"
#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

namespace W2D {

class W2DEntity;
class W2DStage;

// The root of the 2D world: named stages, the current one (the first made),
// and every scene entity that stands on a stage. Ticked once a frame by the
// 2D graphics unit. The main thread's singleton.
class W2DServer : public Core::RefCounted {
    CORVANE_DECLARE_CLASS(W2D::W2DServer);
    CORVANE_DECLARE_SINGLETON(W2DServer)

public:
    W2DServer();

    // Also starts the frame count again.
    void Open();
    void Close();
    bool IsOpen() const { return _isOpen; }
    // The first stage made becomes current and stays current. A name in use
    // is a caller error (asserted).
    Ptr<W2DStage> CreateStage(const Util::String& name);
    // A stage this server does not hold is a caller error (asserted).
    void DiscardStage(const Ptr<W2DStage>& stage);
    void DiscardAllStages();
    // Every stage updates, then the current one renders.
    void OnFrame();
    void RegisterEntity(const Ptr<W2DEntity>& entity);
    // An entity that is not registered is ignored.
    void UnregisterEntity(const Ptr<W2DEntity>& entity);

    const Ptr<W2DStage>& GetCurrentStage() const { return _currentStage; }
    // Null when no stage has the name.
    Ptr<W2DStage> FindStage(const Util::String& name) const;
    const Util::Array<Ptr<W2DStage>>& GetStages() const { return _stages; }
    const Util::Array<Ptr<W2DEntity>>& GetEntities() const { return _entities; }
    int GetFrameCount() const { return _frameCount; }

protected:
    ~W2DServer() override;

private:
    bool _isOpen = false;
    int _frameCount = 0;
    Util::Array<Ptr<W2DStage>> _stages;
    Util::Dictionary<Util::String, int> _stageIndex;
    Ptr<W2DStage> _currentStage;
    Util::Array<Ptr<W2DEntity>> _entities;
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DServer);
