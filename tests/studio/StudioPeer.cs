// The studio's record peer: writes a movie with BinaryFormatter as the existing app would (three
// frames, the third the very record of the first), and reads a movie back to compare it.
//   mono studiopeer.exe write FILE        writes the movie
//   mono studiopeer.exe same FILE1 FILE2  exit 0 when both files hold equal movies and the shared
//                                         frame of the second is still one record
//   mono studiopeer.exe frames FILE       prints the movie's frame count and title
// Built with BB_ADDED_MEMBERS (the record classes of this version) it also does
//   mono studiopeer.exe write-timed FILE  writes the movie with frame lengths 2, none and 6 s
//   mono studiopeer.exe lengths FILE      prints the frame lengths, "1,2,0" ("none" without any)
using System;
using System.Collections;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

static class StudioPeer
{
    static readonly string[] Thumbnails = {
        "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAIAAAD8GO2jAAAAKklEQVR4nO3NMQ0AAAgDsMlGDjq5UMFB0qR/M9WnIhAIBAKBQCAQCL4EC+VoSHm8QaumAAAAAElFTkSuQmCC",
        "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAIAAAD8GO2jAAAAKklEQVR4nO3NMQ0AAAgDsMlGIpq4UMFB0qR/Uz2nIhAIBAKBQCAQCL4EC64R6Hl/1LkBAAAAAElFTkSuQmCC",
    };

    static SSaveData Scene(int k)
    {
        var s = new SSaveData();
        s.Init(20, 100);
        s.SSceneImage = Thumbnails[k];
        s.sSceneTitle = "Peer " + k;
        s.iBackgroundIndex = k + 1;
        s.iCountEtc = 2;
        s.sEtc[0] = "D0010"; s.iEtcX[0] = -100 * (k + 1); s.iEtcY[0] = 50; s.iEtcZ[0] = 0;
        s.sEtc[1] = "D0020"; s.iEtcX[1] = 200; s.iEtcY[1] = -80 * k; s.iEtcZ[1] = 1; s.bMEtc[1] = true;
        s.iCountSpeechBubble = 1;
        s.sSpeechBubble[0] = "G0010"; s.sSpeechBubbleText[0] = "\u3053\u3093\u306b\u3061\u306f";
        s.iSpeechBubbleX[0] = 0; s.iSpeechBubbleY[0] = 300; s.iSpeechBubbleZ[0] = 2;
        return s;
    }

    static bool Same(object a, object b)
    {
        if (a == null || b == null) return a == null && b == null;
        if (a.GetType() != b.GetType()) return false;
        if (a is string || a.GetType().IsPrimitive) return a.Equals(b);
        if (a is IList)
        {
            var x = (IList)a; var y = (IList)b;
            if (x.Count != y.Count) return false;
            for (int i = 0; i < x.Count; i++) if (!Same(x[i], y[i])) return false;
            return true;
        }
        foreach (var f in a.GetType().GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            if (!Same(f.GetValue(a), f.GetValue(b))) { Console.WriteLine("differs: " + f.Name); return false; }
        return true;
    }

    static MovieData Read(string file)
    {
        using (var f = File.OpenRead(file)) return (MovieData)new BinaryFormatter().Deserialize(f);
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write")
        {
            var m = new MovieData();
            m.sMovieTitle = "Peer movie";
            var first = Scene(0);
            m.L_FrameData.Add(first);
            m.L_FrameData.Add(Scene(1));
            m.L_FrameData.Add(first);  // a copied frame: the same record
            var ms = new MemoryStream();
            new BinaryFormatter().Serialize(ms, m);
            File.WriteAllBytes(args[1], ms.ToArray());
            return 0;
        }
        if (args.Length == 3 && args[0] == "same")
        {
            var a = Read(args[1]);
            var b = Read(args[2]);
            if (!Same(a, b)) { Console.WriteLine("the movies differ"); return 1; }
            if (!Object.ReferenceEquals(b.L_FrameData[0], b.L_FrameData[2])) { Console.WriteLine("the shared frame was split"); return 1; }
            Console.WriteLine("equal");
            return 0;
        }
        if (args.Length == 2 && args[0] == "frames")
        {
            var m = Read(args[1]);
            Console.WriteLine(m.L_FrameData.Count + " " + m.sMovieTitle);
            return 0;
        }
#if BB_ADDED_MEMBERS
        if (args.Length == 2 && args[0] == "write-timed")
        {
            var m = new MovieData();
            m.sMovieTitle = "Timed peer";
            m.L_FrameData.Add(Scene(0));
            m.L_FrameData.Add(Scene(1));
            m.L_FrameData.Add(Scene(0));
            m.iFrameLength = new int[] { 2, 0, 6 };
            var ms = new MemoryStream();
            new BinaryFormatter().Serialize(ms, m);
            File.WriteAllBytes(args[1], ms.ToArray());
            return 0;
        }
        if (args.Length == 2 && args[0] == "lengths")
        {
            var m = Read(args[1]);
            Console.WriteLine(m.iFrameLength == null ? "none" : string.Join(",", m.iFrameLength));
            return 0;
        }
#endif
        Console.Error.WriteLine("usage: studiopeer.exe write FILE | same FILE1 FILE2 | frames FILE");
        return 2;
    }
}
