-- Columns the entities' properties add to every instance of these categories.
-- A save adds a missing column to its table one ALTER at a time, each reading
-- the whole schema again: without them here, every new world's first save
-- (the first level switch of a new game) changed the schema sixteen times.
ALTER TABLE "_Instance_HOItem" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_Item" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_Item" ADD COLUMN W2DItemPosition BLOB;
ALTER TABLE "_Instance_Item" ADD COLUMN W2DItemRotation REAL;
ALTER TABLE "_Instance_Item" ADD COLUMN W2DItemScale REAL;
ALTER TABLE "_Instance_HotSpot" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_HotSpot" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_HotSpot" ADD COLUMN W2DTargetScreen TEXT;
ALTER TABLE "_Instance_ZoomSpot" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_Character" ADD COLUMN W2DInputSize BLOB;
ALTER TABLE "_Instance_Character" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_Character" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_Button" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_Button" ADD COLUMN IsDropTarget INTEGER;
ALTER TABLE "_Instance_Coin" ADD COLUMN W2DInputClickMask TEXT;
ALTER TABLE "_Instance_Coin" ADD COLUMN IsDropTarget INTEGER;
