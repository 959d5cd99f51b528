-- Hints, close-ups and zoom spots: their instance tables and rows.

-- Anchors: where the parallax hint scrolls a wide play screen before the
-- flight to a far object ("Anchor" of the object names the anchor's Guid);
-- the scroll ends near the anchor's x less half the screen.
CREATE TABLE "_Instance_Anchor" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB
);
ALTER TABLE "_Instance_HOItem" ADD COLUMN Anchor TEXT;

-- Close-ups: "Transform" is the closed rectangle's top-left and depth,
-- "TransformEnd" the open one's; "NormalSize" the closed width and height,
-- then the open ones. The picture's model holds the open rectangle in screen
-- units. Scripts show and hide them.
CREATE TABLE "_Instance_Closeup" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    TransformEnd BLOB,
    NormalSize BLOB,
    W2DGraphics TEXT,
    W2DVisible INTEGER
);

-- Zoom spots: the ways into close-up levels. The picture shows while the
-- mouse is over the spot; "ToContainer" is the container it leads to (the
-- hints light the spot up when a sought item lies there); the switch spot's
-- "W2DTargetScreen" does the zoom.
CREATE TABLE "_Instance_ZoomSpot" (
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
    W2DInputClickMask TEXT,
    W2DTargetScreen TEXT,
    ToContainer BLOB,
    ZoomSpotBehaviour TEXT,
    HotSpotBehaviour TEXT
);

-- The study's way into its desk is a zoom spot: its highlight shows and
-- pulses under the mouse, it leads to the box (so a hint for what lies in the
-- box lights it up), and its switch spot does the zoom. It keeps the switch
-- spot's Guid and name. It is the whole drawn desk, its drawers and legs and
-- the lamp on it too, not only its top: its picture, the desk's light, is
-- also its click mask, so the floor between the legs and the wall around
-- the desk neither light it nor open it.
DELETE FROM "_Instance_SwitchSpot" WHERE Guid = guid('cc049427-1135-4a60-ba95-5a6acb037447');
INSERT INTO "_Instance_ZoomSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, W2DInputSize, W2DInputClickMask, W2DTargetScreen, ToContainer, ZoomSpotBehaviour,
    HotSpotBehaviour) VALUES (
    guid('cc049427-1135-4a60-ba95-5a6acb037447'), 'study', '', 'study_to_desk', 'study_to_desk',
    translation(552, 322, 20), float4(336, 256, 0, 0), 'study/to_desk', 0, 1, float4(336, 256, 0, 0), 'study/to_desk',
    'study_desk', guid('ad69aac1-6159-4495-8b72-70e97f0f3127'), 'Zoom_In', 'Zoom_In');

-- The garden's hint targets: every one lies beyond one border or the other,
-- so each has an anchor. An anchor's x is the scroll offset the hint asks for
-- plus 512, within the lawn's reach of 512 either way: the offset that brings
-- the target toward the middle of the screen as far as the lawn's ends allow
-- (an object at x, w wide, is centred by the offset 512 - x - w / 2). The
-- glove and the gate (its hot spot and the spot that marks it) are seen at the
-- right end, the bird and the statue in the middle of the screen, the trowel
-- just right of the doormat, which would hide it in the middle (offset 412:
-- the trowel at 612, clear of the mat's right edge at 592 wherever within its
-- 10 pixels the scroll stops).
INSERT INTO "_Instance_Anchor" VALUES (
    guid('5470c9e7-ef2e-4e9c-b26b-be7a34d0fedb'), 'garden', '', 'anchor_glove', 'anchor_glove',
    translation(0, 540, 0));
UPDATE "_Instance_HOItem" SET Anchor = '5470c9e7-ef2e-4e9c-b26b-be7a34d0fedb'
    WHERE Guid = guid('488d3f88-4d77-49f3-a002-fee94e3c45c8');
INSERT INTO "_Instance_Anchor" VALUES (
    guid('0b3e7c52-9a41-4f6e-8d27-5c1a9e4f7b30'), 'garden', '', 'anchor_trowel', 'anchor_trowel',
    translation(924, 648, 0));
UPDATE "_Instance_HOItem" SET Anchor = '0b3e7c52-9a41-4f6e-8d27-5c1a9e4f7b30'
    WHERE Guid = guid('85f18ba8-1bb3-4329-a1c2-335759f36a7b');
INSERT INTO "_Instance_Anchor" VALUES (
    guid('6d2f8a17-3c5b-4e90-a1f4-8b7e2d6c9a51'), 'garden', '', 'anchor_bird', 'anchor_bird',
    translation(304, 456, 0));
UPDATE "_Instance_HOItem" SET Anchor = '6d2f8a17-3c5b-4e90-a1f4-8b7e2d6c9a51'
    WHERE Guid = guid('9525f408-fc2f-4716-8807-9ee053cc5be3');
