/*
 * Expands one table of message descriptions into plain data classes derived from
 * Messaging::Message. The table takes two macros as parameters, so the same rows give the class
 * declarations here and, in GameMessages.cpp, the factory registration, message ids and
 * destructors, with the fields dropped. A new row therefore reaches both places without further
 * edits. CORVANE_GAME_MESSAGES has to stay defined after this header for that second expansion,
 * while the two helper macros are undefined again. Notes inside the table must be block comments,
 * because a line comment would swallow the rows joined to it by the trailing backslashes.
 */
#pragma once

#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/messaging/Message.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "foundation/util/String.h"

#include <cstdint>

// The game messages: the vocabulary through which script actions, interaction
// properties, views, panels, mini-games and the game managers reach one
// another. Each is plain data: a sender creates one (W2DGameFeature::X::Create,
// or the factory by "W2DGameFeature::X" or by its code), writes the public
// fields, hands it to a receiver's HandleMessage and may read the handled flag
// and the result fields afterwards. A receiver recognises a message by its id
// (CheckId(W2DGameFeature::X::MessageId)).
//
// All of them are declared from the one table below, so a class, its code,
// its fields and their defaults are written once. Every field starts defined:
// a field nobody gives a default to starts at zero, false, empty or nil.
// Callers define no message class of their own for these names or codes: a
// second registration of either is fatal at start-up.
//
// CORVANE_GAME_MESSAGES(MESSAGE, FIELD) calls
//   MESSAGE(Class, "CODE", FIELD(type, name, default...) ...)
// once per class, its fields in declaration order; an empty default is the
// type's zero or empty value.

namespace W2DGameFeature {
using GuidArray = Util::Array<Util::Guid>;
using StringArray = Util::Array<Util::String>;
} // namespace W2DGameFeature

