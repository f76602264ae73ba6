"""The site's pages shown inside the client: the room list (rooms grouped by
category with "tryroom://" and "tryhide://" links to the room servers), the
user's page, the registration page that ends in the client's "app:" hand-over,
and the head pictures the pages show."""
import html
import re
from urllib.parse import parse_qs

import accounts as acc
from site_games import decode_credentials

STYLE = """
*{box-sizing:border-box}
body{margin:0;font-family:"WenQuanYi Micro Hei","Microsoft YaHei",sans-serif;background:#f3f6fb;color:#24324a;font-size:13px}
a{color:#2a6ad8;text-decoration:none}
.top{display:flex;align-items:center;justify-content:space-between;padding:14px 22px 6px}
.top h1{font-size:18px;margin:0;color:#1f3b66}
.top .hello{color:#6a7890}
.cats{display:flex;gap:8px;padding:4px 22px 8px}
.cats a{padding:4px 14px;border-radius:14px;background:#e3ebf8;color:#2a4f8a}
.cat{padding:4px 22px 8px}
.cat h2{font-size:15px;margin:10px 0 10px;color:#1f3b66;border-left:4px solid #2f7cf6;padding-left:8px}
.cat h2 span{font-size:12px;font-weight:normal;color:#8693a8;margin-left:8px}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(196px,1fr));gap:14px}
.room{background:#fff;border-radius:10px;box-shadow:0 1px 4px rgba(30,60,110,.12);overflow:hidden;display:block;color:inherit}
.room:hover{box-shadow:0 3px 10px rgba(30,60,110,.25)}
.cover{position:relative;height:92px}
.cover svg{display:block;width:100%;height:92px}
.cover .id{position:absolute;left:8px;top:8px;background:rgba(0,0,0,.35);color:#fff;border-radius:9px;padding:1px 8px;font-size:11px}
.cover .lock{position:absolute;right:8px;top:8px;background:#f5a623;color:#fff;border-radius:9px;padding:1px 8px;font-size:11px}
.owner{position:absolute;left:10px;bottom:-16px;width:36px;height:36px;border-radius:50%;border:2px solid #fff;background:#dde6f3 center/cover}
.body{padding:20px 12px 12px}
.name{font-size:14px;font-weight:bold;color:#1f2d44;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.meta{display:flex;justify-content:space-between;color:#7a879c;margin:6px 0 6px;font-size:12px}
.bar{height:4px;background:#e6ecf5;border-radius:2px;overflow:hidden}
.bar i{display:block;height:4px;background:linear-gradient(90deg,#37c3a4,#2f7cf6)}
.acts{display:flex;gap:8px;margin-top:10px}
.acts a{flex:1;text-align:center;padding:5px 0;border-radius:6px;background:#2f7cf6;color:#fff}
.acts a.hide{flex:0 0 72px;background:#eef2f8;color:#4a5a74}
.card{max-width:460px;margin:30px auto;background:#fff;border-radius:12px;box-shadow:0 2px 10px rgba(30,60,110,.15);padding:24px 28px}
.card h2{margin:0 0 14px;color:#1f3b66;font-size:18px}
.field{margin:10px 0}
.field label{display:block;color:#55627a;margin-bottom:4px}
.field input,.field select{width:100%;padding:7px 9px;border:1px solid #c7d3e6;border-radius:6px;font-size:13px}
.btn{display:inline-block;border:0;border-radius:6px;background:#2f7cf6;color:#fff;padding:8px 22px;font-size:14px;cursor:pointer}
.err{color:#d83a3a;margin:6px 0}
.profile{display:flex;gap:18px;align-items:center}
.profile img{width:100px;height:100px;border-radius:12px;background:#dde6f3}
.stats{display:flex;gap:12px;margin-top:16px}
.stats div{flex:1;background:#f3f6fb;border-radius:8px;padding:10px;text-align:center}
.stats b{display:block;font-size:16px;color:#1f3b66}
"""

COVERS = [("#6a5af9", "#2f7cf6"), ("#f76b8a", "#f5a623"), ("#20c997", "#2f7cf6"),
          ("#845ef7", "#e64980"), ("#1c7ed6", "#15aabf"), ("#f08c00", "#e8590c"), ("#12b886", "#82c91e")]
NAME_RULE = re.compile(r"^[0-9A-Za-z]{6,16}$")


