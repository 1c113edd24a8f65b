-- The story. It is written straight down, and waits wherever the player has to act.
--
-- It deals in records and events only; n_story shows it. So nothing on its stack is a node, and it
-- can be saved while it waits.
local GF = require "gf"

-- Each scene answers the name of the next. That name is kept in a record, so that a save which
-- holds only records knows where to go on.
function GF.api.story()
  local progress = GF.QueryName(PROGRESS)
  while true do
    progress.scene = GF.call(progress.scene)
  end
end

-- `speaker` is a record id, or false for the narrator. The wait's arguments are there for the
-- presentation: the event comes without any, and so matches.
function GF.api.say(speaker, text)
  GF.wait1("dialogue", speaker, text)
end

-- Answers the place in `answers` of the one that the player picks.
function GF.api.ask(speaker, question, answers)
  for place, answer in ipairs(answers) do
    GF.case(place, "choice", answer, speaker, question)
  end
  return GF.wait_case()
end

-- Answers false, and changes nothing, when the hero cannot pay.
function GF.api.change_coins(amount)
  local hero = GF.QueryName(HERO)
  if hero.coins + amount < 0 then return false end
  hero.coins = hero.coins + amount
  return true
end

function GF.api.carries(item)
  for _, carried in ipairs(GF.QueryName(HERO).pack) do
    if carried == item then return true end
  end
  return false
end

function GF.api.scene_arrival()
  GF.call("say", false, "The sun is almost down when you reach the river. One boat is left.")
  GF.call("say", FERRYMAN, "Last ferry tonight, friend. The fare is " .. FARE .. " coins.")
  return "scene_landing"
end

local QUESTION = "Well, what will it be? The river will not wait."

function GF.api.scene_landing()
  local place = GF.call("ask", FERRYMAN, QUESTION, {
    "Help haul in the nets",
    "See the pedlar's wares",
    "Board the ferry",
  })
  return ({ "scene_nets", "scene_shop", "scene_crossing" })[place]
end

function GF.api.scene_nets()
  GF.call("say", false, "The nets are cold and heavy. The fishers give you " .. WAGE .. " coins.")
  GF.call("change_coins", WAGE)
  return "scene_landing"
end

function GF.api.scene_shop()
  local BUY, LEAVE = 1, 2
  while true do
    -- The question stays on the screen under the shop; a load shows it again from the case.
    GF.case(BUY, "buy", nil, FERRYMAN, QUESTION)
    GF.case(LEAVE, "leave_shop")
    if GF.wait_case() == LEAVE then break end

    local item = GF.QueryName(GF.event_info())
    if not GF.call("carries", item.name) and GF.call("change_coins", -item.price) then
      table.insert(GF.QueryName(HERO).pack, item.name)
    end
  end
  GF.call("close_shop")
  GF.call("say", PEDLAR, "Safe crossing!")
  return "scene_landing"
end

function GF.api.scene_crossing()
  if not GF.call("change_coins", -FARE) then
    GF.call("say", FERRYMAN, "That is not " .. FARE .. " coins. The fishers could use a hand.")
    return "scene_landing"
  end
  return "scene_river" -- a scene of its own, so that a load does not charge the fare again
end

function GF.api.scene_river()
  if GF.call("carries", LANTERN) then
    GF.call("say", false, "You hold your lantern over the bow, and the fish follow it across.")
  else
    GF.call("say", false, "You cross in the dark, listening to the pole dip and rise.")
  end
  GF.call("say", false, "The road winds on, and a day's walk away lies another river.")
  return "scene_arrival"
end
