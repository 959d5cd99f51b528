-- Buttons inside the play scene (a mini-game's "Skip" button).
INSERT INTO "_Categories" VALUES ('Button', 0, 0, '', '_Instance_Button');
