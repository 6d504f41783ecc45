#!/usr/bin/env python3
"""Writes the five interface sounds and the three music loops as WAV: generate.py OUTDIR."""
import multiprocessing
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import synth  # noqa: E402
from synth import SR, envelope, exp_env, midi_hz, mix_into, tone  # noqa: E402


# ---- effects -----------------------------------------------------------------------------------

def fx_click():
    n = int(0.09 * SR)
    body = tone("sine", 1250, 0, exp_env(n, 0.001, 0.018), sweep_to=620)
    tick = synth.highpass(synth.noise(int(0.006 * SR), 1), 0.6)
    out = [0.0] * n
    mix_into(out, body, 0, 0.9, circular=False)
    mix_into(out, synth.scale(tick, 0.25), 0, circular=False)
    return out


def fx_play():
    notes = [72, 76, 79, 84]
    out = [0.0] * int(0.95 * SR)
    for k, note in enumerate(notes):
        n = int(0.5 * SR)
        bell = tone("bell", midi_hz(note), 0, exp_env(n, 0.003, 0.16))
        mix_into(out, bell, int(k * 0.075 * SR), 0.45, circular=False)
    sparkle = tone("sine", midi_hz(96), 0, exp_env(int(0.4 * SR), 0.002, 0.08), vibrato=0.01, vib_rate=14)
    mix_into(out, sparkle, int(0.3 * SR), 0.25, circular=False)
    return out


def fx_delete():
    n = int(0.42 * SR)
    whoosh = synth.lowpass(synth.noise(n, 7), 0.82)
    env = envelope(n, 0.12, 0.1, 0.6, 0.2)
    whoosh = [v * e for v, e in zip(whoosh, env)]
    drop = tone("soft", 880, 0, exp_env(n, 0.005, 0.14), sweep_to=180, vibrato=0.02, vib_rate=9)
    out = [0.0] * n
    mix_into(out, synth.scale(whoosh, 1.4), 0, circular=False)
    mix_into(out, drop, 0, 0.6, circular=False)
    pop = tone("sine", 300, 0, exp_env(int(0.08 * SR), 0.001, 0.02), sweep_to=120)
    mix_into(out, pop, int(0.3 * SR), 0.7, circular=False)
    return out


def fx_warning():
    out = [0.0] * int(0.62 * SR)
    for k, (note, start) in enumerate([(76, 0.0), (72, 0.2)]):
        n = int(0.34 * SR)
        env = envelope(n, 0.01, 0.08, 0.55, 0.12)
        v = tone("reed", midi_hz(note), 0, env, vibrato=0.006, vib_rate=6)
        mix_into(out, synth.lowpass(v, 0.5), int(start * SR), 0.55, circular=False)
    return out


def fx_camera():
    out = [0.0] * int(0.32 * SR)
    for start, length, gain in [(0.0, 0.035, 0.9), (0.09, 0.06, 0.7)]:
        n = int(length * SR)
        burst = synth.highpass(synth.noise(n, int(start * 1000) + 3), 0.75)
        env = exp_env(n, 0.0005, length / 4)
        mix_into(out, [b * e for b, e in zip(burst, env)], int(start * SR), gain, circular=False)
        thump = tone("sine", 180, 0, exp_env(int(0.05 * SR), 0.0005, 0.012), sweep_to=90)
        mix_into(out, thump, int(start * SR), gain * 0.6, circular=False)
    ding = tone("bell", midi_hz(91), 0, exp_env(int(0.15 * SR), 0.002, 0.05))
    mix_into(out, ding, int(0.16 * SR), 0.12, circular=False)
    return out


def finish_effect(x):
    x = synth.normalise(x, 0.85)
    # a few milliseconds of fade at both ends, so no effect starts or stops with a jump
    fade = int(0.004 * SR)
    for i in range(fade):
        x[i] *= i / fade
        x[-1 - i] *= i / fade
    return x


EFFECTS = {"Click": fx_click, "Play": fx_play, "Delete": fx_delete, "Warning": fx_warning, "Camera": fx_camera}


