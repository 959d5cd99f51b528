-- The garden gate's lock: its triggers' scripts (see game.d/80_lock.sql).

-- garden_lock_start: the search list won and the gate fed with the ribbon,
-- in either order, the lock neither running nor opened; the lock starts and
-- its Skip button shows (it takes a click once it has filled). The lock
-- shows and hides its rings itself. The gate takes the ribbon under the
-- statue's open plaque too: the lock then waits until the plaque has closed,
-- as its rings and its goal would stand over the plaque.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('1ca2da4c-a271-49b2-a3f4-edc4be45033e'), 'And',
    '6f21b7a0-11b6-4c57-b723-4b378e99ea87;e07ff6fd-a5d0-40b0-bdf6-170d52f74fa0;d27511f2-ecc8-40c9-9271-391c9d46bb22;78a2033d-0efb-4e6e-9be5-6c078b878a32;'
    || '2bca03b4-d550-4ec3-a9ae-3c5ca0672853');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('6f21b7a0-11b6-4c57-b723-4b378e99ea87'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_search');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('e07ff6fd-a5d0-40b0-bdf6-170d52f74fa0'), 'Atom',
    'ConditionHotSpotFeeded entity=96628d5c-f335-45a2-9e2e-451f3109d07a');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('d27511f2-ecc8-40c9-9271-391c9d46bb22'), 'Not',
    '2be895f8-57a6-4022-b832-6dbd3776186e');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('2be895f8-57a6-4022-b832-6dbd3776186e'), 'Atom',
    'ConditionMiniGameStarted minigame=garden_lock');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('78a2033d-0efb-4e6e-9be5-6c078b878a32'), 'Not',
    '7d61fb2d-5591-4b95-9588-9148439c751b');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('7d61fb2d-5591-4b95-9588-9148439c751b'), 'Atom',
    'ConditionMiniGameFinished minigame=garden_lock');
-- Not while the plaque is up (a world saved before its counter existed does not wait).
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('2bca03b4-d550-4ec3-a9ae-3c5ca0672853'), 'Not',
    '8f74ce7a-1c4d-4e49-a99c-ff6f35f430f9');
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('c0e846c4-3599-4927-8f3a-7e8c3fc02fe2'), guid('8f74ce7a-1c4d-4e49-a99c-ff6f35f430f9'), 'Atom',
    'ConditionEqual counter=fa461b83-1ebc-48b6-ae14-922c302dbed1 value=1');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('0d9272e5-4790-4767-b9bb-15e4bc0f3f9a'), guid('022f4f6a-c3c9-4d4b-88a5-06d4bf3436bc'), 'Action',
    'SetVisible entity=88fcf241-ab03-4933-a4dd-f6975ce0f371; StartMiniGame gamename=garden_lock');

-- garden_lock_end: the lock opened (or was skipped); the button goes.
INSERT INTO "_Scripts_Conditions" VALUES (
    guid('0a0fff00-cb6f-482e-b276-d3009fba1391'), guid('bd7eb2b4-fc8f-4fa9-a4dc-06ee812aef17'), 'Atom',
    'MiniGameFinished gamename=garden_lock');
INSERT INTO "_Scripts_Statements" VALUES (
    guid('79e3aabe-5c4d-466d-a095-c364ce2b4836'), guid('0bb8048d-c811-4a7e-b031-3dc75c0088fd'), 'Action',
    'SetHidden entity=88fcf241-ab03-4933-a4dd-f6975ce0f371 faded=no; SetEnable entity=88fcf241-ab03-4933-a4dd-f6975ce0f371 state=no');
