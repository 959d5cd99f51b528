-- The shipped game database: levels and their instances. A new game copies it
-- into the player's world database. Built into export/db/game.db4.

-- The demo's levels, in the order they are played after the main menu.
-- "EnterCount": how often the player has entered the level (the levels
-- manager counts and saves it); "Textures": the level's textures for the UI
-- renderer, separated by ";" and without extension ("textures:levels/<level>/
-- <name>.jpg"); "LevelInfo": the pieces of a close-up group ("childs=" and the
-- close-ups on the main level, "root=" and the main level on a close-up), empty
-- for a level of its own; "W2DEnabled": the level is open to the player.
CREATE TABLE "_Instance_Levels" (
    Id TEXT PRIMARY KEY ON CONFLICT REPLACE,
    _Layers TEXT,
    Name TEXT,
    EnterCount INTEGER,
    Textures TEXT,
    LevelInfo TEXT,
    W2DEnabled INTEGER
);
INSERT INTO "_Instance_Levels" VALUES ('menu_final', '', 'menu_final', 0, '', '', 1);
INSERT INTO "_Instance_Levels" VALUES ('hall', 'base', 'hall', 0, 'background;objects;door_highlight', '', 1);
INSERT INTO "_Instance_Levels" VALUES ('study', '', 'study', 0, '', 'childs=study_desk', 0);
INSERT INTO "_Instance_Levels" VALUES ('study_desk', '', 'study_desk', 0, '', 'root=study', 0);
INSERT INTO "_Instance_Levels" VALUES ('garden', '', 'garden', 0, 'background;gate_picto', '', 0);
INSERT INTO "_Instance_Levels" VALUES ('credits', '', 'credits', 0, '', '', 0);

-- The player's inventory, written by every save and read by every level
-- load; a new game holds nothing. Laid out, to the letter, as the inventory
-- manager writes it: a save that finds it so only empties it, and the
-- statements the game compiled on the world stay valid.
CREATE TABLE "_Inventory" ( "Guid" BLOB PRIMARY KEY ON CONFLICT REPLACE,"Name" TEXT,"NormalName" TEXT,"W2DItemPictoGraphics" TEXT);

-- The game's clocks by name, written by every save; a new game has none yet.
-- Laid out as the time manager writes it, so the first save adds no table.
CREATE TABLE "TimeSources" ( "TimeSourceId" TEXT PRIMARY KEY ON CONFLICT REPLACE,"TimeSourceTime" REAL);

-- Backgrounds; the z of a translation is the render priority.
CREATE TABLE "_Instance_Background" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DGraphics TEXT,
    W2DVisible INTEGER
);
-- The hall's backdrop: drawn behind everything, never clicked (it has no
-- input size).
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e01'), 'hall', 'base', 'hall_background', 'background',
    translation(0, 0, 1), float4(1024, 768, 0, 0), 'hall/background', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e03'), 'study', '', 'study_background', 'study_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'study/background', 1);
-- The other levels' backdrops: the loading screen closes only once the new
-- level has drawn a scene picture.
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e04'), 'menu_final', '', 'menu_final_background', 'menu_final_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'menu_final/background', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e05'), 'study_desk', '', 'study_desk_background', 'study_desk_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'study_desk/background', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e06'), 'garden', '', 'garden_background', 'garden_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'garden/background', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e07'), 'credits', '', 'credits_background', 'credits_background',
    translation(0, 0, 0), float4(1024, 768, 0, 0), 'credits/background', 1);

-- Every instance table below has the same head: the row's identity (a new
-- row with a known Guid replaces the old one), its level and layers, the id
-- of the template it came from and its name.

