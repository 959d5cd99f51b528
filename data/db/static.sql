-- The static database: templates the levels' instances are made from.
-- Built into export/db/static.db4 by tools/databuilder (SQL functions there).

CREATE TABLE "_Template_Background" (
    Id TEXT PRIMARY KEY ON CONFLICT REPLACE,
    W2DGraphics TEXT,
    NormalSize BLOB,
    W2DVisible INTEGER
);
INSERT INTO "_Template_Background" VALUES ('background', 'backgrounds/default', float4(1024, 768, 0, 0), 1);
