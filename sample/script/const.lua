-- The game's constants. A record's id is its table's type id (servershare/luaid), then its serial.
HERO = 0x10010001
FERRYMAN = 0x10010002
PEDLAR = 0x10010003
LANTERN = 0x10030001
PROGRESS = 0x100f0001

SCENARIO = 0x103c0001

FARE = 12
WAGE = 5