-- Hidden-object items: found by clicking them in the scene.
CREATE TABLE "_Instance_HOItem" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DGraphics TEXT,
    W2DVisible INTEGER,
    W2DEnabled INTEGER,
    NameInMiniGame TEXT
);
-- What picking reads: the clickable rectangle (the picture's size), the click
-- mask (the picture's model), and whether the object is dragged or flees.
ALTER TABLE "_Instance_HOItem" ADD COLUMN W2DInputSize BLOB;
ALTER TABLE "_Instance_HOItem" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_HOItem" ADD COLUMN Coward INTEGER;
ALTER TABLE "_Instance_HOItem" ADD COLUMN Draggable INTEGER;
-- The hall's three hidden objects: the candle on the table, the clock on the
-- wall, the book on the floor.
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e07'), 'hall', 'base', 'candle', 'candle',
    translation(780, 210, 100), float4(32, 80, 0, 0), 'hall/candle', 1, 1, '',
    float4(32, 80, 0, 0), 'hall/candle', 0, 0);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e08'), 'hall', 'base', 'clock', 'clock',
    translation(560, 120, 200), float4(64, 64, 0, 0), 'hall/clock', 1, 1, '',
    float4(64, 64, 0, 0), 'hall/clock', 0, 0);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e09'), 'hall', 'base', 'book', 'book',
    translation(300, 620, 300), float4(64, 40, 0, 0), 'hall/book', 1, 1, '',
    float4(64, 40, 0, 0), 'hall/book', 0, 0);

-- Inventory items: picked up, carried and fed to hot spots.
CREATE TABLE "_Instance_Item" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    GlowOffset BLOB,
    W2DGraphics TEXT,
    W2DItemBigGraphics TEXT,
    W2DItemGlowGraphics TEXT,
    W2DItemPictoGraphics TEXT,
    W2DVisible INTEGER,
    W2DEnabled INTEGER,
    Container BLOB,
    NormalName TEXT
);
ALTER TABLE "_Instance_Item" ADD COLUMN W2DInputSize BLOB;
ALTER TABLE "_Instance_Item" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_Item" ADD COLUMN Draggable INTEGER;
-- The hall's key (it opens the door) and ribbon, lying on the floor. Sets: a
-- part is named "<set>_<n>", its set's completed item "<set>_complete"; only
-- completed items reach the quest panel, so the key is a set of its own. The
-- key lies hidden (but enabled) from the start: the hall's search list starts
-- a frame after the hall is first drawn, hides it and shows it again once the
-- list is won or skipped.
INSERT INTO "_Instance_Item" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, GlowOffset, W2DGraphics,
    W2DItemBigGraphics, W2DItemGlowGraphics, W2DItemPictoGraphics, W2DVisible, W2DEnabled, Container, NormalName,
    W2DInputSize, W2DInputClickMask, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03'), 'hall', 'base', 'key_complete', 'key_complete',
    translation(120, 650, 150), float4(64, 32, 0, 0), float4(-4, -4, 0, 0), 'hall/key',
    '', '', 'hall/key_picto', 0, 1, NULL, '', float4(64, 32, 0, 0), 'hall/key', 0);
INSERT INTO "_Instance_Item" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, GlowOffset, W2DGraphics,
    W2DItemBigGraphics, W2DItemGlowGraphics, W2DItemPictoGraphics, W2DVisible, W2DEnabled, Container, NormalName,
    W2DInputSize, W2DInputClickMask, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04'), 'hall', 'base', 'ribbon', 'ribbon',
    translation(640, 690, 250), float4(80, 24, 0, 0), float4(-4, -4, 0, 0), 'hall/ribbon',
    '', '', 'hall/ribbon_picto', 1, 1, NULL, '', float4(80, 24, 0, 0), 'hall/ribbon', 0);
-- The study's lens: a part in the study and one at its desk, completed by the
-- parts panel once both are found (its completed item lies in no scene). A
-- part's inventory picture lies under its group's main level. The glass in
-- the study lies hidden (but enabled) from the start, as the hall's key does:
-- the study's search list shows it once it is won or skipped.
INSERT INTO "_Instance_Item" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, GlowOffset, W2DGraphics,
    W2DItemBigGraphics, W2DItemGlowGraphics, W2DItemPictoGraphics, W2DVisible, W2DEnabled, Container, NormalName,
    W2DInputSize, W2DInputClickMask, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e05'), 'study', '', 'lens_1', 'lens_1',
    translation(720, 560, 150), float4(40, 40, 0, 0), float4(-4, -4, 0, 0), 'study/lens_1',
    '', '', 'study/lens_1_picto', 0, 1, NULL, '', float4(40, 40, 0, 0), 'study/lens_1', 0);
