"""The web games of the reference site that the client's games panel opens.
Games with credentials read the launcher's query (the Base64 of
"userid=N&userpassword=P"), check it against the account store and greet the
player by id; games without credentials need nothing."""
import base64
import binascii
import html

GUEST_FIRST_ID = 90000001

STYLE = """
*{box-sizing:border-box}
body{margin:0;font-family:"WenQuanYi Micro Hei","Microsoft YaHei",sans-serif;color:#24324a;font-size:13px;
 background:linear-gradient(160deg,#1d6b45,#0e3b27);min-height:100vh}
.top{display:flex;align-items:center;justify-content:space-between;padding:12px 18px;color:#fff;
 background:rgba(0,0,0,.18)}
.top h1{margin:0;font-size:18px}.top .who{font-size:14px}.top .who b{color:#ffd75e}
.table{margin:22px auto;width:86%;max-width:640px;background:rgba(255,255,255,.1);border-radius:16px;padding:18px;
 color:#fff;text-align:center}
.seats{display:flex;justify-content:space-around;margin:18px 0}
.seat{width:120px;padding:12px 0;border-radius:10px;background:rgba(255,255,255,.14)}
.seat.me{background:#f5a623}
.btn{display:inline-block;border:0;border-radius:18px;background:#ffd75e;color:#5a3b00;padding:8px 26px;font-size:14px;
 cursor:pointer}
.warn{color:#ffb3b3}
.board{display:grid;gap:6px;margin:16px auto;justify-content:center}
.tile{width:52px;height:52px;border-radius:9px;background:#fff;font-size:26px;font-weight:bold;line-height:52px;cursor:pointer;
 box-shadow:0 2px 0 rgba(0,0,0,.25)}
.tile.on{background:#ffe9a8}.tile.gone{visibility:hidden}
canvas{background:#e8c27a;border-radius:8px;box-shadow:0 2px 8px rgba(0,0,0,.35)}
"""

CREDENTIAL_GAMES = {"landlord": "欢乐斗地主", "chess": "中国象棋", "mahjong": "四人麻将"}
OPEN_GAMES = {"link": "连连看", "gomoku": "五子棋"}

LINK_SCRIPT = """
const faces=['春','夏','秋','冬','梅','兰','竹','菊'];
const colours={'春':'#2f9e44','夏':'#e8590c','秋':'#c2410c','冬':'#1c7ed6','梅':'#d6336c','兰':'#7048e8','竹':'#2b8a3e','菊':'#e67700'};let cells=faces.concat(faces).concat(faces).concat(faces);
cells.sort(()=>Math.random()-.5);const b=document.getElementById('board');let pick=null,left=cells.length;
cells.forEach((f,i)=>{const d=document.createElement('div');d.className='tile';d.textContent=f;d.style.color=colours[f];b.appendChild(d);
d.onclick=()=>{if(d===pick)return;if(pick&&pick.textContent===f){pick.className='tile gone';d.className='tile gone';
pick=null;left-=2;document.getElementById('left').textContent=left;}else{if(pick)pick.className='tile';pick=d;
d.className='tile on';}};});
"""

GOMOKU_SCRIPT = """
const c=document.getElementById('board'),g=c.getContext('2d'),n=15,s=28;let black=true;const taken={};
function grid(){g.strokeStyle='#6b4a1a';for(let i=0;i<n;i++){g.beginPath();g.moveTo(s/2,s/2+i*s);
g.lineTo(s/2+(n-1)*s,s/2+i*s);g.stroke();g.beginPath();g.moveTo(s/2+i*s,s/2);g.lineTo(s/2+i*s,s/2+(n-1)*s);g.stroke();}}
grid();c.onclick=e=>{const x=Math.round((e.offsetX-s/2)/s),y=Math.round((e.offsetY-s/2)/s);const k=x+','+y;
if(x<0||y<0||x>=n||y>=n||taken[k])return;taken[k]=1;g.fillStyle=black?'#222':'#fafafa';g.beginPath();
g.arc(s/2+x*s,s/2+y*s,11,0,7);g.fill();black=!black;document.getElementById('turn').textContent=black?'黑方':'白方';};
"""


def page(title, body, script=""):
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title><style>%s</style></head>"
            "<body>%s<script>%s</script></body></html>" % (html.escape(title), STYLE, body, script)).encode()


def decode_credentials(query):
    """(user id, password) from the launcher's query, or None when it is not one."""
    try:
        text = base64.b64decode(query, validate=True).decode("gbk")
    except (binascii.Error, ValueError):
        return None
    fields = dict(part.partition("=")[::2] for part in text.split("&"))
    if "userpassword" not in fields:
        return None
    try:
        return int(fields.get("userid", "")), fields["userpassword"]
    except ValueError:
        return None


class SiteGames:
    def __init__(self, accounts):
        self.accounts = accounts

    def route(self, path, query):
        if not path.startswith("/games/") or not path.endswith(".html"):
            return None
        name = path[len("/games/"):-len(".html")]
        if name in CREDENTIAL_GAMES:
            return 200, "text/html; charset=utf-8", self.credential_game(CREDENTIAL_GAMES[name], query)
        if name in OPEN_GAMES:
            return 200, "text/html; charset=utf-8", self.open_game(name)
        return None

    def player(self, query):
        """The greeting for the credentials: an account whose password matches, or a guest."""
        credentials = decode_credentials(query)
        if credentials is None:
            return None
        user_id, password = credentials
        account = self.accounts.get(user_id)
        if account is not None and account.password == password:
            return "%s（%d）" % (account.nickname, user_id)
        if account is None and user_id >= GUEST_FIRST_ID and password == "":
            return "游客（%d）" % user_id
        return None

    def credential_game(self, title, query):
        who = self.player(query)
        if who is None:
            body = ('<div class="top"><h1>%s</h1></div><div class="table"><p class="warn">身份校验未通过，'
                    '请从房间的游戏面板重新进入。</p></div>' % html.escape(title))
            return page(title, body)
        seats = ''.join('<div class="seat%s">%s</div>' % (" me" if i == 1 else "", html.escape(n))
                        for i, n in enumerate(["等待玩家", who, "等待玩家"]))
        body = ('<div class="top"><h1>%s</h1><div class="who">欢迎你，<b id="player">%s</b></div></div>'
                '<div class="table"><p>已为你安排座位，其他玩家正在赶来……</p><div class="seats">%s</div>'
                '<button class="btn">准 备</button></div>' % (html.escape(title), html.escape(who), seats))
        return page(title, body)

    def open_game(self, name):
        title = OPEN_GAMES[name]
        if name == "link":
            body = ('<div class="top"><h1>连连看</h1><div class="who">剩余 <b id="left">32</b> 块</div></div>'
                    '<div class="table"><div id="board" class="board" style="grid-template-columns:repeat(8,52px)">'
                    '</div></div>')
            return page(title, body, LINK_SCRIPT)
        body = ('<div class="top"><h1>五子棋</h1><div class="who">轮到 <b id="turn">黑方</b></div></div>'
                '<div class="table"><canvas id="board" width="420" height="420"></canvas></div>')
        return page(title, body, GOMOKU_SCRIPT)
