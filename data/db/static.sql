-- The static database: templates the levels' instances are made from.
-- Built into export/db/static.db4 by tools/databuilder (SQL functions there).

CREATE TABLE "_Template_Background" (
    Id TEXT PRIMARY KEY ON CONFLICT REPLACE,
    W2DGraphics TEXT,
    NormalSize BLOB,
    W2DVisible INTEGER
);
INSERT INTO "_Template_Background" VALUES ('background', 'backgrounds/default', float4(1024, 768, 0, 0), 1);

-- Hidden-object item templates. No key on Id: a repeated id keeps both rows,
-- and the first one is the template.
CREATE TABLE "_Template_HOItem" (
    Id TEXT,
    W2DGraphics TEXT,
    NormalSize BLOB,
    W2DVisible INTEGER,
    W2DEnabled INTEGER
);
INSERT INTO "_Template_HOItem" VALUES ('key', 'items/key', float4(64, 32, 0, 0), 1, 1);
INSERT INTO "_Template_HOItem" VALUES ('candle', 'items/candle', float4(32, 80, 0, 0), 1, 1);
INSERT INTO "_Template_HOItem" VALUES ('key', 'items/key_rusty', float4(64, 32, 0, 0), 0, 0);

-- The categories of game objects, in creation order. Other parts of the game
-- open the instance tables by these fixed names.
CREATE TABLE "_Categories" (
    CategoryName TEXT,
    IsVirtualCategory INTEGER,
    IsSpecialCategory INTEGER,
    CategoryTemplateTable TEXT,
    CategoryInstanceTable TEXT
);
INSERT INTO "_Categories" VALUES ('Background', 0, 0, '_Template_Background', '_Instance_Background');
INSERT INTO "_Categories" VALUES ('HOItem', 0, 0, '_Template_HOItem', '_Instance_HOItem');
INSERT INTO "_Categories" VALUES ('Item', 0, 0, '', '_Instance_Item');
INSERT INTO "_Categories" VALUES ('HotSpot', 0, 0, '', '_Instance_HotSpot');
INSERT INTO "_Categories" VALUES ('Picto', 0, 0, '', '_Instance_Picto');
INSERT INTO "_Categories" VALUES ('MiniGame', 0, 0, '', '_Instance_MiniGame');