INSERT INTO "_Instance_Item" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, GlowOffset, W2DGraphics,
    W2DItemBigGraphics, W2DItemGlowGraphics, W2DItemPictoGraphics, W2DVisible, W2DEnabled, Container, NormalName,
    W2DInputSize, W2DInputClickMask, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06'), 'study_desk', '', 'lens_2', 'lens_2',
    translation(400, 300, 150), float4(40, 40, 0, 0), float4(-4, -4, 0, 0), 'study/lens_2',
    '', '', 'study/lens_2_picto', 1, 1, NULL, '', float4(40, 40, 0, 0), 'study/lens_2', 0);
INSERT INTO "_Instance_Item" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, GlowOffset, W2DGraphics,
    W2DItemBigGraphics, W2DItemGlowGraphics, W2DItemPictoGraphics, W2DVisible, W2DEnabled, Container, NormalName,
    W2DInputSize, W2DInputClickMask, Draggable) VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e07'), 'study', 'complete', 'lens_complete', 'lens_complete',
    translation(0, 0, 150), float4(96, 96, 0, 0), float4(-4, -4, 0, 0), '',
    '', '', 'study/lens_picto', 1, 1, NULL, '', float4(96, 96, 0, 0), '', 0);

-- Hot spots: places that take items or answer a click.
CREATE TABLE "_Instance_HotSpot" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    NormalSize BLOB,
    W2DGraphics TEXT,
    W2DVisible INTEGER,
    W2DEnabled INTEGER,
    Container BLOB,
    ItemsToBeFeeded TEXT,
    HintMsg TEXT
);
-- The hall's door: its highlight stays hidden, but the door takes the mouse.
INSERT INTO "_Instance_HotSpot" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e01'), 'hall', 'base', 'hall_door', 'hall_door',
    translation(880, 300, 5), float4(120, 300, 0, 0), 'hall/door_highlight', 0, 1, NULL,
    '6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03', '');
-- The hall's window: no picture and no input size, so no click of the mouse
-- reaches it; the trigger "hall_actions" answers a click by name.
INSERT INTO "_Instance_HotSpot" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e03'), 'hall', '', 'hall_window', 'hall_window',
    translation(200, 200, 5), float4(100, 160, 0, 0), '', 1, 1, NULL, '', '');

ALTER TABLE "_Instance_HotSpot" ADD COLUMN W2DInputSize BLOB;
UPDATE "_Instance_HotSpot" SET W2DInputSize = float4(120, 300, 0, 0)
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e01');

-- The parts panel's pictures: normal and light.
CREATE TABLE "_Instance_Picto" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    W2DGraphics TEXT,
    W2DGraphicsEnd TEXT,
    W2DVisible INTEGER
);

-- The study's lens set in the parts panel: placeholders in the panel's first
-- slot, the glass's light picture (shown while it cannot be taken) and the
-- handle's close-up picture (shown in the study, as the handle lies at the
-- desk). A part's picture row lies in the level of its part.
ALTER TABLE "_Instance_Picto" ADD COLUMN W2DGraphicsCloseUp TEXT;
INSERT INTO "_Instance_Picto" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c15-0a2b3c4d5e03'), 'study', '', 'picto_lens_1', 'lens_1',
    translation(140, 688, 0), 'study/pictos/lens_1', 'study/pictos/lens_1_light', 1, '');
INSERT INTO "_Instance_Picto" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c15-0a2b3c4d5e04'), 'study_desk', '', 'picto_lens_2', 'lens_2',
    translation(206, 688, 0), 'study/pictos/lens_2', '', 1, 'study/pictos/lens_2_closeup');
