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
