"""Synthesises every sound and music loop of Gatehold as WAV files (Python standard library only).

    python3 synth.py OUT_DIR

Deterministic: the same recipe always gives the same samples. tools/make-sounds encodes the
results to OGG with sox and normalises them. Music loops are rendered as an exact number of
bars; the tails of notes that ring past the end are folded back onto the start, so the loop
point is seamless.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 32000


def write(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    k = 0.9 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * k)) * 32767)) for v in samples))


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def env(i, n, a=0.005, r=None):
    t = i / RATE
    d = n / RATE
    e = min(1.0, t / a) if a > 0 else 1.0
    if r is not None:
        e *= max(0.0, 1.0 - max(0.0, t - (d - r)) / r)
    return e


def add_tone(out, start, dur, freq, amp, wave_kind="sine", decay=3.0, attack=0.005, wrap=False, vib=0.0, slide=0.0):
    n = int(dur * RATE)
    s0 = int(start * RATE)
    ph = 0.0
    L = len(out)
    for i in range(n):
        t = i / RATE
        fr = freq * (1 + slide * t / dur) * (1 + vib * math.sin(2 * math.pi * 5.5 * t))
        ph += 2 * math.pi * fr / RATE
        if wave_kind == "sine":
            v = math.sin(ph)
        elif wave_kind == "tri":
            v = 2 / math.pi * math.asin(math.sin(ph))
        elif wave_kind == "square":
            v = 0.6 if math.sin(ph) >= 0 else -0.6
        elif wave_kind == "saw":
            v = ((ph / (2 * math.pi)) % 1.0) * 2 - 1
        elif wave_kind == "pluck":
            v = math.sin(ph) + 0.5 * math.sin(2 * ph) * math.exp(-t * 8) + 0.25 * math.sin(3 * ph) * math.exp(-t * 12)
        elif wave_kind == "bell":
            v = math.sin(ph) + 0.4 * math.sin(2.76 * ph) * math.exp(-t * 4) + 0.2 * math.sin(5.4 * ph) * math.exp(-t * 8)
        else:
            v = math.sin(ph)
        e = min(1.0, t / attack) * math.exp(-t * decay) * min(1.0, (dur - t) / 0.01)
        j = s0 + i
        if j >= L:
            if not wrap:
                break
            j %= L
        out[j] += v * e * amp


def add_noise(out, start, dur, amp, lp=0.2, decay=4.0, attack=0.002, seed=1, sweep=0.0, trem=0.0):
    rnd = random.Random(seed)
    n = int(dur * RATE)
    s0 = int(start * RATE)
    y = 0.0
    for i in range(n):
        t = i / RATE
        a = min(0.999, max(0.001, lp * (1 + sweep * t / dur)))
        y += a * (rnd.uniform(-1, 1) - y)
        e = min(1.0, t / attack) * math.exp(-t * decay) * min(1.0, (dur - t) / 0.01)
        if trem:
            e *= 0.6 + 0.4 * math.sin(2 * math.pi * trem * t)
        j = s0 + i
        if j < len(out):
            out[j] += y * e * amp


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


# ----------------------------------------------------------------------------- effects

def sfx():
    d = {}
    o = buf(0.09)
    add_tone(o, 0, 0.09, 1320, 0.6, "sine", decay=45)
    add_tone(o, 0, 0.05, 660, 0.4, "tri", decay=60)
    add_noise(o, 0, 0.02, 0.2, lp=0.6, decay=120)
    d["click"] = o

    o = buf(0.9)
    add_tone(o, 0, 0.9, 70, 1.0, "sine", decay=5, slide=-0.5)
    add_tone(o, 0, 0.3, 140, 0.5, "sine", decay=14, slide=-0.6)
    add_noise(o, 0, 0.8, 0.9, lp=0.08, decay=6, seed=2)
    add_noise(o, 0, 0.08, 0.5, lp=0.5, decay=40, seed=3)
    d["cannon"] = o

    o = buf(0.45)
    add_tone(o, 0, 0.25, 420, 0.35, "pluck", decay=18, slide=-0.2)
    add_noise(o, 0.02, 0.4, 0.6, lp=0.05, decay=7, attack=0.05, seed=4, sweep=4.0)
    d["arrow"] = o

    o = buf(1.0)
    add_noise(o, 0, 1.0, 0.9, lp=0.04, decay=2.5, attack=0.08, seed=5, sweep=3.0)
    add_noise(o, 0, 1.0, 0.25, lp=0.7, decay=3, attack=0.05, seed=6, trem=23)
    add_tone(o, 0, 0.6, 180, 0.3, "saw", decay=5, slide=0.8)
    d["fireball"] = o

    o = buf(2.4)
    add_noise(o, 0, 0.15, 0.9, lp=0.7, decay=30, seed=7)
    add_noise(o, 0.02, 2.35, 1.0, lp=0.025, decay=1.6, attack=0.03, seed=8, trem=3.5)
    add_noise(o, 0.3, 2.0, 0.6, lp=0.015, decay=1.2, attack=0.3, seed=9)
    add_tone(o, 0, 1.2, 48, 0.6, "sine", decay=2.5)
    d["thunder"] = o

    o = buf(1.6)
    for (st, n) in ((0.0, 45), (0.35, 45), (0.7, 52)):
        add_tone(o, st, 0.8 if st < 0.7 else 0.9, midi(n), 0.45, "saw", decay=1.5, attack=0.04, vib=0.004)
        add_tone(o, st, 0.8 if st < 0.7 else 0.9, midi(n - 12), 0.45, "square", decay=1.5, attack=0.04)
    add_noise(o, 0.7, 0.8, 0.25, lp=0.05, decay=3, seed=10)
    d["bossAlert"] = o

    o = buf(2.4)
    for k, n in enumerate((67, 66, 65, 64)):
        dur = 0.4 if k < 3 else 1.2
        add_tone(o, k * 0.38, dur, midi(n), 0.5, "tri", decay=1.5 if k < 3 else 1.0, vib=0.006 if k == 3 else 0)
        add_tone(o, k * 0.38, dur, midi(n - 12), 0.3, "sine", decay=1.5)
    d["gameover"] = o

    # side-scrolling stage
    o = buf(0.3)
    add_noise(o, 0, 0.28, 0.8, lp=0.08, decay=10, attack=0.03, seed=11, sweep=5.0)
    add_tone(o, 0.1, 0.12, 160, 0.5, "sine", decay=30)
    d["attack"] = o

    o = buf(0.3)
    add_tone(o, 0, 0.28, 300, 0.5, "square", decay=6, slide=1.2)
    d["jump"] = o

    o = buf(0.35)
    add_tone(o, 0, 0.33, 320, 0.55, "square", decay=7, slide=-0.6, vib=0.04)
    add_noise(o, 0, 0.1, 0.4, lp=0.4, decay=30, seed=12)
    d["damage"] = o

    o = buf(1.3)
    for k, n in enumerate((72, 67, 63, 60, 55)):
        add_tone(o, k * 0.16, 0.3 if k < 4 else 0.6, midi(n), 0.45, "square", decay=5 if k < 4 else 3)
    d["death"] = o

    o = buf(0.9)
    for k, n in enumerate((72, 76, 79, 84)):
        add_tone(o, k * 0.08, 0.6, midi(n), 0.35, "bell", decay=6)
    d["heart"] = o
    return d


# ----------------------------------------------------------------------------- music

def song(bpm, bars, chords, melody, bass_kind, lead_kind, drum, lead_amp=0.28):
    """chords: per bar a list of midi notes; melody: list of (beat, length, midi)."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    out = buf(total)
    for b, ch in enumerate(chords):
        t0 = b * 4 * beat
        # bass on beats 1 and 3, an octave jump on the and of 4
        root = ch[0] - 12
        for (bt, n) in ((0, root), (2, root), (3.5, root + 12)):
            add_tone(out, t0 + bt * beat, beat * (1.5 if bt < 3 else 0.5), midi(n), 0.35, bass_kind, decay=2.5, wrap=True)
        # soft chord pad
        for n in ch:
            add_tone(out, t0, 4 * beat, midi(n), 0.09, "tri", decay=0.5, attack=0.15, wrap=True)
        # arpeggio of eighths
        for k in range(8):
            n = ch[k % len(ch)] + (12 if k % 4 == 3 else 0)
            add_tone(out, t0 + k * beat / 2, beat * 0.6, midi(n), 0.07, "pluck", decay=7, wrap=True)
        if drum:
            for k in range(8):
                st = t0 + k * beat / 2
                if k % 4 == 0:
                    add_tone(out, st, 0.25, 60, 0.55, "sine", decay=14, slide=-0.5)
                if k % 4 == 2:
                    add_noise(out, st, 0.2, 0.3, lp=0.35, decay=22, seed=100 + b * 8 + k)
                add_noise(out, st, 0.05, 0.08, lp=0.9, decay=60, seed=300 + b * 8 + k)
    for (bt, ln, n) in melody:
        add_tone(out, bt * beat, ln * beat + 0.08, midi(n), lead_amp, lead_kind, decay=1.2 / max(ln * beat, 0.2), attack=0.01,
                 vib=0.004, wrap=True)
    return out


