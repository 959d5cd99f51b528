-- Buttons inside the play scene: up to four state pictures, a caption text id
-- and a click sound. A "Skip" button fills before it unlocks; SkipValue keeps
-- its fill level in percent.
CREATE TABLE "_Instance_Button" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    W2DInputSize BLOB,
    W2DGraphics TEXT DEFAULT '',
    W2DOverGraphics TEXT DEFAULT '',
    W2DClickedGraphics TEXT DEFAULT '',
    W2DDisabledGraphics TEXT DEFAULT '',
    W2DVisible INTEGER DEFAULT 1,
    W2DEnabled INTEGER DEFAULT 1,
    ButtonType TEXT DEFAULT '',
    SkipValue INTEGER DEFAULT 0,
    NormalName TEXT DEFAULT '',
    Font TEXT DEFAULT '',
    Sound TEXT DEFAULT ''
);

-- The hall's two tasks: finding the key starts with the level, taking the key
-- completes it and starts opening the door, which feeding the door completes.
INSERT INTO "_Instance_Task" VALUES (
    guid('07b42d76-024d-4bfc-a1c1-246a55c0cf58'), 'find_the_key', 'bfb7ef52-6a73-4956-a6b7-5be90c281ec0',
    '14ce2d0e-d0fe-4c3c-8fa3-43cd76bf42f8', '', 'notstarted');
INSERT INTO "_Instance_Task" VALUES (
    guid('c2e4ed47-21ef-4d2c-8378-36420f34991f'), 'open_the_door', 'bb4f5fa8-370b-48a9-a444-bb7a1186e617',
    '6ce4309d-8adf-419d-bdad-dd794def981e', '', 'notstarted');
