"""Pictures and sound for simulated users on a microphone: a gst-launch-1.0
pipeline per user sends a moving test pattern with the time burned in and a
tone through the relay, as that user's registered sender. Started when the
first watcher subscribes, stopped a few seconds after the last one left."""
import asyncio
import logging
import shutil
import socket

log = logging.getLogger("media")

LINGER_SECONDS = 5.0


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def pipeline(user, relay_port, video_port, audio_port, video_ssrc, audio_ssrc):
    """gst-launch-1.0 arguments sending one user's pictures and sound to the relay."""
    freq = 220 + user % 7 * 55  # each simulated user sings a little differently
    return [
        "-q",
        "videotestsrc", "is-live=true", "pattern=ball", "horizontal-speed=2", "!",
        "video/x-raw,width=224,height=176,framerate=13/1", "!",
        "timeoverlay", "valignment=bottom", "halignment=right", "!",
        "vp8enc", "deadline=1", "cpu-used=8", "end-usage=cbr", "target-bitrate=96000", "keyframe-max-dist=13", "!",
        "rtpvp8pay", "pt=99", "mtu=1000", "ssrc=%d" % video_ssrc, "!",
        "udpsink", "host=127.0.0.1", "port=%d" % relay_port, "bind-port=%d" % video_port,
        "audiotestsrc", "is-live=true", "wave=sine", "freq=%d" % freq, "volume=0.3", "!",
        "audioconvert", "!", "audioresample", "!", "audio/x-raw,rate=48000,channels=1", "!",
        "opusenc", "bitrate=24000", "!", "rtpopuspay", "pt=97", "mtu=1000", "ssrc=%d" % audio_ssrc, "!",
        "udpsink", "host=127.0.0.1", "port=%d" % relay_port, "bind-port=%d" % audio_port,
    ]


class Simulator:
    """The running senders by user id, for one relay group."""

    def __init__(self, group, is_simulated):
        self.group = group
        self.is_simulated = is_simulated
        self.running = {}  # user -> process
        self.program = shutil.which("gst-launch-1.0")
        self._watch = None

    def wanted(self, user, relay_port):
        """A watcher subscribed to `user`: start his sender unless one runs."""
        if not self.program or not self.is_simulated(user) or user in self.running:
            return
        self.running[user] = None  # claimed while starting
        asyncio.get_running_loop().create_task(self.start(user, relay_port))
        if self._watch is None:
            self._watch = asyncio.get_running_loop().create_task(self.reap())

    async def start(self, user, relay_port):
        from media_relay import PAYLOAD_AUDIO, PAYLOAD_VIDEO, stream_ssrc
        ports = {PAYLOAD_VIDEO: free_udp_port(), PAYLOAD_AUDIO: free_udp_port()}
        for payload, port in ports.items():
            self.group.adopt(user, payload, ("127.0.0.1", port))
        args = pipeline(user, relay_port, ports[PAYLOAD_VIDEO], ports[PAYLOAD_AUDIO],
                        stream_ssrc(user, PAYLOAD_VIDEO), stream_ssrc(user, PAYLOAD_AUDIO))
        self.running[user] = await asyncio.create_subprocess_exec(
            self.program, *args, stdout=asyncio.subprocess.DEVNULL, stderr=asyncio.subprocess.DEVNULL)
        log.info("simulated media for %d", user)

    async def reap(self):
        idle = {}
        while True:
            await asyncio.sleep(1.0)
            now = self.group.clock()
            for user, process in list(self.running.items()):
                if self.group.watched(user):
                    idle.pop(user, None)
                elif now - idle.setdefault(user, now) >= LINGER_SECONDS and process is not None:
                    process.terminate()
                    await process.wait()
                    del self.running[user]
                    idle.pop(user, None)
                    self.group.release(user)

    async def stop(self):
        if self._watch is not None:
            self._watch.cancel()
        for process in self.running.values():
            if process is not None and process.returncode is None:
                process.terminate()
                await process.wait()
        self.running.clear()
