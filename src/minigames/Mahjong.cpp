/*
 * Turns clicks on card entities into a matching game whose outcome is settled on later frames.
 * CardClicked opens a first card, then a second, and marks a match or a mismatch as pending while
 * _busy shuts out further card clicks. OnFrame counts the delay and hands over to RemovePair or
 * CloseCards, which both empty _firstCard, the sign that no card is open. Cards and pictograms are
 * reached by entity name, number plus suffix, so the open cards are remembered as number strings.
 * OnLoaded has to fill _pairs before two cards can be judged.
 */
#include "minigames/Mahjong.h"

#include "db/Reader.h"
#include "foundation/math/matrix44.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/ConfigManager.h"
#include "managers/GameMessages.h"
#include "script/SetHidden.h"
#include "script/SetVisible.h"
#include "w2d/W2DGraphicsFeatureUnit.h"
#include "w2d/W2DParticleEntity.h"
#include "w2d/W2DStage.h"

CORVANE_IMPLEMENT_CLASS(Mahjong, "MAHJ", MiniGame);

namespace {
// Each of the numbers 1 to 25 but 13 in exactly one pair; the pictures of a
// pair differ, so the numbers are what match.
constexpr const char* kPairsTable[][2] = {
    {"22", "4"},  {"3", "15"},  {"14", "2"},  {"1", "5"},  {"21", "18"}, {"17", "20"},
    {"16", "25"}, {"12", "19"}, {"11", "9"},  {"8", "24"}, {"7", "10"},  {"23", "6"},
};
} // namespace

// The stage may not be found yet; Stage() looks again on use. The effect made here is not
// attached, and ShowClickEffect puts a new one in its place.
Mahjong::Mahjong() {
    _stage = W2DGraphicsFeatureUnit::FindWorldStage();
    _clickEffect = W2D::W2DParticleEntity::Create();
}

Mahjong::~Mahjong() = default;

// "22normal" gives "22"; a name without the suffix comes back whole.
Util::String Mahjong::NumberOf(const Util::String& cardName) {
    const int at = cardName.FindStringIndex(kCardSuffix, 0);
    return at == -1 ? cardName : cardName.ExtractRange(0, at);
}

// The table holds a pair in one order only, so both directions are tried. For ("4", "22") the
// number "4" is no key, but "22" is one and leads to "4". A first number that is a key can be
// answered at once, because it stands in no other pair.
bool Mahjong::IsPair(const Util::String& first, const Util::String& second) const {
    const int index = _pairs.FindIndex(first);
    if (index != -1) {
        return _pairs.ValueAtIndex(index) == second;
    }
    const int reverse = _pairs.FindIndex(second);
    return reverse != -1 && _pairs.ValueAtIndex(reverse) == first;
}

void Mahjong::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        for (const Util::Guid& card : GuidsFromString(reader->GetString(Attr::Items))) {
            _cards.Append(card);
        }
    }
}

void Mahjong::OnLoaded() {
    // Emptied first, so that loading again does not add the same keys twice.
    _pairs.Clear();
    for (const auto& pair : kPairsTable) {
        _pairs.Add(Util::String(pair[0]), Util::String(pair[1]));
    }
    InitCards();
}

void Mahjong::Start() {
    _state = Running;
}

void Mahjong::OnEnter() {
    InitCards();
}

Ptr<Game::Entity> Mahjong::EntityNamed(const Util::String& name) {
    // A level without the entity is broken: the lookup's fatal message says which.
    return EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), true);
}

void Mahjong::SetEntityShown(const Ptr<Game::Entity>& entity, bool shown) {
    const Util::Guid& guid = entity->GetGuid(Attr::Guid);
    if (shown) {
        Ptr<Actions::SetVisible> show = Actions::SetVisible::Create();
        show->SetEntityGuid(guid);
        entity->GetDispatcher()->HandleMessage(show.Cast<Messaging::Message>());
    } else {
        Ptr<Actions::SetHidden> hide = Actions::SetHidden::Create();
        hide->SetEntityGuid(guid);
        entity->GetDispatcher()->HandleMessage(hide.Cast<Messaging::Message>());
    }
}

void Mahjong::SetEntityEnabled(const Ptr<Game::Entity>& entity, bool enabled) {
    W2DGameFeature::PropertyCalls::SendSetEnable(entity, entity->GetGuid(Attr::Guid), enabled);
}

