"""The platform's rooms (<config>/rooms.json) and how many users each holds.

The site lists the rooms with `UserCounts.get`; the counts come from the room
servers (`live`, a callable returning {room id: users}); a room they do not
report shows its `simulated_users` figure."""
import json
import os


def load_rooms(config_dir):
    """{"categories": [...], "rooms": [...]}; empty when the file is missing."""
    try:
        with open(os.path.join(config_dir, "rooms.json"), encoding="utf-8") as f:
            data = json.load(f)
    except FileNotFoundError:
        data = {}
    return {"categories": data.get("categories", []), "rooms": data.get("rooms", [])}


class UserCounts:
    def __init__(self, rooms, live=None):
        self._simulated = {r["id"]: r.get("simulated_users", 0) for r in rooms}
        self._live = live

    def get(self, room_id):
        counts = self._live() if self._live else {}
        return counts.get(room_id, self._simulated.get(room_id, 0))