def mel(seq, start=0.0):
    """seq: list of (length_in_beats, midi or None)."""
    t = start
    out = []
    for ln, n in seq:
        if n is not None:
            out.append((t, ln, n))
        t += ln
    return out


def music():
    d = {}
    # loopGame: the menu, a warm heroic tune in C major, 96 bpm, 8 bars (20 s)
    C, F, G, Am, Em, Dm = [60, 64, 67], [60, 65, 69], [59, 62, 67], [57, 60, 64], [59, 64, 67], [57, 62, 65]
    chords = [C, Am, F, G, C, Em, F, G]
    m = mel([(1, 72), (1, 74), (2, 76), (1, 74), (1, 72), (2, 69),
             (1, 69), (1, 72), (2, 77), (2, 76), (2, 74),
             (1, 72), (1, 74), (2, 76), (1, 79), (1, 76), (2, 74),
             (1, 72), (1, 71), (2, 72), (2, None), (2, 67)])
    d["loopGame"] = song(96, 8, chords, m, "sine", "bell", drum=False, lead_amp=0.25)
    # gameMusic: the level, brisker and driving in A minor, 120 bpm, 12 bars (24 s)
    Am2, G2, F2, E2, C2, D2 = [57, 60, 64], [55, 59, 62], [53, 57, 60], [52, 56, 59], [55, 60, 64], [57, 62, 65]
    chords = [Am2, Am2, F2, G2, Am2, C2, D2, E2, F2, G2, Am2, E2]
    m = mel([(0.5, 69), (0.5, 72), (1, 76), (1, 74), (1, 72), (2, 71), (1, 69), (1, 67),
             (1, 65), (1, 69), (1, 72), (1, 71), (2, 67), (2, None),
             (0.5, 69), (0.5, 72), (1, 76), (1, 79), (1, 77), (2, 76), (1, 74), (1, 72),
             (1, 74), (1, 76), (1, 77), (1, 76), (2, 71), (2, None),
             (1, 72), (1, 74), (1, 76), (1, 72), (2, 69), (1, 71), (1, 68), (4, 69), (4, None)])
    d["gameMusic"] = song(120, 12, chords, m, "tri", "square", drum=True, lead_amp=0.16)
    # stageMusic: the side-scrolling stage, a bouncy chiptune in G, 140 bpm, 12 bars (~20.6 s)
    G3, C3, D3, Em3 = [55, 59, 62], [55, 60, 64], [54, 57, 62], [55, 59, 64]
    chords = [G3, G3, C3, D3, G3, Em3, C3, D3, Em3, C3, D3, G3]
    seq = []
    phrase = [(0.5, 67), (0.5, 71), (0.5, 74), (0.5, 71), (1, 79), (1, 78), (0.5, 76), (0.5, 74), (1, 72), (2, 71)]
    for k in range(6):
        seq += [(ln, n + (0 if k % 2 == 0 else (2 if n else 0))) for ln, n in phrase]
    d["stageMusic"] = song(140, 12, chords, mel(seq), "square", "square", drum=True, lead_amp=0.13)
    return d


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, s in list(sfx().items()) + list(music().items()):
        write(os.path.join(out, name + ".wav"), s)
        print(name, "%.2f s" % (len(s) / RATE))


if __name__ == "__main__":
    main()
