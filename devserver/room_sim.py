"""Simulated users who make a room look alive: they come and go, chat (with
emotions, whispers and colour bars), take and leave microphones and send
gifts, each room on its own schedule. Also the load mode's crowd and flood."""
import asyncio
import random

import accounts as acc
import room_wire as rw
from room_state import MIC_OFF, MIC_PUBLIC, MIC_QUEUED, RoomUser

SIM_FIRST_ID = 80000000
NAMES = ("小燕子", "夜来香", "阿宝", "南风", "月亮船", "秋水", "雪儿", "大海", "听雨", "星星", "木棉",
         "晨曦", "阿杰", "小鱼儿", "紫薇", "风铃", "青青", "老唐", "花花", "远方")
LINES = ("大家好！", "这首歌真好听", "晚上好啊", "主播加油！", "来了来了", "今天天气不错",
         "有人在吗？", "哈哈哈", "欢迎新朋友", "再来一首吧")
EMOTIONS = ("/:01", "/:02", "/:05", "/:12", "/:20")
LEVELS = (32, 288, 1040, 1296)
GIFTS = (1, 2, 3, 12, 21)  # 21: a lucky gift
COLOUR_BARS = 10
KIND_NORMAL, KIND_COLOUR_BAR = 0, 13


def sim_account(room_id, index, rng):
    uid = SIM_FIRST_ID + (room_id % 10000) * 10000 + index
    name = "%s%d" % (NAMES[index % len(NAMES)], index)
    return acc.Account(uid, level=rng.choice(LEVELS), coins=10 ** 8, gender=index % 2, nickname=name,
                       signature="我是" + name)


class Crowd:
    """The simulated users of one room and their schedule."""

    def __init__(self, world, room, count, interval=2.0, seed=None):
        self.world = world
        self.room = room
        self.rng = random.Random(room.room_id if seed is None else seed)
        self.interval = interval
        self.waiting = [sim_account(room.room_id, i, self.rng) for i in range(count)]
        self.task = None

    def fill(self):
        """Everybody enters at once (at start-up, before any client is there)."""
        while self.waiting:
            self.enter()

    def start(self):
        self.fill()
        if self.interval > 0:
            self.task = asyncio.get_running_loop().create_task(self.run())

    def stop(self):
        if self.task:
            self.task.cancel()

    def sims(self):
        return [u for u in self.room.users.values() if u.session is None]

    async def run(self):
        while True:
            await asyncio.sleep(self.interval * self.rng.uniform(0.5, 1.5))
            self.act()

    def act(self):
        sims = self.sims()
        if not sims:
            self.enter()
            return
        sim = self.rng.choice(sims)
        action = self.rng.choices(
            (self.chat, self.emotion, self.whisper, self.colour_bar, self.mic, self.gift, self.come_and_go),
            weights=(30, 10, 6, 6, 18, 15, 15))[0]
        action(sim)

    # ---- actions ------------------------------------------------------------------
    def enter(self):
        if not self.waiting or len(self.room.users) >= self.room.capacity:
            return
        account = self.waiting.pop(0)
        user = RoomUser(account, None, channel_id=self.room.first_channel())
        self.room.users[account.user_id] = user
        self.world.broadcast(self.room, rw.event(rw.EV_USER_ENTERED, rw.user_record(user)))

    def come_and_go(self, sim):
        if self.waiting and self.rng.random() < 0.6:
            self.enter()
        else:
            self.world.remove(self.room, sim)
            self.waiting.append(sim.account)

    def say(self, sim, text, kind=KIND_NORMAL, target=None, private=0):
        body = text.encode(rw.WIRE_ENCODING)
        packet = rw.chat_event(self.room.room_id, sim, target.user_id if target else 0,
                               target.nickname if target else "", kind, private, body)
        if private and target is not None and target.session is not None:
            target.session.send(packet)
        elif not private:
            self.world.broadcast(self.room, packet)

    def chat(self, sim):
        self.say(sim, self.rng.choice(LINES))

    def emotion(self, sim):
        self.say(sim, self.rng.choice(LINES) + self.rng.choice(EMOTIONS))

    def whisper(self, sim):
        real = self.room.real_users()
        if real:
            target = self.rng.choice(real)
            self.say(sim, "悄悄问一句，%s 你好吗？" % target.nickname, target=target, private=1)

    def colour_bar(self, sim):
        others = [u for u in self.room.users.values() if u is not sim]
        target = self.rng.choice(others) if others else None
        self.say(sim, "//flower:%d" % self.rng.randrange(COLOUR_BARS), KIND_COLOUR_BAR, target)

    def mic(self, sim):
        if sim.flags & (MIC_PUBLIC | MIC_QUEUED):
            self.world.set_mic(self.room, sim, sim, MIC_OFF, 0)
        elif self.room.free_public_slot():
            self.world.set_mic(self.room, sim, sim, MIC_PUBLIC, 0)
        else:
            self.world.set_mic(self.room, sim, sim, MIC_QUEUED, 0)

    def gift(self, sim):
        others = [u for u in self.room.users.values() if u is not sim]
        if not others:
            return
        target = self.rng.choice(others)
        self.world.give_gift(self.room, sim, target.user_id, self.rng.choice(GIFTS), self.rng.randint(1, 9),
                             self.rng.randrange(4) == 0, 1, "送给你")
        self.top_up(sim)

    def top_up(self, sim):
        """The house keeps its props' purses full; what it pays comes off its takings."""
        missing = max(0, 10 ** 8 - sim.account.coins)
        sim.account.coins += missing
        self.world.accounts.takings -= missing


class Flood:
    """Load mode: chat from the room's simulated users at `rate` lines a second."""

    def __init__(self, crowd, rate):
        self.crowd = crowd
        self.rate = rate
        self.sent = 0
        self.task = None

    def start(self):
        if self.rate > 0:
            self.task = asyncio.get_running_loop().create_task(self.run())

    def stop(self):
        if self.task:
            self.task.cancel()

    async def run(self):
        tick = 0.01
        loop = asyncio.get_running_loop()
        start = loop.time()
        sims = self.crowd.sims()  # a flooded room's crowd stands still
        while sims:
            await asyncio.sleep(tick)
            due = int((loop.time() - start) * self.rate) - self.sent
            # A server that falls behind skips lines instead of piling them up.
            for _ in range(min(due, max(1, int(self.rate * tick * 4)))):
                # Every fourth line carries an emotion, as a busy room's chat does.
                emotion = EMOTIONS[self.sent // 4 % len(EMOTIONS)] if self.sent % 4 == 0 else ""
                self.crowd.say(self.crowd.rng.choice(sims), "刷屏测试 %d%s" % (self.sent, emotion))
                self.sent += 1
            self.sent = max(self.sent, int((loop.time() - start) * self.rate) - int(self.rate))
