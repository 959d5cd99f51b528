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
