#include "minigames/Lock.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "platform/RuntimeRandom.h"
#include "render/Resource.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/UIRenderer.h"
#include "ui/Window.h"
#include "views/BasePlayScreenView.h"
#include "w2d/PeepingManagerBase.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <cstdlib>

CORVANE_IMPLEMENT_CLASS(Lock, "LOCK", MiniGame);

namespace {
constexpr const char* kSeparator = ";";
constexpr char kFence = ' ';
// The bar's buttons that would leave the lock or lay items over it.
constexpr const char* kLockedButtons[] = {"inventory", "parts", "task"};
constexpr const char* kHiddenButtons[] = {"inventory", "parts"};
} // namespace

Lock::Lock() = default;

Lock::~Lock() = default;

int32_t Lock::StartRotationOf(int32_t draw) {
    const float r = static_cast<float>(draw) / static_cast<float>(Platform::RuntimeRandom::kMax);
    return 1 + static_cast<int32_t>(r * 2.0f);
}

int32_t Lock::WrapRotation(int64_t rotation) {
    return static_cast<int32_t>(((rotation % kTurns) + kTurns) % kTurns);
}

void Lock::SetupFromRow(const Ptr<Db::Reader>& reader) {
    _guid = reader->GetGuid(Attr::Guid);
    _name = reader->GetString(Attr::Name);
    _state = StateFromString(reader->GetString(Attr::GameStatus));
    // A world written before the games kept items has neither column: a lock without parts.
    _items = reader->HasAttr(Attr::Items) ? GuidsFromString(reader->GetString(Attr::Items)) : Util::Array<Util::Guid>();
    _level = reader->GetString(Attr::GameLevel);
    _rotations.Clear();
    const Util::String saved = reader->HasAttr(Attr::ItemsState) ? reader->GetString(Attr::ItemsState) : Util::String();
    if (!saved.IsEmpty()) {
        ParseRotations(saved);
    } else {
        for (const Util::Guid& item : _items) {
            // A part listed twice turns as one.
            if (!_rotations.Contains(item)) {
                _rotations.Add(item, StartRotationOf(Platform::RuntimeRandom::Next()));
            }
        }
    }
    _loaded = true;
}

void Lock::ParseRotations(const Util::String& text) {
    const Util::Array<Util::String> tokens = text.Tokenize(kSeparator, kFence);
    for (int i = 0; i + 1 < tokens.Size(); i += 2) {
        const Util::Guid part = Util::Guid::FromStringStatic(tokens[i]);
        // A nil Guid names no part; a part saved twice keeps its first rotation.
        if (!part.IsValid() || _rotations.Contains(part)) {
            continue;
        }
        // Read as wide as the text allows: a huge number still wraps by its value.
        _rotations.Add(part, WrapRotation(std::strtoll(tokens[i + 1].AsCharPtr(), nullptr, 10)));
    }
}

Util::String Lock::RotationsToString() const {
    Util::String text;
    for (int i = 0; i < _rotations.Size(); i++) {
        if (i > 0) {
            text.Append(kSeparator);
        }
        text.Append(_rotations.KeyAtIndex(i).AsString());
        text.Append(kSeparator);
        text.Append(Util::String::FromInt(_rotations.ValueAtIndex(i)));
    }
    return text;
}

Ptr<Window> Lock::FindButtonsWindow() {
    if (!BasePlayScreenView::HasInstance()) {
        return Ptr<Window>();
    }
    return BasePlayScreenView::Instance()->FindWindow(kButtonsWindow);
}

void Lock::ShowPlayScreenElements(bool shown) {
    if (BasePlayScreenView::HasInstance()) {
        BasePlayScreenView::Instance()->SetScreenElementsVisible(shown);
    }
}

void Lock::CreatePartElement(const Util::Guid& part) {
    const Ptr<Game::Entity> entity =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, part), true);
    const Util::String modelName = entity->GetString(Attr::W2DGraphics);

    Ptr<Element> element = Element::Create();
    element->SetName(entity->GetString(Attr::Name));
    element->SetColor(Math::float4(1.0f, 1.0f, 1.0f, 1.0f));
    Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
    // The loader refuses a name that would leave the model folder; such a
    // part, or one whose model cannot be read, is an element of size 0.
    model->SetResourceId(Util::String("wmdl:") + modelName + ".wmdl");
    model->SetLoader(W2D::W2DModelLoader::Create());
    model->SetAsyncEnabled(false);
    if (!modelName.IsEmpty() && model->Load() == Resources::Resource::Loaded && model->GetPoints().Size() >= 4 &&
        model->GetUVs().Size() >= 3) {
        const Util::String& texture = model->GetTextureName();
        if (UIRenderer* renderer = UIRenderer::Instance()) {
            renderer->LoadTexture(texture, false);
        }
        const Util::FixedArray<Math::float4>& points = model->GetPoints();
        const Util::FixedArray<Math::float2>& uvs = model->GetUVs();
        const Math::float2 size(points[1].x() - points[0].x(), points[3].y() - points[0].y());
        const Math::float2& at = model->GetPosition();
        const Math::float2 centre = (at.x() >= 0.0f && at.y() >= 0.0f)
                                        ? Math::float2(at.x() + size.x() / 2.0f, at.y() + size.y() / 2.0f)
                                        : Math::float2(0.0f, 0.0f);
        element->SetTextureName(texture);
        element->SetUVRect(Math::float4(uvs[0].x(), uvs[0].y(), uvs[2].x(), uvs[2].y()));
        element->SetSize(size);
        element->SetPosition(centre);
    } else {
        element->SetSize(Math::float2(0.0f, 0.0f));
    }
    element->SetLayer(kPartLayer);
    element->SetRenderDirty();
    element->SetIgnoreInput(true);
    element->SetPickable(false);
    model->SetLoader(nullptr);
    model->Unload();

    if (_partElements.Contains(part)) {
        return;
    }
    _partElements.Add(part, element);
    const Ptr<Window> window = FindButtonsWindow();
    if (window.IsValid() && window->GetRootCanvas().IsValid()) {
        const Ptr<Element> root = window->GetRootCanvas().Cast<Element>();
        if (!root->HasChild(element)) {
            root->AttachChild(element);
        }
    }
}

