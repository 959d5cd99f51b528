#pragma once

#include "attr/AttributeDefinition.h"

// The game layer's attribute catalogue: every column of the game's tables,
// every entity attribute and every global value is named by one of these (or
// by a definition of the database layer or the script engine). Each
// identifier is the attribute's name, except that the four read-only
// underscore names drop their underscore ("_Level" is Attr::Level). Later
// game code adds its attributes here, never to a second registry.

namespace Attr {

// Instance rows and identity; the first four are read-only.
extern const AttributeDefinition Type;
extern const AttributeDefinition Level;
extern const AttributeDefinition Layers;
extern const AttributeDefinition ID;
extern const AttributeDefinition Guid;
extern const AttributeDefinition Id;
extern const AttributeDefinition Name;
extern const AttributeDefinition NormalName;
extern const AttributeDefinition Placeholder;
extern const AttributeDefinition Dummy;

// Scene placement, graphics and mouse input of the 2D entities.
extern const AttributeDefinition Transform;
extern const AttributeDefinition TransformEnd;
extern const AttributeDefinition W2DGraphics;
extern const AttributeDefinition W2DGraphicsCloseUp;
extern const AttributeDefinition W2DGraphicsEnd;
extern const AttributeDefinition W2DVisible;
extern const AttributeDefinition W2DEnabled;
extern const AttributeDefinition NormalSize;
extern const AttributeDefinition DefaultColor;
extern const AttributeDefinition BaseOpacity;
extern const AttributeDefinition W2DInputSize;
extern const AttributeDefinition W2DInputClickMask;
extern const AttributeDefinition W2DInputClickMaskEnd;
extern const AttributeDefinition IsDropTarget;
extern const AttributeDefinition PositionStart;
extern const AttributeDefinition Container;
extern const AttributeDefinition ToContainer;
extern const AttributeDefinition Link;
extern const AttributeDefinition Anchor;
extern const AttributeDefinition AnchorPosition;
extern const AttributeDefinition HintPosition;
extern const AttributeDefinition Offset;

// Inventory items and their pictures.
extern const AttributeDefinition W2DItemBigGraphics;
extern const AttributeDefinition W2DItemGlowGraphics;
extern const AttributeDefinition W2DItemPictoGraphics;
extern const AttributeDefinition W2DItemContourGraphics;
extern const AttributeDefinition W2DItemPosition;
extern const AttributeDefinition W2DItemRotation;
extern const AttributeDefinition W2DItemScale;
extern const AttributeDefinition GlowOffset;
extern const AttributeDefinition HintMsg;
extern const AttributeDefinition NameInMiniGame;
extern const AttributeDefinition CanReturn;
extern const AttributeDefinition Draggable;
extern const AttributeDefinition Coward;
extern const AttributeDefinition CowardDistance;

// Hot spots, containers, movable objects and buttons.
extern const AttributeDefinition W2DMovableStartPosition;
extern const AttributeDefinition W2DMovableEndPosition;
extern const AttributeDefinition ItemsToLink;
extern const AttributeDefinition W2DTargetScreen;
extern const AttributeDefinition Entities;
extern const AttributeDefinition EntityStateVisible;
extern const AttributeDefinition EntityStateEnabled;
extern const AttributeDefinition MessageOnWrongPlaced;
extern const AttributeDefinition MessageOnClick;
extern const AttributeDefinition MessageOnClickEasy;
extern const AttributeDefinition ItemsToBeFeeded;
extern const AttributeDefinition ItemsAlreadyFeeded;
extern const AttributeDefinition HotSpotFeeded;
extern const AttributeDefinition DontUseOnClickMessage;
extern const AttributeDefinition DontUseWrongPlacedMessage;
extern const AttributeDefinition HotSpotBehaviour;
extern const AttributeDefinition DontChangeMouseType;
extern const AttributeDefinition UseParticle;
extern const AttributeDefinition UseMouseInParticle;
extern const AttributeDefinition ParticleOnMouseIn;
extern const AttributeDefinition PopUpMessage;
extern const AttributeDefinition UseClickEffect;
extern const AttributeDefinition ZoomSpotBehaviour;
extern const AttributeDefinition W2DOverGraphics;
extern const AttributeDefinition W2DClickedGraphics;
extern const AttributeDefinition W2DDisabledGraphics;
extern const AttributeDefinition ButtonType;
extern const AttributeDefinition SkipValue;
extern const AttributeDefinition Sound;

// Particles, videos, texts and counters on screen.
extern const AttributeDefinition PTC;
extern const AttributeDefinition EmitterPositionMode;
extern const AttributeDefinition Repeat;
extern const AttributeDefinition VideoNames;
extern const AttributeDefinition VideoFiles;
extern const AttributeDefinition VideoTiming;
extern const AttributeDefinition VideoBackToDefault;
extern const AttributeDefinition DefaultVideo;
extern const AttributeDefinition TextGuid;
extern const AttributeDefinition Colour;
extern const AttributeDefinition Font;
extern const AttributeDefinition Counter;
extern const AttributeDefinition CounterText;

// Trigger, task and counter progress.
extern const AttributeDefinition TriggerCategory;
extern const AttributeDefinition State;
extern const AttributeDefinition TriggerState;
extern const AttributeDefinition CurrentAction;
extern const AttributeDefinition AlwaysRunning;
extern const AttributeDefinition Value;
extern const AttributeDefinition Maximum;
extern const AttributeDefinition Text;
extern const AttributeDefinition EasyText;
extern const AttributeDefinition EntityTriggerRadius;

// Levels and the game as a whole (mostly global values).
extern const AttributeDefinition CurrentLevel;
extern const AttributeDefinition PreviousLevel;
extern const AttributeDefinition CurrentShowingMessageId;
extern const AttributeDefinition GameLevel;
extern const AttributeDefinition StartLevel;
extern const AttributeDefinition LevelCategory;
extern const AttributeDefinition EnterCount;
extern const AttributeDefinition Textures;
extern const AttributeDefinition LevelInfo;
extern const AttributeDefinition GameMode;
extern const AttributeDefinition StartMode;
extern const AttributeDefinition Tutorial;
extern const AttributeDefinition FinishTutorial;
extern const AttributeDefinition FinishGame;
extern const AttributeDefinition VariableValue;
extern const AttributeDefinition Dossiers;
extern const AttributeDefinition PartsCount;
extern const AttributeDefinition Time;

// Mini-game tables.
extern const AttributeDefinition Items;
extern const AttributeDefinition ItemsState;
extern const AttributeDefinition GameType;
extern const AttributeDefinition GameStatus;
extern const AttributeDefinition MiniGameStarted;
extern const AttributeDefinition MiniGameFinished;
extern const AttributeDefinition EventTime;
extern const AttributeDefinition Event;

// The columns of "_Categories".
extern const AttributeDefinition CategoryName;
extern const AttributeDefinition IsVirtualCategory;
extern const AttributeDefinition IsSpecialCategory;
extern const AttributeDefinition CategoryTemplateTable;
extern const AttributeDefinition CategoryInstanceTable;

// Time sources ("TimeSources" stores the first two).
extern const AttributeDefinition TimeSourceId;
extern const AttributeDefinition TimeSourceTime;
extern const AttributeDefinition TimeSourceFactor;
extern const AttributeDefinition TimeSourceFrameId;

// Script tables, triggers and tasks.
extern const AttributeDefinition Children;
extern const AttributeDefinition ConditionGUID;
extern const AttributeDefinition ConditionType;
extern const AttributeDefinition ConditionContent;
extern const AttributeDefinition ConditionBlockGUID;
extern const AttributeDefinition ConditionStatementGUID;
extern const AttributeDefinition ConditionRef;
extern const AttributeDefinition ConditionBlock;
extern const AttributeDefinition StatementGUID;
extern const AttributeDefinition StatementType;
extern const AttributeDefinition StatementContent;
extern const AttributeDefinition StatementBlock;
extern const AttributeDefinition StatementRef;
extern const AttributeDefinition StatementBlockGUID;
extern const AttributeDefinition ScriptName;
extern const AttributeDefinition ActionContent;
extern const AttributeDefinition QuestGuid;
extern const AttributeDefinition TaskGUID;
extern const AttributeDefinition TaskId;
extern const AttributeDefinition TaskState;

// Test values: registered, read by nothing.
extern const AttributeDefinition TestFloatAttr;
extern const AttributeDefinition TestIntAttr;
extern const AttributeDefinition TestStringAttr;
extern const AttributeDefinition TestFloat4Attr;
extern const AttributeDefinition TestBoolAttr;

// Every definition above, in the order above.
extern const AttributeDefinition* const kGameAttributes[];
extern const int kGameAttributeCount;

} // namespace Attr
