"""A small deterministic synthesizer: wavetable voices, drums, a circular reverb and WAV output.

Music is rendered on a circular timeline: whatever rings past the end of the
loop (note tails, reverb) is folded back into its head, so the clip joins
itself without a click.
"""
import math
import operator
import random
import struct
import wave

SR = 44100
TABLE = 4096
MASK = TABLE - 1


def table(harmonics):
    """One cycle of a waveform from (harmonic, amplitude) pairs, normalised to peak 1."""
    vals = [sum(a * math.sin(2 * math.pi * h * i / TABLE) for h, a in harmonics) for i in range(TABLE)]
    peak = max(abs(v) for v in vals) or 1.0
    return [v / peak for v in vals]


WAVES = {
    "sine": table([(1, 1.0)]),
    "bell": table([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.18), (6, 0.05)]),
    "marimba": table([(1, 1.0), (4, 0.25), (10, 0.04)]),
    "soft": table([(1, 1.0), (3, 1 / 9.0), (5, 1 / 25.0), (7, 1 / 49.0)]),
    "bass": table([(1, 1.0), (2, 0.3), (3, 0.08)]),
    "reed": table([(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)]),
}


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def envelope(n, attack, decay, sustain, release, hold=None):
    """A/D/S/R in seconds; hold is how long the key is held (default: the whole note minus release)."""
    a = max(1, int(attack * SR))
    r = max(1, int(release * SR))
    held = n - r if hold is None else min(n, int(hold * SR))
    d = max(1, int(decay * SR))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1 - (1 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= held:
            v *= max(0.0, 1 - (i - held) / r)
        out.append(v)
    return out


def exp_env(n, attack, tau):
    a = max(1, int(attack * SR))
    k = 1.0 / (tau * SR)
    return [i / a if i < a else math.exp(-(i - a) * k) for i in range(n)]


def tone(wave_name, freq, seconds, env, detune=0.0, vibrato=0.0, vib_rate=5.0, sweep_to=None):
    """One note from a wavetable; env is a list of gains as long as the note."""
    n = len(env)
    tab = WAVES[wave_name]
    out = [0.0] * n
    phase = 0.0
    f0 = freq * (1 + detune)
    for i in range(n):
        fr = f0
        if sweep_to is not None:
            fr = f0 * (sweep_to / f0) ** (i / n)
        if vibrato:
            fr *= 1 + vibrato * math.sin(2 * math.pi * vib_rate * i / SR)
        phase += fr * TABLE / SR
        out[i] = tab[int(phase) & MASK] * env[i]
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(n)]


def highpass(x, a=0.9):
    out, prev_x, prev_y = [], 0.0, 0.0
    for v in x:
        prev_y = a * (prev_y + v - prev_x)
        prev_x = v
        out.append(prev_y)
    return out


def lowpass(x, a):
    """One-pole low-pass; a in 0..1, higher is darker."""
    out, y = [], 0.0
    b = 1 - a
    for v in x:
        y = b * v + a * y
        out.append(y)
    return out


def scale(x, g):
    return [v * g for v in x]


def mix_into(buf, sound, at, gain=1.0, circular=True):
    """Adds sound into buf from sample at; past the end it wraps to the start when circular."""
    n = len(buf)
    pos = at % n if circular else at
    i = 0
    while i < len(sound):
        if pos >= n:
            if not circular:
                return
            pos = 0
        take = min(len(sound) - i, n - pos)
        chunk = sound[i:i + take]
        if gain != 1.0:
            chunk = [v * gain for v in chunk]
        buf[pos:pos + take] = list(map(operator.add, buf[pos:pos + take], chunk))
        pos += take
        i += take


def _comb(x, delay, g):
    y = list(x[:delay])
    for start in range(delay, len(x), delay):
        prev = y[start - delay:start]
        cur = x[start:start + delay]
        y.extend(a + g * b for a, b in zip(cur, prev))
    return y


def _allpass(x, delay, g):
    y = [-g * v for v in x[:delay]]
    for start in range(delay, len(x), delay):
        cur = x[start:start + delay]
        xd = x[start - delay:start]
        yd = y[start - delay:start]
        y.extend(-g * a + b + g * c for a, b, c in zip(cur, xd, yd))
    return y


def reverb_circular(dry, wet=0.25, room=0.78):
    """Schroeder reverb of a looping signal: run over two cycles and keep the second, so the tail wraps."""
    n = len(dry)
    x = dry + dry
    combs = [(1557, room), (1617, room * 0.98), (1491, room * 1.01), (1422, room * 0.97)]
    acc = [0.0] * (2 * n)
    for d, g in combs:
        acc = list(map(operator.add, acc, _comb(x, d, min(g, 0.95))))
    acc = _allpass(acc, 225, 0.5)
    acc = _allpass(acc, 556, 0.5)
    acc = lowpass(acc[n:], 0.35)
    return [d + wet * 0.25 * w for d, w in zip(dry, acc)]


def normalise(x, peak=0.8):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def write_wav(path, samples, channels=1):
    data = bytearray()
    for v in samples:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        data += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(data))