-- The lens's parts fly in from the scene at their large size; names for the
-- panel's tooltip and the quest panel.
UPDATE "_Instance_Item" SET W2DItemBigGraphics = 'study/lens_1_big', NormalName = '7e000101-0000-4000-8000-000000000002'
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e05');
UPDATE "_Instance_Item" SET W2DItemBigGraphics = 'study/lens_2_big', NormalName = '7e000102-0000-4000-8000-000000000002'
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e06');
UPDATE "_Instance_Item" SET NormalName = '7e000103-0000-4000-8000-000000000002'
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e07');

-- Mini-games: one row each, its progress saved into the row.
CREATE TABLE "_Instance_MiniGame" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    GameType TEXT,
    GameStatus TEXT,
    GameLevel TEXT,
    NormalName TEXT,
    Text TEXT,
    Items TEXT,
    ItemsState TEXT
);
INSERT INTO "_Instance_MiniGame" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c16-0a2b3c4d5e02'), 'study', '', 'study_search', 'study_search',
    'default', 'notstarted', 'study', '', '', '', '');
-- The hall's search list: its candle, clock and book by name ("Items", the
-- "_Instance_HOItem" Guids; "ItemsState" keeps what the game hid meanwhile),
-- started by the trigger "hall_list_start".
INSERT INTO "_Instance_MiniGame" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c16-0a2b3c4d5e03'), 'hall', 'base', 'hall_list', 'hall_list',
    'hiddenbyname', 'notstarted', 'hall', '', '',
    '6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e07;6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e08;6f1c2a40-3d5e-4b7a-9c12-0a2b3c4d5e09',
    '');

-- The global values a new game starts with: one row. A new game starts in
-- the hard mode, and says so, which lets the options switch the difficulty.
-- The others every save writes are there from the start, empty or false (as
-- an absent global reads), and laid out to the letter as the globals manager
-- writes them: a save that finds the table so only empties and refills it, and
-- the statements the game compiled on the world stay valid. "FinishGame" is
-- written once the game has ended: shipped too, no later save makes the table
-- anew.
CREATE TABLE "_Globals" ( "Tutorial" INTEGER,"StartMode" TEXT,"GameMode" TEXT,"CurrentLevel" TEXT,"PreviousLevel" TEXT,"Name" TEXT,"Offset" TEXT,"CurrentShowingMessageId" TEXT,"FinishGame" INTEGER);
INSERT INTO "_Globals" VALUES (1, 'HardMode', 'HardMode', '', '', '', '', '', 0);

-- Script triggers: a condition tree and an action sequence from the script
-- tables of the static database, the level they run in and how far they have
-- got ("State": empty, "notstarted", "running" or "completed"; "CurrentAction":
-- the action to resume at, empty for none). The player's world database keeps
-- their progress. The last digit of every guid is the level, as in the
-- script blocks: each level's first trigger completes at once; "hall" also
-- has a repeating "Animation" trigger and one that always runs.
CREATE TABLE "_Instance_Trigger" (
    TaskGUID BLOB PRIMARY KEY ON CONFLICT REPLACE,
    Name TEXT,
    _Level TEXT,
    TriggerCategory TEXT,
    State TEXT,
    CurrentAction TEXT,
    Repeat INTEGER,
    AlwaysRunning INTEGER,
    ConditionBlock BLOB,
    ConditionRef BLOB,
    StatementBlock BLOB,
    StatementRef BLOB
);
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000001'), 'menu_final_start', 'menu_final', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000001'), guid('c0000000-0000-4000-8000-000000000001'),
    guid('5b10c000-0000-4000-8000-000000000001'), guid('50000000-0000-4000-8000-000000000001'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000002'), 'hall_start', 'hall', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000002'), guid('c0000000-0000-4000-8000-000000000002'),
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000001-0000-4000-8000-000000000002'), 'hall_animation', 'hall', 'Animation', '', '', 1, 0,
    guid('c0b10c00-0000-4000-8000-000000000002'), guid('c0000000-0000-4000-8000-000000000002'),
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000002-0000-4000-8000-000000000002'), 'hall_always', 'hall', '', '', '', 0, 1,
    guid('c0b10c00-0000-4000-8000-000000000002'), guid('c0000000-0000-4000-8000-000000000002'),
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000003'), 'study_start', 'study', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000003'), guid('c0000000-0000-4000-8000-000000000003'),
    guid('5b10c000-0000-4000-8000-000000000003'), guid('50000000-0000-4000-8000-000000000003'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000004'), 'study_desk_start', 'study_desk', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000004'), guid('c0000000-0000-4000-8000-000000000004'),
    guid('5b10c000-0000-4000-8000-000000000004'), guid('50000000-0000-4000-8000-000000000004'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000005'), 'garden_start', 'garden', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000005'), guid('c0000000-0000-4000-8000-000000000005'),
    guid('5b10c000-0000-4000-8000-000000000005'), guid('50000000-0000-4000-8000-000000000005'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000000-0000-4000-8000-000000000006'), 'credits_start', 'credits', '', '', '', 0, 0,
    guid('c0b10c00-0000-4000-8000-000000000006'), guid('c0000000-0000-4000-8000-000000000006'),
    guid('5b10c000-0000-4000-8000-000000000006'), guid('50000000-0000-4000-8000-000000000006'));