INSERT INTO "_Instance_Trigger" VALUES (
    guid('a415884f-28ea-4c98-ab42-41742d9bdf40'), 'hall_task_key', 'hall', '', '', '', 0, 0,
    guid('f559cbf1-7e6d-4442-bb0b-504004430a61'), guid('135be4dc-63ae-4fb5-a812-061639188eee'),
    guid('0fdc671c-dcbd-46c2-bc96-0768469a09bb'), guid('6343c483-df03-4a57-af9f-585ff910faa5'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('db8c150b-aeaa-41c6-929e-de342a725de7'), 'hall_task_key_done', 'hall', '', '', '', 0, 0,
    guid('ea577c10-dc38-484c-8b49-0d61a4d6e9e4'), guid('9bad59d9-e240-42a8-a13e-c72571a9260e'),
    guid('d611ea72-125a-404d-af4f-ee82264361bc'), guid('47a8a107-a31e-44dd-b3cd-a0336f0b769c'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('146da09b-8c3b-40be-b5a4-fa966781cbf1'), 'hall_task_door_done', 'hall', '', '', '', 0, 0,
    guid('4b580c41-5c61-448e-b559-c87d08988a57'), guid('1d539f03-09e1-4ead-930f-d0706b59e5d7'),
    guid('5bf814bf-b586-4af9-9ba7-fe4a3738e6ab'), guid('2f3b220b-8c96-4e94-a0e2-37a803032253'));

-- The garden's coins: three to find on the lawn, counted in "coins" and shown
-- by a counter view at the top of the screen until all are found. The third
-- lies right of the fountain, above the bar once the lawn is scrolled right;
-- the count stands right of the middle, clear of a message window in the
-- top-left corner, in the list's font and colour on the dark lintel (between
-- its ivy), as legible as the list's rows.
INSERT INTO "_Instance_Counters" VALUES (guid('d5112090-0ec9-4d78-951e-3a5588f05722'), 'coins', 0, 3);
CREATE TABLE "_Instance_Coin" (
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
    Container BLOB
);
INSERT INTO "_Instance_Coin" VALUES (
    guid('ef634312-684f-44bb-b0db-1a99de9aedb3'), 'garden', '', 'coin_1', 'coin_1', translation(-150, 640, 130),
    float4(32, 32, 0, 0), 'garden/coin', 1, 1, float4(32, 32, 0, 0), guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
INSERT INTO "_Instance_Coin" VALUES (
    guid('affe14ad-b118-441a-bb07-2e35abd3a26f'), 'garden', '', 'coin_2', 'coin_2', translation(420, 520, 130),
    float4(32, 32, 0, 0), 'garden/coin', 1, 1, float4(32, 32, 0, 0), guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
INSERT INTO "_Instance_Coin" VALUES (
    guid('9b2772d7-afa8-46f4-8f4f-f257875fd0b2'), 'garden', '', 'coin_3', 'coin_3', translation(1312, 620, 130),
    float4(32, 32, 0, 0), 'garden/coin', 1, 1, float4(32, 32, 0, 0), guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62'));
-- The coins lie on the lawn's layer, so they scroll with it.
UPDATE "_Instance_Container" SET
    Entities = Entities || 'ef634312-684f-44bb-b0db-1a99de9aedb3;affe14ad-b118-441a-bb07-2e35abd3a26f;9b2772d7-afa8-46f4-8f4f-f257875fd0b2;',
    EntityStateVisible = EntityStateVisible || '1;1;1;', EntityStateEnabled = EntityStateEnabled || '1;1;1;'
    WHERE Guid = guid('ff3dd691-aacd-4ff4-88db-850ca78e5e62');
CREATE TABLE "_Instance_CounterView" (
    Guid BLOB PRIMARY KEY ON CONFLICT REPLACE,
    _Level TEXT,
    _Layers TEXT,
    Id TEXT,
    Name TEXT,
    Transform BLOB,
    Counter BLOB,
    CounterText TEXT DEFAULT '',
    Font TEXT DEFAULT '',
    W2DVisible INTEGER
);
INSERT INTO "_Instance_CounterView" VALUES (
    guid('05019ef7-61d1-4b62-ab23-783532c9d78d'), 'garden', '', 'coins_view', 'coins_view', translation(600, 14, 0),
    guid('d5112090-0ec9-4d78-951e-3a5588f05722'), '547e3350-dc9c-4cc2-9ba5-630a72a2d595', 'default', 1);

-- The coin triggers: a click counts the coin and takes it away.
INSERT INTO "_Instance_Trigger" VALUES (
    guid('666f3f2b-2e56-40cc-90fb-15cd73bb4209'), 'garden_coin_1', 'garden', '', '', '', 0, 0,
    guid('39a09629-0af0-4fde-9b2d-6cadc9dd7cda'), guid('189b3ce5-2065-4e53-96e1-69770d373292'),
    guid('9e6daa66-7164-4f43-97bb-0ba34d55be27'), guid('4148c1cd-88b9-4c52-ad45-76c9243c3b25'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('41cd50dd-f848-4f21-96ed-e09e2f49d79e'), 'garden_coin_2', 'garden', '', '', '', 0, 0,
    guid('5f30e4eb-9526-4a79-9a8b-1c3934b4c7cc'), guid('b4467b63-f8cc-404f-ae99-0ca023d8f85b'),
    guid('c0fa8a75-97b0-4503-8f86-6fcc7f686040'), guid('903207f3-d6fb-4ab9-94db-5513b2d49e3c'));
INSERT INTO "_Instance_Trigger" VALUES (
    guid('cbaf4a7e-3468-43ff-b15f-b80e71b45ea0'), 'garden_coin_3', 'garden', '', '', '', 0, 0,
    guid('766ff94b-664d-43c9-a4f1-32188dc691b2'), guid('feccd6f0-9f5b-44da-a418-77b74ecdeb63'),
    guid('55323d83-297b-4c69-8d42-7249d1cd3785'), guid('6330b0e6-3794-4c3e-95e5-447e78629706'));

-- The hall's candle task gets its line in the task panel.
UPDATE "_Instance_Task" SET Text = 'cc6f3c44-c8bc-4800-9b5d-b75bcbcbd627'
    WHERE Guid = guid('7a5c0000-0000-4000-8000-000000000002');
