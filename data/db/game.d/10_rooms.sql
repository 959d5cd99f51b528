-- The rooms beyond the hall: the study, its desk and the garden, and the ways
-- between them. Built after game.sql (see data/README.md).

-- The levels' display names (text ids of "export:texts.xml", shown by the
-- switch spots' tooltips) and the pictures each level loads.
ALTER TABLE "_Instance_Levels" ADD COLUMN NormalName TEXT DEFAULT '';
UPDATE "_Instance_Levels" SET Name = Id;
UPDATE "_Instance_Levels" SET NormalName = '7e000000-0000-4000-8000-000000000002',
    Textures = 'background;objects;door_highlight;rooms' WHERE Id = 'hall';
UPDATE "_Instance_Levels" SET NormalName = '511318cd-4773-496a-abb8-3983b7a0f053', Textures = 'background;objects;desk',
    LevelInfo = 'childs=study_desk' WHERE Id = 'study';
UPDATE "_Instance_Levels" SET NormalName = '89e54636-ae67-444e-9aa8-7317eec505e8', Textures = 'background',
    LevelInfo = 'root=study' WHERE Id = 'study_desk';
UPDATE "_Instance_Levels" SET NormalName = 'f1805ac1-18fe-4152-8699-d99d2ae1a1ac', Textures = 'sky;ground;frame;objects',
    LevelInfo = '' WHERE Id = 'garden';

-- Switch spots: areas that lead to another level ("W2DTargetScreen"); a
-- "HotSpotBehaviour" of "Zoom_In" shows no tooltip (a close-up of the room).
CREATE TABLE "_Instance_SwitchSpot" (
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
    W2DInputSize BLOB,
    W2DInputClickMask TEXT DEFAULT '',
    IsDropTarget INTEGER DEFAULT 0,
    Container BLOB,
    W2DTargetScreen TEXT,
    HotSpotBehaviour TEXT DEFAULT ''
);

-- Movables: a drawer, a door, a lid with a start and an end state
-- ("PositionStart" 1: at the start). A position movable slides between
-- "W2DMovableStartPosition" and "W2DMovableEndPosition" (x, y); one with
-- "W2DGraphicsEnd" swaps to that model at "TransformEnd", its input size then
-- the z, w of "W2DInputSize".
CREATE TABLE "_Instance_Movable" (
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
    W2DInputSize BLOB,
    W2DInputClickMask TEXT DEFAULT '',
    IsDropTarget INTEGER DEFAULT 0,
    Container BLOB,
    W2DMovableStartPosition BLOB,
    W2DMovableEndPosition BLOB,
    PositionStart INTEGER DEFAULT 1,
    W2DGraphicsEnd TEXT DEFAULT '',
    TransformEnd BLOB,
    W2DInputClickMaskEnd TEXT DEFAULT ''
);

-- Containers: hold other entities ("Entities", Guids each followed by ";")
-- and keep whether each is shown and enabled ("1;" or "0;" in the same
-- order). A content names its container in its "Container".
CREATE TABLE "_Instance_Container" (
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
    Entities TEXT,
    EntityStateVisible TEXT,
    EntityStateEnabled TEXT
);

-- Hidden objects may lie in a container; items and hot spots may be linked
-- to the movable that covers them ("Link": shown only while it is away).
ALTER TABLE "_Instance_HOItem" ADD COLUMN Container BLOB;
ALTER TABLE "_Instance_Item" ADD COLUMN Link BLOB;

-- The garden is wider than the screen: the sky "1330" and the lawn, which
-- lies in the container "2048" with everything on it, scroll with parallax
-- below the fixed lintel "1024" (the layers are found by their names); the
-- doormat stays on the threshold. Pictures cover only what they draw. The
-- layer's record of what it shows holds the gate hidden, as the gate itself
-- is: its picture is the glow under the pointer, and a layer shown (at every
-- entry) shows the contents it records as shown.
UPDATE "_Instance_Background" SET Name = '1330', W2DGraphics = 'garden/sky',
    Transform = translation(-153, 0, 0), NormalSize = float4(1330, 768, 0, 0)
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c11-0a2b3c4d5e06');
INSERT INTO "_Instance_Background" VALUES (
    guid('1f6abe61-08ea-492d-978d-d3988749ac46'), 'garden', '', 'garden_ground', 'garden_ground',
    translation(-512, 240, 1), float4(2048, 528, 0, 0), 'garden/ground', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('5ff8e92e-e036-4ac0-9079-12838a7dad98'), 'garden', '', 'garden_frame', '1024',
    translation(0, 0, 900), float4(1024, 90, 0, 0), 'garden/frame', 1);