# The room's media bar shows this small page at its right end.
FLASH_BANNER = ('<!DOCTYPE html><html><head><meta charset="utf-8"><style>body{margin:0;height:100vh;display:flex;'
                'align-items:center;justify-content:center;overflow:hidden;border-radius:6px;color:#fff;'
                'font:13px "WenQuanYi Micro Hei",sans-serif;background:linear-gradient(90deg,#ff7a2f,#e83a7a)}'
                '</style></head><body><b>周末K歌大赛</b>&nbsp;·&nbsp;报名赢金币 ›</body></html>').encode()


def page(title, body):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title><style>%s</style></head>"
            "<body>%s</body></html>" % (html.escape(title), STYLE, body)).encode()


def cover_svg(room_id, index):
    top, bottom = COVERS[index % len(COVERS)]
    gid = "g%d" % room_id
    return ('<svg viewBox="0 0 200 92" preserveAspectRatio="none"><defs><linearGradient id="%s" x1="0" y1="0" '
            'x2="1" y2="1"><stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '</defs><rect width="200" height="92" fill="url(#%s)"/><circle cx="170" cy="10" r="40" '
            'fill="rgba(255,255,255,.12)"/><circle cx="30" cy="100" r="46" fill="rgba(255,255,255,.10)"/>'
            '<path d="M150 30v26a8 8 0 1 1-4-7V34l18-4v20a8 8 0 1 1-4-7V26z" fill="rgba(255,255,255,.75)"/>'
            '</svg>' % (gid, top, bottom, gid))


