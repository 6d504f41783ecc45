// The peer: writes record files with BinaryFormatter and reads back the files the app's codec
// wrote, so the tests can compare both ways.
//
//   mono bbpeer.exe gen DIR SEED COUNT   writes NAME.bin (the peer's file) and NAME.json (the record
//                                        as JSON) for hand-picked and COUNT seeded random records,
//                                        and DIR/manifest.txt: "NAME exact|loose STREAMLENGTH".
//                                        "exact" records are built the way the app builds them, so
//                                        the app's bytes must equal the stream's bytes.
//   mono bbpeer.exe verify DIR [SUFFIX]  deserializes every NAME.ours and compares it with
//                                        NAME.json (or NAME + SUFFIX).
//
// It is built twice: with the record classes of the first files, and with BB_ADDED_MEMBERS, the
// classes with the members added since. Built so, it fills them in, and writes NAME.before.json
// beside each NAME.json: the record as the first files' classes see it, for the older peer to
// compare the app's files of this version with.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Json
{
    // False while dumping a record as the first files' classes see it.
    static bool withAdded = true;

    public static string Dump(object o)
    {
        return Dump(o, true);
    }

    public static string Dump(object o, bool added)
    {
        withAdded = added;
        var sb = new StringBuilder();
        Value(sb, o, null);
        withAdded = true;
        return sb.ToString();
    }

    public static bool IsAdded(FieldInfo f)
    {
#if BB_ADDED_MEMBERS
        return f.IsDefined(typeof(AddedMemberAttribute), false);
#else
        return false;
#endif
    }

    static void Record(StringBuilder sb, object o)
    {
        sb.Append("{\"class\":");
        Str(sb, o.GetType().Name);
        foreach (FieldInfo f in o.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
        {
            // An added member that is null reads as one the file does not have, which the app's
            // JSON leaves out.
            if (IsAdded(f) && (!withAdded || f.GetValue(o) == null)) continue;
            sb.Append(',');
            Str(sb, f.Name);
            sb.Append(':');
            Value(sb, f.GetValue(o), f.FieldType);
        }
        sb.Append('}');
    }

    static void Value(StringBuilder sb, object v, Type t)
    {
        if (v == null) { sb.Append("null"); return; }
        if (v is string) { Str(sb, (string)v); return; }
        if (v is int) { sb.Append(((int)v).ToString()); return; }
        if (v is bool) { sb.Append((bool)v ? "true" : "false"); return; }
        // Every digit a double needs, so the JSON reader meets the very value the float holds.
        if (v is float) { sb.Append(((double)(float)v).ToString("G17", CultureInfo.InvariantCulture)); return; }
        if (v is List<SSaveData>)
        {
            var list = (List<SSaveData>)v;
            sb.Append('[');
            for (int i = 0; i < list.Count; i++)
            {
                if (i > 0) sb.Append(',');
                int first = list.FindIndex(x => object.ReferenceEquals(x, list[i]));
                if (first < i) sb.Append("{\"$ref\":" + first + "}");
                else Record(sb, list[i]);
            }
            sb.Append(']');
            return;
        }
        if (v is Array)
        {
            var a = (Array)v;
            sb.Append('[');
            for (int i = 0; i < a.Length; i++)
            {
                if (i > 0) sb.Append(',');
                Value(sb, a.GetValue(i), null);
            }
            sb.Append(']');
            return;
        }
        Record(sb, v);
    }

    static void Str(StringBuilder sb, string s)
    {
        sb.Append('"');
        foreach (char c in s)
        {
            if (c == '"') sb.Append("\\\"");
            else if (c == '\\') sb.Append("\\\\");
            else if (c < 0x20 || c > 0x7e) sb.Append("\\u" + ((int)c).ToString("x4"));
            else sb.Append(c);
        }
        sb.Append('"');
    }
}

class Gen
{
    Random r;
    public Gen(int seed) { r = new Random(seed); }

    static readonly string[] Pieces = {
        "a", "Z", "0", "_", " ", "none", "\"", "\\", "\n", "\t", "\u0001", "\u00e9", "\u00df",
        "\u65e5\u672c", "\u3053\u3093\u306b\u3061\u306f", "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35",
        "\u041f\u0440\u0438\u0432\u0435\u0442", "\ud83d\ude00", "\ud83c\udf88", "\u00a0", "{", "}", "Bubble",
    };

    public bool Chance(double p) { return r.NextDouble() < p; }
    public int Next(int lo, int hi) { return r.Next(lo, hi); }

    // A fresh string object, never shared with another field.
    public string Text(int maxPieces)
    {
        var sb = new StringBuilder();
        int n = r.Next(0, maxPieces + 1);
        for (int i = 0; i < n; i++) sb.Append(Pieces[r.Next(Pieces.Length)]);
        return String.Copy(sb.ToString());
    }

    public string Code(char letter)
    {
        return String.Copy(letter + r.Next(0, 1000).ToString("000") + (Chance(0.2) ? "1" : "0"));
    }

    public string Picture(int maxBytes)
    {
        var b = new byte[r.Next(0, maxBytes + 1)];
        r.NextBytes(b);
        return Convert.ToBase64String(b);
    }

    public int Int()
    {
        switch (r.Next(6))
        {
            case 0: return 0;
            case 1: return int.MinValue;
            case 2: return int.MaxValue;
            case 3: return -r.Next(0, 2000);
            default: return r.Next(0, 2000);
        }
    }

    // A scale or rotation as the editors keep them: within their ranges, often a round value.
    public float Scale()
    {
        if (Chance(0.3)) return new float[] { 1f, 0.5f, 1.5f, 2f, 3f, 0.3f }[r.Next(6)];
        return (float)(0.3 + r.NextDouble() * 2.7);
    }

    public float Rotation()
    {
        if (Chance(0.3)) return new float[] { 0f, 90f, -90f, 180f, 45f, -135.5f }[r.Next(6)];
        return (float)(180 - r.NextDouble() * 360);
    }

    public string MaybeText(int maxPieces, double nullChance)
    {
        return Chance(nullChance) ? null : Text(maxPieces);
    }

    public ASaveData Avatar()
    {
        var a = new ASaveData();
        foreach (FieldInfo f in typeof(ASaveData).GetFields())
        {
            if (f.FieldType == typeof(string))
            {
                double p = r.NextDouble();
                // The marker of a removed part is one shared literal, as in the app.
                if (p < 0.15) f.SetValue(a, null);
                else if (p < 0.4) f.SetValue(a, "none");
                else if (p < 0.5)
                {
                    // A text that merely reads "none" would be a second "none" object, which the
                    // app never writes into an avatar.
                    string t;
                    do t = Text(4); while (t == "none");
                    f.SetValue(a, t);
                }
                else f.SetValue(a, Code("IJKABCDEFGH"[r.Next(11)]));
            }
            else if (f.FieldType == typeof(int)) f.SetValue(a, Int());
            else if (f.FieldType == typeof(bool)) f.SetValue(a, Chance(0.5));
        }
        a.SAvatarImage = Chance(0.1) ? null : Picture(3000);
        return a;
    }

    public SSaveData Scene(bool small)
    {
        var s = new SSaveData();
        int avatars = Chance(small ? 0.2 : 0.6) ? 20 : r.Next(0, 6);
        int items = Chance(small ? 0.2 : 0.6) ? 100 : r.Next(0, 8);
        if (Chance(0.05)) items = 300;  // long null runs
        s.Init(avatars, items);
#if BB_ADDED_MEMBERS
        s.InitScaleRotation(avatars, items);
#endif
        s.SSceneImage = Chance(0.1) ? null : Picture(small ? 300 : 2000);
        s.sSceneTitle = MaybeText(5, 0.3);
        s.iCountAvatar = Int();
        s.iCountEtc = Int();
        s.iCountPet = Int();
        s.iCountCartoon = Int();
        s.iCountSpeechBubble = Int();
        s.iCountFont = Int();
        s.iPresetIndex = Int();
        s.iBackgroundIndex = Int();
        foreach (FieldInfo f in typeof(SSaveData).GetFields())
        {
            object arr = f.GetValue(s);
            if (!(arr is Array)) continue;
            // The added members stay: a stream without any of them is written in the first files'
            // layout, which is another test's subject.
            if (!Json.IsAdded(f) && Chance(0.08)) { f.SetValue(s, null); continue; }
            int used = r.Next(0, ((Array)arr).Length + 1);
            if (arr is string[])
            {
                var a = (string[])arr;
                for (int i = 0; i < used; i++)
                {
                    if (Chance(0.15)) continue;
                    if (f.Name == "SAvatarImage") a[i] = Picture(small ? 100 : 600);
                    else if (f.Name == "sSpeechBubbleText") a[i] = Text(6);
                    else a[i] = Code("DEFGH"[r.Next(5)]);
                }
            }
            else if (arr is int[])
            {
                var a = (int[])arr;
                for (int i = 0; i < used; i++) a[i] = Int();
            }
            else if (arr is bool[])
            {
                var a = (bool[])arr;
                for (int i = 0; i < used; i++) a[i] = Chance(0.5);
            }
            else if (arr is float[])
            {
                var a = (float[])arr;
                bool scale = f.Name.EndsWith("Scale");
                for (int i = 0; i < used; i++) a[i] = scale ? Scale() : Rotation();
            }
        }
        return s;
    }

    public MovieData Movie()
    {
        var m = new MovieData();
        m.sMovieTitle = Chance(0.1) ? null : Chance(0.2) ? String.Copy("") : Text(5);
        if (Chance(0.1)) { m.L_FrameData = null; return m; }
        int ops = r.Next(0, 9);
        var l = m.L_FrameData;
        for (int k = 0; k < ops; k++)
        {
            int op = r.Next(10);
            if (op < 5 || l.Count == 0) l.Add(Scene(true));
            else if (op < 7) { int i = r.Next(l.Count); l.Insert(i + 1, l[i]); }  // a copied frame
            else if (op < 8) l.RemoveAt(r.Next(l.Count));
            else if (op < 9) { int i = r.Next(l.Count), j = r.Next(l.Count); var t = l[i]; l[i] = l[j]; l[j] = t; }
            else l.Clear();
        }
#if BB_ADDED_MEMBERS
        m.iFrameLength = Lengths(Chance(0.2) ? r.Next(0, l.Count + 1) : l.Count);
#endif
        return m;
    }

    // Frame lengths as the editor keeps them: none (0) or one of the player's lengths.
    public int[] Lengths(int n)
    {
        var a = new int[n];
        for (int i = 0; i < n; i++) a[i] = new int[] { 0, 1, 2, 3, 6 }[r.Next(5)];
        return a;
    }
}

// A class of a later version's stranger members, and a writer that gives the records such members
// of every shape the format has besides their own: what a later version of the app might add.
[Serializable]
class Stranger
{
    public int a = 3;
    public double[] d = { 1.5, -2 };
    public Stranger next;
    public string s = "x";
}

class LaterVersion : ISerializationSurrogate
{
    public void GetObjectData(object o, SerializationInfo info, StreamingContext c)
    {
        foreach (FieldInfo f in o.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
            info.AddValue(f.Name, f.GetValue(o), f.FieldType);
        info.AddValue("xFloats", new float[] { 1.5f, float.NaN, -0f });
        info.AddValue("xDoubles", new double[] { 3.25, double.PositiveInfinity });
        info.AddValue("xBytes", new byte[] { 1, 2, 255 });
        info.AddValue("xChars", new char[] { 'a', '\u00e9', '\u65e5' });
        info.AddValue("xDecimals", new decimal[] { 1.5m, -2m });
        info.AddValue("xDates", new DateTime[] { new DateTime(2024, 1, 2) });
        info.AddValue("xLongs", new long[] { long.MinValue });
        info.AddValue("xShorts", new short[] { -1, 2 });
        info.AddValue("xUInts", new uint[] { uint.MaxValue });
        info.AddValue("xBools", new bool[] { true, false });
        info.AddValue("xFloat", 2.5f);
        info.AddValue("xDouble", -0.125);
        info.AddValue("xByte", (byte)7);
        info.AddValue("xChar", '\u00e9');
        info.AddValue("xDecimal", 12.75m);
        info.AddValue("xTime", TimeSpan.FromSeconds(3));
        info.AddValue("xDate", new DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind.Utc));
        info.AddValue("xULong", ulong.MaxValue);
        info.AddValue("xSByte", (sbyte)-5);
        info.AddValue("xBoxed", (object)7, typeof(object));
        info.AddValue("xObjects", new object[] { 1, "two", 3.0, null, new Stranger() });
        info.AddValue("xRectangle", new int[2, 3]);
        info.AddValue("xJagged", new int[][] { new int[] { 1 }, null });
        var loop = new Stranger();
        loop.next = loop;
        info.AddValue("xClass", loop);
        info.AddValue("xNull", null, typeof(Stranger));
        info.AddValue("xList", new List<int> { 1, 2 });
        info.AddValue("xDictionary", new Dictionary<string, int> { { "a", 1 } });
        info.AddValue("xStrings", new string[] { "q", null });
    }

    public object SetObjectData(object o, SerializationInfo info, StreamingContext c, ISurrogateSelector s)
    {
        throw new NotSupportedException("the peer only writes later versions");
    }
}

static class Peer
{
    static StreamWriter manifest;
    static string dir;

#if BB_ADDED_MEMBERS
    static bool HoldsAdded(object rec)
    {
        foreach (FieldInfo f in rec.GetType().GetFields(BindingFlags.Public | BindingFlags.Instance))
            if (Json.IsAdded(f) && f.GetValue(rec) != null) return true;
        return false;
    }

    // Whether the app writes the record with every member its class has: it leaves the added
    // members out of a record that holds none of them, and out of all scenes of a stream when
    // none of them holds one (they share one class record).
    static bool WrittenAlike(object rec)
    {
        var m = rec as MovieData;
        if (m == null) return !(rec is SSaveData) || HoldsAdded(rec);
        if (!HoldsAdded(m)) return false;
        if (m.L_FrameData == null || m.L_FrameData.Count == 0) return true;
        return m.L_FrameData.Exists(f => HoldsAdded(f));
    }
#endif

    static void Write(string name, object rec, bool exact, bool padded, BinaryFormatter formatter = null)
    {
#if BB_ADDED_MEMBERS
        exact = exact && WrittenAlike(rec);
#endif
        var ms = new MemoryStream();
        (formatter ?? new BinaryFormatter()).Serialize(ms, rec);
        byte[] bytes;
        if (padded)
        {
            // The whole write buffer, zero padding included, as the app's files are written.
            bytes = new byte[ms.Capacity];
            Array.Copy(ms.GetBuffer(), bytes, ms.Length);
        }
        else bytes = ms.ToArray();
        File.WriteAllBytes(Path.Combine(dir, name + ".bin"), bytes);
        File.WriteAllText(Path.Combine(dir, name + ".json"), Json.Dump(rec));
#if BB_ADDED_MEMBERS
        File.WriteAllText(Path.Combine(dir, name + ".before.json"), Json.Dump(rec, false));
#endif
        manifest.WriteLine(name + " " + (exact ? "exact" : "loose") + " " + ms.Length);
    }

    static string Copy(string s) { return String.Copy(s); }

    static void Fixed(Gen g)
    {
        Write("avatar_default", new ASaveData(), true, false);

        var a = new ASaveData();
        a.sHairBack = Copy("A0010"); a.sFace = Copy("A0020"); a.sFaceAdorment = Copy("A0031");
        a.sEyebrow = Copy("A0040"); a.sEye = Copy("A0050"); a.sMouth = "none"; a.sPose = Copy("I0010");
        a.sHairFront = Copy("A0060"); a.sHairAdd = Copy("A0070"); a.sGlass = Copy("A0080");
        a.sHat = Copy("A0090"); a.sEarring = "none";
        a.iColorSkinIndex = 2; a.iColorEyeOddIndex = 4; a.bMirror = true; a.iLayerGlass = 1;
        a.SAvatarImage = g.Picture(18000);
        Write("avatar_mouth_earring_none", a, true, false);
        Write("avatar_padded", a, true, true);

        var n = new ASaveData();
        n.sFaceAdorment = "none"; n.sMouth = "none"; n.sHairAdd = "none"; n.sGlass = "none"; n.sHat = "none"; n.sEarring = "none";
        n.SAvatarImage = Copy("");
        Write("avatar_all_none", n, true, false);

        var sh = a.Clone();
        sh.sEye = sh.sFace;  // one string object in two fields
        sh.sHat = Copy("none");  // a "none" that is not the shared marker
        Write("avatar_shared_texts", sh, false, false);

        var s0 = new SSaveData();
        s0.Init(20, 100);
        Write("scene_empty", s0, true, false);
        Write("scene_uninitialised", new SSaveData(), true, false);

        var s1 = new SSaveData();
        s1.Init(20, 100);
        s1.SSceneImage = g.Picture(4000);
        s1.iCountAvatar = 1; s1.iCountSpeechBubble = 2; s1.iCountEtc = 3;
        s1.iPresetIndex = 2; s1.iBackgroundIndex = -1;
        s1.SAvatarImage[0] = g.Picture(800);
        s1.iAvatarX[0] = -12; s1.iAvatarY[0] = 40; s1.iAvatarZ[0] = 3; s1.bMAvatar[0] = true;
        for (int i = 0; i < 3; i++) { s1.sEtc[i] = Copy("D00" + i + "0"); s1.iEtcX[i] = i * 10; s1.iEtcZ[i] = 4 + i; }
        s1.sSpeechBubble[0] = Copy("G0010"); s1.sSpeechBubble[1] = Copy("G0020");
        s1.sSpeechBubbleText[0] = Copy("\u3053\u3093\u306b\u3061\u306f \ud83c\udf88");
        s1.sSpeechBubbleText[1] = Copy("");
        Write("scene_typical", s1, true, false);
        Write("scene_padded", s1, true, true);

        var s2 = new SSaveData();
        s2.Init(3, 300);
        s2.sSceneTitle = Copy("Long runs");
        s2.sFont[299] = Copy("H0010");
        Write("scene_long_null_run", s2, true, false);

        var s3 = new SSaveData();
        s3.Init(20, 100);
        s3.SSceneImage = Copy("same");
        s3.sEtc[0] = s3.SSceneImage; s3.sPet[1] = s3.SSceneImage;  // shared string objects
        s3.iPetX = s3.iEtcX; s3.sFont = s3.sCartoon;  // shared arrays
        s3.iEtcX[5] = 7; s3.sCartoon[2] = Copy("F0021");
        Write("scene_shared_objects", s3, false, false);

        Write("movie_new", new MovieData(), true, false);
        var nl = new MovieData(); nl.L_FrameData = null; nl.sMovieTitle = null;
        Write("movie_null_list", nl, true, false);

        var m5 = new MovieData(); m5.sMovieTitle = Copy("Five");
        for (int i = 0; i < 5; i++) m5.L_FrameData.Add(g.Scene(true));
        Write("movie_five_frames", m5, true, false);

        var mc = new MovieData(); mc.sMovieTitle = Copy("\u65e5\u672c");
        var fa = g.Scene(false); var fb = g.Scene(false);
        mc.L_FrameData.Add(fa); mc.L_FrameData.Add(fa); mc.L_FrameData.Add(fb); mc.L_FrameData.Add(fa);
        Write("movie_copied_frames", mc, true, false);
        Write("movie_copied_padded", mc, true, true);

        var me = new MovieData(); me.sMovieTitle = Copy("Edited");
        for (int i = 0; i < 6; i++) me.L_FrameData.Add(g.Scene(true));
        me.L_FrameData.Insert(3, me.L_FrameData[2]);
        me.L_FrameData.RemoveAt(0);
        var t = me.L_FrameData[1]; me.L_FrameData[1] = me.L_FrameData[2]; me.L_FrameData[2] = t;
        Write("movie_edited", me, true, false);

        var mx = new MovieData(); mx.sMovieTitle = Copy("");
        for (int i = 0; i < 3; i++) mx.L_FrameData.Add(g.Scene(true));
        mx.L_FrameData.Clear();
        mx.L_FrameData.Add(g.Scene(true));
        Write("movie_cleared", mx, true, false);

        var ms = new MovieData(); ms.sMovieTitle = Copy("Shared text");
        var x = g.Scene(true); var y = g.Scene(true); y.sSceneTitle = x.SSceneImage;  // across frames
        ms.L_FrameData.Add(x); ms.L_FrameData.Add(y);
        Write("movie_shared_text", ms, false, false);

        // Records of a later version, with members of every shape this version does not know.
        var later = new BinaryFormatter();
        var selector = new SurrogateSelector();
        var all = new StreamingContext(StreamingContextStates.All);
        selector.AddSurrogate(typeof(SSaveData), all, new LaterVersion());
        selector.AddSurrogate(typeof(MovieData), all, new LaterVersion());
        later.SurrogateSelector = selector;
        Write("scene_later_version", s1, false, false, later);
        var ml = new MovieData(); ml.sMovieTitle = Copy("Later");
        ml.L_FrameData.Add(s1); ml.L_FrameData.Add(s0); ml.L_FrameData.Add(s1);
        Write("movie_later_version", ml, false, false, later);
#if BB_ADDED_MEMBERS
        Added();
#endif
    }

#if BB_ADDED_MEMBERS
    // Hand-picked records with the added members.
    static void Added()
    {
        var sc = new SSaveData();
        sc.Init(20, 100);
        sc.InitScaleRotation(20, 100);
        sc.sSceneTitle = Copy("Big and turned");
        sc.iCountAvatar = 2; sc.iCountEtc = 1; sc.iCountFont = 1;
        sc.fAvatarScale[0] = 2.5f; sc.fAvatarRotation[0] = -90f; sc.fAvatarScale[1] = 0.3f; sc.fAvatarRotation[1] = 180f;
        sc.fEtcScale[0] = 0.75f; sc.fEtcRotation[0] = 12.5f; sc.fFontScale[0] = 3f; sc.fFontRotation[0] = -179.5f;
        Write("scene_scale_rotation", sc, true, false);

        var sn = new SSaveData();
        sn.Init(20, 100);
        sn.InitScaleRotation(20, 100);
        sn.fPetScale = null; sn.fCartoonRotation = null;  // read as absent: scale 1, rotation 0
        sn.fEtcScale = new float[3] { 1.25f, 1f, 2f };  // shorter than its kind's objects
        Write("scene_some_added_null", sn, true, false);

        var ml = new MovieData(); ml.sMovieTitle = Copy("Timed");
        for (int i = 0; i < 4; i++) ml.L_FrameData.Add(sc);
        ml.L_FrameData.Add(sn);
        ml.iFrameLength = new int[] { 1, 2, 0, 6 };  // the fifth frame has none
        Write("movie_frame_lengths", ml, true, false);

        // A movie of this version's frames whose lengths are null: written by the app without the
        // member, so only its records compare.
        var mn = new MovieData(); mn.sMovieTitle = Copy("No lengths");
        mn.L_FrameData.Add(sc);
        Write("movie_lengths_null", mn, false, false);
    }
#endif

    static void Random(Gen g, int count)
    {
        for (int i = 0; i < count; i++)
        {
            string name = "random_" + i.ToString("000");
            bool padded = g.Chance(0.15);
            switch (i % 3)
            {
                case 0:
                {
                    var a = g.Avatar();
                    bool loose = g.Chance(0.2);
                    if (loose) { a.sEye = a.sFace; a.sHat = a.sFace; }
                    Write(name, a, !loose || a.sFace == null || a.sFace == "none", padded);
                    break;
                }
                case 1:
                {
                    var s = g.Scene(false);
                    bool loose = g.Chance(0.2) && s.sEtc != null && s.sEtc.Length > 0 && s.sPet != null;
                    if (loose) { s.sEtc[0] = s.SSceneImage; s.sPet = s.sEtc; }
                    Write(name, s, !loose, padded);
                    break;
                }
                default:
                    Write(name, g.Movie(), true, padded);
                    break;
            }
        }
    }

    static int Verify(string suffix)
    {
        int bad = 0, seen = 0;
        foreach (string line in File.ReadAllLines(Path.Combine(dir, "manifest.txt")))
        {
            string name = line.Split(' ')[0];
            string ours = Path.Combine(dir, name + ".ours");
            seen++;
            try
            {
                object rec;
                using (var f = File.OpenRead(ours)) rec = new BinaryFormatter().Deserialize(f);
                string got = Json.Dump(rec), want = File.ReadAllText(Path.Combine(dir, name + suffix));
                if (got != want)
                {
                    bad++;
                    Console.WriteLine(name + ": MISMATCH\n  ours: " + got + "\n  want: " + want);
                }
            }
            catch (Exception e)
            {
                bad++;
                Console.WriteLine(name + ": " + e.GetType().Name + ": " + e.Message);
            }
        }
        Console.WriteLine("verified " + seen + " files, " + bad + " failed");
        return bad == 0 && seen > 0 ? 0 : 1;
    }

    static int Main(string[] args)
    {
        if (args.Length == 4 && args[0] == "gen")
        {
            dir = args[1];
            Directory.CreateDirectory(dir);
            var g = new Gen(int.Parse(args[2]));
            using (manifest = new StreamWriter(Path.Combine(dir, "manifest.txt")))
            {
                Fixed(g);
                Random(g, int.Parse(args[3]));
            }
            return 0;
        }
        if ((args.Length == 2 || args.Length == 3) && args[0] == "verify")
        {
            dir = args[1];
            return Verify(args.Length == 3 ? args[2] : ".json");
        }
        Console.Error.WriteLine("usage: bbpeer.exe gen DIR SEED COUNT | verify DIR [SUFFIX]");
        return 2;
    }
}
