-- The credits' scripts (see game.d/90_credits.sql).

-- The garden's ending: the gate's lock is open (won or skipped).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('cebd9c36-3fe0-402a-a288-b5812e63f5c3'), guid('3a4ec3d0-b4aa-4214-abdc-e85c58a0db31'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_lock');