// clang-format off
#define CORVANE_GAME_MESSAGES(MESSAGE, FIELD)                                               \
    /* Scene entities, items, inventory and hot spots */                                   \
    MESSAGE(SetEnabledMsg, "MSED",                                                          \
            FIELD(int32_t, value, 0)                                                        \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(ShowNinjaParticle, "SHNP", )                                                    \
    MESSAGE(DebugShow, "DESH",                                                              \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(SetPunish, "SPSP",                                                              \
            FIELD(bool, on, false))                                                         \
    MESSAGE(LightedItemEqualClicked, "LIEC",                                                \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(SetEmitterPositionMode, "SEPM",                                                 \
            FIELD(bool, mode, false))                                                       \
    MESSAGE(StartAddingItemToInventoryMsg, "MSII",                                          \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(Util::String, displayText, )                                              \
            FIELD(Util::String, name, )                                                     \
            FIELD(Util::String, graphics, )                                                 \
            FIELD(Util::String, picto, )                                                    \
            FIELD(Util::String, big, )                                                      \
            FIELD(Util::String, glow, )                                                     \
            FIELD(Math::float4, position, 0.0f, 0.0f, 0.0f, 0.0f)                           \
            FIELD(Math::float2, graphicsSize, 0.0f, 0.0f)                                   \
            FIELD(Math::float2, normalSize, 0.0f, 0.0f)                                     \
            FIELD(Math::float2, pictoSize, 0.0f, 0.0f)                                      \
            FIELD(Math::float2, glowSize, 0.0f, 0.0f)                                       \
            FIELD(Math::float2, bigSize, 0.0f, 0.0f)                                        \
            FIELD(Math::float2, glowOffset, 0.0f, 0.0f)                                     \
            FIELD(bool, setToMouse, false)                                                  \
            FIELD(bool, given, false)                                                       \
            FIELD(Util::String, clickMask, )                                                \
            FIELD(Util::String, kind, )                                                     \
            FIELD(int32_t, counter, 0)                                                      \
            FIELD(bool, restored, false)                                                    \
            FIELD(Util::String, hintMessage, ))                                             \
    MESSAGE(EndAddingItemToInventoryMsg, "MEII",                                            \
            FIELD(Util::Guid, guid, ))                                                      \
    MESSAGE(RemovingItemFromInventory, "MRMI",                                              \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(Util::String, displayText, ))                                             \
    MESSAGE(HotSpotFeeded, "MHSF",                                                          \
            FIELD(Util::Guid, hotSpot, )                                                    \
            FIELD(Util::Guid, item, )                                                       \
            FIELD(W2DGameFeature::GuidArray, items, )                                       \
            FIELD(bool, placedNow, true))                                                   \
    MESSAGE(WrongItemPlaced, "WIPL",                                                        \
            FIELD(Util::Guid, item, )                                                       \
            FIELD(bool, flag, false)                                                        \
            FIELD(Util::Guid, hotSpot, ))                                                   \
    MESSAGE(ConditionItemInInventory, "MCII", )                                             \
    MESSAGE(ConditionHotSpotFeeded, "MCHF", )                                               \
    MESSAGE(TriggerCompleted, "MTCD", )                                                     \
    MESSAGE(ItemFound, "MIFD",                                                              \
            FIELD(Util::Guid, guid, ))                                                      \
    /* Levels and mini-games */                                                            \
    MESSAGE(LevelStarted, "MLSD",                                                           \
            FIELD(Util::String, level, ))                                                   \
    MESSAGE(LevelStartedAtOnce, "MLSO",                                                     \
            FIELD(Util::String, level, ))                                                   \
    MESSAGE(MiniGameStarted, "MGST",                                                        \
            FIELD(Util::String, name, )                                                     \
            FIELD(int32_t, type, 0))                                                        \
    MESSAGE(MiniGameFinished, "MGFN",                                                       \
            FIELD(Util::String, name, )                                                     \
            FIELD(int32_t, type, 0))                                                        \
    MESSAGE(GiveItem, "MGVI",                                                               \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(bool, setToMouse, false))                                                 \
    MESSAGE(SetMovableState, "MSMS",                                                        \
            FIELD(Util::Guid, movable, )                                                    \
            FIELD(bool, state, false))                                                      \
    MESSAGE(ReturnItem, "REIT",                                                             \
            FIELD(Util::Guid, guid, ))                                                      \
    /* Cursors */                                                                          \
    MESSAGE(ChangeCursor, "CCUR",                                                           \
            FIELD(Util::String, kind, )                                                     \
            FIELD(bool, flag, false))                                                       \
    MESSAGE(SetCursor, "SETC",                                                              \
            FIELD(Util::String, type, )                                                     \
            FIELD(int32_t, offsetX, 0)                                                      \
            FIELD(int32_t, offsetY, 0)                                                      \
            FIELD(bool, visible, false))                                                    \
    /* Screens, panels and the play-screen buttons */                                      \
    MESSAGE(ScrollPressed, "SCPR", )                                                        \
    MESSAGE(Hint, "HINT",                                                                   \
            FIELD(bool, flag, false))                                                       \
    MESSAGE(SetMap, "MAPP",                                                                 \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(SetInterface, "SEIF",                                                           \
            FIELD(Util::String, interface, )                                                \
            FIELD(bool, visible, true)                                                      \
            FIELD(bool, ignoreInput, false))                                                \
    MESSAGE(SetEscapeWindow, "SEEW",                                                        \
            FIELD(bool, show, false))                                                       \
    MESSAGE(SetHint, "SETH",                                                                \
            FIELD(bool, visible, false)                                                     \
            FIELD(bool, enabled, false))                                                    \
    MESSAGE(SetInfo, "SET3",                                                                \
            FIELD(bool, visible, false))                                                    \
    MESSAGE(SetTask, "SETT",                                                                \
            FIELD(bool, visible, false)                                                     \
            FIELD(bool, enabled, false)                                                     \
            FIELD(bool, opened, false))                                                     \
    MESSAGE(SetSkip, "SHSP",                                                                \
            FIELD(bool, visible, false)                                                     \
            FIELD(bool, enabled, false)                                                     \
            FIELD(float, time, 60.0f)                                                       \
            FIELD(bool, reset, false))                                                      \
    MESSAGE(SetBack, "SBAC",                                                                \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(ShowMap, "SOMA",                                                                \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(SetInventory, "SETI",                                                           \
            FIELD(Util::String, inventory, )                                                \
            FIELD(bool, flag, false)                                                        \
            FIELD(bool, enabled, true))                                                     \
    MESSAGE(SkipClicked, "SKCD", )                                                          \
    MESSAGE(TaskClicked, "TSCD", )                                                          \
    MESSAGE(InfoClicked, "IKCD", )                                                          \
    /* Sound */                                                                            \
    MESSAGE(StartMusic, "SMUS",                                                             \
            FIELD(Util::String, sound, )                                                    \
            FIELD(Util::String, secondName, ))                                              \
    MESSAGE(StopMusic, "STOP", )                                                            \
    MESSAGE(StopEffect, "SPEF", )                                                           \
    MESSAGE(PauseSound, "PSOU",                                                             \
            FIELD(bool, resume, false)                                                      \
            FIELD(Util::String, type, ))                                                    \
    MESSAGE(StopAmbient, "SAMI", )                                                          \
    MESSAGE(StartEffect, "SEFF",                                                            \
            FIELD(Util::String, sound, )                                                    \
            FIELD(bool, flag, false))                                                       \
    MESSAGE(StartAmbient, "SEAM",                                                           \
            FIELD(Util::String, sound, ))                                                   \
    /* Input, counters, tasks and loading */                                               \
    MESSAGE(InputMute, "INMU",                                                              \
            FIELD(bool, mute, false))                                                       \
    MESSAGE(Counted, "CNTD", )                                                              \
    MESSAGE(Equal, "EQUL",                                                                  \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(TaskAdded, "ADDT",                                                              \
            FIELD(Util::Guid, task, )                                                       \
            FIELD(int32_t, extra, 0))                                                       \
    MESSAGE(TaskCompleted, "COMT",                                                          \
            FIELD(Util::Guid, task, ))                                                      \
    MESSAGE(LoadCompleted, "BSMW", )                                                        \
    MESSAGE(ShowLoadProgress, "BSPF",                                                       \
            FIELD(float, progress, 0.0f))                                                   \
    MESSAGE(ShowLoadTask, "BSTS",                                                           \
            FIELD(Util::String, task, ))                                                    \
    MESSAGE(HideLoadScreen, "HLSL", )                                                       \
    MESSAGE(ShowLoadScreen, "SLSC",                                                         \
            FIELD(Util::String, mode, )                                                     \
            FIELD(Util::String, level, ))                                                   \
    MESSAGE(CountDressStat, "CDST",                                                         \
            FIELD(int32_t, value, 0)                                                        \
            FIELD(bool, count, true))                                                       \
    MESSAGE(HintClicked, "HICD", )                                                          \
    /* The hint chain and more of the scene */                                             \
    MESSAGE(FindItemsHotspot, "FIHO",                                                       \
            FIELD(Util::Guid, item, )                                                       \
            FIELD(Util::Guid, hotSpot, ))                                                   \
    MESSAGE(HighLight, "HILT", )                                                            \
    MESSAGE(PartsCollected, "PACO",                                                         \
            FIELD(Util::String, name, ))                                                    \
    MESSAGE(AddGrimoirePage, "AGPT",                                                        \
            FIELD(Util::Guid, page, ))                                                      \
    MESSAGE(CloseCinematicWindow, "CCIW", )                                                 \
    MESSAGE(HighLightMinigameSwitchSpots, "HLMS",                                           \
            FIELD(W2DGameFeature::StringArray, screens, ))                                  \
    MESSAGE(CanShowHint, "CSHI", )                                                          \
    MESSAGE(MoveToAnchor, "MTAN",                                                           \
            FIELD(int32_t, target, 0))                                                      \
    MESSAGE(UIActivate, "uiam", )                                                           \
    MESSAGE(FindZoomContainer, "FIZS",                                                      \
            FIELD(Util::Guid, container, )                                                  \
            FIELD(Util::Guid, zoomSpot, ))                                                  \
    MESSAGE(CheckEntityState, "CESC",                                                       \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(bool, visible, false)                                                     \
            FIELD(bool, enabled, false))                                                    \
    MESSAGE(SetGoHomeTime, "SGHT",                                                          \
            FIELD(float, time, 0.0f))                                                       \
    MESSAGE(ShowPauseScreen, "SPSZ", )                                                      \
    MESSAGE(HidePauseScreen, "HPSZ", )                                                      \
    MESSAGE(UseItemInMinigame, "UIIM",                                                      \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(bool, used, false))                                                       \
    MESSAGE(AddDossierInfo, "ADOI",                                                         \
            FIELD(Util::String, text, )                                                     \
            FIELD(Util::String, caption, )                                                  \
            FIELD(Util::Guid, id, ))                                                        \
    MESSAGE(SetAskWindow, "SASW",                                                           \
            FIELD(Util::String, text, )                                                     \
            FIELD(Util::String, caption, )                                                  \
            FIELD(Util::Guid, id, ))                                                        \
    MESSAGE(CheckPartsCount, "CHPC",                                                        \
            FIELD(Util::Guid, guid, )                                                       \
            FIELD(int32_t, count, 0)                                                        \
            FIELD(W2DGameFeature::GuidArray, parts, ))                                      \
    MESSAGE(SetMinigameCounter, "SMGC",                                                     \
            FIELD(Util::String, name, )                                                     \
            FIELD(int32_t, value, 0))                                                       \
    MESSAGE(CanUsePunish, "CUSP", )                                                         \
    MESSAGE(SetMenu, "SMEN", )                                                              \
    MESSAGE(CloseTutor, "CLTU", )                                                           \
    MESSAGE(SetEscape, "SEES",                                                              \
            FIELD(bool, enabled, false))                                                    \
    MESSAGE(FadeAmbient, "FADA",                                                            \
            FIELD(bool, louder, false)                                                      \
            FIELD(int32_t, percent, 0))                                                     \
    MESSAGE(FadeMusic, "FADM",                                                              \
            FIELD(bool, louder, false)                                                      \
            FIELD(int32_t, percent, 0))                                                     \
    MESSAGE(SetSurveyWindow, "SESW", )                                                      \
    MESSAGE(PlayClicked, "PLCL", )                                                          \
    MESSAGE(StartDragInInterface, "SDII",                                                   \
            FIELD(int32_t, value1, 0)                                                       \
            FIELD(int32_t, value2, 0))                                                      \
    MESSAGE(StopDragInInterface, "STDI", )
// clang-format on

#define CORVANE_GAME_MESSAGE_FIELD(type, name, ...) type name = type(__VA_ARGS__);

// The destructor is protected as in every message: the last Ptr releases it.
#define CORVANE_GAME_MESSAGE_CLASS(cls, fourcc, fields)                                     \
    class cls : public Messaging::Message {                                                 \
        CORVANE_DECLARE_CLASS(W2DGameFeature::cls);                                         \
        CORVANE_DECLARE_MSGID                                                               \
    public:                                                                                 \
        cls() = default;                                                                    \
        fields                                                                              \
    protected:                                                                              \
        ~cls() override;                                                                    \
    };

namespace W2DGameFeature {
// Each row becomes one class, and each FIELD in it a public member with an initialiser.
// FIELD(float, time, 60.0f) turns into "float time = float(60.0f);", and an empty default such as
// FIELD(Util::Guid, guid, ) into "Util::Guid guid = Util::Guid();". Defaults with several parts,
// like the four zeros of a float4, pass through the variadic argument with their commas intact.
// The field macro brings its own semicolon, so the table lists fields without separators, and a
// row with no fields, such as StopMusic, leaves a class that is told apart by its id alone.
CORVANE_GAME_MESSAGES(CORVANE_GAME_MESSAGE_CLASS, CORVANE_GAME_MESSAGE_FIELD)
} // namespace W2DGameFeature

#undef CORVANE_GAME_MESSAGE_CLASS
#undef CORVANE_GAME_MESSAGE_FIELD
