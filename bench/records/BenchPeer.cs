// The peer's side of the records benchmark: times BinaryFormatter on the same files the app's
// codec is timed on. Prints one line per file: "NAME DECODE_NS ENCODE_NS" (per operation).
using System;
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

    static int Main(string[] args)
    {
        foreach (string file in args)
        {
            byte[] bytes = File.ReadAllBytes(file);
            var f = new BinaryFormatter();
            object rec = f.Deserialize(new MemoryStream(bytes));
            double decode = Time(() => f.Deserialize(new MemoryStream(bytes)));
            double encode = Time(() => { var ms = new MemoryStream(); f.Serialize(ms, rec); });
            Console.WriteLine(Path.GetFileName(file) + " " + decode.ToString("R") + " " + encode.ToString("R"));
        }
        return 0;
    }
}