ALTER TABLE "_Instance_HotSpot" ADD COLUMN Anchor TEXT;
INSERT INTO "_Instance_Anchor" VALUES (
    guid('e4a91c6b-7d28-4b3f-9e05-2f6c8a1d4b97'), 'garden', '', 'anchor_gate', 'anchor_gate',
    translation(0, 410, 0));
UPDATE "_Instance_HotSpot" SET Anchor = 'e4a91c6b-7d28-4b3f-9e05-2f6c8a1d4b97'
    WHERE Guid IN (guid('96628d5c-f335-45a2-9e2e-451f3109d07a'), guid('359241b6-5b1c-4903-9124-6c512ee82e14'));

-- The garden's statue stands on its lawn, in the lawn's layer "2048", and
-- scrolls with it: at the end of the path, in the middle of the screen when
-- the lawn is at the middle of its scroll. A click on it opens the close-up of
-- its plaque, which closes again after four seconds (the trigger
-- "garden_plaque"); the statue's spot takes no click until it has closed. The
-- lawn is the level's "background" the close-up zooms. While the plaque is up
-- a cover stands over the spot, shown and disabled: a press on the statue
-- then lands on the cover, so one let go after the plaque has shut is no
-- click on the spot. The cover shares the spot's place and anchor.
UPDATE "_Instance_Background" SET Name = 'background' WHERE Guid = guid('1f6abe61-08ea-492d-978d-d3988749ac46');
INSERT INTO "_Instance_Background" VALUES (
    guid('dc94640c-1833-4498-9d0d-a1f1e3ac64b6'), 'garden', '', 'garden_statue', 'garden_statue',
    translation(412, 180, 100), float4(200, 300, 0, 0), 'garden/statue', 1);
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg, W2DInputSize, HotSpotBehaviour) VALUES (
    guid('9991627f-b560-48de-8568-9cf1563a55ce'), 'garden', '', 'garden_statue_spot', 'garden_statue_spot',
    translation(412, 180, 105), float4(200, 300, 0, 0), '', 1, 1, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'), '', '',
    float4(200, 300, 0, 0), '');
INSERT INTO "_Instance_HotSpot" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, Container, ItemsToBeFeeded, HintMsg, W2DInputSize, HotSpotBehaviour) VALUES (
    guid('aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc'), 'garden', '', 'garden_statue_cover', 'garden_statue_cover',
    translation(412, 180, 106), float4(200, 300, 0, 0), '', 0, 0, guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'), '', '',
    float4(200, 300, 0, 0), '');
-- The statue's spot gets a hint only once no spot before it wants one: the
-- lawn then scrolls the statue to the middle of the screen.
INSERT INTO "_Instance_Anchor" VALUES (
    guid('a7c3e5d1-2b94-4f08-b6e2-9d1f4c7a3e86'), 'garden', '', 'anchor_statue', 'anchor_statue',
    translation(512, 330, 0));
UPDATE "_Instance_HotSpot" SET Anchor = 'a7c3e5d1-2b94-4f08-b6e2-9d1f4c7a3e86'
    WHERE Guid IN (guid('9991627f-b560-48de-8568-9cf1563a55ce'), guid('aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc'));
UPDATE "_Instance_Container"
    SET Entities = Entities || 'dc94640c-1833-4498-9d0d-a1f1e3ac64b6;9991627f-b560-48de-8568-9cf1563a55ce;aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc;',
        EntityStateVisible = EntityStateVisible || '1;1;0;',
        EntityStateEnabled = EntityStateEnabled || '1;1;0;'
    WHERE Guid = guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62');
INSERT INTO "_Instance_Closeup" VALUES (
    guid('7abd3230-d868-43c8-93ed-fa6fdc2e0483'), 'garden', '', 'garden_plaque', 'garden_plaque',
    translation(412, 334, 960), translation(312, 284, 960), float4(200, 100, 400, 200), 'garden/plaque_closeup', 0);
-- 1 while the plaque is up, from the statue's click until it has closed.
INSERT INTO "_Instance_Counters" VALUES (guid('fa461b83-1ebc-48b6-ae14-922c302dbed1'), 'garden_plaque_up', 0, 1);
-- The garden always comes back with its plaque shut: entered, the plaque's
-- trigger has nothing left to wait for.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('5503e4f1-a07a-4dcf-ab61-77772931a571'), 'garden_plaque_shut', 'garden', '', '', '', 1, 0,
    guid('36f8198d-f2ca-4ae5-801f-7aec4c67cce7'), guid('a3e67b2a-8832-410f-b394-f01ab583d646'),
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('1833c7dd-3627-4bcf-9c79-ff8c9e8a20ff'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('e18a8b17-ddfe-4afa-a7d2-9271a2a1cb01'), 'garden_plaque', 'garden', '', '', '', 1, 0,
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('f473703b-1a50-4c06-88e2-d70df1548a4d'),
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('aa9fba5f-b1c4-4d8b-806d-68d7321957e5'));
