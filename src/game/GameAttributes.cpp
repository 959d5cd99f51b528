/*
 * Defines the attributes that game data and code share, each with a name, a four-character code,
 * an access mode and a default whose C++ type settles the type of the value. The constants are
 * constructed at program start in the order written, and a table at the end collects their
 * addresses so that code can walk over all of them. A new attribute needs its definition, an
 * extern declaration in the header and an entry in the table. Without the entry, a loop over the
 * table does not see it.
 */
#include "game/GameAttributes.h"

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Guid.h"

// Names, codes and types are part of the data format: database columns and
// saved profiles depend on them, so they never change.

namespace Attr {

// Instance rows and identity; the first four are read-only.
const AttributeDefinition Type("_Type", Util::FourCC("_TYP"), AccessMode::ReadOnly, "");
// FactoryManager::StampNewInstance writes the current level here for rows made from attributes or
// a template, so read-only does not mean that the engine leaves the column alone. Copied rows keep
// the level of their source.
const AttributeDefinition Level("_Level", Util::FourCC("_LEV"), AccessMode::ReadOnly, "");
const AttributeDefinition Layers("_Layers", Util::FourCC("_LAY"), AccessMode::ReadOnly, "");
// Not the same attribute as Id below: the C++ names differ only in case, the stored names also by
// the underscore. The last underscore of the code fills it up to four characters.
const AttributeDefinition ID("_ID", Util::FourCC("_ID_"), AccessMode::ReadOnly, "");
// FactoryManager gives each row it makes a newly generated value here, and CreateEntityByGuid
// finds a row by it. From this line on, a plain Guid inside the namespace means this constant,
// which is why the type is written Util::Guid.
const AttributeDefinition Guid("Guid", Util::FourCC("GUID"), AccessMode::ReadWrite, Util::Guid());
// Free text that can be written, unlike the read-only ID above; nothing in the definition makes it
// unique.
const AttributeDefinition Id("Id", Util::FourCC("IDEN"), AccessMode::ReadWrite, "");
const AttributeDefinition Name("Name", Util::FourCC("NAME"), AccessMode::ReadWrite, "");
const AttributeDefinition NormalName("NormalName", Util::FourCC("NNME"), AccessMode::ReadWrite, "");
const AttributeDefinition Placeholder("Placeholder", Util::FourCC("PLHO"), AccessMode::ReadWrite, "");
const AttributeDefinition Dummy("Dummy", Util::FourCC("DUMY"), AccessMode::ReadWrite, "");

// Scene placement, graphics and mouse input of the 2D entities.
const AttributeDefinition Transform("Transform", Util::FourCC("TRAN"), AccessMode::ReadWrite, Math::matrix44::identity());
// Like Transform, this starts as the identity, which leaves a point where it is: (3, 4, 0) stays
// (3, 4, 0). A matrix of zeros would move every point to the origin.
const AttributeDefinition TransformEnd("TransformEnd", Util::FourCC("TREN"), AccessMode::ReadWrite, Math::matrix44::identity());
const AttributeDefinition W2DGraphics("W2DGraphics", Util::FourCC("W2FX"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DGraphicsCloseUp("W2DGraphicsCloseUp", Util::FourCC("WGCU"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DGraphicsEnd("W2DGraphicsEnd", Util::FourCC("WGEN"), AccessMode::ReadWrite, "");
// This and W2DEnabled are separate flags, and both default to false, so an object that should be
// seen and used needs both set to true.
const AttributeDefinition W2DVisible("W2DVisible", Util::FourCC("W2VL"), AccessMode::ReadWrite, false);
const AttributeDefinition W2DEnabled("W2DEnabled", Util::FourCC("WEND"), AccessMode::ReadWrite, false);
const AttributeDefinition NormalSize("NormalSize", Util::FourCC("NOSI"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
// Four floats, while Colour further down is a string; the two need different accessors.
const AttributeDefinition DefaultColor("DefaultColor", Util::FourCC("DECO"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
// The literal 0 makes this an integer, not a float. A fraction such as 0.5 would be cut to 0 on
// conversion, so the value has to be expressed in whole steps.
const AttributeDefinition BaseOpacity("BaseOpacity", Util::FourCC("BAOP"), AccessMode::ReadWrite, 0);
const AttributeDefinition W2DInputSize("W2DInputSize", Util::FourCC("W2IS"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition W2DInputClickMask("W2DInputClickMask", Util::FourCC("W2IM"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DInputClickMaskEnd("W2DInputClickMaskEnd", Util::FourCC("WIME"), AccessMode::ReadWrite, "");
// The code does not follow from the name. Codes have to be looked up here and cannot be worked out
// from the attribute's spelling.
const AttributeDefinition IsDropTarget("IsDropTarget", Util::FourCC("WDPT"), AccessMode::ReadWrite, false);
const AttributeDefinition PositionStart("PositionStart", Util::FourCC("WPOS"), AccessMode::ReadWrite, false);
// This, ToContainer and Link have the same type as the Guid attribute, so their values can be
// compared with it directly. Unlike a row index, such a value does not depend on the order of the
// rows.
const AttributeDefinition Container("Container", Util::FourCC("CNIR"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ToContainer("ToContainer", Util::FourCC("WZTC"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition Link("Link", Util::FourCC("PALI"), AccessMode::ReadWrite, Util::Guid());
// Text, whereas AnchorPosition on the next line holds four floats; setting one does not set the
// other.
const AttributeDefinition Anchor("Anchor", Util::FourCC("ANCH"), AccessMode::ReadWrite, "");
const AttributeDefinition AnchorPosition("AnchorPosition", Util::FourCC("ANCP"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition HintPosition("HintPosition", Util::FourCC("HIPO"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
// A string in spite of its numeric sound. GlowOffset is the one held as four floats, so code
// cannot treat the two alike.
const AttributeDefinition Offset("Offset", Util::FourCC("OFFS"), AccessMode::ReadWrite, "");

// Inventory items and their pictures.
const AttributeDefinition W2DItemBigGraphics("W2DItemBigGraphics", Util::FourCC("WIBX"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DItemGlowGraphics("W2DItemGlowGraphics", Util::FourCC("WIGX"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DItemPictoGraphics("W2DItemPictoGraphics", Util::FourCC("WIPT"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DItemContourGraphics("W2DItemContourGraphics", Util::FourCC("WICT"), AccessMode::ReadWrite, "");
// Item placement is kept as three separate values, a vector and two floats, and not as one matrix
// like Transform. Code that needs a matrix has to combine them itself.
const AttributeDefinition W2DItemPosition("W2DItemPosition", Util::FourCC("WIPS"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition W2DItemRotation("W2DItemRotation", Util::FourCC("WIRT"), AccessMode::ReadWrite, 0.0f);
// The default is 0 and not 1. Multiplying a width of 64 by it gives 0, so an item that is to be
// scaled by this value needs one in its data.
const AttributeDefinition W2DItemScale("W2DItemScale", Util::FourCC("WISL"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition GlowOffset("GlowOffset", Util::FourCC("WOFF"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition HintMsg("HintMsg", Util::FourCC("HINM"), AccessMode::ReadWrite, "");
const AttributeDefinition NameInMiniGame("NameInMiniGame", Util::FourCC("NIMG"), AccessMode::ReadWrite, "");
const AttributeDefinition CanReturn("CanReturn", Util::FourCC("CANR"), AccessMode::ReadWrite, false);
const AttributeDefinition Draggable("Draggable", Util::FourCC("DRAG"), AccessMode::ReadWrite, false);
const AttributeDefinition Coward("Coward", Util::FourCC("COWA"), AccessMode::ReadWrite, false);
// A whole number that accompanies the Coward flag. Coward already uses the code COWA, so this one
// ends in an underscore to stay distinct.
const AttributeDefinition CowardDistance("CowardDistance", Util::FourCC("COW_"), AccessMode::ReadWrite, 0);

// Hot spots, containers, movable objects and buttons.
const AttributeDefinition W2DMovableStartPosition("W2DMovableStartPosition", Util::FourCC("WMST"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
// The counterpart of the start position above. Both default to four zeros, so start and end
// coincide until data sets them.
const AttributeDefinition W2DMovableEndPosition("W2DMovableEndPosition", Util::FourCC("WMED"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition ItemsToLink("ItemsToLink", Util::FourCC("WITL"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DTargetScreen("W2DTargetScreen", Util::FourCC("WTSN"), AccessMode::ReadWrite, "");
// The name is plural, but the value is one string. No definition in this file has a list type, so
// several entries must share one text, and writer and reader have to agree on how it is divided.
const AttributeDefinition Entities("Entities", Util::FourCC("WENT"), AccessMode::ReadWrite, "");
// This code and the next differ in their last letter only, WESV against WESE; swapping them would
// exchange two string columns without a type error.
const AttributeDefinition EntityStateVisible("EntityStateVisible", Util::FourCC("WESV"), AccessMode::ReadWrite, "");
const AttributeDefinition EntityStateEnabled("EntityStateEnabled", Util::FourCC("WESE"), AccessMode::ReadWrite, "");
const AttributeDefinition MessageOnWrongPlaced("MessageOnWrongPlaced", Util::FourCC("WMWD"), AccessMode::ReadWrite, "");
const AttributeDefinition MessageOnClick("MessageOnClick", Util::FourCC("WMOC"), AccessMode::ReadWrite, "");
const AttributeDefinition MessageOnClickEasy("MessageOnClickEasy", Util::FourCC("WOCE"), AccessMode::ReadWrite, "");
// The spelling Feeded is part of the stored name, here and in the two attributes that follow.
// Correcting it would cut the link to existing columns.
const AttributeDefinition ItemsToBeFeeded("ItemsToBeFeeded", Util::FourCC("WIFD"), AccessMode::ReadWrite, "");
const AttributeDefinition ItemsAlreadyFeeded("ItemsAlreadyFeeded", Util::FourCC("WIAD"), AccessMode::ReadWrite, "");
// A flag of its own beside the two item strings; nothing here derives it from them, so code that
// changes the strings has to keep it in step.
const AttributeDefinition HotSpotFeeded("HotSpotFeeded", Util::FourCC("HSFD"), AccessMode::ReadWrite, false);
// A negative flag: the default false means that the message is used. The same holds for
// DontUseWrongPlacedMessage and DontChangeMouseType, so a test for the normal case has to negate
// them.
const AttributeDefinition DontUseOnClickMessage("DontUseOnClickMessage", Util::FourCC("DUOC"), AccessMode::ReadWrite, false);
const AttributeDefinition DontUseWrongPlacedMessage("DontUseWrongPlacedMessage", Util::FourCC("DUWP"), AccessMode::ReadWrite, false);
const AttributeDefinition HotSpotBehaviour("HotSpotBehaviour", Util::FourCC("WHSB"), AccessMode::ReadWrite, "");
const AttributeDefinition DontChangeMouseType("DontChangeMouseType", Util::FourCC("DCMT"), AccessMode::ReadWrite, false);
// A positive flag, in contrast to the Dont attributes: false, the default, means off.
const AttributeDefinition UseParticle("UseParticle", Util::FourCC("USEP"), AccessMode::ReadWrite, false);
const AttributeDefinition UseMouseInParticle("UseMouseInParticle", Util::FourCC("USMP"), AccessMode::ReadWrite, false);
// Text that goes with the UseMouseInParticle flag. The two are stored independently, so a name can
// be present while the flag is false.
const AttributeDefinition ParticleOnMouseIn("ParticleOnMouseIn", Util::FourCC("POMI"), AccessMode::ReadWrite, "");
const AttributeDefinition PopUpMessage("PopUpMessage", Util::FourCC("POPM"), AccessMode::ReadWrite, "");
const AttributeDefinition UseClickEffect("UseClickEffect", Util::FourCC("UCEF"), AccessMode::ReadWrite, false);
const AttributeDefinition ZoomSpotBehaviour("ZoomSpotBehaviour", Util::FourCC("WZSB"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DOverGraphics("W2DOverGraphics", Util::FourCC("WOVG"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DClickedGraphics("W2DClickedGraphics", Util::FourCC("WCLG"), AccessMode::ReadWrite, "");
const AttributeDefinition W2DDisabledGraphics("W2DDisabledGraphics", Util::FourCC("WDIN"), AccessMode::ReadWrite, "");
// The kind is stored as text and not as an enum number, so comparisons depend on the exact
// spelling in the data.
const AttributeDefinition ButtonType("ButtonType", Util::FourCC("WBTT"), AccessMode::ReadWrite, "");
const AttributeDefinition SkipValue("SkipValue", Util::FourCC("SKVA"), AccessMode::ReadWrite, 0);
const AttributeDefinition Sound("Sound", Util::FourCC("WBSD"), AccessMode::ReadWrite, "");

// Particles, videos, texts and counters on screen.
const AttributeDefinition PTC("PTC", Util::FourCC("PPTC"), AccessMode::ReadWrite, "");
// A boolean despite the word mode, so there are exactly two settings; GameMode and StartMode are
// strings and can take more.
const AttributeDefinition EmitterPositionMode("EmitterPositionMode", Util::FourCC("PEPM"), AccessMode::ReadWrite, false);
const AttributeDefinition Repeat("Repeat", Util::FourCC("RPAT"), AccessMode::ReadWrite, false);
// Names, files and timing are three separate strings. Nothing in the definitions ties them
// together, so whoever edits one has to keep the others matching.
const AttributeDefinition VideoNames("VideoNames", Util::FourCC("PPVN"), AccessMode::ReadWrite, "");
const AttributeDefinition VideoFiles("VideoFiles", Util::FourCC("PPVF"), AccessMode::ReadWrite, "");
const AttributeDefinition VideoTiming("VideoTiming", Util::FourCC("PPVT"), AccessMode::ReadWrite, "");
const AttributeDefinition VideoBackToDefault("VideoBackToDefault", Util::FourCC("PPVB"), AccessMode::ReadWrite, false);
const AttributeDefinition DefaultVideo("DefaultVideo", Util::FourCC("PPDV"), AccessMode::ReadWrite, "");
const AttributeDefinition TextGuid("TextGuid", Util::FourCC("TEGU"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition Colour("Colour", Util::FourCC("TECO"), AccessMode::ReadWrite, "");
const AttributeDefinition Font("Font", Util::FourCC("TEFO"), AccessMode::ReadWrite, "");
// Holds a Guid and not a number; the numeric progress attributes are Value and Maximum.
const AttributeDefinition Counter("Counter", Util::FourCC("COGU"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition CounterText("CounterText", Util::FourCC("COVT"), AccessMode::ReadWrite, "");

// Trigger, task and counter progress.
const AttributeDefinition TriggerCategory("TriggerCategory", Util::FourCC("TRCA"), AccessMode::ReadWrite, "");
// Separate from TriggerState and TaskState, each with a column and code of its own. All three are
// strings, so mixing them up compiles without complaint.
const AttributeDefinition State("State", Util::FourCC("STAT"), AccessMode::ReadWrite, "");
const AttributeDefinition TriggerState("TriggerState", Util::FourCC("CTST"), AccessMode::ReadWrite, "");
const AttributeDefinition CurrentAction("CurrentAction", Util::FourCC("CURA"), AccessMode::ReadWrite, "");
const AttributeDefinition AlwaysRunning("AlwaysRunning", Util::FourCC("ALRN"), AccessMode::ReadWrite, false);
// An integer, as is Maximum. With both at their defaults, a test of Value >= Maximum already holds
// (0 >= 0), so Maximum has to be set before such a test says anything about progress.
const AttributeDefinition Value("Value", Util::FourCC("VALU"), AccessMode::ReadWrite, 0);
const AttributeDefinition Maximum("Maximum", Util::FourCC("MAXM"), AccessMode::ReadWrite, 0);
const AttributeDefinition Text("Text", Util::FourCC("TEXT"), AccessMode::ReadWrite, "");
const AttributeDefinition EasyText("EasyText", Util::FourCC("ETEX"), AccessMode::ReadWrite, "");
// A distance test against the default of 0 covers no more than a single point, so an area needs a
// value from the data.
const AttributeDefinition EntityTriggerRadius("EntityTriggerRadius", Util::FourCC("ETRR"), AccessMode::ReadWrite, 0.0f);

// Levels and the game as a whole (mostly global values).
const AttributeDefinition CurrentLevel("CurrentLevel", Util::FourCC("CLEV"), AccessMode::ReadWrite, "");
// These names of levels are not the same thing as Level: that one belongs to an instance row,
// while these are among the values kept for the game as a whole.
const AttributeDefinition PreviousLevel("PreviousLevel", Util::FourCC("PLEV"), AccessMode::ReadWrite, "");
// The message shown in each level when the game was saved.
const AttributeDefinition CurrentShowingMessageId("CurrentShowingMessageId", Util::FourCC("CSMI"), AccessMode::ReadWrite,
                                                  "");
const AttributeDefinition GameLevel("GameLevel", Util::FourCC("GLEV"), AccessMode::ReadWrite, "");
// A flag, unlike its neighbours GameLevel and LevelCategory, which are strings: it marks a level
// and does not name one.
const AttributeDefinition StartLevel("StartLevel", Util::FourCC("STLV"), AccessMode::ReadWrite, false);
const AttributeDefinition LevelCategory("LevelCategory", Util::FourCC("LVCA"), AccessMode::ReadWrite, "");
const AttributeDefinition EnterCount("EnterCount", Util::FourCC("ENCO"), AccessMode::ReadWrite, 0);
const AttributeDefinition Textures("Textures", Util::FourCC("LETE"), AccessMode::ReadWrite, "");
const AttributeDefinition LevelInfo("LevelInfo", Util::FourCC("LEIN"), AccessMode::ReadWrite, "");
const AttributeDefinition GameMode("GameMode", Util::FourCC("GAMO"), AccessMode::ReadWrite, "");
const AttributeDefinition StartMode("StartMode", Util::FourCC("STMO"), AccessMode::ReadWrite, "");
// The code USET shows nothing of the name. It stays as it is because stored data depends on it.
const AttributeDefinition Tutorial("Tutorial", Util::FourCC("USET"), AccessMode::ReadWrite, false);
const AttributeDefinition FinishTutorial("FinishTutorial", Util::FourCC("FINT"), AccessMode::ReadWrite, false);
const AttributeDefinition FinishGame("FinishGame", Util::FourCC("FING"), AccessMode::ReadWrite, false);
// Stored as text whatever the variable means, so a number has to be converted on the way in and
// out: 12 is kept as the characters 1 and 2.
const AttributeDefinition VariableValue("VariableValue", Util::FourCC("VAVA"), AccessMode::ReadWrite, "");
const AttributeDefinition Dossiers("Dossiers", Util::FourCC("DOSI"), AccessMode::ReadWrite, "");
const AttributeDefinition PartsCount("PartsCount", Util::FourCC("PACO"), AccessMode::ReadWrite, 0);
const AttributeDefinition Time("Time", Util::FourCC("TIME"), AccessMode::ReadWrite, 0.0f);

// Mini-game tables.
const AttributeDefinition Items("Items", Util::FourCC("WITM"), AccessMode::ReadWrite, "");
const AttributeDefinition ItemsState("ItemsState", Util::FourCC("WITS"), AccessMode::ReadWrite, "");
const AttributeDefinition GameType("GameType", Util::FourCC("WIGT"), AccessMode::ReadWrite, "");
const AttributeDefinition GameStatus("GameStatus", Util::FourCC("WGST"), AccessMode::ReadWrite, "");
// Typed so that columns of these names read as strings; no code reads them.
const AttributeDefinition MiniGameStarted("MiniGameStarted", Util::FourCC("1MST"), AccessMode::ReadWrite, "");
const AttributeDefinition MiniGameFinished("MiniGameFinished", Util::FourCC("1MFI"), AccessMode::ReadWrite, "");
// Text, although Time is a float; arithmetic needs a conversion first. The leading digit in this
// code is allowed because codes are string literals and not identifiers.
const AttributeDefinition EventTime("EventTime", Util::FourCC("1EVT"), AccessMode::ReadWrite, "");
const AttributeDefinition Event("Event", Util::FourCC("1EVN"), AccessMode::ReadWrite, "");

// The columns of "_Categories".
const AttributeDefinition CategoryName("CategoryName", Util::FourCC("CANA"), AccessMode::ReadWrite, "");
// Both category flags default to false, so a category is an ordinary one unless its row says
// otherwise.
const AttributeDefinition IsVirtualCategory("IsVirtualCategory", Util::FourCC("ISVC"), AccessMode::ReadWrite, false);
const AttributeDefinition IsSpecialCategory("IsSpecialCategory", Util::FourCC("ISSC"), AccessMode::ReadWrite, false);
const AttributeDefinition CategoryTemplateTable("CategoryTemplateTable", Util::FourCC("CATT"), AccessMode::ReadWrite, "");
// A category may have no instance table. EntityManager::GetEntitiesByCategory then returns an
// empty list.
const AttributeDefinition CategoryInstanceTable("CategoryInstanceTable", Util::FourCC("CAIT"), AccessMode::ReadWrite, "");

// Time sources ("TimeSources" stores the first two).
const AttributeDefinition TimeSourceId("TimeSourceId", Util::FourCC("TIID"), AccessMode::ReadWrite, "");
// Single precision limits how finely a long-running time can advance: from 131072 on, neighbouring
// float values are 1/64 apart, so smaller steps are rounded.
const AttributeDefinition TimeSourceTime("TimeSourceTime", Util::FourCC("TIST"), AccessMode::ReadWrite, 0.0f);
const AttributeDefinition TimeSourceFactor("TimeSourceFactor", Util::FourCC("TIFA"), AccessMode::ReadWrite, 1.0f);
const AttributeDefinition TimeSourceFrameId("TimeSourceFrameId", Util::FourCC("TFID"), AccessMode::ReadWrite, 0);

// Script tables, triggers and tasks.
const AttributeDefinition Children("Children", Util::FourCC("1CHI"), AccessMode::ReadWrite, "");
const AttributeDefinition ConditionGUID("ConditionGUID", Util::FourCC("COID"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ConditionType("ConditionType", Util::FourCC("COTY"), AccessMode::ReadWrite, "");
const AttributeDefinition ConditionContent("ConditionContent", Util::FourCC("COCO"), AccessMode::ReadWrite, "");
// Not to be confused with ConditionBlock below: COBI and COBL are two columns of the same Guid
// type, so the compiler cannot catch a mix-up.
const AttributeDefinition ConditionBlockGUID("ConditionBlockGUID", Util::FourCC("COBI"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ConditionStatementGUID("ConditionStatementGUID", Util::FourCC("COSI"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ConditionRef("ConditionRef", Util::FourCC("CORE"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ConditionBlock("ConditionBlock", Util::FourCC("COBL"), AccessMode::ReadWrite, Util::Guid());
// The statement attributes largely mirror the condition ones in name and type, with codes that
// begin with ST instead of CO. StatementBlock and StatementBlockGUID are again two distinct Guid
// columns.
const AttributeDefinition StatementGUID("StatementGUID", Util::FourCC("STID"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition StatementType("StatementType", Util::FourCC("STTY"), AccessMode::ReadWrite, "");
const AttributeDefinition StatementContent("StatementContent", Util::FourCC("STCO"), AccessMode::ReadWrite, "");
const AttributeDefinition StatementBlock("StatementBlock", Util::FourCC("STBL"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition StatementRef("StatementRef", Util::FourCC("STRF"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition StatementBlockGUID("StatementBlockGUID", Util::FourCC("STBI"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition ScriptName("ScriptName", Util::FourCC("SCNA"), AccessMode::ReadWrite, "");
const AttributeDefinition ActionContent("ActionContent", Util::FourCC("ACCO"), AccessMode::ReadWrite, "");
// Spelled Guid here but GUID in TaskGUID. Both spellings are stored names, so a lookup by name has
// to use the matching one.
const AttributeDefinition QuestGuid("QuestGuid", Util::FourCC("QUID"), AccessMode::ReadWrite, Util::Guid());
const AttributeDefinition TaskGUID("TaskGUID", Util::FourCC("TGID"), AccessMode::ReadWrite, Util::Guid());
// Text, in contrast to TaskGUID; a task therefore has two identifiers of different types, and a
// value of one cannot stand in for the other.
const AttributeDefinition TaskId("TaskId", Util::FourCC("TASI"), AccessMode::ReadWrite, "");
const AttributeDefinition TaskState("TaskState", Util::FourCC("TASS"), AccessMode::ReadWrite, "");

// Test values: registered, read by nothing.
const AttributeDefinition TestFloatAttr("TestFloatAttr", Util::FourCC("TFLT"), AccessMode::ReadWrite, 0.0f);
// The test values cover float, integer, string, four floats and boolean; Guid and matrix have no
// test attribute.
const AttributeDefinition TestIntAttr("TestIntAttr", Util::FourCC("TINT"), AccessMode::ReadWrite, 0);
const AttributeDefinition TestStringAttr("TestStringAttr", Util::FourCC("TSTR"), AccessMode::ReadWrite, "");
const AttributeDefinition TestFloat4Attr("TestFloat4Attr", Util::FourCC("TFL4"), AccessMode::ReadWrite, Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition TestBoolAttr("TestBoolAttr", Util::FourCC("TBOL"), AccessMode::ReadWrite, false);

// Lists each definition above once, in the order of definition. It holds addresses and not copies,
// which is enough because the constants live as long as the program. The addresses are fixed
// before any constructor runs, so static initialisers in other source files must not read through
// the table: the objects behind it may not have been constructed yet.
const AttributeDefinition* const kGameAttributes[] = {
    &Type,
    &Level,
    &Layers,
    &ID,
    &Guid,
    &Id,
    &Name,
    &NormalName,
    &Placeholder,
    &Dummy,
    &Transform,
    &TransformEnd,
    &W2DGraphics,
    &W2DGraphicsCloseUp,
    &W2DGraphicsEnd,
    &W2DVisible,
    &W2DEnabled,
    &NormalSize,
    &DefaultColor,
    &BaseOpacity,
    &W2DInputSize,
    &W2DInputClickMask,
    &W2DInputClickMaskEnd,
    &IsDropTarget,
    &PositionStart,
    &Container,
    &ToContainer,
    &Link,
    &Anchor,
    &AnchorPosition,
    &HintPosition,
    &Offset,
    &W2DItemBigGraphics,
    &W2DItemGlowGraphics,
    &W2DItemPictoGraphics,
    &W2DItemContourGraphics,
    &W2DItemPosition,
    &W2DItemRotation,
    &W2DItemScale,
    &GlowOffset,
    &HintMsg,
    &NameInMiniGame,
    &CanReturn,
    &Draggable,
    &Coward,
    &CowardDistance,
    &W2DMovableStartPosition,
    &W2DMovableEndPosition,
    &ItemsToLink,
    &W2DTargetScreen,
    &Entities,
    &EntityStateVisible,
    &EntityStateEnabled,
    &MessageOnWrongPlaced,
    &MessageOnClick,
    &MessageOnClickEasy,
    &ItemsToBeFeeded,
    &ItemsAlreadyFeeded,
    &HotSpotFeeded,
    &DontUseOnClickMessage,
    &DontUseWrongPlacedMessage,
    &HotSpotBehaviour,
    &DontChangeMouseType,
    &UseParticle,
    &UseMouseInParticle,
    &ParticleOnMouseIn,
    &PopUpMessage,
    &UseClickEffect,
    &ZoomSpotBehaviour,
    &W2DOverGraphics,
    &W2DClickedGraphics,
    &W2DDisabledGraphics,
    &ButtonType,
    &SkipValue,
    &Sound,
    &PTC,
    &EmitterPositionMode,
    &Repeat,
    &VideoNames,
    &VideoFiles,
    &VideoTiming,
    &VideoBackToDefault,
    &DefaultVideo,
    &TextGuid,
    &Colour,
    &Font,
    &Counter,
    &CounterText,
    &TriggerCategory,
    &State,
    &TriggerState,
    &CurrentAction,
    &AlwaysRunning,
    &Value,
    &Maximum,
    &Text,
    &EasyText,
    &EntityTriggerRadius,
    &CurrentLevel,
    &PreviousLevel,
    &CurrentShowingMessageId,
    &GameLevel,
    &StartLevel,
    &LevelCategory,
    &EnterCount,
    &Textures,
    &LevelInfo,
    &GameMode,
    &StartMode,
    &Tutorial,
    &FinishTutorial,
    &FinishGame,
    &VariableValue,
    &Dossiers,
    &PartsCount,
    &Time,
    &Items,
    &ItemsState,
    &GameType,
    &GameStatus,
    &MiniGameStarted,
    &MiniGameFinished,
    &EventTime,
    &Event,
    &CategoryName,
    &IsVirtualCategory,
    &IsSpecialCategory,
    &CategoryTemplateTable,
    &CategoryInstanceTable,
    &TimeSourceId,
    &TimeSourceTime,
    &TimeSourceFactor,
    &TimeSourceFrameId,
    &Children,
    &ConditionGUID,
    &ConditionType,
    &ConditionContent,
    &ConditionBlockGUID,
    &ConditionStatementGUID,
    &ConditionRef,
    &ConditionBlock,
    &StatementGUID,
    &StatementType,
    &StatementContent,
    &StatementBlock,
    &StatementRef,
    &StatementBlockGUID,
    &ScriptName,
    &ActionContent,
    &QuestGuid,
    &TaskGUID,
    &TaskId,
    &TaskState,
    &TestFloatAttr,
    &TestIntAttr,
    &TestStringAttr,
    &TestFloat4Attr,
    &TestBoolAttr,
};
// Computed from the array, so it follows when entries are added or removed. With 8-byte pointers
// the 158 entries take 1264 bytes, and 1264 / 8 gives 158. The division works only here, where the
// array itself is visible; on a pointer to it, sizeof would give the size of the pointer.
const int kGameAttributeCount = static_cast<int>(sizeof(kGameAttributes) / sizeof(kGameAttributes[0]));

} // namespace Attr