void Lock::SetPartRotation(const Util::Guid& part, int32_t quarterTurns) {
    const int index = _partElements.FindIndex(part);
    if (index != -1) {
        _partElements.ValueAtIndex(index)->SetAngle(static_cast<float>(quarterTurns) * kQuarterTurnDegrees);
    }
}

bool Lock::IsSolved() const {
    for (int i = 0; i < _rotations.Size(); i++) {
        if (_rotations.ValueAtIndex(i) != 0) {
            return false;
        }
    }
    return true;
}

void Lock::ShowParts() {
    for (int i = 0; i < _rotations.Size(); i++) {
        const Util::Guid& part = _rotations.KeyAtIndex(i);
        if (!_partElements.Contains(part)) {
            CreatePartElement(part);
        }
        // The parts stand among the bar's elements, which the reduced play
        // screen hides: a lock entered after its start would be played blind.
        const Ptr<Element>& element = _partElements[part];
        element->SetVisible(true);
        element->SetEnabled(true);
        SetPartRotation(part, _rotations.ValueAtIndex(i));
        EnablePartEntity(part, true);
    }
}

void Lock::EnablePartEntity(const Util::Guid& part, bool enabled) {
    // The part's entity takes the clicks under its drawn copy; it stands
    // hidden in the scene, where it must not take a click meant for what
    // lies under it while the lock is not shown.
    if (!EntityManager::HasInstance()) {
        return;
    }
    const Ptr<Game::Entity> entity =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, part), false);
    if (entity.IsValid() && entity->HasAttr(Attr::W2DEnabled)) {
        entity->SetBool(Attr::W2DEnabled, enabled);
    }
}

void Lock::RemoveParts() {
    const Ptr<Window> window = FindButtonsWindow();
    const Ptr<Element> root =
        window.IsValid() && window->GetRootCanvas().IsValid() ? window->GetRootCanvas().Cast<Element>() : Ptr<Element>();
    for (int i = 0; i < _partElements.Size(); i++) {
        const Ptr<Element>& element = _partElements.ValueAtIndex(i);
        if (root.IsValid() && root->HasChild(element)) {
            root->RemoveChild(element);
        }
        EnablePartEntity(_partElements.KeyAtIndex(i), false);
    }
    _partElements.Clear();
}

void Lock::SetPlayScreenMode(bool on) {
    if (BasePlayScreenView::HasInstance()) {
        BasePlayScreenView::Instance()->ShowLights(on, on);
    }
    if (PeepingManagerBase::HasInstance()) {
        PeepingManagerBase::Instance()->SetScrollLocked(!on);
    }
    const Ptr<Window> window = FindButtonsWindow();
    if (!window.IsValid() || !window->GetRootCanvas().IsValid()) {
        return;
    }
    for (const char* name : kLockedButtons) {
        if (const Ptr<Element> button = window->GetRootCanvas()->FindChild(name); button.IsValid()) {
            button->SetEnabled(on);
        }
    }
    for (const char* name : kHiddenButtons) {
        if (const Ptr<Element> button = window->GetRootCanvas()->FindChild(name); button.IsValid()) {
            button->SetVisible(on);
        }
    }
}

void Lock::Start() {
    ShowPlayScreenElements(false);
    SetPlayScreenMode(false);
    _state = Running;
    ShowParts();
}

void Lock::OnEnter() {
    MiniGame::OnEnter();
    // Hiding the current interface would hide the play screen's "buttons"
    // window with the parts on it; the reduced play screen is enough.
    ShowPlayScreenElements(false);
    ShowParts();
    SetPlayScreenMode(false);
}

void Lock::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        const int index = _rotations.FindIndex(clicked);
        if (index != -1) {
            const int32_t turned = _rotations.ValueAtIndex(index) + 1;
            _rotations.ValueAtIndex(index) = turned == kTurns ? 0 : turned;
            // Back at 0 the part is drawn at 360 degrees: no jump back a full turn.
            SetPartRotation(clicked, turned);
        }
        if (IsSolved()) {
            Finish();
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void Lock::Finish() {
    // The base's finish also marks the game for the next save, which writes
    // "completed": the won lock stays won after a restart.
    MiniGame::Finish();
    RemoveParts();
    ShowPlayScreenElements(true);
    SetPlayScreenMode(true);
}

void Lock::Complete() {
    _state = Completed;
    SetPlayScreenMode(true);
    Finish();
}

void Lock::Save() {
    const Util::String rotations = RotationsToString();
    WriteRow(&rotations);
    // A won lock is written at every later save, on any level: its parts
    // are long gone and the play screen is another game's or the player's.
    if (_state == Completed) {
        return;
    }
    RemoveParts();
    ShowPlayScreenElements(true);
    SetPlayScreenMode(true);
}

void Lock::OnLeave() {
    MiniGame::OnLeave();
    RemoveParts();
    ShowPlayScreenElements(true);
    SetPlayScreenMode(true);
}
