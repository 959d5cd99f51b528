#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "ui/Element.h"

// A grid of cell elements under a wave clock. Nothing in the game gives it
// cells, so it is kept inert: it runs its clock and draws nothing. Layouts
// cannot name it.
class DistortionMesh : public Element {
    CORVANE_DECLARE_CLASS(DistortionMesh);

public:
    DistortionMesh();

    void Open() override;
    // Advances the wave clock by the game time; it restarts once it reaches
    // the period.
    void Update() override;
    // Passed on to every cell.
    void Render() override;
    void RemoveFromRenderer() override;

    float GetWaveTime() const { return _waveTime; }
    float GetWavePeriod() const { return _wavePeriod; }
    void SetWavePeriod(float seconds) { _wavePeriod = seconds; }
    const Util::Array<Ptr<Element>>& GetCells() const { return _cells; }

protected:
    ~DistortionMesh() override;

private:
    Util::Array<Ptr<Element>> _cells;
    Util::Array<Math::float2> _offsets;
    int _rows = 0;
    int _columns = 0;
    float _cellHeight = 0.0f;
    float _cellWidth = 0.0f;
    float _wavePeriod = 1.0f;
    float _waveTime = 0.0f;
    int _layoutMode = 0;
};

CORVANE_REGISTER_CLASS(DistortionMesh);
