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
-- takes a second), so what would show over the plaque waits for it. The
-- statue's spot is disabled for as long: a click the trigger heard while it
-- ran would stay recorded and open the plaque again as soon as it had shut,
-- and a click on a disabled spot is not recorded. The statue's cover stands
-- over the spot for as long too: a click goes to the spot its press was on,
-- so a press on the disabled spot let go after it was enabled again would
-- count; pressed on the cover, it does not.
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
-- A block of one action a statement: the actions of one statement would all
-- go to the first one's entity, and the spot and the plaque are two.
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('aa9fba5f-b1c4-4d8b-806d-68d7321957e5'), 'Block',
    'fd5d3f65-065d-41e4-a821-4440d7e4edef;0e638ff4-57a6-4199-a22a-8fdd8b86d69e;c7efab1d-d395-477f-bd6e-b0bb5ea8c924;591324e3-e419-430e-b7b3-a2da53544b72;'
    || '40d95cae-0f4c-41ac-b6db-6945edfce70e;4047a471-bb1e-4e08-9f82-9493db419061;cc4fb59b-6f7e-48fc-b64c-a69928a20282;39e43e27-1826-41e0-8546-72fde34b2142;'
    || 'ebfb46cb-1732-456d-8383-613f85653eaf;d8b69801-4d39-470b-a0cc-3adf6f9fb8c7;f9668d6a-ad97-405a-b165-87c4b5e2ca20;7e89ee1e-c6ec-48f1-b71c-02a2a13f081e');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('fd5d3f65-065d-41e4-a821-4440d7e4edef'), 'Action',
    'SetEnable entity=9991627f-b560-48de-8568-9cf1563a55ce state=no');
-- A disabled hot spot is never shown: the cover is shown enabled, then
-- disabled, in one frame.
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('0e638ff4-57a6-4199-a22a-8fdd8b86d69e'), 'Action',
    'SetEnable entity=aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc state=yes');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('c7efab1d-d395-477f-bd6e-b0bb5ea8c924'), 'Action',
    'SetVisible entity=aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('591324e3-e419-430e-b7b3-a2da53544b72'), 'Action',
    'SetEnable entity=aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc state=no');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('40d95cae-0f4c-41ac-b6db-6945edfce70e'), 'Action',
    'SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=1');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('4047a471-bb1e-4e08-9f82-9493db419061'), 'Action',
    'SetVisible entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('cc4fb59b-6f7e-48fc-b64c-a69928a20282'), 'Action',
    'Wait time=4');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('39e43e27-1826-41e0-8546-72fde34b2142'), 'Action',
    'SetHidden entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('ebfb46cb-1732-456d-8383-613f85653eaf'), 'Action',
    'Wait time=1');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('d8b69801-4d39-470b-a0cc-3adf6f9fb8c7'), 'Action',
    'SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=0');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('f9668d6a-ad97-405a-b165-87c4b5e2ca20'), 'Action',
    'SetHidden entity=aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc faded=no');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('7e89ee1e-c6ec-48f1-b71c-02a2a13f081e'), 'Action',
    'SetEnable entity=9991627f-b560-48de-8568-9cf1563a55ce state=yes');
-- "garden_plaque_shut": the garden entered, the plaque is shut, the statue's
-- cover gone and the statue takes clicks. A block of one action a statement,
-- as the plaque's: the spot and the cover are two.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('36f8198d-f2ca-4ae5-801f-7aec4c67cce7'), guid('a3e67b2a-8832-410f-b394-f01ab583d646'), 'Atom',
    'LevelStarted levelname=garden');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('1833c7dd-3627-4bcf-9c79-ff8c9e8a20ff'), 'Block',
    '10efc4cb-b8b3-4ff7-915c-786362dbe870;1c9f2120-6cd9-42f3-b535-31ffb598010b;ee5bf20d-b00c-4a0d-9017-1ad8f52c4944;889264de-1e83-4a19-bb7c-3a35ebcb12a0');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('10efc4cb-b8b3-4ff7-915c-786362dbe870'), 'Action',
    'StopTrigger triggerguid=e18a8b17-ddfe-4afa-a7d2-9271a2a1cb01');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('1c9f2120-6cd9-42f3-b535-31ffb598010b'), 'Action',
    'SetCounterValue counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=0');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('ee5bf20d-b00c-4a0d-9017-1ad8f52c4944'), 'Action',
    'SetHidden entity=aca9bbe9-475e-4163-a6b8-2ccc7bf7b4fc faded=no');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('16a6ba52-633a-46fd-bf14-e0a7152d828d'), guid('889264de-1e83-4a19-bb7c-3a35ebcb12a0'), 'Action',
    'SetEnable entity=9991627f-b560-48de-8568-9cf1563a55ce state=yes');