# ---- music ----------------------------------------------------------------------------------------

MAJOR = [0, 2, 4, 5, 7, 9, 11]

# chord degrees (0-based scale steps) per bar, and a flag for a seventh
SONGS = {
    "Main": dict(key=60, bpm=116, bars=16, seed=11, lead="bell", pad="soft", drums="bouncy",
                 progression=[(0, 0), (4, 0), (5, 0), (3, 0)], swing=0.0, lead_octave=12),
    "Scene": dict(key=65, bpm=124, bars=16, seed=23, lead="marimba", pad="soft", drums="shaker",
                  progression=[(0, 0), (5, 1), (1, 1), (4, 1)], swing=0.12, lead_octave=12),
    "Avatar": dict(key=67, bpm=96, bars=16, seed=37, lead="bell", pad="soft", drums="soft",
                   progression=[(3, 1), (2, 1), (5, 1), (4, 0)], swing=0.0, lead_octave=12),
}


def chord_notes(key, degree, seventh):
    steps = [degree, degree + 2, degree + 4] + ([degree + 6] if seventh else [])
    return [key + MAJOR[s % 7] + 12 * (s // 7) for s in steps]


def drum_kit():
    kick_n = int(0.3 * SR)
    kick = tone("sine", 130, 0, exp_env(kick_n, 0.001, 0.09), sweep_to=45)
    hat_n = int(0.05 * SR)
    hat = [v * e for v, e in zip(synth.highpass(synth.noise(hat_n, 5), 0.5), exp_env(hat_n, 0.0005, 0.012))]
    clap_n = int(0.18 * SR)
    clap = [v * e for v, e in zip(synth.highpass(synth.lowpass(synth.noise(clap_n, 9), 0.3), 0.8), exp_env(clap_n, 0.002, 0.04))]
    shaker_n = int(0.07 * SR)
    shaker = [v * e for v, e in zip(synth.highpass(synth.noise(shaker_n, 13), 0.6), envelope(shaker_n, 0.02, 0.01, 0.6, 0.045))]
    return {"kick": kick, "hat": hat, "clap": clap, "shaker": shaker}


def melody(rnd, song, bars):
    """Four-bar phrases, repeated with variation: notes are chord tones on strong beats, steps between."""
    key = song["key"] + song["lead_octave"]
    rhythms = [
        [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
        [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
        [(0, 1.5), (1.5, 0.5), (2, 2)],
        [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)],
    ]
    phrase = []
    last = 2
    for bar in range(4):
        degree, seventh = song["progression"][bar % len(song["progression"])]
        rhythm = rnd.choice(rhythms)
        for beat, length in rhythm:
            strong = beat in (0, 2)
            if strong:
                choices = [degree, degree + 2, degree + 4]
                step = min(choices, key=lambda s: (abs(s - last), s))
                if rnd.random() < 0.4:
                    step = rnd.choice(choices)
            else:
                step = last + rnd.choice([-1, 1, 1, 2, -2])
            step = max(-1, min(9, step))
            last = step
            phrase.append((bar, beat, length, key + MAJOR[step % 7] + 12 * (step // 7)))
    notes = []
    for rep in range(bars // 4):
        for bar, beat, length, note in phrase:
            if rep % 2 == 1 and bar == 3 and beat >= 2:
                # the answer phrase comes home to the key note
                note = key if beat == 2 else note
            if rep == 2 and rnd.random() < 0.25:
                note += rnd.choice([2, -1, 3]) if note + 3 < key + 24 else 0
            notes.append((rep * 4 + bar, beat, length, note))
    return notes


def render_song(name):
    song = SONGS[name]
    rnd = random.Random(song["seed"])
    beat_s = 60.0 / song["bpm"]
    bars = song["bars"]
    total = int(round(bars * 4 * beat_s * SR))
    buf = [0.0] * total

    def at(bar, beat):
        b = beat
        if song["swing"] and (beat * 2) % 2 == 1:
            b += song["swing"] * 0.5
        return int(round((bar * 4 + b) * beat_s * SR))

    cache = {}

    def voice(wave_name, note, seconds, kind):
        k = (wave_name, note, round(seconds, 4), kind)
        if k not in cache:
            n = int(seconds * SR)
            if kind == "pad":
                env = envelope(n, 0.35, 0.4, 0.7, 0.8)
                a = tone(wave_name, midi_hz(note), 0, env, detune=0.003)
                b = tone(wave_name, midi_hz(note), 0, env, detune=-0.004)
                cache[k] = [(x + y) * 0.5 for x, y in zip(a, b)]
            elif kind == "bass":
                cache[k] = tone(wave_name, midi_hz(note), 0, envelope(n, 0.01, 0.25, 0.5, 0.12))
            else:
                cache[k] = tone(wave_name, midi_hz(note), 0, exp_env(n, 0.004, 0.22 if wave_name == "bell" else 0.12),
                                vibrato=0.003, vib_rate=5.5)
        return cache[k]

    for bar in range(bars):
        degree, seventh = song["progression"][bar % len(song["progression"])]
        chord = chord_notes(song["key"], degree, seventh)
        # pad: the chord held over the bar, ringing into the next one
        for note in chord:
            mix_into(buf, voice(song["pad"], note, 4 * beat_s + 0.8, "pad"), at(bar, 0), 0.09)
        # bass: root on 1 and 3, fifth on the offbeat of 4
        root = chord[0] - 24 if chord[0] - 24 >= 36 else chord[0] - 12
        for beat, note in [(0, root), (2, root), (3.5, root + 7)]:
            mix_into(buf, voice("bass", note, beat_s * (1.6 if beat < 3 else 0.5), "bass"), at(bar, beat), 0.28)
        # a little arpeggio an octave up, quietly, to keep the loop moving
        if name != "Avatar" or bar % 2 == 1:
            for k, beat in enumerate([0.5, 1.5, 2.5, 3.0]):
                note = chord[k % len(chord)] + 12
                mix_into(buf, voice("marimba", note, 0.35, "pluck"), at(bar, beat), 0.06)

    for bar, beat, length, note in melody(rnd, song, bars):
        mix_into(buf, voice(song["lead"], note, max(0.3, length * beat_s * 1.4), "lead"), at(bar, beat), 0.22)

    kit = drum_kit()
    style = song["drums"]
    for bar in range(bars):
        for half in range(8):
            beat = half * 0.5
            if style == "bouncy":
                if beat in (0, 2, 2.5):
                    mix_into(buf, kit["kick"], at(bar, beat), 0.5)
                if beat in (1, 3):
                    mix_into(buf, kit["clap"], at(bar, beat), 0.22)
                mix_into(buf, kit["hat"], at(bar, beat), 0.1 if half % 2 else 0.06)
            elif style == "shaker":
                if beat in (0, 1.5, 2):
                    mix_into(buf, kit["kick"], at(bar, beat), 0.45)
                if beat == 3:
                    mix_into(buf, kit["clap"], at(bar, beat), 0.2)
                mix_into(buf, kit["shaker"], at(bar, beat), 0.12 if half % 2 else 0.07)
            else:
                if beat in (0, 2.5):
                    mix_into(buf, kit["kick"], at(bar, beat), 0.35)
                if half % 2 == 1:
                    mix_into(buf, kit["shaker"], at(bar, beat), 0.06)

    buf = synth.reverb_circular(buf, wet=1.0, room=0.8)
    return synth.normalise(buf, 0.7)


def _render(job):
    kind, name, out = job
    if kind == "fx":
        samples = finish_effect(EFFECTS[name]())
        path = os.path.join(out, "Sounds", name + ".wav")
    else:
        samples = render_song(name)
        path = os.path.join(out, "Music", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    synth.write_wav(path, samples)
    return path


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: generate.py OUTDIR")
    out = sys.argv[1]
    jobs = [("music", n, out) for n in sorted(SONGS)] + [("fx", n, out) for n in sorted(EFFECTS)]
    with multiprocessing.Pool(min(len(jobs), os.cpu_count() or 2)) as pool:
        pool.map(_render, jobs)


if __name__ == "__main__":
    main()
