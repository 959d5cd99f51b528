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