INSERT INTO "_Instance_Background" VALUES (
    guid('7ef2eeb8-3cd8-4431-85ed-e503b6ea55c0'), 'garden', '', 'garden_doormat', 'garden_doormat',
    translation(432, 620, 900), float4(160, 60, 0, 0), 'garden/doormat', 1);
INSERT INTO "_Instance_Container" VALUES (
    guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'), 'garden', '', 'garden_layer', '2048',
    translation(0, 0, 0), float4(2048, 768, 0, 0), '', 1, 1, NULL,
    '1f6abe61-08ea-492d-978d-d3988749ac46;85f18ba8-1bb3-4329-a1c2-335759f36a7b;9525f408-fc2f-4716-8807-9ee053cc5be3;488d3f88-4d77-49f3-a002-fee94e3c45c8;96628d5c-f335-45a2-9e2e-451f3109d07a;', '1;1;1;1;0;', '1;1;1;1;1;');

-- The hall: the drawer chest slides aside to show the ribbon (linked to it,
-- so shown only while the chest is away), and the doorway to the study opens
-- once the key is in the door (the trigger "hall_door_opens").
INSERT INTO "_Instance_Movable" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, W2DInputSize, W2DInputClickMask, W2DMovableStartPosition, W2DMovableEndPosition, PositionStart,
    TransformEnd) VALUES (
    guid('57dd4097-0925-4553-a1c1-720c61f617fe'), 'hall', 'base', 'hall_drawer', 'hall_drawer', translation(615, 596, 260),
    float4(150, 70, 0, 0), 'hall/drawer', 1, 1, float4(150, 70, 0, 0), 'hall/drawer', float4(615, 596, 0, 0),
    float4(765, 596, 0, 0), 1, translation(0, 0, 0));
UPDATE "_Instance_Item" SET Link = guid('57dd4097-0925-4553-a1c1-720c61f617fe'), Transform = translation(650, 610, 250)
    WHERE Guid = guid('6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04');
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('f14d88a6-74bc-4d29-8896-06dfdd608a3e'), 'hall', '', 'hall_doorway', 'hall_doorway', translation(880, 300, 6), float4(120, 300, 0, 0),
    'hall/doorway', 0, 0, float4(120, 300, 0, 0), NULL, 'study', '');

-- The study: the cupboard's door opens at a click (its open picture swaps
-- in) and the first opening shows the box on its shelf with what lies in it
-- (the trigger "study_cupboard_opens"). The box lies at depth 0, its contents
-- at their own depths above the background and below the closed door. The
-- box's picture is its first content, at a depth of its own: drawn by the
-- box, it would share depth 0 with the room's background, and two pictures
-- at one depth stack in the order they reach the renderer, which differs
-- from one entry to the next.
INSERT INTO "_Instance_Movable" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, W2DInputSize, W2DInputClickMask, W2DMovableStartPosition, W2DMovableEndPosition, PositionStart,
    W2DGraphicsEnd, TransformEnd, W2DInputClickMaskEnd) VALUES (
    guid('ed908274-0cea-4fb7-a67e-b045c75a6949'), 'study', '', 'study_cupboard', 'study_cupboard', translation(210, 210, 300),
    float4(220, 340, 0, 0), 'study/cupboard_door', 1, 1, float4(220, 340, 46, 340), 'study/cupboard_door',
    float4(210, 210, 0, 0), float4(210, 210, 0, 0), 1, 'study/cupboard_door_open', translation(164, 210, 300),
    'study/cupboard_door_open');
