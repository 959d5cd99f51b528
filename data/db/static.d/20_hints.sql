-- Hints, close-ups and zoom spots: their categories. Anchors mark where a wide
-- play screen scrolls to before a hint flies to a far object; close-ups open
-- a detail picture out of the scene; zoom spots mark the ways into closer views.
INSERT INTO "_Categories" VALUES ('Anchor', 0, 0, '', '_Instance_Anchor');
INSERT INTO "_Categories" VALUES ('Closeup', 0, 0, '', '_Instance_Closeup');
INSERT INTO "_Categories" VALUES ('ZoomSpot', 0, 0, '', '_Instance_ZoomSpot');

-- "garden_plaque" (game.d/20_hints.sql): a click on the statue opens the
-- plaque's close-up, which closes again after four seconds.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('6c97d778-c393-4272-bbf5-9894ea2ca1db'), guid('109ed562-4176-4bd5-a6a8-1c95904cf16d'), 'Atom',
    'IsClicked entity=9991627f-b560-48de-8568-9cf1563a55ce');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('7d9f9eee-8356-43f7-be48-72512a0c390a'), guid('aa9fba5f-b1c4-4d8b-806d-68d7321957e5'), 'Action',
    'SetVisible entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483; Wait time=4; SetHidden entity=7abd3230-d868-43c8-93ed-fa6fdc2e0483');
