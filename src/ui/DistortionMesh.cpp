/*
 * Runs a wave clock that wraps at its period and passes rendering and removal to the cells, never
 * to the base's quad.
 */
#include "ui/DistortionMesh.h"

#include "ui/UISeams.h"

CORVANE_IMPLEMENT_CLASS(DistortionMesh, "DIME", Element);

DistortionMesh::DistortionMesh() = default;

DistortionMesh::~DistortionMesh() = default;

void DistortionMesh::Open() {
    Element::Open();
}

void DistortionMesh::Update() {
    _waveTime += static_cast<float>(UI::FrameTime());
    if (_waveTime > _wavePeriod) {
        _waveTime = _wavePeriod;
    }
    // The cell grid would be displaced here; it is always empty.
    if (_waveTime >= _wavePeriod) {
        // With a period of 1, a clock at 0.99 plus 0.03 restarts at 0, not at 0.02.
        _waveTime = 0.0f;
    }
}

void DistortionMesh::Render() {
    for (const Ptr<Element>& cell : _cells) {
        cell->Render();
    }
}

void DistortionMesh::RemoveFromRenderer() {
    for (const Ptr<Element>& cell : _cells) {
        cell->RemoveFromRenderer();
    }
}