void Mahjong::ShowPictogram(const Util::String& number, bool shown) {
    SetEntityShown(EntityNamed(number + kPictogramSuffix), shown);
}

void Mahjong::EnableCard(const Util::String& number, bool enabled) {
    SetEntityEnabled(EntityNamed(number + kCardSuffix), enabled);
}

void Mahjong::PlaySound(const char* name) {
    W2DGameFeature::PropertyCalls::PlayEffect(Util::String(name));
}

void Mahjong::InitCards() {
    for (const Util::Guid& card : _cards) {
        const Ptr<Game::Entity> entity =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, card), true);
        const Util::String name = entity->GetString(Attr::Name);
        // Only a name with the suffix has a pictogram to turn down. Any other listed entity is
        // merely enabled, since looking up a pictogram that does not exist would be fatal.
        if (name.FindStringIndex(kCardSuffix, 0) != -1) {
            SetEntityShown(entity, true);
            SetEntityEnabled(entity, true);
            ShowPictogram(NumberOf(name), false);
        }
        SetEntityEnabled(entity, true);
    }
    _matchedPairs = 0;
    // A pair waiting for its delay is still resolved; a single open card was
    // turned down with the rest and would otherwise never open again.
    if (!_busy && !_firstCard.IsEmpty()) {
        // The effect has to go while _clickEffectShown is still true; RemoveClickEffect does
        // nothing once the flag is down.
        RemoveClickEffect();
        _clickEffectShown = false;
        _firstCard = Util::String();
    }
}

void Mahjong::CardClicked(const Util::Guid& card) {
    const Ptr<Game::Entity> entity =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, card), true);
    const Util::String number = NumberOf(entity->GetString(Attr::Name));
    // Without this test the open card would be compared with itself and count as a mismatch.
    if (number == _firstCard) {
        return;
    }
    // A first card sets no pending flag, so OnFrame leaves it open until a second card is clicked
    // or InitCards turns it down.
    if (_firstCard.IsEmpty()) {
        PlaySound("card");
        _firstCard = number;
        ShowClickEffect(_firstCard);
        _clickEffectShown = true;
        ShowPictogram(_firstCard, true);
        EnableCard(_firstCard, false);
        return;
    }
    _secondCard = number;
    ShowPictogram(_secondCard, true);
    EnableCard(_secondCard, false);
    if (IsPair(_firstCard, _secondCard)) {
        PlaySound("card_right");
        _matchPending = true;
        // This moves the single click effect from the first card to the second. The found effects
        // are entities of their own, one on each card.
        ShowClickEffect(_secondCard);
        ShowFoundEffect(_firstCard);
        ShowFoundEffect(_secondCard);
    } else {
        PlaySound("card");
        _mismatchPending = true;
        ShowClickEffect(_secondCard);
    }
    // From here HandleMessage drops card clicks until DelayPassed lifts the lock, so neither
    // number changes before the two cards are resolved.
    _busy = true;
    _timer = 0.0f;
}

bool Mahjong::DelayPassed() {
    _timer += W2DGameFeature::PropertyCalls::FrameTimeSec();
    if (_timer <= kResolveDelaySec) {
        return false;
    }
    _timer = 0.0f;
    _busy = false;
    return true;
}

void Mahjong::OnFrame() {
    if (_mismatchPending) {
        if (DelayPassed()) {
            _mismatchPending = false;
            CloseCards();
        }
    } else if (_matchPending) {
        if (DelayPassed()) {
            _matchPending = false;
            RemovePair();
        }
    }
}

// Only _firstCard is emptied, as CardClicked tells by it whether a card is open; _secondCard is
// set anew before it is used there.
void Mahjong::CloseCards() {
    ShowPictogram(_firstCard, false);
    EnableCard(_firstCard, true);
    ShowPictogram(_secondCard, false);
    EnableCard(_secondCard, true);
    RemoveClickEffect();
    _clickEffectShown = false;
    _firstCard = Util::String();
}

void Mahjong::RemovePair() {
    ShowPictogram(_firstCard, false);
    ShowPictogram(_secondCard, false);
    for (const Util::String* number : {&_firstCard, &_secondCard}) {
        const Ptr<Game::Entity> card = EntityNamed(*number + kCardSuffix);
        SetEntityEnabled(card, false);
        SetEntityShown(card, false);
    }
    RemoveClickEffect();
    _clickEffectShown = false;
    _firstCard = Util::String();
    // Counted before the test, so the twelfth pair finishes the game in the same frame.
    _matchedPairs++;
    if (IsWon()) {
        Finish();
    }
}