INSERT INTO "_Instance_Container" VALUES (
    guid('ad69aac1-6159-4495-8b72-70e97f0f3127'), 'study', '', 'study_box', 'study_box', translation(260, 398, 0), float4(120, 70, 0, 0),
    '', 0, 0, NULL,
    '02e98744-367c-4451-8631-62ba357d6330;58e96821-ce23-49e7-96e5-2788e57ea21a;1b97484f-a5f4-4b0d-872b-3e812ddf0f8e;',
    '1;1;1;', '1;1;1;');
INSERT INTO "_Instance_Background" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible) VALUES (
    guid('02e98744-367c-4451-8631-62ba357d6330'), 'study', '', 'study_box_picture', 'study_box_picture',
    translation(260, 398, 100), float4(120, 70, 0, 0), 'study/box', 1);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('58e96821-ce23-49e7-96e5-2788e57ea21a'), 'study', '', 'thimble', 'thimble', translation(276, 404, 120), float4(24, 24, 0, 0),
    'study/thimble', 1, 1, '', float4(24, 24, 0, 0), 'study/thimble', 0, 0, guid('ad69aac1-6159-4495-8b72-70e97f0f3127'));
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('1b97484f-a5f4-4b0d-872b-3e812ddf0f8e'), 'study', '', 'coin', 'coin', translation(330, 402, 120), float4(28, 28, 0, 0),
    'study/coin', 1, 1, '', float4(28, 28, 0, 0), 'study/coin', 0, 0, guid('ad69aac1-6159-4495-8b72-70e97f0f3127'));
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('20873863-5908-46ad-b4fd-f2b71a2addee'), 'study', '', 'inkwell', 'inkwell', translation(630, 384, 110), float4(32, 36, 0, 0),
    'study/inkwell', 1, 1, '', float4(32, 36, 0, 0), 'study/inkwell', 0, 0, NULL);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('aed9c748-adec-46a8-9e49-fefd5e2cdc62'), 'study', '', 'globe', 'globe', translation(478, 500, 110), float4(56, 64, 0, 0),
    'study/globe', 1, 1, '', float4(56, 64, 0, 0), 'study/globe', 0, 0, NULL);

-- The ways out of the study: back to the hall, out to the garden, and the
-- close-up of the desk (no tooltip for a zoom).
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('0fd909c0-0c82-4345-8169-87ac7028acaa'), 'study', '', 'study_to_hall', 'study_to_hall', translation(20, 230, 10), float4(120, 330, 0, 0),
    'study/to_hall', 1, 1, float4(120, 330, 0, 0), NULL, 'hall', '');
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('70e28036-07e5-4ced-adc4-f9a0d6634100'), 'study', '', 'study_to_garden', 'study_to_garden', translation(890, 150, 10), float4(110, 410, 0, 0),
    'study/to_garden', 1, 1, float4(110, 410, 0, 0), NULL, 'garden', '');
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('cc049427-1135-4a60-ba95-5a6acb037447'), 'study', '', 'study_to_desk', 'study_to_desk', translation(570, 340, 20), float4(300, 110, 0, 0),
    'study/to_desk', 1, 1, float4(300, 110, 0, 0), NULL, 'study_desk', 'Zoom_In');

-- The desk's close-up: back out along its top edge.
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('e2b2de6c-36a9-4d12-af25-c4c41a61ae2e'), 'study_desk', '', 'desk_to_study', 'desk_to_study', translation(0, 0, 20), float4(1024, 60, 0, 0),
    'study_desk/to_study', 1, 1, float4(1024, 60, 0, 0), NULL, 'study', 'Zoom_Out');