-- Event triggers on "hall" (guids ending in 2, block guids starting "e"):
-- a complete counter is counted, and a released key is noticed.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000005-0000-4000-8000-000000000002'), 'hall_candles_counted', 'hall', '', '', '', 0, 0,
    guid('ec0b1002-0000-4000-8000-000000000002'), guid('ec000002-0000-4000-8000-000000000002'),
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000006-0000-4000-8000-000000000002'), 'hall_any_key', 'hall', '', '', '', 0, 0,
    guid('ec0b1003-0000-4000-8000-000000000002'), guid('ec000003-0000-4000-8000-000000000002'),
    guid('5b10c000-0000-4000-8000-000000000002'), guid('50000000-0000-4000-8000-000000000002'));
-- The hall's start greets the player with a hint in its message window.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000008-0000-4000-8000-000000000002'), 'hall_welcome', 'hall', '', '', '', 0, 0,
    guid('ec0b1004-0000-4000-8000-000000000002'), guid('ec000004-0000-4000-8000-000000000002'),
    guid('e5b10002-0000-4000-8000-000000000002'), guid('e5000002-0000-4000-8000-000000000002'));
-- Starts the hall's search list (with the hall: static.d/65_lists.sql).
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000009-0000-4000-8000-000000000002'), 'hall_list_start', 'hall', '', '', '', 0, 0,
    guid('ec0b1005-0000-4000-8000-000000000002'), guid('ec000005-0000-4000-8000-000000000002'),
    guid('e5b10004-0000-4000-8000-000000000002'), guid('e5000004-0000-4000-8000-000000000002'));

-- Triggers that play the script actions through (block guids starting "a"):
-- a click on the hall window waits, shows a message, gives the key, counts,
-- adds and completes a task and goes to the study; entering the study starts
-- the music and preloads the garden; entering the garden ends the game and
-- shows the credits.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000007-0000-4000-8000-000000000002'), 'hall_actions', 'hall', '', '', '', 0, 0,
    guid('ac0b1000-0000-4000-8000-000000000002'), guid('ac000000-0000-4000-8000-000000000002'),
    guid('a5b10000-0000-4000-8000-000000000002'), guid('a5000000-0000-4000-8000-000000000002'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000007-0000-4000-8000-000000000003'), 'study_actions', 'study', '', '', '', 0, 0,
    guid('ac0b1000-0000-4000-8000-000000000003'), guid('ac000000-0000-4000-8000-000000000003'),
    guid('a5b10000-0000-4000-8000-000000000003'), guid('a5000000-0000-4000-8000-000000000003'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('7a000007-0000-4000-8000-000000000005'), 'garden_actions', 'garden', '', '', '', 0, 0,
    guid('ac0b1000-0000-4000-8000-000000000005'), guid('ac000000-0000-4000-8000-000000000005'),
    guid('a5b10000-0000-4000-8000-000000000005'), guid('a5000000-0000-4000-8000-000000000005'));

-- The player's task list ("State": "notstarted", "running" or "completed";
-- "Text" and "EasyText" are text ids, "Children" sub-task guids between ";").
CREATE TABLE "_Instance_Task" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    Name TEXT,
    Text TEXT,
    EasyText TEXT,
    Children TEXT,
    State TEXT
);
INSERT INTO "_Instance_Task" VALUES (
    guid('7a5c0000-0000-4000-8000-000000000002'), 'find_candle', '', '', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('7a5c0001-0000-4000-8000-000000000002'), 'find_key', '', '', '', 'notstarted');