void Mahjong::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        // The lock holds back clicks only; a skip still finishes the game while two cards wait.
        if (_busy) {
            return;
        }
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        if (_cards.FindIndex(clicked) != -1) {
            CardClicked(clicked);
        }
    } else if (message->CheckId(W2DGameFeature::SkipClicked::MessageId)) {
        Finish();
    }
}

void Mahjong::Stop() {
    // Must come before the pointer is dropped, because the stage to remove the effect from is
    // asked of the effect itself.
    RemoveClickEffect();
    _clickEffect = nullptr;
    _stage = nullptr;
}

void Mahjong::Finish() {
    // Shown here and not in RemovePair, so a skipped game ends with the picture too.
    ShowPictogram(kFinalNumber, true);
    MiniGame::Finish();
}

// Can still return null when no world stage is found, so callers check it before attaching.
const Ptr<W2D::W2DStage>& Mahjong::Stage() {
    if (!_stage.IsValid()) {
        _stage = W2DGraphicsFeatureUnit::FindWorldStage();
    }
    return _stage;
}

void Mahjong::RemoveClickEffect() {
    // After a stop the effect is null, and without a stage it was never attached; neither case may
    // reach GetStage().
    if (_clickEffectShown && _clickEffect.IsValid() && _clickEffect->IsAttached()) {
        _clickEffect->GetStage()->RemoveEntity(_clickEffect.Cast<W2D::W2DEntity>());
    }
}

void Mahjong::ShowClickEffect(const Util::String& number) {
    // The old effect is taken off first, since the next line overwrites the only pointer through
    // which it can be removed.
    RemoveClickEffect();
    _clickEffect = MakeCardEffect(number, false);
    if (const Ptr<W2D::W2DStage>& stage = Stage(); stage.IsValid()) {
        stage->AttachEntity(_clickEffect.Cast<W2D::W2DEntity>());
    }
}

void Mahjong::ShowFoundEffect(const Util::String& number) {
    // No member keeps this effect, so RemoveClickEffect cannot take it off; it is made with repeat
    // off.
    const Ptr<W2D::W2DParticleEntity> effect = MakeCardEffect(number, true);
    if (const Ptr<W2D::W2DStage>& stage = Stage(); stage.IsValid()) {
        stage->AttachEntity(effect.Cast<W2D::W2DEntity>());
    }
}

// An entry in the configuration under this game's _name goes before the built-in effect name.
Util::String Mahjong::EffectName(const char* key, const char* fallback) const {
    if (ConfigManager::HasInstance() && ConfigManager::Instance()->HasAttr(_name, key)) {
        return ConfigManager::Instance()->GetString(_name, key);
    }
    return Util::String(fallback);
}

Ptr<W2D::W2DParticleEntity> Mahjong::MakeCardEffect(const Util::String& number, bool found) const {
    Ptr<W2D::W2DParticleEntity> effect = W2D::W2DParticleEntity::Create();
    const Ptr<Game::Entity> pictogram = EntityNamed(number + kPictogramSuffix);
    const Math::float4 size =
        pictogram->HasAttr(Attr::NormalSize) ? pictogram->GetFloat4(Attr::NormalSize) : Math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    Math::matrix44 transform =
        pictogram->HasAttr(Attr::Transform) ? pictogram->GetMatrix44(Attr::Transform) : Math::matrix44::identity();
    const Math::float4 at = transform.row(3);
    // Row 3 holds the translation. Half the size is added to move the effect from the pictogram's
    // origin to its middle: origin (100, 200) with size 80 by 60 gives (140, 230). Without a
    // NormalSize the effect stays at the origin.
    transform.row(3) = Math::float4(at.x() + size.x() / 2.0f, at.y() + size.y() / 2.0f, at.z(), at.w());
    effect->SetTransform(transform);
    effect->repeat = !found;
    effect->changed = true;
    effect->SetParticleName(found ? EffectName(kFoundEffectKey, kDefaultFoundEffect)
                                  : EffectName(kClickEffectKey, kDefaultClickEffect));
    return effect;
}
