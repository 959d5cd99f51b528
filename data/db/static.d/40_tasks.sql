-- Buttons inside the play scene (a mini-game's "Skip" button).
INSERT INTO "_Categories" VALUES ('Button', 0, 0, '', '_Instance_Button');

-- The hall's tasks (triggers "hall_task_key", "hall_task_key_done" and
-- "hall_task_door_done" in the game database).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('f559cbf1-7e6d-4442-bb0b-504004430a61'), guid('135be4dc-63ae-4fb5-a812-061639188eee'), 'Atom',
    'LevelStarted levelname=hall');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('0fdc671c-dcbd-46c2-bc96-0768469a09bb'), guid('6343c483-df03-4a57-af9f-585ff910faa5'), 'Action',
    'AddTask task=07b42d76-024d-4bfc-a1c1-246a55c0cf58');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('ea577c10-dc38-484c-8b49-0d61a4d6e9e4'), guid('9bad59d9-e240-42a8-a13e-c72571a9260e'), 'Atom',
    'ConditionItemInInventory itemguid=6f1c2a40-3d5e-4b7a-9c13-0a2b3c4d5e03');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('d611ea72-125a-404d-af4f-ee82264361bc'), guid('47a8a107-a31e-44dd-b3cd-a0336f0b769c'), 'Action',
    'CompleteTask task=07b42d76-024d-4bfc-a1c1-246a55c0cf58; AddTask task=c2e4ed47-21ef-4d2c-8378-36420f34991f');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('4b580c41-5c61-448e-b559-c87d08988a57'), guid('1d539f03-09e1-4ead-930f-d0706b59e5d7'), 'Atom',
    'ConditionHotSpotFeeded entity=6f1c2a40-3d5e-4b7a-9c14-0a2b3c4d5e01');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('5bf814bf-b586-4af9-9ba7-fe4a3738e6ab'), guid('2f3b220b-8c96-4e94-a0e2-37a803032253'), 'Action',
    'CompleteTask task=c2e4ed47-21ef-4d2c-8378-36420f34991f');

-- The garden's coins (clicked up into their counter) and the counter view
-- that shows how many are found.
INSERT INTO "_Categories" VALUES ('Coin', 0, 0, '', '_Instance_Coin');
INSERT INTO "_Categories" VALUES ('CounterView', 0, 0, '', '_Instance_CounterView');
-- A click on a coin counts it and takes it away (triggers "garden_coin_1" to
-- "garden_coin_3" in the game database).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('39a09629-0af0-4fde-9b2d-6cadc9dd7cda'), guid('189b3ce5-2065-4e53-96e1-69770d373292'), 'Atom',
    'IsClicked entity=ef634312-684f-44bb-b0db-1a99de9aedb3');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('9e6daa66-7164-4f43-97bb-0ba34d55be27'), guid('4148c1cd-88b9-4c52-ad45-76c9243c3b25'), 'Action',
    'IncreaseCounter counter=d5112090-0ec9-4d78-951e-3a5588f05722; '
    || 'SetEnable entity=ef634312-684f-44bb-b0db-1a99de9aedb3 state=no; '
    || 'SetHidden entity=ef634312-684f-44bb-b0db-1a99de9aedb3 faded=no');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('5f30e4eb-9526-4a79-9a8b-1c3934b4c7cc'), guid('b4467b63-f8cc-404f-ae99-0ca023d8f85b'), 'Atom',
    'IsClicked entity=affe14ad-b118-441a-bb07-2e35abd3a26f');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('c0fa8a75-97b0-4503-8f86-6fcc7f686040'), guid('903207f3-d6fb-4ab9-94db-5513b2d49e3c'), 'Action',
    'IncreaseCounter counter=d5112090-0ec9-4d78-951e-3a5588f05722; '
    || 'SetEnable entity=affe14ad-b118-441a-bb07-2e35abd3a26f state=no; '
    || 'SetHidden entity=affe14ad-b118-441a-bb07-2e35abd3a26f faded=no');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('766ff94b-664d-43c9-a4f1-32188dc691b2'), guid('feccd6f0-9f5b-44da-a418-77b74ecdeb63'), 'Atom',
    'IsClicked entity=9b2772d7-afa8-46f4-8f4f-f257875fd0b2');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('55323d83-297b-4c69-8d42-7249d1cd3785'), guid('6330b0e6-3794-4c3e-95e5-447e78629706'), 'Action',
    'IncreaseCounter counter=d5112090-0ec9-4d78-951e-3a5588f05722; '
    || 'SetEnable entity=9b2772d7-afa8-46f4-8f4f-f257875fd0b2 state=no; '
    || 'SetHidden entity=9b2772d7-afa8-46f4-8f4f-f257875fd0b2 faded=no');
