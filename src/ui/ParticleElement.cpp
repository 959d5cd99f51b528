/*
 * Plays a particle effect by handing records to UIRenderer and, for a one-shot effect, learns of
 * its end through a message sent to the graphics side. Setters and the animator mark the element
 * dirty, Render sends the record and sets _started, and later Updates send the message once and
 * then poll it. Record and message must carry the same element id, so code that changes the id
 * updates the message too.
 */
#include "ui/ParticleElement.h"

#include "foundation/core/Debug.h"
#include "graphics/GraphicsInterface.h"
#include "io/XmlReader.h"
#include "ui/ParticleFinished.h"
#include "ui/UIAnimator.h"
#include "ui/UIElementFactory.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

CORVANE_IMPLEMENT_CLASS(ParticleElement, "UIPE", Element);

namespace {
[[maybe_unused]] const bool particleElementEnteredInRegistry = (ParticleElement::RegisterWithElementFactory(), true);
}

ParticleElement::ParticleElement() {
    _particle = true;
    _ignoreInput = true;
    // Without a UI manager _hasId stays false, and Open takes the id later.
    if (UIManager* manager = UIManager::Instance()) {
        _elementId = static_cast<uint32_t>(manager->NewElementId());
        _hasId = true;
    }
    _finishedMessage = CoreUI::ParticleFinished::Create();
    _finishedMessage->SetFinished(false);
    _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
}

ParticleElement::~ParticleElement() = default;

void ParticleElement::RegisterWithElementFactory() {
    UIElementFactory::Instance()->Register(&ParticleElement::RTTI, "ParticleElement");
}

void ParticleElement::SetEffect(const Util::String& name) {
    // SetEffect("smoke") stores "smoke/smoke", which is also what GetEffectName returns.
    _effectName = name;
    _effectName.Append("/");
    _effectName.Append(name);
    _renderDirty = true;
}

void ParticleElement::SetFixedElementId(uint32_t id) {
    // Only an id drawn from the manager is freed, and it must go before the base call puts the
    // fixed one in its place.
    if (_hasId && !_fixedId) {
        // The id taken at construction is used by nothing else.
        if (UIManager* manager = UIManager::Instance()) {
            manager->FreeElementId(static_cast<int>(_elementId));
        }
    }
    Element::SetFixedElementId(id);
    _hasId = true;
    _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
}

void ParticleElement::SetLoop(bool loop) {
    _loop = loop;
    _renderDirty = true;
}

void ParticleElement::SetPositionMode(bool positionMode) {
    _positionMode = positionMode;
    _renderDirty = true;
}

void ParticleElement::ParseAttributes(const Ptr<IO::XmlReader>& reader) {
    Element::ParseAttributes(reader);
    // The base reads "ignoreInput"; the mouse never hits a particle element.
    _ignoreInput = true;
    SetEffect(reader->GetString("ptc"));
    _loop = reader->HasAttr("loop") ? reader->GetBool("loop") : true;
    _renderDirty = true;
}

void ParticleElement::Open() {
    if (!_hasId) {
        // Made before the UI manager existed: the id comes now, once.
        Element::Open();
        _hasId = true;
        _finishedMessage->SetElementId(static_cast<int32_t>(_elementId));
        return;
    }
    // With an id in hand the base Open is skipped, so no second id is drawn.
    _opened = true;
}

void ParticleElement::Update() {
    if (IsVisible()) {
        if (_animator) {
            // This reference keeps the animator readable for its last position even if the step
            // clears _animator.
            const Ptr<UIAnimator> animator = _animator;
            const bool running = AdvanceAnimator();
            if (animator->IsMoving()) {
                SetPosition(animator->GetPosition());
            }
            _renderDirty = true;
            if (!running) {
                _animator = nullptr;
            }
        }
        for (int i = 0; i < _children.Size(); ++i) {
            _children[i]->Update();
        }
    }
    // Nothing is awaited before the first Render, and a looping effect has no end to report. This
    // part runs for hidden elements too, so a one-shot effect can complete out of sight.
    if (!_started || _finished || _loop) {
        return;
    }
    if (!_notificationSent) {
        if (Graphics::GraphicsInterface* graphics = Graphics::GraphicsInterface::Instance()) {
            graphics->Send(_finishedMessage.Cast<Messaging::Message>());
        }
        _notificationSent = true;
    } else if (_finishedMessage->Handled() && _finishedMessage->GetFinished()) {
        _completed = true;
        _finished = true;
    }
}

void ParticleElement::Render() {
    if (_finished || !_renderDirty) {
        return;
    }
    const Math::float4 emitterPosition(_rect.left, _rect.top, 0.0f, 1.0f);
    if (UIRenderer* renderer = UIRenderer::Instance()) {
        renderer->UpdateElement(_elementId, RenderLayer(), emitterPosition, _color, _effectName, _loop, _positionMode,
                                _particleImage);
    }
    _started = true;
    _renderDirty = false;
}