-- Counters: a value that counts up to its maximum.
CREATE TABLE "_Instance_Counters" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    Name TEXT,
    Value INTEGER,
    Maximum INTEGER
);
INSERT INTO "_Instance_Counters" VALUES (
    guid('c0c00000-0000-4000-8000-000000000002'), 'hall_candles', 1, 1);
INSERT INTO "_Instance_Counters" VALUES (
    guid('c0c00001-0000-4000-8000-000000000002'), 'hall_keys', 0, 1);

-- The scene tree: how a level's objects are grouped in the editor; its rows
-- never become entities.
CREATE TABLE "_Instance_Tree" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT
);
INSERT INTO "_Instance_Tree" VALUES (
    guid('6f1c2a40-3d5e-4b7a-9c17-0a2b3c4d5e01'), 'hall', '', 'hall_root', 'hall_root');

-- The hall to find, take and place: the hidden objects' names in the search
-- list (text ids of "export:texts.xml"), the key and the ribbon to take (the
-- ribbon is wanted in the garden, so it can be tried on the door), and the
-- door that wants the key, with its click and wrong-drop texts.
UPDATE "_Instance_HOItem" SET NameInMiniGame = '7e000001-0000-4000-8000-000000000002' WHERE Name = 'candle';
UPDATE "_Instance_HOItem" SET NameInMiniGame = '7e000002-0000-4000-8000-000000000002' WHERE Name = 'clock';
UPDATE "_Instance_HOItem" SET NameInMiniGame = '7e000003-0000-4000-8000-000000000002' WHERE Name = 'book';
-- Only "<set>_complete" items reach the quest panel.
UPDATE "_Instance_Item" SET Id = 'key_complete', Name = 'key_complete',
    NormalName = '7e000004-0000-4000-8000-000000000002' WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03');
UPDATE "_Instance_Item" SET Id = 'ribbon_complete', Name = 'ribbon_complete',
    NormalName = '7e000005-0000-4000-8000-000000000002' WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04');
ALTER TABLE "_Instance_HotSpot" ADD COLUMN ItemsAlreadyFeeded TEXT DEFAULT '';
ALTER TABLE "_Instance_HotSpot" ADD COLUMN HotSpotBehaviour TEXT DEFAULT '';
ALTER TABLE "_Instance_HotSpot" ADD COLUMN UseParticle INTEGER DEFAULT 0;
ALTER TABLE "_Instance_HotSpot" ADD COLUMN MessageOnClick TEXT DEFAULT '';
ALTER TABLE "_Instance_HotSpot" ADD COLUMN MessageOnWrongPlaced TEXT DEFAULT '';
ALTER TABLE "_Instance_HotSpot" ADD COLUMN HotSpotFeeded INTEGER DEFAULT 0;
UPDATE "_Instance_HotSpot" SET
    ItemsToBeFeeded = '6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03', ItemsAlreadyFeeded = '', HotSpotBehaviour = 'Default',
    UseParticle = 1, MessageOnClick = '7e000006-0000-4000-8000-000000000002',
    MessageOnWrongPlaced = '7e000007-0000-4000-8000-000000000002;400;300;hint', HotSpotFeeded = 0
    WHERE Name = 'hall_door';