-- The garden's lawn: the three objects of its search list spread over its
-- width and the gate that wants the ribbon (a click says so until it has it),
-- all in the layer "2048", so they scroll with it. Nothing lies on the lawn
-- that looks like a find and is not.
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('85f18ba8-1bb3-4329-a1c2-335759f36a7b'), 'garden', '', 'trowel', 'trowel', translation(200, 620, 120), float4(24, 56, 0, 0),
    'garden/trowel', 1, 1, '', float4(24, 56, 0, 0), 'garden/trowel', 0, 0, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('9525f408-fc2f-4716-8807-9ee053cc5be3'), 'garden', '', 'bird', 'bird', translation(700, 440, 120), float4(40, 32, 0, 0),
    'garden/bird', 1, 1, '', float4(40, 32, 0, 0), 'garden/bird', 0, 0, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('488d3f88-4d77-49f3-a002-fee94e3c45c8'), 'garden', '', 'glove', 'glove', translation(1450, 520, 120), float4(40, 40, 0, 0),
    'garden/glove', 1, 1, '', float4(40, 40, 0, 0), 'garden/glove', 0, 0, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg, W2DInputSize, ItemsAlreadyFeeded, HotSpotBehaviour, UseParticle,
    MessageOnClick, MessageOnWrongPlaced, HotSpotFeeded) VALUES (
    guid('96628d5c-f335-45a2-9e2e-451f3109d07a'), 'garden', '', 'garden_gate', 'garden_gate', translation(1108, 260, 110),
    float4(160, 300, 0, 0), 'garden/gate_glow', 0, 1, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'), '6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e04', '',
    float4(160, 300, 0, 0), '', 'Default', 1, '7fef1f21-398a-4f09-a6e8-fbce20f38949', '', 0);
-- Where the quest panel's hint goes once the list is won while the ribbon is
-- not at hand: the first enabled hot spot of the level that wants no item.
-- This one marks the gate, and comes before the statue's, so that the hint
-- shows the gate, whose click says what it wants; it takes no click (no
-- input size). A hint aims at a spot's input rectangle, so a spot without one
-- is the point the hint lands on: the gate's middle.
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg) VALUES (
    guid('359241b6-5b1c-4903-9124-6c512ee82e14'), 'garden', '', 'garden_gate_spot', 'garden_gate_spot',
    translation(1188, 410, 5), float4(0, 0, 0, 0), '', 1, 1, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'), '', '');
UPDATE "_Instance_Container" SET Entities = Entities || '359241b6-5b1c-4903-9124-6c512ee82e14;',
    EntityStateVisible = EntityStateVisible || '1;', EntityStateEnabled = EntityStateEnabled || '1;'
    WHERE Guid = guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62');
-- The way back to the study: the doormat on the fixed threshold.
INSERT INTO "_Instance_SwitchSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics,
    W2DVisible, W2DEnabled, W2DInputSize, Container, W2DTargetScreen, HotSpotBehaviour) VALUES (
    guid('5597d467-4956-401d-b0dc-3b1fec368ae9'), 'garden', '', 'garden_to_study', 'garden_to_study', translation(432, 620, 950), float4(160, 60, 0, 0),
    'garden/to_study', 1, 1, float4(160, 60, 0, 0), NULL, 'study', '');

-- The doorway opens once the key is in the hall's door; the first opening of
-- the cupboard shows the box and its contents.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('aa804ca6-ff4f-436f-930f-80a9fd350303'), 'hall_door_opens', 'hall', '', '', '', 0, 0,
    guid('f010b09f-4c29-44b8-bb51-98790dd6c4cf'), guid('9eb813ef-105c-4227-b16b-a810b9cb716e'), guid('d58e5933-6f3e-402e-aadd-74e1b0b283ba'), guid('d6e438ba-b472-4624-8385-327b3b4fa6fd'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('dc31c486-67fc-435a-b281-8b513e1b561c'), 'study_cupboard_opens', 'study', '', '', '', 0, 0,
    guid('9b9da4eb-a4d3-4cf3-b217-ce332e2e50f6'), guid('030e906b-9956-4e1c-be02-b213f1cfa639'), guid('a9a33709-d4e4-4986-b427-c20fa42315fc'), guid('019e2548-0189-4ca4-b6fb-7311297234cc'));
-- The garden's ending (the menu, then the credits) is started by name only.
UPDATE "_Instance_Trigger" SET ConditionBlock = guid('9b3ee354-88e7-4057-a51c-ef4df9bb2d6a'), ConditionRef = guid('9b3ee354-88e7-4057-a51c-ef4df9bb2d6a')
    WHERE Name = 'garden_actions';