class LobbyPages:
    def __init__(self, rooms, counts, accounts, pictures, room_servers):
        self.rooms = rooms
        self.counts = counts
        self.accounts = accounts
        self.pictures = pictures
        self.room_servers = room_servers  # ["127.0.0.1:7101", "127.0.0.1:7102"]

    def route(self, path, query):
        params = {k: v[0] for k, v in parse_qs(query, keep_blank_values=True).items()}
        if path == "/roomlist.html":
            return self.room_list(query)
        if path == "/my.html":
            return self.user_page(params)
        if path == "/register.html":
            return self.register_form(params, "")
        if path == "/register":
            return self.register(params)
        if path == "/flash/":
            return 200, "text/html; charset=utf-8", FLASH_BANNER
        match = re.fullmatch(r"/head/(big|small)/(\d{1,10})\.png", path)
        if match:
            return self.head_picture(match.group(1), int(match.group(2)))
        return None

    # --- room list -------------------------------------------------------

    def viewer(self, query):
        """The account the room-list query names, when its password matches."""
        credentials = decode_credentials(query)
        if credentials is None:
            return None
        account = self.accounts.get(credentials[0])
        return account if account is not None and account.password == credentials[1] else None

    def room_link(self, scheme, room):
        servers = ";".join(self.room_servers[:2])
        return "%s://%d;%s;%d" % (scheme, room["id"], servers, room.get("layout", 1))

    def room_card(self, room, index):
        count = self.counts.get(room["id"])
        capacity = max(room.get("capacity", 1), 1)
        lock = '<span class="lock">需要密码</span>' if room.get("password") else ""
        hide = ('<a class="hide" href="%s">隐身进入</a>' % html.escape(self.room_link("tryhide", room))
                if room.get("managers") else "")
        return ('<div class="room"><div class="cover">%s<span class="id">%d</span>%s'
                '<span class="owner" style="background-image:url(/head/small/%d.png)"></span></div>'
                '<div class="body"><div class="name">%s</div><div class="meta"><span>%d / %d 人在线</span>'
                '<span>%s</span></div><div class="bar"><i style="width:%d%%"></i></div>'
                '<div class="acts"><a href="%s">进入房间</a>%s</div></div></div>'
                % (cover_svg(room["id"], index), room["id"], lock, int(room.get("owner", 0)),
                   html.escape(room["name"]), count, capacity, html.escape(room["category"]),
                   min(100, count * 100 // capacity), html.escape(self.room_link("tryroom", room)), hide))

    def room_list(self, query):
        account = self.viewer(query)
        hello = ("欢迎您，%s" % html.escape(account.nickname)) if account else "欢迎光临，游客"
        total = sum(self.counts.get(r["id"]) for r in self.rooms["rooms"])
        parts = ['<div class="top"><h1>房间列表</h1><span class="hello">%s · 当前在线 %d 人</span></div>'
                 % (hello, total), '<div class="cats">']
        categories = self.rooms["categories"]
        parts += ['<a href="#c%d">%s</a>' % (i, html.escape(c)) for i, c in enumerate(categories)]
        parts.append("</div>")
        index = 0
        for i, category in enumerate(categories):
            rooms = [r for r in self.rooms["rooms"] if r.get("category") == category]
            users = sum(self.counts.get(r["id"]) for r in rooms)
            parts.append('<div class="cat" id="c%d"><h2>%s<span>%d 个房间 · %d 人</span></h2><div class="grid">'
                         % (i, html.escape(category), len(rooms), users))
            for room in rooms:
                parts.append(self.room_card(room, index))
                index += 1
            parts.append("</div></div>")
        return 200, "text/html; charset=utf-8", page("房间列表", "".join(parts))

    # --- user page and pictures -------------------------------------------

    def user_page(self, params):
        try:
            account = self.accounts.get(int(params.get("userid", "")))
        except ValueError:
            account = None
        if account is None:
            body = '<div class="card"><h2>我的空间</h2><p>游客没有个人空间，注册一个会员即可拥有。</p></div>'
            return 200, "text/html; charset=utf-8", page("我的空间", body)
        stats = "".join('<div><b>%d</b>%s</div>' % (value, label) for label, value in
                        (("金币", account.coins), ("积分", account.points), ("银行", account.bank_balance)))
        body = ('<div class="card"><h2>我的空间</h2><div class="profile"><img src="/head/big/%d.png" alt="">'
                '<div><div class="name" style="font-size:18px">%s</div><p>帐号：%d · 等级 %d</p><p>%s</p></div>'
                '</div><div class="stats">%s</div></div>'
                % (account.user_id, html.escape(account.nickname), account.user_id, account.level,
                   html.escape(account.signature or "这个人很懒，什么也没留下。"), stats))
        return 200, "text/html; charset=utf-8", page("我的空间", body)

    def head_picture(self, kind, user_id):
        data = self.pictures.read(user_id, 0 if kind == "big" else 1) if self.pictures else None
        if not data:
            return 404, "text/plain", b"no picture"
        return 200, "image/png", data

    # --- registration ----------------------------------------------------

    def register_form(self, params, error):
        mac = html.escape(params.get("mac", ""))
        nickname = html.escape(params.get("nickname", ""))
        error_line = '<p class="err">%s</p>' % html.escape(error) if error else ""
        body = ('<div class="card"><h2>注册新帐号</h2>%s<form action="/register" method="get">'
                '<input type="hidden" name="mac" value="%s">'
                '<div class="field"><label>昵称</label><input name="nickname" maxlength="15" value="%s"></div>'
                '<div class="field"><label>密码（6-16 位字母或数字）</label><input type="password" name="password"></div>'
                '<div class="field"><label>确认密码</label><input type="password" name="password2"></div>'
                '<div class="field"><label>性别</label><select name="gender"><option value="1">男</option>'
                '<option value="0">女</option></select></div>'
                '<button class="btn" type="submit">立即注册</button></form></div>' % (error_line, mac, nickname))
        return 200, "text/html; charset=utf-8", page("注册帐号", body)

    def register(self, params):
        nickname = params.get("nickname", "").strip()
        password = params.get("password", "")
        if not nickname or len(nickname.encode(acc.WIRE_ENCODING, errors="replace")) > 31:
            return self.register_form(params, "请填写昵称（不超过 15 个汉字）")
        if not NAME_RULE.match(password):
            return self.register_form(params, "密码须为 6-16 位字母或数字")
        if password != params.get("password2"):
            return self.register_form(params, "两次输入的密码不一致")
        user_id = max([10000] + [uid for uid in self.accounts if uid < 90000000]) + 1
        gender = 0 if params.get("gender") == "0" else 1
        self.accounts.open(acc.Account(user_id, password, level=64, coins=1000, gender=gender, nickname=nickname))
        hand_over = "app://%d:%s/" % (user_id, password)
        body = ('<div class="card"><h2>注册成功</h2><p>您的帐号是 <b style="font-size:18px">%d</b>，请牢记。</p>'
                '<p>正在为您登录……</p><a class="btn" id="go" href="%s">立即登录</a></div>'
                '<script>setTimeout(function(){location.href=document.getElementById("go").href},1500)</script>'
                % (user_id, html.escape(hand_over)))
        return 200, "text/html; charset=utf-8", page("注册成功", body)
