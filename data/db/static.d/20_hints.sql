-- Hints, close-ups and zoom spots: their categories. Anchors mark where a wide
-- play screen scrolls to before a hint flies to a far object; close-ups open
-- a detail picture out of the scene; zoom spots mark the ways into closer views.
INSERT INTO "_Categories" VALUES ('Anchor', 0, 0, '', '_Instance_Anchor');
INSERT INTO "_Categories" VALUES ('Closeup', 0, 0, '', '_Instance_Closeup');
INSERT INTO "_Categories" VALUES ('ZoomSpot', 0, 0, '', '_Instance_ZoomSpot');

-- "garden_plaque" (game.d/20_hints.sql): a click on the statue opens the
-- plaque's close-up, which closes again after four seconds; not while the
-- gate's lock runs, whose rings would stand over the plaque. The counter
-- "garden_plaque_up" holds 1 from the click until the closing has ended (it
-- takes a second), so what would show over the plaque waits for it.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('f473703b-1a50-4c06-88e2-d70df1548a4d'), 'And',
    '109ed562-4176-4bd5-a6a8-1c95904cf16d;33300865-48b9-409e-93b3-54bf0f0aa031');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('109ed562-4176-4bd5-a6a8-1c95904cf16d'), 'Atom',
    'IsClicked entity=9991627f-b560-48de-8568-9cf1563a55ce');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('33300865-48b9-409e-93b3-54bf0f0aa031'), 'Not',
    '8a6a27c8-ee93-49ae-878f-ba419bab6a32');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('8a6a27c8-ee93-49ae-878f-ba419bab6a32'), 'Atom',
    'ConditionMiniGameStarted minigame=garden_lock');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('aa9fba5f-b1c4-4d8b-806d-68d7321957e5'), 'Action',
    'SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=1; SetVisible entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483; '
    || 'Wait time=4; SetHidden entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483; Wait time=1; '
    || 'SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=0');
-- "garden_plaque_shut": the garden entered, the plaque is shut.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('36f8198d-f2ca-4ae5-801f-7aec4c67cce7'), guid('a3e67b2a-8832-410f-b394-f01ab583d646'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('1833c7dd-3627-4bcf-9c79-ff8c9e8a20ff'), 'Action',
    'StopTrigger triggerguid=e18a8b17-ddfe-4afa-a7d2-9271a2a1cb01; SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=0');
