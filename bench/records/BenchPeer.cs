// The peer's side of the records benchmark: times BinaryFormatter and Convert's Base64 on the same
// files the app's code is timed on. Prints one line per file: "NAME DECODE_NS ENCODE_NS" (per
// operation). A file named after "--base64" holds raw bytes: it is timed through
// Convert.ToBase64String (encode) and Convert.FromBase64String (decode) instead. A file named after
// "--read" is read from the disk on every decode (File.ReadAllBytes, then Deserialize), as an app
// that lists its saved records does. A folder named after "--list" is listed as a whole: every
// file read and deserialized, in the order of their numbers, and the records kept together.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class BenchPeer
{
    // Repeats an operation until at least half a second has passed, after a warm-up.
    static double Time(Action op)
    {
        for (int i = 0; i < 3; i++) op();
        long n = 0;
        var sw = Stopwatch.StartNew();
        do { op(); n++; } while (sw.Elapsed.TotalSeconds < 0.5 || n < 5);
        return sw.Elapsed.TotalMilliseconds * 1e6 / n;
    }

    static void Print(string name, double decode, double encode)
    {
        Console.WriteLine(name + " " + decode.ToString("R") + " " + encode.ToString("R"));
    }

    static int Main(string[] args)
    {
        for (int a = 0; a < args.Length; a++)
        {
            string mode = "";
            if (args[a] == "--base64" || args[a] == "--read" || args[a] == "--list") mode = args[a++];
            string file = args[a];
            if (mode == "--list")
            {
                var lister = new BinaryFormatter();
                string[] names = Directory.GetFiles(file);
                Array.Sort(names, (x, y) => int.Parse(Path.GetFileName(x)).CompareTo(int.Parse(Path.GetFileName(y))));
                double list = Time(() =>
                {
                    var kept = new List<object>();
                    foreach (string n in names)
                        kept.Add(lister.Deserialize(new MemoryStream(File.ReadAllBytes(n))));
                    GC.KeepAlive(kept);
                });
                Print("list_" + Path.GetFileName(file), list, 0);
                continue;
            }
            byte[] bytes = File.ReadAllBytes(file);
            string name = Path.GetFileName(file);
            if (mode == "--base64")
            {
                string text = Convert.ToBase64String(bytes);
                double dec = Time(() => Convert.FromBase64String(text));
                double enc = Time(() => Convert.ToBase64String(bytes));
                Print(name, dec, enc);
                continue;
            }
            var f = new BinaryFormatter();
            object rec = f.Deserialize(new MemoryStream(bytes));
            double decode = mode == "--read"
                ? Time(() => f.Deserialize(new MemoryStream(File.ReadAllBytes(file))))
                : Time(() => f.Deserialize(new MemoryStream(bytes)));
            double encode = Time(() => { var ms = new MemoryStream(); f.Serialize(ms, rec); });
            Print(mode == "--read" ? "read_" + name : name, decode, encode);
        }
        return 0;
    }
}
