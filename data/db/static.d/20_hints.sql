-- Hints, close-ups and zoom spots: their categories. Anchors mark where a wide
-- play screen scrolls to before a hint flies to a far object; close-ups open
-- a detail picture out of the scene; zoom spots mark the ways into closer views.
INSERT INTO "_Categories" VALUES ('Anchor', 0, 0, '', '_Instance_Anchor');
INSERT INTO "_Categories" VALUES ('Closeup', 0, 0, '', '_Instance_Closeup');
INSERT INTO "_Categories" VALUES ('ZoomSpot', 0, 0, '', '_Instance_ZoomSpot');
