-- The garden gate's lock: three rings on a plate fixed to the frame (they
-- must stay under their drawn copies while the lock runs, so they do not
-- scroll with the lawn), the mini-game that turns them, its "Skip" button
-- and the triggers that start and end it.
-- The rings are hidden objects of no list: such an object hands its clicks
-- to the running game and does nothing else with them. They stand in the
-- middle of the screen, over the statue, so they stay hidden and take clicks
-- only while the lock shows its parts (the lock enables them then): a hidden
-- object that is enabled still takes the clicks meant for what lies under it.
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('a6a0c527-8200-4964-87b7-1a05608ee492'), 'garden', '', 'lock_ring_1', 'lock_ring_1', translation(352, 288, 960), float4(96, 96, 0, 0),
    'garden/lock_ring_1', 0, 0, '', float4(96, 96, 0, 0), '', 0, 0, NULL);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('c7e69ea2-8481-4a13-92fe-7fc39f59ffc6'), 'garden', '', 'lock_ring_2', 'lock_ring_2', translation(464, 288, 960), float4(96, 96, 0, 0),
    'garden/lock_ring_2', 0, 0, '', float4(96, 96, 0, 0), '', 0, 0, NULL);
INSERT INTO "_Instance_HOItem" (Guid, _Level, _Layers, Id, Name, Transform, NormalSize, W2DGraphics, W2DVisible,
    W2DEnabled, NameInMiniGame, W2DInputSize, W2DInputClickMask, Coward, Draggable, Container) VALUES (
    guid('b9651450-0bf6-4a7b-8f22-02e2302f0cac'), 'garden', '', 'lock_ring_3', 'lock_ring_3', translation(576, 288, 960), float4(96, 96, 0, 0),
    'garden/lock_ring_3', 0, 0, '', float4(96, 96, 0, 0), '', 0, 0, NULL);

-- Shown while the lock runs; it fills up before it lets the player skip. It
-- fills as its locked look shrinks from the left over the whole button, so
-- the button keeps its border all round; locked until it has filled.
INSERT INTO "_Instance_Button" (Guid, _Level, _Layers, Id, Name, Transform, W2DInputSize, W2DGraphics,
    W2DClickedGraphics, W2DDisabledGraphics, W2DVisible, W2DEnabled, ButtonType) VALUES (
    guid('88fcf241-ab03-4933-a4dd-f6975ce0f371'), 'garden', '', 'lock_skip', 'Skip', translation(880, 660, 970),
    float4(112, 40, 0, 0), 'garden/lock_skip', 'garden/lock_skip', 'garden/lock_skip_locked', 0, 0, 'Skip');

-- Start rotations 1, 2 and 3 in the order of "Items": the same gate on every run.
INSERT INTO "_Instance_MiniGame" VALUES (
    guid('5157b9c1-df3a-490b-9447-6a8d13f9ce39'), 'garden', '', 'garden_lock', 'garden_lock',
    'lock', 'notstarted', 'garden', '', '',
    'a6a0c527-8200-4964-87b7-1a05608ee492;c7e69ea2-8481-4a13-92fe-7fc39f59ffc6;b9651450-0bf6-4a7b-8f22-02e2302f0cac',
    'a6a0c527-8200-4964-87b7-1a05608ee492;1;c7e69ea2-8481-4a13-92fe-7fc39f59ffc6;2;b9651450-0bf6-4a7b-8f22-02e2302f0cac;3');

-- The gate fed with the ribbon starts the lock once the garden's search list
-- is done, whichever came first (one running game per level gets the input);
-- its end puts the button away.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('4592b313-432f-4223-ad4b-a92ad25b635e'), 'garden_lock_start', 'garden', '', '', '', 0, 0,
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('1ca2da4c-a271-49b2-a3f4-edc4be45033e'),
    guid('0d9272e5-4790-4767-b9bb-15e4bc0f3f9a'), guid('022f4f6a-c3c9-4d4b-88a5-06d4bf3436bc'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('6adf647c-45b2-4c71-915e-3848fede0ddf'), 'garden_lock_end', 'garden', '', '', '', 0, 0,
    guid('0a0fff00-cb6f-482e-b276-d3009fba1391'), guid('bd7eb2b4-fc8f-4fa9-a4dc-06ee812aef17'),
    guid('79e3aabe-5c4d-466d-a095-c364ce2b4836'), guid('0bb8048d-c811-4a7e-b031-3dc75c0088fd'));
